// ctest-labels: tooling;display
// The end-to-end harness on today's program: frames land on exact times on
// the test clock, input waits on the program's log and the test on its
// lines, and what it plays is captured with the times of the input; a
// program still running when the test ends is stopped with SIGTERM, and a
// way out that fails fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "samplescreen.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TWaveFile;

class HarnessTest : public testsupport::TGameTest {
 protected:
  static void Quit(TInputScript& input) { e2etest::QuitSampleScreen(input); }
  // For a failure check, which cannot name the test's own object.
  static void StopTheRunningProgram() { sRunning->StopProgram(); }
  static HarnessTest* sRunning;
};

HarnessTest* HarnessTest::sRunning = nullptr;

TEST_F(HarnessTest, WaitsRunOnTheTestClockToTheFrameAndOnTheRealClockAtLeastAsLong) {
  struct Case {
    EClock clock;
    bool exact;
  } const cases[] = {{EClock::kStepped, true}, {EClock::kReal, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exact ? "test clock" : "real clock");
    mClock = c.clock;
    TInputScript input = Input();
    e2etest::OpenSampleScreen(input).Wait(1000).Mark("a").Wait(100).Mark("b");
    Quit(input);
    ASSERT_TRUE(Start(input));
    auto a = WaitForMark("a"), b = WaitForMark("b");
    ASSERT_TRUE(a && b) << Run().Err();
    EXPECT_EQ(WaitForExit(), 0) << Run().Err();
    if (c.exact) {
      // The wait starts a frame after "a" and ends on the first frame past it.
      EXPECT_EQ(a->gameMs % 16, 0u);
      EXPECT_EQ(b->gameMs - a->gameMs, 128u);
    } else {
      EXPECT_GE(b->gameMs - a->gameMs, 100u);
    }
  }
}

TEST_F(HarnessTest, InputHoldsUntilTheLogShowsItsLineAndTheTestSeesTheLineToo) {
  // A first script that says after half a second of its clock that it is
  // ready (as an error, the one thing a script writes to the log), with a
  // setting of the test's, then ends.
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/MainLoop.lua"),
                                     "return function()\n"
                                     "  Pause(500)\n"
                                     "  error('ready at ' .. GetTimer() .. ' ms in ' .. GetConfig('locale', '?'))\n"
                                     "end\n"));
  mSettings["locale"] = "fr";
  ASSERT_TRUE(Start(Input().Until("ready at").Mark("after").Close()));
  std::optional<std::string> ready = WaitForLine("ready at");
  ASSERT_TRUE(ready) << Run().Err();
  EXPECT_NE(ready->find(" ms in fr"), std::string::npos) << *ready;
  unsigned readyMs = unsigned(std::atoi(ready->c_str() + ready->find("ready at ") + 9));
  auto after = WaitForMark("after");
  ASSERT_TRUE(after) << Run().Err();
  EXPECT_GE(readyMs, 500u);
  // The mark comes on the frame that logged the line or on the next one.
  EXPECT_GE(after->gameMs, readyMs);
  EXPECT_LE(after->gameMs, readyMs + 16);
  // The mark follows the line in the log, where the test's waits find it.
  EXPECT_TRUE(WaitForLine("event script: mark after"));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
}

TEST_F(HarnessTest, CapturedSoundAndFrameShowTheHoveredButton) {
  mCaptureSound = true;
  // The hello button plays its roll-over sound once the pointer is over it;
  // the menu's button on the way there has sounded and ended by "calm".
  TInputScript input = Input();
  e2etest::OpenSampleScreen(input).Wait(500).Mark("calm").Wait(500).Mark("quiet");
  input.Wait(300).Move(246, 344).Mark("hover").Wait(500).Shot("over");
  Quit(input);
  ASSERT_TRUE(Start(input));
  TFrame over = WaitForFrame("over");
  ASSERT_TRUE(over.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  auto calm = WaitForMark("calm"), quiet = WaitForMark("quiet"), hover = WaitForMark("hover");
  ASSERT_TRUE(calm && quiet && hover);
  ASSERT_GE(quiet->soundSeconds, 0) << "no sound output";

  TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  EXPECT_EQ(sound.Rate(), 44100);
  EXPECT_LT(sound.Rms(calm->soundSeconds, quiet->soundSeconds), TWaveFile::kAudible);
  double start = sound.FirstSound(quiet->soundSeconds);
  EXPECT_GT(start, quiet->soundSeconds);
  // Mixing takes a few buffers; the sound is 80 ms long.
  EXPECT_LT(start, hover->soundSeconds + 0.3);
  EXPECT_GT(sound.Rms(start, start + 0.05), 0.05);

  // The button in its hover image, the background's gradient around it.
  EXPECT_TRUE(IsNear(over.At(246, 344), {120, 120, 150}));
  EXPECT_TRUE(IsNear(over.Average(TRect(0, 0, 800, 4)), {20, 40, 90}));
}

TEST_F(HarnessTest, AProgramLeftRunningIsStoppedWithSIGTERMAndMustTakeItsWayOut) {
  ASSERT_TRUE(Start(Input()));
  ASSERT_TRUE(WaitForLine("scripts/mainmenu.lua shown")) << Run().Err();
  StopProgram();
  EXPECT_FALSE(Run().Running());
  EXPECT_TRUE(WaitForLine("leaving without asking", 0)) << Run().Err();
  EXPECT_TRUE(WaitForLine("Way out: saved the progress of 0 screens", 0)) << Run().Err();

  // A first script that never gives the event loop back: the signal cannot
  // be taken, and the harness says so after its wait.
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/MainLoop.lua"), "_ALERT('spinning') while true do end\n"));
  ASSERT_TRUE(Start(Input()));
  ASSERT_TRUE(WaitForLine("spinning")) << Run().Err();
  sRunning = this;
  EXPECT_NONFATAL_FAILURE(StopTheRunningProgram(), "s after SIGTERM and was killed");
  EXPECT_FALSE(Run().Running());
}

}  // namespace
