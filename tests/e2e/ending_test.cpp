// ctest-labels: foundation;display
// How the real program ends: a close request always can, the stop signals
// end it at once without asking, and a start without data or without a
// display says why and exits 1. Also that the program finds the fonts the
// build made.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Bright;
using testsupport::TFrame;
using testsupport::TInputScript;

class EndingTest : public testsupport::TGameTest {
 protected:
  // Input that writes the frame "up" once the screen is up.
  TInputScript ScreenUp() const {
    TInputScript input = Input();
    input.Wait(800).Shot("up");
    return input;
  }
  // Starts the program with the input and waits for that frame.
  void StartAndWaitForScreen(const TInputScript& input) {
    ASSERT_TRUE(Start(input));
    ASSERT_TRUE(WaitForFrame("up").Ok()) << Run().Err();
  }
};

TEST_F(EndingTest, CloseRequestEndsTheProgramWhenMainLoopRaises) {
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/MainLoop.lua"), "error('broken on purpose')\n"));
  StartAndWaitForScreen(ScreenUp().Close());
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_TRUE(WaitForLine("no screen script is running to ask; leaving", 0)) << Run().Err();
}

TEST_F(EndingTest, CloseRequestEndsTheProgramWhenTheConfirmationIsMissing) {
  std::filesystem::remove(Asset("scripts/quitverify.lua"));
  StartAndWaitForScreen(ScreenUp().Close());
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_TRUE(WaitForLine("scripts/quitverify.lua did not run; leaving", 0)) << Run().Err();
}

TEST_F(EndingTest, StopSignalsEndTheGameAtOnceWithoutAsking) {
  // The confirmation says when it is asked.
  std::string verify = testsupport::ReadFile(Asset("scripts/quitverify.lua"));
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/quitverify.lua"), "print('quit verify asked')\n" + verify));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(Input().ShotPath("up"));
    StartAndWaitForScreen(ScreenUp());
    Run().Signal(signal);
    // "At once" is shown by quitverify never running; the time limit only
    // catches a hang, with room for a sanitised build on a busy machine.
    EXPECT_EQ(WaitForExit(10), 0) << Run().Err();
    EXPECT_EQ(Run().Out().find("quit verify asked"), std::string::npos);
    EXPECT_NE(Run().Out().find("main loop starts"), std::string::npos);
    EXPECT_TRUE(WaitForLine("leaving without asking", 0)) << Run().Err();
  }
}

TEST_F(EndingTest, StartWithoutDataOrMainLoopSaysWhatIsMissingAndExitsOne) {
  testsupport::WriteFile(mDir + "/empty/assets/readme.txt", "no scripts here");
  struct Case {
    std::string data;
    std::string line;
  } const cases[] = {
      {mDir + "/missing", "No data folder: ODETTE_DATA names no folder: " + mDir + "/missing"},
      {mDir + "/empty", "No Scripts/MainLoop.lua in the data folder " + mDir + "/empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    ASSERT_TRUE(Start(Input(), {{"ODETTE_DATA", c.data}}));
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_TRUE(WaitForLine(c.line, 0)) << Run().Err();
  }
}

TEST_F(EndingTest, NoReachableDisplaySaysSoAndExitsOne) {
  for (const char* display : {"", ":1999"}) {
    SCOPED_TRACE(display);
    ASSERT_TRUE(Start(Input(), {{"DISPLAY", display}}));
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_TRUE(WaitForLine("No display found", 0)) << Run().Err();
    EXPECT_EQ(Run().Out().find("main loop starts"), std::string::npos);
  }
}

TEST_F(EndingTest, ProgramFindsTheFontsTheBuildMade) {
  // The same narrow letters in the built-in proportional font and in the
  // build's monospaced one, which is much wider.
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/MainLoop.lua"),
      "return function()\n"
      "  PushModal('fonts')\n"
      "  Window{ name = 'fonts', x = 0, y = 0, w = 800, h = 600,\n"
      "    Text{ name = 'a', x = 20, y = 100, w = 700, h = 40, label = '#iiiiiiiiii',\n"
      "      font = { '__DEFAULT', 24, Color(255, 255, 255) } },\n"
      "    Text{ name = 'b', x = 20, y = 200, w = 700, h = 40, label = '#iiiiiiiiii',\n"
      "      font = { 'fonts/typewriter.mvec', 24, Color(255, 255, 255) } },\n"
      "  }()\n"
      "  while true do WaitForMessage() end\n"
      "end\n"));
  StartAndWaitForScreen(ScreenUp());
  Run().Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(10), 0) << Run().Err();
  TFrame frame = WaitForFrame("up", 0);
  int proportional = frame.Extent(TRect(0, 100, 800, 140), Bright(201)).Width();
  int monospaced = frame.Extent(TRect(0, 200, 800, 240), Bright(201)).Width();
  EXPECT_GT(proportional, 20);
  EXPECT_GT(monospaced, proportional * 3 / 2) << Run().Err();
}

}  // namespace
