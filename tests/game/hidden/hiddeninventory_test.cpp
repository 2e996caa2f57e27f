// ctest-labels: game;display
// The scene inventory of the hidden-object view: items found or handed out
// filling the slots and pages, the tabs and the return to the list, picking
// an item up and carrying it, and puzzles solved with it or by a press, with
// what each kind of revealed piece becomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/anim/animatedsprite.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddeninventory.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "hiddentestsupport.h"

namespace {

using Sounds = std::vector<std::string>;

// The first slot.
const TPoint kFirstSlot(295, 560);

class HiddenInventoryTest : public hiddentest::HiddenFixture {
 protected:
  int InventoryTabState() { return mView->GetHud()->GetButton(GameHud::kInventoryTab)->GetState(); }
  TVec2 SlotPlace(int slot) {
    const TSprite& sprite = *mView->GetSceneInventory().GetInventory(slot)->mSprite;
    return TVec2(sprite.mSpec.mMatrix[2].x, sprite.mSpec.mMatrix[2].y);
  }
  bool Played(const Sounds& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
  // A puzzle entry of the name (Lua), solved by a press when it needs nothing.
  static std::string Puzzle(const std::string& name, const std::string& initial, const std::string& more = "") {
    return "{ name = '" + name + "', initialstate = '" + initial + "', mouse_ready = 'scene/ready', " +
           "mouse_unready = 'scene/unready', prompt_unready = 'p_unready', prompt_use = 'p_use'" +
           (more.empty() ? "" : ", " + more) + " },";
  }
};

TEST_F(HiddenInventoryTest, AFoundItemGoesToASlotAndTheListReturnsAfter1500ms) {
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100, "type = 'inventory'") + Object("Cup", 300, 100),
                           "num = 2, objects = { 'Key', 'Cup' }"));
  EXPECT_EQ(InventoryTabState(), 3);  // no level items: disabled until one comes
  Tick();
  TakeSounds();
  EXPECT_TRUE(Press(100, 100));
  EXPECT_TRUE(Played(TakeSounds(), "audio/sound/clickobject_inventory.ogg"));
  ASSERT_EQ(mView->GetNumInventory(), 1);
  EXPECT_EQ(std::string(mView->GetSceneInventory().GetInventory(0)->mName.c_str()), "Key");
  EXPECT_EQ(mView->GetSceneInventory().GetInventory(0)->mObjectIndex, 0);
  EXPECT_EQ(mView->GetSceneInventory().GetTab(), 1);
  EXPECT_EQ(Get("cur_tab"), "1");
  EXPECT_EQ(InventoryTabState(), 1);
  EXPECT_EQ(ObjectAt(0).GetTarget(), SlotPlace(0));  // it falls toward its slot
  // The icon fades in once the object has landed (its found animation is
  // over), counting once; the list comes back at 1500 ms.
  int t = 0;
  while (t < 1480) {
    Tick(20);
    t += 20;
  }
  EXPECT_EQ(mView->GetSceneInventory().GetTab(), 1);
  Ticks(2, 20);
  EXPECT_EQ(mView->GetSceneInventory().GetTab(), 0);
  EXPECT_EQ(Get("cur_tab"), "0");
  EXPECT_EQ(Get("tab_change"), "2");
  EXPECT_EQ(mView->GetSceneInventory().GetInventory(0)->mSprite->mSpec.mAlpha, 0.0f);
  Ticks(50, 20);
  EXPECT_EQ(mView->GetSceneInventory().GetInventory(0)->mSprite->mSpec.mAlpha, 1.0f);
  EXPECT_EQ(Get("inventory_found"), "1");
}

