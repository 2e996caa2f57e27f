// ctest-labels: game;display
// Start-up of the game: the session metrics declared in their order before
// any service runs, then the main menu faded in by the plain fade from its
// first frame, read back frame by frame on the test clock (and once on the
// real clock).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mainmenu.h"
#include "support/e2e_fixture.h"

namespace {

using testsupport::Dark;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

constexpr int kFrames = 12;
// The menu's top edge and a bright point of it (the frame of the
// background movie's window), fully shown.
const TRect kTopEdge(0, 0, 800, 4);
const TRgb kTopColour{20, 40, 90};
constexpr int kButtonX = 497, kButtonY = 240;
const TRgb kButtonColour{235, 225, 200};

class StartupTest : public testsupport::TGameTest {
 protected:
  // The number after "at " in a log line.
  static unsigned TimeIn(const std::string& line) {
    return unsigned(std::strtoul(line.c_str() + line.rfind(" at ") + 4, nullptr, 10));
  }
  // A shot of the fade's first frame, drawn once the menu is loaded, then
  // shots from the frame its time starts in, each dated by a mark one frame
  // later.
  void StartWithShotsOfTheFade() {
    TInputScript input = Input();
    input.Until("uncovering scripts/mainmenu.lua").Shot("first").Until("scripts/mainmenu.lua runs from its first frame");
    for (int i = 0; i < kFrames; ++i) input.Shot("f" + std::to_string(i)).Mark("f" + std::to_string(i));
    input.Close().Wait(300).Click(310, 330);
    ASSERT_TRUE(Start(input));
  }
  // Those shots by milliseconds since the fade's first frame.
  std::map<int, TFrame> ShotsOfTheFade(unsigned fadeStart) {
    std::map<int, TFrame> shots;
    for (int i = 0; i < kFrames; ++i) {
      std::string name = "f" + std::to_string(i);
      TFrame frame = WaitForFrame(name);
      std::optional<TMark> mark = WaitForMark(name);
      if (!frame.Ok() || !mark) break;
      shots[int(mark->gameMs) - 16 - int(fadeStart)] = frame;
    }
    return shots;
  }
  // The first shot at or after ms into the fade.
  static const TFrame* After(const std::map<int, TFrame>& shots, int ms) {
    auto at = shots.lower_bound(ms);
    return at == shots.end() ? nullptr : &at->second;
  }
};

TEST_F(StartupTest, SessionMetricsAreDeclaredInOrderBeforeTheFirstScreen) {
  ASSERT_TRUE(Start(Input().Until("scripts/mainmenu.lua shown").Close().Wait(300).Click(310, 330)));
  std::vector<std::string> lines = {"STATE SessionTime=1", "STATE begin-session=SessionData", "STATE add-value="};
  for (const char* timer : {"SessionTime", "StoryModePlayTime", "StoryScreenTime", "HelpScreenTime",
                            "MainMenuScreenTime", "MovieScreenTime"})
    lines.push_back(std::string("STATE add-timer=") + timer);
  const std::string counted[] = {"STATE add-state=NumSearchScreensCompleted", "STATE add-state=NumPuzzlesCompleted"};
  lines.insert(lines.end(), std::begin(counted), std::end(counted));
  lines.push_back("STATE end-session=SessionData");
  for (const char* minutes : {"15", "30", "45", "59"}) {
    std::string progress = std::string("Progress-") + minutes;
    lines.push_back(std::string("STATE begin-elapsed(") + minutes + ")=" + progress);
    lines.insert(lines.end(), std::begin(counted), std::end(counted));
    lines.push_back(std::string("STATE end-elapsed(") + minutes + ")=" + progress);
  }
  for (const std::string& line : lines) ASSERT_TRUE(WaitForLine(line)) << line << "\n" << Run().Err();
  // Then the services, the first screen and the menu's own timer.
  EXPECT_TRUE(WaitForLine("fading to scripts/mainmenu.lua"));
  EXPECT_TRUE(WaitForLine("STATE MainMenuScreenTime=1"));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // Exactly one declaration stream: no write was taken by the logger.
  EXPECT_EQ(Run().Err().find("STATE begin-session", Run().Err().find("STATE begin-session") + 1), std::string::npos);
}

TEST_F(StartupTest, TheMenuFadesInFromItsFirstFrameOnSixteenMillisecondFrames) {
  StartWithShotsOfTheFade();
  std::optional<std::string> fading = WaitForLine("fading to scripts/mainmenu.lua");
  ASSERT_TRUE(fading) << Run().Err();
  std::optional<std::string> first = WaitForLine("scripts/mainmenu.lua runs from its first frame");
  ASSERT_TRUE(first) << Run().Err();
  std::map<int, TFrame> shots = ShotsOfTheFade(TimeIn(*first));
  std::optional<std::string> shown = WaitForLine("scripts/mainmenu.lua shown");
  ASSERT_TRUE(shown) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // Nothing is on screen to cover: the menu is loaded for the next frame
  // and drawn in it, the fade's first; from there 16 frames of 16 ms
  // uncover.
  EXPECT_EQ(TimeIn(*first), TimeIn(*fading));
  EXPECT_EQ(TimeIn(*shown) - TimeIn(*first), 256u);

  // The fade's first frame holds the menu under full cover: all dark but
  // the cursor (32 by 32 at most).
  TFrame cover = WaitForFrame("first");
  ASSERT_TRUE(cover.Ok()) << Run().Err();
  EXPECT_GE(cover.Count(TRect(0, 0, 800, 600), Dark(8)), 800 * 600 - 32 * 32);
  // The next one shows it through, the fade image at 94% over it.
  ASSERT_TRUE(shots.count(16)) << Run().Err();
  TRgb through = shots.at(16).At(kButtonX, kButtonY);
  EXPECT_GT(through.r, 8) << through;
  EXPECT_LT(through.r, 255 * 12 / 100) << through;
  // 125 ms in, the black fade image is at about half alpha over the menu.
  const TFrame* half = After(shots, 125);
  ASSERT_TRUE(half);
  TRgb button = half->At(kButtonX, kButtonY);
  EXPECT_GT(button.r, 255 * 35 / 100) << button;
  EXPECT_LT(button.r, 255 * 65 / 100) << button;
  // By the end of the fade the menu is fully shown.
  const TFrame* done = After(shots, 256);
  ASSERT_TRUE(done);
  EXPECT_TRUE(IsNear(done->Average(kTopEdge), kTopColour));
  EXPECT_TRUE(IsNear(done->At(kButtonX, kButtonY), kButtonColour));
}

TEST_F(StartupTest, OnTheRealClockTheMenuIsUpAndPlayable) {
  mClock = EClock::kReal;
  ASSERT_TRUE(Start(Input().Until("scripts/mainmenu.lua shown").Wait(100).Shot("menu").Click(e2etest::kMenuQuit.x, e2etest::kMenuQuit.y).Wait(500)
                        .Shot("asking").Click(310, 330)));
  TFrame menu = WaitForFrame("menu");
  ASSERT_TRUE(menu.Ok()) << Run().Err();
  EXPECT_TRUE(IsNear(menu.Average(kTopEdge), kTopColour));
  // The menu's Quit asks like the close box; "yes" ends it.
  EXPECT_TRUE(WaitForFrame("asking").Ok());
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_NE(Run().Out().find("quit verify answered yes"), std::string::npos);
}

}  // namespace
