// ctest-labels: game;display
// The sneaking scenes and the first tutorial scene played through the real
// program: the guard's walk with its alert and footsteps, the caught screen
// with the light on and its Replay, the walk that stalls in a room dark
// from the start, a scene saved in the dark and resumed, and the
// tutorial's first three popups and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"

namespace {

using e2etest::Count;
using e2etest::Find;
using e2etest::NumberAfter;
using testsupport::Like;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

// The sneaking scenes' objects and the guard's footsteps, with their three
// colours (data/sample/patrolscenes.py).
struct Spot {
  int x, y;
};
const Spot kCup{200, 200}, kHat{350, 150}, kSwitch{60, 220};
// The HUD's Menu and the pause screen's Main menu (scripts/pause.lua).
const Spot kMenu{678, 583}, kPauseMainMenu{400, 390};
const TRect kFootsteps(616, 396, 664, 444);
const TRgb kStepColours[] = {{90, 200, 255}, {255, 160, 40}, {255, 40, 200}};
constexpr double kAlertHz = 1650, kCaughtHz = 150, kKnockHz = 270, kApproachHz = 470;
const Spot kReplay{300, 400};
// The alley's objects and the tutorial's first arrow (its colour: the
// shared pointer's).
const Spot kAlleyLamp{150, 160};
const Spot kAlleyRest[] = {{420, 220}, {620, 330}, {300, 380}};
const TRect kFirstArrow(34, 410, 74, 470);
const TRgb kArrowColour{250, 200, 40};

constexpr double kAudible = testsupport::TWaveFile::kAudible;

class PatrolTest : public testsupport::TGameTest {
 protected:
  bool SeedPlayer(const std::string& level) {
    return SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0}, {"curchapter", "1", 0}});
  }
  static TInputScript& Play(TInputScript& input) {
    return input.Until("STATE MainMenuScreenTime=1")
        .Wait(600)
        .Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y)
        .Until("STATE room_id=0")
        .Wait(800);
  }
  int StepPixels(const TFrame& frame, int step) { return frame.Count(kFootsteps, Like(kStepColours[step], 40)); }
};