// The piece on its own: a scene of no objects, a HUD and a host that
// records the arrows, which show only on the inventory tab, each while
// there is a page to go to.
TEST_F(HiddenInventoryTest, OnItsOwnThePieceShowsEachArrowWhileThereIsAPageToGoTo) {
  struct ArrowHost final : HiddenInventory::Host {
    bool TriggerEvent(int) override { return false; }
    void ShowArrow(const char* name, bool show) override { shown[name] = show; }
    std::map<std::string, bool> shown;
  } host;
  Picture("scene/box", 20, 20, 255, 255);
  HiddenScene scene;
  scene.mRoot = TSprite::Create(0);
  scene.mHud = GameHud::Create(999, nullptr);
  HiddenInventory inventory(scene, host);
  for (const char* name : {"A", "B", "C", "D", "E"})
    inventory.AddInventory(name, hud::LoadTexture("scene/box"), "scene/box", -1);
  EXPECT_EQ(inventory.GetInventoryPage(), 1);
  EXPECT_FALSE(host.shown["buttonleft"]);
  EXPECT_FALSE(host.shown["buttonright"]);
  inventory.SetTabPage(1);
  EXPECT_TRUE(host.shown["buttonleft"]);
  EXPECT_FALSE(host.shown["buttonright"]);
  EXPECT_TRUE(inventory.GetInventory(4)->mSprite->IsVisible());
  inventory.OnBtnArrowLeftClick();
  EXPECT_FALSE(host.shown["buttonleft"]);
  EXPECT_TRUE(host.shown["buttonright"]);
  EXPECT_FALSE(inventory.GetInventory(4)->mSprite->IsVisible());
  inventory.SetTabPage(0);
  EXPECT_FALSE(host.shown["buttonleft"]);
  EXPECT_FALSE(host.shown["buttonright"]);
  EXPECT_EQ(scene.mHud->GetButton(GameHud::kInventoryTab)->GetState(), 0);
}

TEST_F(HiddenInventoryTest, SlotsPageFourAtATimeAndCountNamesakes) {
  Picture("scene/wide", 112, 40, 255, 255);
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }, inventory = { { name = 'A', icon = 'scene/box' } }"));
  EXPECT_EQ(InventoryTabState(), 0);
  mView->SetTabPage(1);
  ASSERT_EQ(mView->GetSceneInventory().GetTab(), 1);
  for (const char* name : {"B", "C", "D"}) mView->AddInventory(name, hud::LoadTexture("scene/box"), "scene/box", -1);
  EXPECT_EQ(mView->GetSceneInventory().GetInventoryPage(), 0);
  EXPECT_EQ(SlotPlace(3), TVec2(565, 560));
  // A fifth scrolls the page so that it is the fourth shown.
  mView->AddInventory("E", hud::LoadTexture("scene/wide"), "scene/wide", -1);
  EXPECT_EQ(mView->GetSceneInventory().GetInventoryPage(), 1);
  EXPECT_FALSE(mView->GetSceneInventory().GetInventory(0)->mSprite->IsVisible());
  EXPECT_EQ(SlotPlace(4), TVec2(565, 560));
  // A 112-pixel icon at half size; its count label at full size, black, at
  // the icon's lower-left corner.
  mView->AddInventory("E", hud::LoadTexture("scene/wide"), "scene/wide", -1);
  EXPECT_EQ(mView->GetNumInventory(), 5);
  const TSprite& wide = *mView->GetSceneInventory().GetInventory(4)->mSprite;
  EXPECT_FLOAT_EQ(wide.mSpec.mMatrix[0].x, 0.5f);
  ASSERT_EQ(wide.GetChildren().size(), 1u);
  const TSprite& label = *wide.GetChildren().front();
  EXPECT_FLOAT_EQ(label.mSpec.mMatrix[0].x, 2.0f);
  EXPECT_EQ(TVec2(label.mSpec.mMatrix[2].x, label.mSpec.mMatrix[2].y), TVec2(-56, 20));
  EXPECT_EQ(std::string(static_cast<const TTextSprite&>(label).GetText().c_str()), "2");
  // The arrows page back and forth; at most ten distinct items.
  mView->OnBtnArrowLeftClick();
  EXPECT_EQ(mView->GetSceneInventory().GetInventoryPage(), 0);
  mView->OnBtnArrowLeftClick();
  EXPECT_EQ(mView->GetSceneInventory().GetInventoryPage(), 0);
  mView->OnBtnArrowRightClick();
  mView->OnBtnArrowRightClick();
  EXPECT_EQ(mView->GetSceneInventory().GetInventoryPage(), 1);
  for (const char* name : {"F", "G", "H", "I", "J", "K"})
    mView->AddInventory(name, hud::LoadTexture("scene/box"), "scene/box", -1);
  EXPECT_EQ(mView->GetNumInventory(), 10);
  // Even with every slot used, a namesake counts up.
  mView->AddInventory("A", hud::LoadTexture("scene/box"), "scene/box", -1);
  EXPECT_EQ(mView->GetSceneInventory().GetInventory(0)->mCount, 2);
  // Down to four the page is the first; the last going shows the list and
  // disables the tab.
  while (mView->GetNumInventory() > 4) mView->RemoveInventory(0);
  EXPECT_EQ(mView->GetSceneInventory().GetInventoryPage(), 0);
  EXPECT_EQ(std::string(mView->GetSceneInventory().GetInventory(0)->mName.c_str()), "G");
  while (mView->GetNumInventory() > 0) mView->RemoveInventory(mView->GetNumInventory() - 1);
  EXPECT_EQ(mView->GetSceneInventory().GetTab(), 0);
  EXPECT_EQ(InventoryTabState(), 3);
  mView->RemoveInventory(0);  // nothing left: nothing happens
}

