// ctest-labels: game;display
// The first sample scene's inventory, puzzles, evidence popup and second
// room, and the mid-scene save, played through the real program: the map
// button's save and the return from the hub, a record of another scene size,
// the random seed of a resumed and of a fresh scene, and the pause dialog's
// Main menu with the program started again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"

namespace {

using e2etest::Find;
using testsupport::Like;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

constexpr const char* kScene = "hog_sample01";

// data/sample/hiddenextras.py and hiddenscenes.py: the objects' centres.
const TPoint kScrewdriver(160, 170), kLockbox(530, 230), kDoor(770, 300);
const TPoint kDoorBack(30, 300), kDrawer(300, 200), kSafe(500, 200);
const TPoint kLamp(80, 90), kCamera(200, 80);
// The HUD: the inventory tab, the first slot, the map and menu buttons; the
// pause dialog's Main menu; the newsroom hub's room of the first scene.
const TPoint kInventoryTab(397, 516), kFirstSlot(295, 560), kMap(678, 527), kMenu(678, 583);
const TPoint kPauseMainMenu(400, 390), kHubArchive(290, 280);
// The screwdriver icon's handle; the two rooms' walls (the flat's sage
// wallpaper, the bathroom's aqua tiles: data/sample/rooms.py).
const TRgb kHandle{200, 40, 40}, kWall0{150, 158, 128}, kWall1{170, 205, 210};
const TRect kSlot(267, 532, 323, 588), kWall(560, 60, 600, 100);

// The text after prefix in the first line holding it, up to the line's end.
std::string After(const std::vector<std::string>& lines, const std::string& prefix) {
  const int at = Find(lines, prefix);
  if (at < 0) return "(none)";
  const std::string& line = lines[size_t(at)];
  return line.substr(line.find(prefix) + prefix.size());
}

class HiddenExtrasTest : public testsupport::TGameTest {
 protected:
  bool SeedPlayer(std::vector<testsupport::TProfileSet> more = {}) {
    std::vector<testsupport::TProfileSet> sets = {
        {"curuser", "0"}, {"name", "Ann", 0}, {"curgame", kScene, 0}, {"curchapter", "1", 0}};
    sets.insert(sets.end(), more.begin(), more.end());
    return SeedProfile(sets);
  }
  static TInputScript& Play(TInputScript& input) {
    return input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y)
        .Until("STATE room_id=0").Wait(800);
  }
  // Over the object first, so that the puzzle cursor shows, then the press.
  static TInputScript& PressPuzzle(TInputScript& input, const TPoint& at) {
    return input.Move(at.x, at.y).Wait(100).Click(at.x, at.y).Wait(200);
  }
  // The screwdriver found and landed in its slot, then used on the lock box.
  static TInputScript& OpenLockbox(TInputScript& input) {
    input.Click(kScrewdriver.x, kScrewdriver.y).Wait(2500).Click(kInventoryTab.x, kInventoryTab.y).Wait(200);
    input.Click(kFirstSlot.x, kFirstSlot.y).Wait(100);
    return PressPuzzle(input, kLockbox).Until("HiddenView: hog_ring revealed in state 1");
  }
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }
  int ProfileInt(const std::string& key) {
    std::optional<testsupport::TProfileDump> profile = ReadProfile();
    return profile ? std::stoi(profile->Get(key, 0, "-1")) : -2;
  }
  int Between(const char* from, const char* to) {
    auto a = WaitForMark(from), b = WaitForMark(to);
    return a && b ? int(b->gameMs) - int(a->gameMs) : -1;
  }
};