TEST_F(PatrolTest, WithTheLightOnTheGuardWalksToTheDoorAndCatchesThePlayer) {
  mCaptureSound = true;
  ASSERT_TRUE(SeedPlayer("hog_patrol01"));
  TInputScript input = Input();
  Play(input).Shot("before");
  input.Click(kCup.x, kCup.y).Until("HiddenPatrol: state 3").Mark("alert").Wait(800).Shot("step0");
  input.Until("HiddenPatrol: footsteps step 1").Wait(400).Shot("step1");
  input.Until("HiddenPatrol: footsteps step 2").Wait(400).Shot("step2");
  input.Until("HiddenPatrol: state 4").Mark("knock").Wait(3600).Mark("caught").Shot("caught");
  input.Click(kReplay.x, kReplay.y).Until("LevelManager: launching hog_patrol01").Until("STATE room_id=0");
  input.Mark("replayed");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("event script: mark replayed", 120)) << Run().Err();

  TFrame before = WaitForFrame("before");
  ASSERT_TRUE(before.Ok()) << Run().Err();
  for (int step = 0; step < 3; ++step) EXPECT_EQ(StepPixels(before, step), 0) << step;
  // Each third of the walk shows its own picture, and only that one.
  const char* shots[] = {"step0", "step1", "step2"};
  for (int shown = 0; shown < 3; ++shown) {
    TFrame frame = WaitForFrame(shots[shown]);
    ASSERT_TRUE(frame.Ok()) << shots[shown] << Run().Err();
    for (int step = 0; step < 3; ++step) {
      if (step == shown)
        EXPECT_GT(StepPixels(frame, step), 40) << shots[shown];
      else
        EXPECT_EQ(StepPixels(frame, step), 0) << shots[shown] << " shows step " << step;
    }
  }
  // The caught screen's panel over the faded scene.
  TFrame caught = WaitForFrame("caught", 60);
  ASSERT_TRUE(caught.Ok()) << Run().Err();
  EXPECT_GT(caught.Count(TRect(170, 140, 630, 200), Like({40, 50, 80}, 25)), 5000);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  // The footsteps change at two thirds and one third of the 6 s walk.
  const int step1 = Find(log, "HiddenPatrol: footsteps step 1 at ");
  const int step2 = Find(log, "HiddenPatrol: footsteps step 2 at ");
  ASSERT_GE(step1, 0);
  ASSERT_GE(step2, 0);
  const int left1 = NumberAfter(log[size_t(step1)], "step 1 at "), left2 = NumberAfter(log[size_t(step2)], "step 2 at ");
  EXPECT_LT(left1, 4000);
  EXPECT_GE(left1, 3900);
  EXPECT_LT(left2, 2000);
  EXPECT_GE(left2, 1900);
  EXPECT_GE(Find(log, "STATE patrol_started=1"), 0);
  EXPECT_EQ(Count(log, "escapes in the dark"), 0);
  // Replay starts the same scene again, afresh.
  EXPECT_EQ(Count(log, "LevelManager: launching hog_patrol01 ("), 2);

  testsupport::TWaveFile sound = Sound();
  auto alert = WaitForMark("alert");
  auto caughtMark = WaitForMark("caught");
  auto knock = WaitForMark("knock");
  ASSERT_TRUE(alert && caughtMark && knock);
  // The footsteps' loop sounds while the guard walks and stops at the knock.
  // The capture runs on real time, the program on its own clock: the
  // windows leave room for a busy machine.
  EXPECT_GT(sound.ToneRms(kApproachHz, alert->soundSeconds + 0.5, alert->soundSeconds + 3.0), kAudible);
  EXPECT_GT(sound.LoudestTone(kKnockHz, knock->soundSeconds - 0.5, knock->soundSeconds + 1.5), kAudible);
  EXPECT_LT(sound.ToneRms(kApproachHz, knock->soundSeconds + 1.0, knock->soundSeconds + 2.5), kAudible);
  EXPECT_GT(sound.LoudestTone(kAlertHz, alert->soundSeconds - 0.5, alert->soundSeconds + 1.0), kAudible);
  // The caught sound comes once the screen has faded, not during the walk.
  // Its 0.8 s fill a 0.3 s window; the footsteps' loop cut off at the knock
  // leaves a splash across the spectrum that reaches the threshold in a
  // 0.1 s window at 150 Hz, but not in a 0.3 s one.
  EXPECT_LT(sound.LoudestTone(kCaughtHz, alert->soundSeconds, knock->soundSeconds + 1.0, 0.3), kAudible);
  EXPECT_GT(sound.LoudestTone(kCaughtHz, knock->soundSeconds + 1.5, caughtMark->soundSeconds + 3.0), kAudible);
}