TEST_F(HiddenInventoryTest, AHeldItemSolvesTheFittingPuzzle) {
  Picture("scene/ready", 16, 16, 255, 255);
  Picture("scene/unready", 16, 16, 255, 255);
  ASSERT_TRUE(BuildObjects(Object("Box", 300, 300) + Object("Ring", 300, 300) + Object("Cup", 100, 100),
                           "num = 1, objects = { 'Cup' }, inventory = { { name = 'Key', icon = 'scene/box' } },\n"
                           "puzzles = { " + Puzzle("Box", "puzzle", "require = { { name = 'Key', num = 1 } }, "
                                                                   "activate = { 'Ring' }, sfx = 'audio/sound/open.ogg'") +
                               Puzzle("Ring", "item") + " }"));
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kDormantPuzzle);
  EXPECT_EQ(ObjectAt(1).GetState(), HiddenObject::kHidden);
  Tick();
  const auto& cursor = *mView->GetSceneInventory().GetPuzzleCursor().mSprite;
  // Over the box with nothing held: the unready cursor, 24 pixels up; a
  // press speaks of the key in the inventory.
  Drag(300, 300);
  EXPECT_TRUE(cursor.IsVisible());
  EXPECT_EQ(cursor.GetTexture(), hud::LoadTexture("scene/unready"));
  EXPECT_EQ(cursor.mSpec.mMatrix[2].y, 276);
  EXPECT_TRUE(Press(300, 300));
  EXPECT_EQ(Get("puzzle_item_clicked"), "1");
  EXPECT_EQ(std::string(mView->GetFeedback()->GetCurrentThoughtKey().c_str()), "p_use");
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kDormantPuzzle);
  Drag(500, 300);
  EXPECT_FALSE(cursor.IsVisible());
  // Picked from its slot, the item hangs by its corner from the pointer.
  mView->SetTabPage(1);
  TakeSounds();
  EXPECT_TRUE(Press(kFirstSlot.x, kFirstSlot.y));
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), 0);
  EXPECT_EQ(Get("inventory_picked_up"), "1");
  EXPECT_EQ(mView->GetSceneInventory().GetReturnTab(), -1);
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/selectobject_inventory.ogg"});
  Drag(300, 300);
  EXPECT_EQ(SlotPlace(0), TVec2(310, 310));
  EXPECT_EQ(cursor.GetTexture(), hud::LoadTexture("scene/ready"));
  // The press solves it: the box goes, the ring is listed, the slot is used up.
  EXPECT_TRUE(Press(300, 300));
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kDone);
  EXPECT_EQ(ObjectAt(1).GetState(), HiddenObject::kListed);
  EXPECT_TRUE(ObjectAt(1).IsVisible());
  EXPECT_FALSE(ObjectAt(1).GetPuzzle());
  EXPECT_EQ(mView->GetNumInventory(), 0);
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), -1);
  EXPECT_EQ(Get("inventory_picked_up"), "0");
  EXPECT_EQ(Get("InventoryClicksUseful"), "1");
  EXPECT_EQ(mView->GetSceneInventory().GetTab(), 0);
  EXPECT_TRUE(Played(TakeSounds(), "audio/sound/open.ogg"));
  // A press on the slot that is held puts the item back.
  mView->AddInventory("Key", hud::LoadTexture("scene/box"), "scene/box", -1);
  mView->SetTabPage(1);
  Press(kFirstSlot.x, kFirstSlot.y);
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), 0);
  Press(kFirstSlot.x, kFirstSlot.y);
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), -1);
}

