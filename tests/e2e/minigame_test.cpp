// ctest-labels: game;display
// The mini-game shell, its result dialog and the heads-up display, played
// on the test build's fake mini-game (tests/testgame): completion and what
// it saves, the skip and its dialog, the exit report, the pause screen, and
// the HUD's menu button, hover sound and reserve cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using e2etest::Find;
using e2etest::NumberAfter;
using testsupport::Dark;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TWaveFile;

constexpr const char* kLevel = "scripts/fakeminigame.lua";
// Where the screens put what the tests press.
const int kPlayX = e2etest::kMenuPlay.x, kPlayY = e2etest::kMenuPlay.y;  // the main menu's Play
constexpr int kCompleteX = 100, kCompleteY = 40;   // the fake's complete button
constexpr int kSkipX = 700, kSkipY = 40;           // the skip button
constexpr int kYesX = 290, kYesY = 400;            // the dialog's left button
constexpr int kMenuX = 678, kMenuY = 583;          // the HUD's menu button
constexpr int kJournalX = 678, kJournalY = 555;    // the HUD's journal button
const double kMouseOverHz = 1500;                 // audio/sound/mouseover
// Far above what other sounds leak into a 10 ms window, far below the tone.
const double kToneLevel = 0.05;
constexpr const char* kMusic = "sample/hover.ogg";

class MiniGameTest : public testsupport::TGameTest {
 protected:
  void SetUp() override {
    TGameTest::SetUp();
    if (IsSkipped()) return;
    std::string script = testsupport::ReadFile(testsupport::SourcePath("tests/testgame/fakeminigame.lua"));
    ASSERT_FALSE(script.empty());
    ASSERT_TRUE(testsupport::WriteFile(Asset(kLevel), script));
  }

  // The fake level in the flow, followed by next, with the music given (a
  // looping tone); then the profile of a player whose saved game is the
  // fake level, in chapter 1.
  void Prepare(const std::string& next, const std::vector<testsupport::TProfileSet>& more = {},
               const std::string& music = "") {
    std::string flow = testsupport::ReadFile(Asset("scripts/flow.lua"));
    flow += "\ntable.insert(gFlow, { name = \"" + std::string(kLevel) + "\", next = \"" + next +
            "\", table = { bgm = \"" + music + "\", instruction = \"hint\" } })\n";
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/flow.lua"), flow));
    std::vector<testsupport::TProfileSet> sets = {{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", kLevel, 0},
                                                  {"curchapter", "1", 0}};
    sets.insert(sets.end(), more.begin(), more.end());
    ASSERT_TRUE(SeedProfile(sets));
  }
  // From the main menu into the fake level.
  TInputScript Play() {
    TInputScript input = Input();
    input.Until("STATE MainMenuScreenTime=1").Wait(200).Click(kPlayX, kPlayY).Until("FakeMiniGameView: loaded");
    return input;
  }

  std::vector<std::string> Lines() { return e2etest::LogLines(Run().Err()); }
  std::string Saved(const std::string& key) {
    auto dump = ReadProfile();
    return dump ? dump->Get(key, 0, "-") : "no profile";
  }
};

TEST_F(MiniGameTest, CompletionRuns50msLaterSavesTheScoresAndReportsTheExit) {
  Prepare("scripts/mainmenu.lua", {{"num_reserve", "2700", 0}, {"activity_completed", "4", 0},
                                   {"time_chapter_1", "10000", 0}, {"num_battery", "3", 0}},
          kMusic);
  TInputScript input = Play();
  input.Wait(2000).Click(kCompleteX, kCompleteY).Until("STATE EndState=0").Until("end-status=FakeMiniGameExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=FakeMiniGameExit")) << Run().Err();

  std::vector<std::string> lines = Lines();
  int complete = Find(lines, "FakeMiniGameView: complete at ");
  int reported = Find(lines, "FakeMiniGameView: evolve ", complete);
  int won = Find(lines, "STATE minigame_won=1", complete);
  ASSERT_TRUE(complete >= 0 && reported > complete && won > reported) << Run().Err();
  int last = reported;
  for (int i = reported; i < won; ++i)
    if (lines[size_t(i)].find("FakeMiniGameView: evolve ") != std::string::npos) last = i;
  int reportedMs = NumberAfter(lines[size_t(reported)], "evolve ");
  int completedMs = NumberAfter(lines[size_t(last)], "evolve ");
  EXPECT_GE(completedMs - reportedMs, 50) << "not before 50 ms of game time";
  EXPECT_LE(completedMs - reportedMs, 50 + 32) << "on the ticks right after";