// A room dark from the start: the guard is alerted by the first find, but
// his walk stalls in the dark and after 30 s he gives up; once the light is
// on his wait runs out and he walks the whole way to the door.
TEST_F(PatrolTest, InARoomDarkFromTheStartTheGuardStallsAndGivesUp) {
  ASSERT_TRUE(SeedPlayer("hog_patrol02"));
  TInputScript input = Input();
  Play(input).Move(kCup.x, kCup.y).Wait(100).Shot("dark");
  input.Click(kCup.x, kCup.y).Until("HiddenPatrol: state 3").Mark("alert");
  input.Until("HiddenPatrol: state 2").Mark("gave up").Wait(1000);
  input.Move(kSwitch.x, kSwitch.y).Wait(100).Click(kSwitch.x, kSwitch.y).Mark("light on");
  input.Until("HiddenPatrol: state 3").Mark("again").Until("HiddenPatrol: state 4").Mark("door");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("event script: mark door", 150)) << Run().Err();

  // The room is dark but for the flashlight's hole at the pointer.
  TFrame dark = WaitForFrame("dark");
  ASSERT_TRUE(dark.Ok()) << Run().Err();
  EXPECT_GT(dark.Count(TRect(400, 60, 780, 480), testsupport::Dark(30)), 100000);
  // Beside the cup, inside the hole, the wall shows as it is.
  EXPECT_EQ(dark.Count(TRect(kCup.x + 28, kCup.y - 20, kCup.x + 60, kCup.y + 20), testsupport::Dark(30)), 0);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  auto alert = WaitForMark("alert"), gaveUp = WaitForMark("gave up"), lightOn = WaitForMark("light on");
  auto again = WaitForMark("again"), door = WaitForMark("door");
  ASSERT_TRUE(alert && gaveUp && lightOn && again && door);
  // In the dark neither the knock nor a further footstep: the stall lasts
  // the 30 s, and the 4 s wait counts only once the light is on.
  EXPECT_NEAR(double(gaveUp->gameMs - alert->gameMs), 30000, 150);
  const int gaveUpLine = Find(log, "HiddenPatrol: state 2");
  EXPECT_GT(Find(log, "HiddenPatrol: footsteps step 1"), gaveUpLine);
  EXPECT_GT(Find(log, "HiddenPatrol: state 4"), gaveUpLine);
  EXPECT_NEAR(double(again->gameMs - lightOn->gameMs), 4000, 150);
  EXPECT_NEAR(double(door->gameMs - again->gameMs), 6000, 150);
  EXPECT_EQ(Count(log, "escapes in the dark"), 0);
  EXPECT_EQ(Count(log, "STATE num_found=1"), 1);
}

// A sneaking scene left through the pause screen with the light off and the
// guard on his way comes back dark: the light off for everything that reads
// it, so the guard still stalls and no thought asks to switch it off.
TEST_F(PatrolTest, ASneakingSceneSavedWithTheLightOffResumesDark) {
  ASSERT_TRUE(SeedPlayer("hog_patrol01"));
  TInputScript input = Input();
  Play(input).Move(kSwitch.x, kSwitch.y).Wait(100).Click(kSwitch.x, kSwitch.y).Until("STATE light_on=0").Wait(300);
  input.Click(kCup.x, kCup.y).Until("HiddenPatrol: state 3").Wait(1000).Click(kHat.x, kHat.y);
  input.Until("STATE num_found=2").Wait(300).Click(kMenu.x, kMenu.y).Until("STATE pause=1").Wait(300);
  input.Click(kPauseMainMenu.x, kPauseMainMenu.y).Until("HiddenView: saved").Until("STATE MainMenuScreenTime=1");
  input.Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("HiddenView: restored").Mark("resumed");
  input.Wait(800).Move(kCup.x, kCup.y).Wait(100).Shot("resumed").Wait(8000).Mark("waited");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("event script: mark waited", 120)) << Run().Err();
  TFrame resumed = WaitForFrame("resumed");
  ASSERT_TRUE(resumed.Ok()) << Run().Err();
  EXPECT_GT(resumed.Count(TRect(400, 60, 780, 480), testsupport::Dark(30)), 100000);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  const int relaunched = Find(log, "LevelManager: launching hog_patrol01 (", Find(log, "HiddenView: saved"));
  const int restored = Find(log, "HiddenView: restored hog_patrol01: 2 found");
  ASSERT_GT(relaunched, 0);
  ASSERT_GT(restored, relaunched);
  const int waited = Find(log, "event script: mark waited");
  EXPECT_EQ(e2etest::ValueBefore(log, "light_on", waited), "0");
  // The guard takes up his walk again, where it stood, and stalls: 8 s
  // on, no step further and no knock.
  EXPECT_LT(Find(log, "HiddenPatrol: state 3", relaunched), restored);
  EXPECT_GT(Find(log, "HiddenPatrol: footsteps step 0 at 6000 ms left", relaunched), relaunched);
  EXPECT_LT(Find(log, "HiddenPatrol: footsteps step 1", relaunched), 0);
  EXPECT_LT(Find(log, "HiddenPatrol: state 4", relaunched), 0);
  EXPECT_LT(Find(log, "Feedback: thought sneaking_0", relaunched), 0);
}