TEST_F(HiddenInventoryTest, AnItemDraggedOntoItsPuzzleSolvesItAndElsewhereGoesBack) {
  Picture("scene/ready", 16, 16, 255, 255);
  Picture("scene/unready", 16, 16, 255, 255);
  ASSERT_TRUE(BuildObjects(Object("Box", 300, 300) + Object("Cup", 100, 100),
                           "num = 1, objects = { 'Cup' }, inventory = { { name = 'Key', icon = 'scene/box' } },\n"
                           "puzzles = { " + Puzzle("Box", "puzzle", "require = { { name = 'Key', num = 1 } }") + " }"));
  Tick();
  mView->SetTabPage(1);
  // Dragged to empty floor and let go: back in its slot, nothing missed.
  ASSERT_TRUE(Press(kFirstSlot.x, kFirstSlot.y));
  Drag(400, 450);
  Drag(500, 300);
  EXPECT_TRUE(Release(500, 300));
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), -1);
  EXPECT_EQ(mView->GetNumInventory(), 1);
  EXPECT_EQ(mView->GetMissedClicks(), 0);
  // A click with a wobble still carries it.
  ASSERT_TRUE(Press(kFirstSlot.x, kFirstSlot.y));
  Drag(kFirstSlot.x + 2, kFirstSlot.y - 3);
  Release(kFirstSlot.x + 2, kFirstSlot.y - 3);
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), 0);
  // Press, drag onto the box, let go: the key opens it.
  Press(kFirstSlot.x, kFirstSlot.y);
  ASSERT_TRUE(Press(kFirstSlot.x, kFirstSlot.y));
  Drag(300, 400);
  Drag(300, 300);
  EXPECT_TRUE(Release(300, 300));
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kDone);
  EXPECT_EQ(mView->GetNumInventory(), 0);
  EXPECT_EQ(mView->GetSceneInventory().GetPickedSlot(), -1);
  EXPECT_EQ(Get("InventoryClicksUseful"), "1");
}

// "only_puzzle_left" (read by the tutorials and the inventory sparkle)
// means an item still waits behind a puzzle, not that the list ran out.
TEST_F(HiddenInventoryTest, OnlyThePuzzleIsLeftWhileAnItemWaitsBehindOne) {
  struct {
    const char* puzzles;
    const char* left;  // "only_puzzle_left" once the cup is found
  } const cases[] = {
      {"puzzles = { { name = 'Box', initialstate = 'puzzle', activate = { 'Ring' } }, "
       "{ name = 'Ring', initialstate = 'item' } }",
       "1"},
      {"puzzles = { { name = 'Box', initialstate = 'done' }, { name = 'Ring', initialstate = 'done' } }", "0"},
      {"exclude = { 'Box', 'Ring' }", "0"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(BuildObjects(Object("Box", 300, 300) + Object("Ring", 500, 300) + Object("Cup", 100, 100),
                             std::string("num = 1, objects = { 'Cup' }, ") + c.puzzles));
    Tick();
    EXPECT_EQ(Get("only_puzzle_left"), "0") << c.puzzles;
    Click(100, 100);
    Ticks(10);
    EXPECT_EQ(Get("only_puzzle_left"), c.left) << c.puzzles;
  }
}

TEST_F(HiddenInventoryTest, ASolvedPuzzleRevealsEachKindOfPiece) {
  Picture("scene/ready", 16, 16, 255, 255);
  struct {
    const char* initial;  // of the revealed piece
    unsigned state;
    bool keepsPuzzle;
  } const cases[] = {
      {"dormant", HiddenObject::kDormantPuzzle, true}, {"item_clicked", HiddenObject::kFoundAnim, false},
      {"scenery", HiddenObject::kInactive, false},     {"item_scenery", HiddenObject::kInactive, false},
      {"item", HiddenObject::kListed, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(BuildObjects(Object("Drawer", 300, 300) + Object("Piece", 500, 300) + Object("Old", 100, 300) +
                                 Object("Cup", 100, 100),
                             "num = 1, objects = { 'Cup' }, puzzles = { " +
                                 Puzzle("Drawer", "puzzle", "activate = { 'Piece' }, find = { 'Old' }") +
                                 Puzzle("Piece", c.initial) + Puzzle("Old", "puzzle") + " }"));
    Tick();
    // Items wait hidden, red on the list; other pieces wait put away (done).
    const bool item = std::string(c.initial).rfind("item", 0) == 0;
    EXPECT_EQ(ObjectAt(1).GetState(), item ? HiddenObject::kHidden : HiddenObject::kDone) << c.initial;
    EXPECT_FALSE(ObjectAt(1).IsVisible()) << c.initial;
    Drag(300, 300);
    EXPECT_TRUE(Press(300, 300)) << c.initial;
    EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kDone) << c.initial;
    EXPECT_EQ(ObjectAt(1).GetState(), c.state) << c.initial;
    EXPECT_TRUE(ObjectAt(1).IsVisible()) << c.initial;
    EXPECT_EQ(ObjectAt(1).GetPuzzle() != nullptr, c.keepsPuzzle) << c.initial;
    EXPECT_EQ(ObjectAt(2).GetState(), HiddenObject::kDone) << c.initial;  // found by the puzzle
  }
}

}  // namespace