TEST_F(HiddenExtrasTest, TheScrewdriverGoesToItsSlotAndOpensTheLockBox) {
  ASSERT_TRUE(SeedPlayer());
  TInputScript input = Input();
  Play(input).Click(kScrewdriver.x, kScrewdriver.y).Mark("found").Until("STATE cur_tab=1").Until("STATE cur_tab=0");
  input.Mark("back");
  input.Wait(1500).Click(kInventoryTab.x, kInventoryTab.y).Wait(300).Shot("slot");
  input.Click(kFirstSlot.x, kFirstSlot.y).Wait(100);
  PressPuzzle(input, kLockbox).Until("HiddenView: hog_ring revealed in state 1").Wait(300).Shot("solved");
  input.Click(kLockbox.x, kLockbox.y).Wait(300);
  ASSERT_TRUE(Start(Quit(input)));
  TFrame slot = WaitForFrame("slot"), solved = WaitForFrame("solved");
  ASSERT_TRUE(slot.Ok() && solved.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  // The inventory tab for 1500 ms, then the list again.
  const int found = Find(log, "event script: mark found");
  EXPECT_GT(Find(log, "STATE cur_tab=1", found), found);
  EXPECT_NEAR(Between("found", "back"), 1500, 40);
  // The icon in the first slot; gone once used on the lock box.
  EXPECT_GT(slot.Count(kSlot, Like(kHandle, 30)), 40);
  EXPECT_EQ(solved.Count(kSlot, Like(kHandle, 30)), 0);
  EXPECT_GE(Find(log, "STATE inventory_picked_up=1"), 0);
  EXPECT_GE(Find(log, "STATE InventoryClicksUseful=1"), 0);
  // The ring it held is listed now, and found with the next press.
  const int revealed = Find(log, "HiddenView: hog_ring revealed in state 1");
  ASSERT_GE(revealed, 0);
  EXPECT_GT(Find(log, "STATE num_found=2", revealed), revealed);
}

TEST_F(HiddenExtrasTest, TheSecondRoomsPuzzlesLeadToTheEvidencePopup) {
  ASSERT_TRUE(SeedPlayer());
  TInputScript input = Input();
  Play(input).Shot("room0").Click(kDoor.x, kDoor.y).Until("STATE room_id=1").Wait(300).Shot("room1");
  PressPuzzle(input, kDrawer).Until("HiddenView: hog_safe revealed in state 9");
  PressPuzzle(input, kSafe).Until("HiddenView: hog_photo revealed in state 1").Wait(300);
  input.Click(kSafe.x, kSafe.y).Until("STATE hog_trigger=1").Mark("open").Wait(500).Click(400, 420).Mark("press");
  input.Wait(300).Shot("popup").Until("STATE hog_trigger=0").Mark("closed");
  input.Wait(300).Click(kDoorBack.x, kDoorBack.y).Until("STATE room_id=0").Wait(300).Shot("back");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame room0 = WaitForFrame("room0"), room1 = WaitForFrame("room1"), popup = WaitForFrame("popup");
  TFrame back = WaitForFrame("back");
  ASSERT_TRUE(room0.Ok() && room1.Ok() && popup.Ok() && back.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  // The portal shows the other room and, through the door back, the first.
  EXPECT_GT(room0.Count(kWall, Like(kWall0, 12)), 1000);
  EXPECT_GT(room1.Count(kWall, Like(kWall1, 25)), 1000);
  EXPECT_GT(back.Count(kWall, Like(kWall0, 12)), 1000);
  EXPECT_GE(Find(log, "STATE portal_used=1"), 0);
  // The evidence: the photograph's picture (the diner's window light grey),
  // the particles paused, and closed 2000 ms after it opened although
  // pressed at 500 ms.
  EXPECT_GT(popup.Count(TRect(330, 210, 470, 310), Like({211, 211, 211}, 12)), 3000);
  EXPECT_GE(Find(log, "HiddenView: the evidence popup 0 shows, particles paused"), 0);
  // (The input's wait reaches the press a frame or a few late.)
  const int pressed = Between("open", "press");
  EXPECT_GE(pressed, 480);
  EXPECT_LT(pressed, 1000);
  EXPECT_NEAR(Between("open", "closed"), 2000, 40);
  EXPECT_EQ(ProfileInt("found_photo_diner"), 1);
}

TEST_F(HiddenExtrasTest, TheMapButtonSavesAndTheHubReopensTheSceneAsItWas) {
  ASSERT_TRUE(SeedPlayer());
  TInputScript input = Input();
  Play(input).Click(kLamp.x, kLamp.y).Wait(200).Click(kCamera.x, kCamera.y).Wait(200);
  input.Click(kScrewdriver.x, kScrewdriver.y).Wait(2500);
  input.Click(kDoor.x, kDoor.y).Until("STATE room_id=1").Wait(300).Click(650, 420).Wait(2500).Shot("left");
  input.Click(kMap.x, kMap.y).Until("HiddenView: saved").Until("scripts/roomhub.lua shown").Wait(300);
  input.Click(kHubArchive.x, kHubArchive.y).Until("HiddenView: restored").Wait(2500);
  input.Move(650, 420).Wait(100).Shot("again").Click(kInventoryTab.x, kInventoryTab.y).Wait(300).Shot("inventory");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame left = WaitForFrame("left"), again = WaitForFrame("again", 120), inventory = WaitForFrame("inventory");
  ASSERT_TRUE(left.Ok() && again.Ok() && inventory.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  EXPECT_GE(Find(log, "LevelManager: launching rss_newsroom"), 0);
  // What was saved is what came back: the finds, the inventory, the room
  // and the hint meter.
  const std::string saved = After(log, "HiddenView: saved hog_sample01: ");
  const std::string restored = After(log, "HiddenView: restored hog_sample01: ");
  EXPECT_NE(saved.find("3 found, 1 in the inventory, room 1, hint meter"), std::string::npos) << saved;
  EXPECT_EQ(restored, saved.substr(saved.find("3 found")));
  // The list holds the same names: as many as were left when it was saved.
  const int save = Find(log, "HiddenView: saved"), restore = Find(log, "HiddenView: restored");
  std::string leftBefore, leftAfter;
  for (int i = save; i >= 0 && leftBefore.empty(); --i)
    if (log[size_t(i)].rfind("HiddenList: ", 0) == 0) leftBefore = log[size_t(i)];
  for (int i = restore; i < int(log.size()) && leftAfter.empty(); ++i)
    if (log[size_t(i)].rfind("HiddenList: ", 0) == 0) leftAfter = log[size_t(i)];
  EXPECT_EQ(leftBefore, "HiddenList: 13 names left");
  EXPECT_EQ(leftAfter, leftBefore);
  // The same picture of the room behind the door (the pointer at the same
  // place; the top, where the fan turns and the lamp's sparkles move,
  // aside), and the screwdriver in its slot.
  EXPECT_GT(again.Count(kWall, Like(kWall1, 25)), 1000);
  int differ = 0;
  for (int y = 160; y < 480; y += 2)
    for (int x = 0; x < 800; x += 2) differ += !testsupport::IsNear(left.At(x, y), again.At(x, y), 24);
  EXPECT_LT(differ, 40);
  EXPECT_GT(inventory.Count(kSlot, Like(kHandle, 30)), 40);
  EXPECT_EQ(ProfileInt(std::string(kScene) + "_found"), 3);
  EXPECT_EQ(ProfileInt(std::string(kScene) + "_missed"), 1);
  EXPECT_EQ(ProfileInt(std::string(kScene) + "_inventorycount_0"), 1);
}

TEST_F(HiddenExtrasTest, ARecordOfAnotherSizeIsIgnoredAndOnlyAFreshStartDrawsASeed) {
  const std::string level = kScene;
  ASSERT_TRUE(SeedPlayer({{level + "_progress", "1", 0}, {level + "_numobjects", "5", 0}, {level + "_found", "4", 0},
                          {level + "_randseed", "12345", 0}}));
  TInputScript input = Input();
  ASSERT_TRUE(Start(Quit(Play(input))));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::vector<std::string> log = e2etest::LogLines(Run().Err());
  const int ignored = Find(log, "HiddenView: the saved scene of hog_sample01 holds 5 objects");
  ASSERT_GE(ignored, 0) << Run().Err();
  EXPECT_NE(log[size_t(ignored)].find("it starts afresh"), std::string::npos);
  EXPECT_LT(Find(log, "HiddenView: restored"), 0);
  EXPECT_EQ(ProfileInt(level + "_randseed"), 12345);  // the record's visit goes on with its seed
  // Without a record the scene draws a seed of its own.
  ASSERT_TRUE(SeedPlayer({{level + "_progress", "-1", 0}}));
  TInputScript fresh = Input();
  ASSERT_TRUE(Start(Quit(Play(fresh))));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_NE(ProfileInt(level + "_randseed"), 12345);
}

TEST_F(HiddenExtrasTest, LeavingThroughThePauseDialogSavesForTheNextStart) {
  ASSERT_TRUE(SeedPlayer());
  TInputScript input = Input();
  Play(input).Click(kLamp.x, kLamp.y).Wait(200);
  OpenLockbox(input).Click(kDoor.x, kDoor.y).Until("STATE room_id=1").Wait(300);
  input.Click(kMenu.x, kMenu.y).Until("STATE pause=1").Wait(300).Click(kPauseMainMenu.x, kPauseMainMenu.y);
  input.Until("HiddenView: saved").Until("LevelManager: launching scripts/mainmenu.lua").Wait(500);
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const std::vector<std::string> first = e2etest::LogLines(Run().Err());
  const std::string saved = After(first, "HiddenView: saved hog_sample01: ");
  EXPECT_NE(saved.find("2 found, 0 in the inventory, room 1"), std::string::npos) << Run().Err();
  const int seed = ProfileInt(std::string(kScene) + "_randseed");

  TInputScript again = Input();
  Play(again).Until("STATE room_id=1").Wait(300).Shot("resumed");
  ASSERT_TRUE(Start(Quit(again)));
  TFrame resumed = WaitForFrame("resumed", 120);
  ASSERT_TRUE(resumed.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const std::vector<std::string> second = e2etest::LogLines(Run().Err());
  EXPECT_EQ(After(second, "HiddenView: restored hog_sample01: "), saved.substr(saved.find("2 found"))) << Run().Err();
  EXPECT_GT(resumed.Count(kWall, Like(kWall1, 25)), 1000);
  EXPECT_EQ(ProfileInt(std::string(kScene) + "_randseed"), seed);
}

}  // namespace
