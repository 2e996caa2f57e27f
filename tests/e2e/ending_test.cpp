// ctest-labels: foundation;display
// How the real program ends: a close request always can, the stop signals
// end it at once without asking, and a start without data or without a
// display says why and exits 1. Also that the program finds the fonts the
// build made.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "support/program_run.h"
#include "support/test_support.h"

namespace {

using testsupport::TProgramRun;

bool WaitForFile(const std::string& path, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The frame is written whole before the next step; give the write a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return true;
}

class EndingTest : public testsupport::TSampleDataTest {
 protected:
  // Starts the program on the data copy with scripted input.
  void Start(TProgramRun& run, const std::string& events, TProgramRun::TEnvironment environment = {}) {
    ASSERT_TRUE(testsupport::WriteFile(mDir + "/events.txt", events));
    environment.push_back({"ODETTE_DATA", mDir + "/data"});
    environment.push_back({"ODETTE_TEST_EVENTS", mDir + "/events.txt"});
    ASSERT_TRUE(run.Start(environment)) << "build the program first: " << TProgramRun::ProgramPath();
  }
  // Scripted input that writes a frame once the screen is up; waits for it.
  void StartAndWaitForScreen(TProgramRun& run, const std::string& after = "") {
    std::filesystem::remove(mDir + "/up.ppm");
    Start(run, "wait 800\nshot " + mDir + "/up.ppm\n" + after);
    // Start-up under the sanitizers on a busy machine can take a while.
    ASSERT_TRUE(WaitForFile(mDir + "/up.ppm", 60)) << run.Err();
  }
  std::string Asset(const std::string& name) { return mDir + "/data/assets/" + name; }
};

TEST_F(EndingTest, CloseRequestEndsTheProgramWhenMainLoopRaises) {
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/MainLoop.lua"), "error('broken on purpose')\n"));
  TProgramRun run(mDir);
  StartAndWaitForScreen(run, "close\n");
  EXPECT_EQ(run.Wait(2), 0) << run.Err();
  EXPECT_NE(run.Err().find("no screen script is running to ask; leaving"), std::string::npos) << run.Err();
}

TEST_F(EndingTest, CloseRequestEndsTheProgramWhenTheConfirmationIsMissing) {
  std::filesystem::remove(Asset("scripts/quitverify.lua"));
  TProgramRun run(mDir);
  StartAndWaitForScreen(run, "close\n");
  EXPECT_EQ(run.Wait(2), 0) << run.Err();
  EXPECT_NE(run.Err().find("scripts/quitverify.lua did not run; leaving"), std::string::npos) << run.Err();
}

TEST_F(EndingTest, StopSignalsEndTheSampleScreenAtOnceWithoutAsking) {
  // The confirmation says when it is asked.
  std::string verify = testsupport::ReadFile(Asset("scripts/quitverify.lua"));
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/quitverify.lua"), "print('quit verify asked')\n" + verify));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TProgramRun run(mDir);
    StartAndWaitForScreen(run);
    run.Signal(signal);
    EXPECT_EQ(run.Wait(2), 0) << run.Err();
    EXPECT_EQ(run.Out().find("quit verify asked"), std::string::npos);
    EXPECT_NE(run.Out().find("main loop starts"), std::string::npos);
    EXPECT_NE(run.Err().find("leaving without asking"), std::string::npos) << run.Err();
  }
}

TEST_F(EndingTest, StartWithoutDataOrMainLoopSaysWhatIsMissingAndExitsOne) {
  testsupport::WriteFile(mDir + "/empty/assets/readme.txt", "no scripts here");
  struct Case {
    std::string data;
    std::string line;
  } const cases[] = {
      {mDir + "/missing", "No data folder: ODETTE_DATA names no folder: " + mDir + "/missing\n"},
      {mDir + "/empty", "No Scripts/MainLoop.lua in the data folder " + mDir + "/empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    TProgramRun run(mDir);
    ASSERT_TRUE(run.Start({{"ODETTE_DATA", c.data}}));
    EXPECT_EQ(run.Wait(60), 1);
    EXPECT_NE(run.Err().find(c.line), std::string::npos) << run.Err();
  }
}

TEST_F(EndingTest, NoReachableDisplaySaysSoAndExitsOne) {
  for (const char* display : {"", ":1999"}) {
    SCOPED_TRACE(display);
    TProgramRun run(mDir);
    ASSERT_TRUE(run.Start({{"ODETTE_DATA", mDir + "/data"}, {"DISPLAY", display}, {"WAYLAND_DISPLAY", ""},
                           {"SDL_VIDEODRIVER", ""}}));
    EXPECT_EQ(run.Wait(60), 1);
    EXPECT_NE(run.Err().find("No display found"), std::string::npos) << run.Err();
    EXPECT_EQ(run.Out().find("main loop starts"), std::string::npos);
  }
}

// The widest run of bright pixels' columns in the rows, as right - left.
int BrightWidth(const std::string& ppm, int top, int bottom) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  if (!(in >> magic >> width >> height >> maximum) || magic != "P6") return -1;
  in.get();
  size_t start = size_t(in.tellg());
  int left = width, right = -1;
  for (int y = top; y < bottom && y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(ppm.data()) + start + (size_t(y) * width + x) * 3;
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  return right < left ? 0 : right - left;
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
  TProgramRun run(mDir);
  StartAndWaitForScreen(run);
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(10), 0) << run.Err();
  std::string frame = testsupport::ReadFile(mDir + "/up.ppm");
  int proportional = BrightWidth(frame, 100, 140);
  int monospaced = BrightWidth(frame, 200, 240);
  EXPECT_GT(proportional, 20);
  EXPECT_GT(monospaced, proportional * 3 / 2) << run.Err();
}

}  // namespace
