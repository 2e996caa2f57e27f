// ctest-labels: game;display
// The mid-scene save of the hidden-object view: what a save writes, what
// reopening the level restores (objects, a chain cut short, inventory,
// room, hint meter, counters, the scene flags), and the records that are
// not restored.
#include <gtest/gtest.h>

#include "game/core/curprofile.h"
#include "game/core/hogprogress.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "hiddentestsupport.h"

namespace {

class HiddenSaveTest : public hiddentest::HiddenFixture {
 protected:
  // Cup, Lamp, two Keys and the door in room 0; Pen in room 1.
  HiddenGame* BuildSaved(const std::string& more = "") {
    return BuildScene(
        "{ num = 4, objects = { 'Cup', 'Lamp', 'Key', 'Pen' }" + more +
        ", inventory = { { name = 'Coin', icon = 'scene/box' } }, portals = { { doorname = 'Door', level = 1 } },"
        " assets = {\n  { folder = 'scene/', objects = { " + Object("Cup", 100, 100) + Object("Lamp", 200, 100) +
        Object("Key", 300, 100) + Object("Key", 400, 100) + Object("Door", 700, 300, "type = 'scenery'") +
        " } },\n  { folder = 'scene/', objects = { " + Object("Pen", 200, 200) + " } } } }");
  }
  std::string States() {
    std::string states;
    for (const auto& object : mGame->GetObjects()) states += char('0' + object->GetState());
    return states;
  }
  int Saved(const std::string& suffix) { return Profile().GetInt((std::string(kLevel) + suffix).c_str()); }
};

TEST_F(HiddenSaveTest, ReopeningASavedSceneRestoresWhereThePlayerLeftIt) {
  ASSERT_TRUE(BuildSaved());
  Tick();
  mView->AddInventory("Coin", hud::LoadTexture("scene/box"), "scene/box", -1);
  Press(100, 100);  // Cup found
  Press(200, 100);  // Lamp found
  Ticks(120, 20);   // both done
  Press(700, 300);  // room 1
  mView->GetHud()->SetHintChargeMeter(0.25f);
  State().SetState("combo_strung", "3");
  Run("HiddenViewSaveProgress()");
  EXPECT_EQ(Global("HiddenViewSaveProgress"), "nil");
  EXPECT_EQ(Saved("_progress"), 1);
  EXPECT_EQ(Saved("_numobjects"), 6);
  EXPECT_EQ(Saved("_found"), 2);
  EXPECT_EQ(Saved("_numinventory"), 1);
  EXPECT_EQ(Saved("_inventorycount_0"), 2);
  EXPECT_EQ(Saved("_batteries"), mView->GetNumBattery());
  EXPECT_EQ(Saved("_hintmeter"), 250);
  // The stored time is the feedback layer's level time.
  EXPECT_EQ(Saved("_time"), mView->GetFeedback()->GetLevelTime());
  EXPECT_EQ(Profile().GetInt("combo_strung"), 3);
  EXPECT_EQ(Profile().GetInt("cur_tab"), 0);

  State().SetState("combo_strung", "0");
  mView->SetTabPage(1);  // "cur_tab" 1 now; a restore reads 0
  ASSERT_TRUE(BuildSaved());
  EXPECT_EQ(States(), "441101");
  EXPECT_EQ(mView->GetItemsFound(), 2);
  EXPECT_EQ(mGame->GetTimeElapsed(), Saved("_time"));
  EXPECT_NEAR(mView->GetHud()->GetHintChargeMeter(), 0.25f, 0.01f);
  EXPECT_EQ(mView->GetRoom(), 1);
  EXPECT_EQ(Get("room_id"), "1");
  EXPECT_TRUE(ObjectAt(5).IsVisible());
  EXPECT_FALSE(ObjectAt(2).IsVisible());
  ASSERT_EQ(mView->GetNumInventory(), 1);
  EXPECT_EQ(std::string(mView->GetSceneInventory().GetInventory(0)->mName.c_str()), "Coin");
  EXPECT_EQ(mView->GetSceneInventory().GetInventory(0)->mCount, 2);
  EXPECT_EQ(mView->GetSceneInventory().GetInventory(0)->mSprite->mSpec.mAlpha, 1.0f);
  EXPECT_EQ(mView->GetHud()->GetButton(GameHud::kInventoryTab)->GetState(), 0);
  EXPECT_EQ(Get("combo_strung"), "3");
  EXPECT_EQ(Get("cur_tab"), "0");
  // The list holds what is left: Key and Pen.
  EXPECT_FALSE(mList->IsObjectOnActiveList("Cup"));
  EXPECT_TRUE(mList->IsObjectOnActiveList("Key"));
  EXPECT_TRUE(mList->IsObjectOnActiveList("Pen"));
}

TEST_F(HiddenSaveTest, AUsedUpLevelItemStaysGoneAfterTheRestore) {
  ASSERT_TRUE(BuildSaved());
  Tick();
  mView->RemoveInventory(0);
  mView->SaveProgress();
  ASSERT_TRUE(BuildSaved());
  EXPECT_EQ(mView->GetNumInventory(), 0);
  EXPECT_EQ(mView->GetHud()->GetButton(GameHud::kInventoryTab)->GetState(), 3);
}

TEST_F(HiddenSaveTest, RecordsThatDoNotFitTheSceneAreNotRestored) {
  // Made for another number of objects: the scene starts afresh.
  HogProgress other{str(kLevel)};
  other.mFound = 5;
  other.mNumObjects = 3;
  other.mObjects = {4, 4, 4};
  Profile().SaveHogProgress(&other);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(BuildSaved());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("holds 3 objects, the scene 6; it starts afresh"), std::string::npos) << log;
  EXPECT_EQ(States(), "111101");
  EXPECT_EQ(mView->GetItemsFound(), 0);
  // Object states no object has leave the level's choice; a chain cut
  // short by the save comes back listed.
  HogProgress damaged{str(kLevel)};
  damaged.mNumObjects = 6;
  damaged.mObjects = {4, 77, -1, 3, 0, 1};
  Profile().SaveHogProgress(&damaged);
  ASSERT_TRUE(BuildSaved());
  EXPECT_EQ(States(), "411101");
  // Without a level code a save writes nothing, and the script's global goes.
  Profile().ClearHogProgress(kLevel);
  State().SetState("hog_progress_level", "");
  Run("HiddenViewSaveProgress()");
  EXPECT_EQ(Saved("_progress"), -1);
  EXPECT_EQ(Global("HiddenViewSaveProgress"), "nil");
}

}  // namespace