  // What the completion wrote, in order, then the next level.
  int saved = Find(lines, "STATE NumPuzzlesCompleted=1", won);
  EXPECT_GT(saved, won);
  EXPECT_GT(Find(lines, "STATE EndState=0", saved), saved);
  int launch = Find(lines, "LevelManager: launching scripts/mainmenu.lua", won);
  EXPECT_GT(launch, won);
  std::vector<std::string> report;
  for (int i = Find(lines, "STATE begin-status=", launch); i >= 0 && i < int(lines.size()); ++i) {
    if (lines[size_t(i)].find("STATE ") == std::string::npos) continue;
    report.push_back(lines[size_t(i)].substr(lines[size_t(i)].find("STATE ") + 6));
    if (report.back().find("end-status=") == 0) break;
  }
  EXPECT_EQ(report, (std::vector<std::string>{"begin-status=FakeMiniGameExit", "add-state=Venue", "add-timer=PlayTime",
                                              "add-state=EndState", "add-state=HintsUsed",
                                              "end-status=FakeMiniGameExit"}));

  EXPECT_EQ(Saved("activity_completed"), "5");
  std::string time = Saved("time_chapter_1");
  EXPECT_EQ(std::atoi(time.c_str()) % 1000, 0) << time << ": whole seconds";
  EXPECT_GE(std::atoi(time.c_str()), 12000) << time;
  EXPECT_EQ(Saved("num_reserve"), "2000") << "2.7 cells keep 2 whole cells";
  EXPECT_EQ(Saved("num_battery"), "3");
  EXPECT_EQ(Saved(kLevel), "1");
  EXPECT_NE(Find(lines, std::string("BaseWindow: music ") + kMusic + " starts"), -1);
}

TEST_F(MiniGameTest, SkipAppearsAfterTenSecondsAndItsDialogRecordsTheSkipOnce) {
  // The level follows itself: a relaunch sends no exit report and keeps the music.
  Prepare(kLevel, {{"activity_completed", "4", 0}}, kMusic);
  TInputScript input = Play();
  input.Until("FakeMiniGameView: play 9750 ms").Shot("before").Until("FakeMiniGameView: play 10250 ms").Shot("after");
  input.Click(kSkipX, kSkipY).Until("MiniGameOver: skip mode").Wait(300).Shot("dialog").Click(kYesX, kYesY);
  input.Until("FakeMiniGameView: loaded").Until("FakeMiniGameView: play 10250 ms").Click(kSkipX, kSkipY);
  input.Until("MiniGameOver: skip mode").Wait(300).Click(kYesX, kYesY).Until("FakeMiniGameView: loaded").Wait(500);
  ASSERT_TRUE(Start(input));
  TFrame before = WaitForFrame("before"), after = WaitForFrame("after"), dialog = WaitForFrame("dialog");
  ASSERT_TRUE(before.Ok() && after.Ok() && dialog.Ok()) << Run().Err();
  // The skip button (the sample look) over the empty top of the screen.
  TRect skip(620, 20, 780, 60);
  EXPECT_LT(before.Count(skip, testsupport::Like({90, 90, 110})), 100);
  EXPECT_GT(after.Count(skip, testsupport::Like({90, 90, 110})), 1000);
  // The dialog's panel, with its text over it.
  EXPECT_TRUE(IsNear(dialog.At(160, 300), {60, 70, 100}));
  EXPECT_GT(dialog.Count(TRect(190, 210, 610, 330), testsupport::Bright(200)), 20);

  // The level's first run, the run after the first skip and the one after the second.
  for (int run = 0; run < 3; ++run) ASSERT_TRUE(WaitForLine("FakeMiniGameView: loaded", 120)) << Run().Err();
  std::vector<std::string> lines = Lines();
  int first = Find(lines, "MiniGameOver: skip mode, text minigame_skip_general");
  ASSERT_GE(first, 0) << Run().Err();
  int ended = Find(lines, "STATE EndState=3", first);
  EXPECT_GT(ended, first);
  EXPECT_EQ(Find(lines, "begin-status="), -1) << "no report when the level is launched again";
  std::string music = std::string("BaseWindow: music ") + kMusic;
  EXPECT_NE(Find(lines, music + " plays on"), -1);
  EXPECT_EQ(Find(lines, music + " starts", Find(lines, music + " starts") + 1), -1) << "started once";

  // Counted by the first skip only.
  EXPECT_EQ(Saved("skipped_chapter_1"), "1");
  EXPECT_EQ(Saved("puzzle_skipped"), "1");
  EXPECT_EQ(Saved("activity_completed"), "5");
  EXPECT_EQ(Saved(kLevel), "1");
  EXPECT_NE(Find(lines, "STATE EndState=3", ended + 1), -1) << "the second skip ends as skipped too";
}