TEST_F(PatrolTest, TheTutorialSceneWelcomesThePlayerStepByStep) {
  ASSERT_TRUE(SeedPlayer("hog_ginjointalley01"));
  TInputScript input = Input();
  input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  input.Until("the popup tut_hog_ginjointalley01_welcome1 shows").Wait(600).Shot("welcome1");
  // The popup stays until a press; the level time stands still meanwhile.
  input.Wait(2500).Click(400, 200).Until("the popup tut_hog_ginjointalley01_welcome2 shows").Wait(600).Shot("welcome2");
  input.Click(400, 200).Wait(300).Click(kAlleyLamp.x, kAlleyLamp.y).Mark("found");
  input.Until("the popup tut_hog_ginjointalley01_welcome3 shows").Mark("welcome3");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("the popup tut_hog_ginjointalley01_welcome3 shows", 120)) << Run().Err();

  TFrame welcome1 = WaitForFrame("welcome1");
  TFrame welcome2 = WaitForFrame("welcome2");
  ASSERT_TRUE(welcome1.Ok() && welcome2.Ok()) << Run().Err();
  // The arrow points at the batteries while welcome1 shows.
  EXPECT_GT(welcome1.Count(kFirstArrow, Like(kArrowColour, 30)), 40);
  // The popups' bubbles: welcome1 around (276, 330), welcome2 around (371, 359).
  EXPECT_NE(welcome1.Count(TRect(100, 300, 200, 360), Like({255, 255, 255}, 40)),
            welcome2.Count(TRect(100, 300, 200, 360), Like({255, 255, 255}, 40)));

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  const int first = Find(log, "welcome1 shows at level time ");
  const int second = Find(log, "welcome2 shows at level time ");
  const int third = Find(log, "welcome3 shows at level time ");
  ASSERT_GE(first, 0);
  ASSERT_GT(second, first);
  ASSERT_GT(third, second);
  // At once; then as soon as the first is dismissed (its 3 s did not count);
  // then 3 s of play after the second was dismissed and an object found.
  EXPECT_LT(NumberAfter(log[size_t(first)], "level time "), 100);
  const int t2 = NumberAfter(log[size_t(second)], "level time ");
  EXPECT_LT(t2, 200);
  EXPECT_GE(NumberAfter(log[size_t(third)], "level time ") - t2, 3000);
  EXPECT_GE(third, Find(log, "STATE num_found=1"));
  for (const char* later : {"inventory2", "puzzle", "chain", "hint"})
    EXPECT_EQ(Count(log, std::string("the popup tut_hog_ginjointalley01_") + later), 0) << later;
  auto found = WaitForMark("found"), shown = WaitForMark("welcome3");
  ASSERT_TRUE(found && shown);
  EXPECT_GE(shown->gameMs - found->gameMs, 2500);
}


TEST_F(PatrolTest, TheTutorialScenesListEmptiesAndTheSceneEndsWithoutAPuzzlePopup) {
  ASSERT_TRUE(SeedPlayer("hog_ginjointalley01"));
  TInputScript input = Input();
  input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  input.Until("the popup tut_hog_ginjointalley01_welcome1 shows").Wait(600).Click(700, 120);
  input.Until("the popup tut_hog_ginjointalley01_welcome2 shows").Wait(600).Click(700, 120).Wait(300);
  input.Click(kAlleyLamp.x, kAlleyLamp.y).Until("the popup tut_hog_ginjointalley01_welcome3 shows").Wait(600);
  // Long after the last step, as a player who reads the popup.
  input.Click(700, 120).Wait(2500);
  for (const Spot& at : kAlleyRest) input.Click(at.x, at.y).Wait(500);
  ASSERT_TRUE(Start(input));
  // A popup here would freeze the last finds half-faded and hold the scene.
  EXPECT_TRUE(WaitForLine("LevelManager: launching rss_nightdesk", 60)) << Run().Err();

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  EXPECT_EQ(Count(log, "STATE num_found=4"), 1);
  EXPECT_EQ(Count(log, "the popup tut_hog_ginjointalley01_puzzle"), 0);
  EXPECT_EQ(Count(log, "STATE only_puzzle_left=1"), 0);
}

}  // namespace
