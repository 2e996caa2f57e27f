// ctest-labels: foundation
#include "sdl/eventscript.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/base/timer.h"

namespace {

// Feeds one script in which nine lines are usable and the rest are a comment, a blank line and six
// malformed commands.
TEST(EventScriptTest, ReadsStepsAndSkipsLinesItCannotRead) {
  auto steps = vodad::TEventScript::Parse(
      "# a comment\n"
      "wait 250\n"
      "click 10 20\n"
      "text Ada Lovelace\n"
      "key Alt+Return\n"
      "shot /tmp/frame.ppm\n"
      "close\n"
      "until STATE pause=1\n"
      "mark menu up\n"
      "focus out\n"
      "\n"
      "click 10\n"
      "wait\n"
      "key\n"
      "until\n"
      "focus sideways\n"
      "dance 1 2\n");
  // Only the comment, the blank line and the six malformed lines drop out: "click 10" lacks its y,
  // three commands lack an argument, "sideways" is no focus state and "dance" is unknown. A size
  // mismatch must end the test here, because the checks below index up to 8.
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].command, "wait");
  EXPECT_EQ(steps[0].x, 250);
  EXPECT_EQ(steps[1].command, "click");
  EXPECT_EQ(steps[1].x, 10);
  EXPECT_EQ(steps[1].y, 20);
  EXPECT_EQ(steps[2].text, "Ada Lovelace");
  EXPECT_EQ(steps[3].text, "Alt+Return");
  EXPECT_EQ(steps[4].text, "/tmp/frame.ppm");
  EXPECT_EQ(steps[5].command, "close");
  EXPECT_EQ(steps[6].text, "STATE pause=1");
  EXPECT_EQ(steps[7].text, "menu up");
  EXPECT_EQ(steps[8].text, "out");
}

// Runs the script's due steps after an idle event, capturing the log.
std::string IdlePass(vodad::TEventScript& script) {
  // The script reports marks on stderr, so the capture has to be in place before the event is
  // handed over.
  testing::internal::CaptureStderr();
  script.AfterEvent(TEvent());
  return testing::internal::GetCapturedStderr();
}

// Sends a line through WriteDbg, where a waiting "until" step can see it. The capture keeps it out
// of the test's own output.
void Log(const char* line) {
  testing::internal::CaptureStderr();
  WriteDbg("%s", line);
  testing::internal::GetCapturedStderr();
}

TEST(EventScriptTest, UntilHoldsUntilTheLogShowsItsLineOnceForEachStep) {
  vodad::TFakePlatformTimer clock(1000);
  vodad::TEventScript script(vodad::TEventScript::Parse(
      "until STATE curgame\n"
      "mark first\n"
      "until STATE curgame\n"
      "mark second\n"));
  // Written before the step is reached: it counts.
  Log("STATE curgame=hog_01");
  // One pass takes both steps: the "until" is already answered, so the mark behind it runs in the
  // same frame.
  EXPECT_EQ(IdlePass(script), "event script: mark first at 1000 ms (sound -1 ms)\n");
  // The line the first step took does not answer the second.
  for (int frame = 0; frame < 3; ++frame) {
    clock.Advance(16);
    EXPECT_EQ(IdlePass(script), "");
  }
  // Another STATE line does not match, so the script stays held.
  Log("STATE pause=1");
  clock.Advance(16);
  EXPECT_EQ(IdlePass(script), "");
  // The awaited text may stand in the middle of a line.
  Log("a STATE curgame=map_01 line");
  clock.Advance(16);
  // Three frames, then two more, of 16 ms each: 1000 + 5 * 16 = 1080.
  EXPECT_EQ(IdlePass(script), "event script: mark second at 1080 ms (sound -1 ms)\n");
  EXPECT_TRUE(script.Done());
  // Once done the script no longer watches the log.
  Log("STATE curgame=x");
}

TEST(EventScriptTest, WaitsCountOnTheEngineTimerAndInputTakesAFrameEach) {
  vodad::TFakePlatformTimer clock(0);
  vodad::TEventScript script(vodad::TEventScript::Parse("mark a\nwait 100\nmark b\nmark c\n"));
  EXPECT_EQ(IdlePass(script), "event script: mark a at 0 ms (sound -1 ms)\n");
  std::string marks;
  for (int frame = 0; frame < 10; ++frame) {
    clock.Advance(16);
    marks += IdlePass(script);
  }
  // The wait begins on the first frame after mark a, at 16 ms, and so is due at 116. Frames fall
  // on multiples of 16, so 112 is too early and 128 is the first that serves. Mark c needs a frame
  // of its own and follows at 144.
  EXPECT_EQ(marks,
            "event script: mark b at 128 ms (sound -1 ms)\n"
            "event script: mark c at 144 ms (sound -1 ms)\n");
}

}  // namespace
