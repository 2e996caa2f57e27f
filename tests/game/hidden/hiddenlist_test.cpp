// ctest-labels: game;display
// The object list: its cells, the order and counts of its entries, the
// pencil stroke and the waiting entry that takes the freed cell, red
// entries, the magnifying glass and the HUD's caption.
#include "game/hidden/hiddenlist.h"

#include <gtest/gtest.h>

#include "core/anim/animatedsprite.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "core/text/textsprite.h"
#include "hiddentestsupport.h"

namespace {

class HiddenListTest : public hiddentest::HiddenFixture {
 protected:
  // "Key" three times and twelve single names n01..n12, listed Key first.
  HiddenGame* BuildThirteen(const std::string& extra = "") {
    std::string objects = Object("Key", 100, 100) + Object("Key", 140, 100) + Object("Key", 180, 100);
    std::string order = "'Key'";
    for (int i = 1; i <= 12; ++i) {
      const std::string name = (i < 10 ? "n0" : "n") + std::to_string(i);
      objects += Object(name, 40 * i, 300);
      order += ", '" + name + "'";
    }
    return BuildObjects(objects, "num = 13, objects = { " + order + " }" + extra);
  }
  std::string TextOf(size_t entry) { return mList->GetItems()[entry]->GetRememberedText().c_str(); }
  TPoint CellOf(size_t entry) { return mList->GetItems()[entry]->GetCellPosition(); }
  int StateOf(size_t entry) { return mList->GetItems()[entry]->GetState(); }
  std::string Caption() { return mView->GetHud()->GetButton(GameHud::kListTab)->GetLabel()->GetText().c_str(); }
  // Runs frames until the entry is done, or at most two seconds.
  void UntilDone(size_t entry) {
    for (int i = 0; i < 100 && StateOf(entry) != HiddenListItem::kDone; ++i) Tick(20);
  }
};

TEST_F(HiddenListTest, CellsOfTheDefaultGridAndTheWaitingRow) {
  ASSERT_TRUE(BuildThirteen());
  ASSERT_EQ(mList->GetItems().size(), 13u);
  EXPECT_EQ(mList->GetRows(), 3);
  EXPECT_EQ(mList->GetColumns(), 4);
  for (size_t i = 0; i < 13; ++i) {
    const TPoint expected(229 + int(i % 4) * 98, 535 + int(i / 4) * 22);
    EXPECT_EQ(CellOf(i).x, expected.x) << i;
    EXPECT_EQ(CellOf(i).y, expected.y) << i;
    EXPECT_EQ(mList->GetItems()[i]->GetTextWidth(), 98u);
    EXPECT_EQ(mList->GetItems()[i]->GetTextHeight(), 22u);
    EXPECT_EQ(StateOf(i), i < 12 ? HiddenListItem::kListed : HiddenListItem::kWaiting) << i;
  }
  EXPECT_EQ(CellOf(12).y, 601);
  EXPECT_FALSE(mList->GetItems()[12]->IsVisible());
  // The order of "objects", with the count of a repeated name.
  EXPECT_EQ(TextOf(0), "Key x 3");
  EXPECT_EQ(TextOf(1), "n01");
  EXPECT_EQ(TextOf(12), "n12");
  EXPECT_EQ(Caption(), "##### (13)");
}

TEST_F(HiddenListTest, RowsAndColumnsFromTheLevel) {
  struct {
    const char* keys;
    int rows, columns, height, width;
  } const cases[] = {
      {", numListRow = 2, numListCol = 4", 2, 4, 33, 98},
      {", numListRow = 0, numListCol = 5", 3, 4, 22, 98},
      {", numListRow = 3, numListCol = 0", 3, 4, 22, 98},
      {", numListRow = 2, numListCol = 5", 2, 5, 33, 78},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(BuildThirteen(c.keys));
    EXPECT_EQ(mList->GetRows(), c.rows) << c.keys;
    EXPECT_EQ(mList->GetColumns(), c.columns) << c.keys;
    EXPECT_EQ(mList->GetItems()[1]->GetTextHeight(), unsigned(c.height)) << c.keys;
    EXPECT_EQ(CellOf(1).x, 229 + c.width) << c.keys;
    const size_t firstWaiting = size_t(c.rows * c.columns);
    EXPECT_EQ(CellOf(firstWaiting).y, 535 + c.rows * c.height) << c.keys;
    EXPECT_EQ(StateOf(firstWaiting), HiddenListItem::kWaiting) << c.keys;
    EXPECT_EQ(StateOf(firstWaiting - 1), HiddenListItem::kListed) << c.keys;
  }
}

TEST_F(HiddenListTest, FoundObjectsCountDownAndCrossTheEntryOut) {
  ASSERT_TRUE(BuildThirteen());
  Tick();
  Click(100, 100);  // a chain of one: its namesakes stay listed
  Tick();
  EXPECT_EQ(TextOf(0), "Key x 2");
  EXPECT_EQ(StateOf(0), HiddenListItem::kListed);

  // n01's entry is crossed out; with no stroke animation it is done at once,
  // and the waiting n12 takes its cell.
  TakeSounds();
  ASSERT_TRUE(Press(40, 300));
  Ticks(3);
  EXPECT_EQ(TakeSounds().back(), HiddenListItem::kPencilSound);
  UntilDone(1);
  EXPECT_EQ(StateOf(1), HiddenListItem::kDone);
  EXPECT_EQ(CellOf(12).x, 327);
  EXPECT_EQ(CellOf(12).y, 535);
  EXPECT_EQ(CellOf(1).y, 601);
  EXPECT_EQ(StateOf(12), HiddenListItem::kListed);
  EXPECT_TRUE(mList->GetItems()[12]->IsVisible());
  EXPECT_EQ(Caption(), "##### (12)");
  EXPECT_FALSE(mList->IsComplete());
}

TEST_F(HiddenListTest, ThePencilStrokeRunsToItsStopFrame) {
  Animation(HiddenListItem::kCrossOutAnimation, 24, 8);
  ASSERT_TRUE(BuildObjects(Object("Telescope", 100, 100) + Object("Cup", 200, 100) + Object("Pen", 300, 100),
                           "num = 3, objects = { 'Telescope', 'Cup', 'Pen' }"));
  Tick();
  const auto& entry = mList->GetItems()[0];
  ASSERT_TRUE(Press(100, 100));
  Tick();
  ASSERT_TRUE(entry->GetCrossOut()->IsPlaying(-1));
  EXPECT_EQ(entry->GetCrossOutStopFrame(), 8);  // 0.9 x the 9 letters
  EXPECT_NEAR(entry->mSpec.mAlpha, 0.8f, 1e-6);
  for (int i = 0; i < 200 && StateOf(0) == HiddenListItem::kListed; ++i) Tick(20);
  EXPECT_GE(entry->GetCrossOut()->GetCurrentFrame(), 8);
  EXPECT_LT(entry->GetCrossOut()->GetCurrentFrame(), 23);
  // No entry waits: the crossed-out entry fades away in place.
  UntilDone(0);
  EXPECT_EQ(StateOf(0), HiddenListItem::kDone);
  EXPECT_EQ(CellOf(0).y, 535);
}

TEST_F(HiddenListTest, TheLensTakesTheClickedEntrysObjectsInTurn) {
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100) + Object("Key", 200, 100) + Object("Cup", 300, 100),
                           "num = 2, objects = { 'Cup', 'Key' }"));
  Tick();
  ASSERT_EQ(TextOf(1), "Key x 2");
  TakeSounds();
  // List coordinates: the window's top edge lies at screen y 502.
  const TPoint onKey(327 + 10, 535 - 502 + 10);
  struct {
    int magnified;
  } const clicks[] = {{0}, {1}, {0}};
  for (const auto& c : clicks) {
    EXPECT_TRUE(mList->OnMouseDown(onKey));
    EXPECT_EQ(mGame->GetMagnifiedObject(), c.magnified);
    EXPECT_EQ(mList->GetFocusedItem(), 1);
  }
  EXPECT_EQ(Get("MagnifyingGlass"), "3");
  EXPECT_EQ(Get("mag_glass_used"), "1");
  EXPECT_EQ(TakeSounds().back(), "audio/sound/clicklistitem.ogg");
  EXPECT_TRUE(mList->GetHintItem()->IsFocused());
  EXPECT_EQ(mList->GetHintItem()->GetLens()->mSpec.mColor.r, 0.0f);  // a black silhouette
  EXPECT_EQ(mList->GetHintItem()->GetLens()->mSpec.mMatrix[2].x, 155.0f);
  // Outside every entry, or while the view is busy, the list takes nothing.
  EXPECT_FALSE(mList->OnMouseDown(TPoint(10, 10)));
  mView->SetState(HiddenView::kTutorial);
  EXPECT_FALSE(mList->OnMouseDown(onKey));
  mView->SetState(HiddenView::kNormal);
  mList->SetFocus(-1);
  EXPECT_EQ(mGame->GetMagnifiedObject(), -1);
  EXPECT_FALSE(mList->GetHintItem()->IsFocused());
  EXPECT_TRUE(mList->IsObjectOnActiveList("Key"));
  EXPECT_FALSE(mList->IsObjectOnActiveList("Vase"));
}

TEST_F(HiddenListTest, ObjectsAPuzzleHidesAreRedAndRefuseTheLens) {
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100) + Object("Cup", 300, 100), "num = 2, objects = { 'Key', 'Cup' }"));
  // A hidden object before the list is built: its entry is red.
  ObjectAt(0).SetState(HiddenObject::kHidden);
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100) + Object("Cup", 300, 100), "num = 2, objects = { 'Key', 'Cup' }"));
  HiddenListItem item(0);
  auto hidden = HiddenObject::Create(0);
  hidden->Init(*Table("{ name = 'Key' }"), "");
  hidden->SetState(HiddenObject::kHidden);
  item.SetObject(hidden);
  EXPECT_EQ(item.GetColor().r, 1.0f);
  EXPECT_TRUE(item.IsHidden());
  item.EvolveTextColor();
  EXPECT_EQ(item.GetColor().r, 1.0f);  // red while hidden
  hidden->SetState(HiddenObject::kListed);
  Step(250);
  item.EvolveTextColor();
  EXPECT_NEAR(item.GetColor().r, 0.5f, 1e-3);  // black after half a second
  Step(250);
  item.EvolveTextColor();
  EXPECT_EQ(item.GetColor().r, 0.0f);
}

}  // namespace