TEST_F(MiniGameTest, EscapeOpensThePauseScreenAndTheGameWaitsForIt) {
  Prepare("scripts/mainmenu.lua");
  TInputScript input = Play();
  input.Until("FakeMiniGameView: play 500 ms").Key("Escape").Until("STATE pause=1").Wait(1500).Key("r");
  input.Until("STATE pause=0").Until("FakeMiniGameView: play");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE pause=0") && WaitForLine("FakeMiniGameView: play")) << Run().Err();
  std::vector<std::string> lines = Lines();
  int paused = Find(lines, "STATE pause=1");
  int resumed = Find(lines, "STATE pause=0", paused);
  ASSERT_TRUE(paused >= 0 && resumed > paused);
  int playing = Find(lines, "FakeMiniGameView: play", paused);
  EXPECT_GT(playing, resumed) << "the view evolved under the pause screen: " << lines[size_t(playing)];
}

TEST_F(MiniGameTest, MenuButtonOpensThePauseScreen) {
  Prepare("scripts/mainmenu.lua");
  TInputScript input = Play();
  input.Wait(300).Click(kMenuX, kMenuY).Until("STATE pause=1").Wait(300).Key("r").Until("STATE pause=0");
  ASSERT_TRUE(Start(input));
  EXPECT_TRUE(WaitForLine("FakeMiniGameView: release 0")) << Run().Err();
  EXPECT_TRUE(WaitForLine("STATE pause=1")) << Run().Err();
  EXPECT_TRUE(WaitForLine("STATE pause=0")) << Run().Err();
}

TEST_F(MiniGameTest, HoveringAButtonPlaysItsSoundOnce) {
  mCaptureSound = true;
  Prepare("scripts/mainmenu.lua");
  TInputScript input = Play();
  // The menu's Play button played the same hover sound on the way in.
  input.Move(400, 200).Wait(1000).Mark("calm").Wait(300).Mark("before").Move(kJournalX, kJournalY).Wait(100);
  input.Move(kJournalX + 5, kJournalY + 2).Wait(600).Mark("after");
  ASSERT_TRUE(Start(input));
  auto calm = WaitForMark("calm"), before = WaitForMark("before"), after = WaitForMark("after");
  ASSERT_TRUE(calm && before && after) << Run().Err();
  ASSERT_GE(before->soundSeconds, 0) << "no sound output";
  TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  EXPECT_EQ(sound.CountTone(kMouseOverHz, before->soundSeconds, after->soundSeconds + 0.3, kToneLevel), 1);
  EXPECT_EQ(sound.CountTone(kMouseOverHz, calm->soundSeconds, before->soundSeconds, kToneLevel), 0);
}

TEST_F(MiniGameTest, ReadBackShowsTheBatteryDigitsAndTheReserveCells) {
  Prepare("scripts/mainmenu.lua", {{"num_reserve", "2500", 0}, {"num_battery", "7", 0}});
  TInputScript input = Play();
  input.Move(400, 200).Wait(2500).Shot("hud");
  ASSERT_TRUE(Start(input));
  TFrame hud = WaitForFrame("hud");
  ASSERT_TRUE(hud.Ok()) << Run().Err();
  const testsupport::TRgb full = {60, 220, 90}, empty = {60, 60, 60};
  // Cells 0 and 1 full, cell 2 (behind the bulb) lit at its bottom only,
  // cells 3 and 4 empty.
  EXPECT_TRUE(IsNear(hud.At(22, 474), full));
  EXPECT_TRUE(IsNear(hud.At(34, 479), full));
  EXPECT_TRUE(IsNear(hud.At(52, 509), full));
  EXPECT_TRUE(IsNear(hud.At(52, 468), empty));
  EXPECT_TRUE(IsNear(hud.At(70, 479), empty));
  EXPECT_TRUE(IsNear(hud.At(82, 474), empty));
  // The battery, enabled, and ink in both digits' boxes.
  EXPECT_TRUE(IsNear(hud.At(53, 555), {70, 200, 80}));
  EXPECT_GT(hud.Count(TRect(31, 573, 51, 593), Dark(60)), 5);
  EXPECT_GT(hud.Count(TRect(55, 573, 75, 593), Dark(60)), 5);
}

}  // namespace
