// ctest-labels: hud;display
// The prompt layer on a real screen (the test build's widget probe): the
// level's opening thought with its sound, a press that sends it away, the
// portrait's way of bringing it back, and a tutorial popup that any press
// dismisses.
#include <gtest/gtest.h>

#include <string>

#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Dark;
using testsupport::IsNear;
using testsupport::Like;
using testsupport::TFrame;
using testsupport::TInputScript;

// The opening thought's string, found under the level code in small letters.
constexpr const char* kThought = "thought_scripts/widgetsprobe.lua_00";

class FeedbackScreenTest : public testsupport::TGameTest {
 protected:
  void SetUp() override {
    TGameTest::SetUp();
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/widgetsprobe.lua"),
                                       testsupport::ReadFile(testsupport::SourcePath("tests/testgame/widgetsprobe.lua"))));
    // A string table of the player's own, read after the data's.
    ASSERT_TRUE(testsupport::WriteFile(
        UserFolder() + "/stringwidgets.xml",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook><Table>\n"
                    "<Row><Cell><Data ss:Type=\"String\">") +
            kThought +
            "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">Where did I put my notebook?</Data></Cell>"
            "</Row>\n</Table></Workbook>\n"));
    // Play resumes the probe, its code written in capitals.
    ASSERT_TRUE(SeedProfile({{"curgame", "scripts/WidgetsProbe.lua"}}));
  }
  static TInputScript& ToProbe(TInputScript& input) {
    return input.Until("scripts/mainmenu.lua shown").Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("WidgetsProbe.lua shown");
  }
  static void Quit(TInputScript& input) { input.Close().Wait(500).Click(310, 330); }
  // White bubble tiles in the thought's corner of the screen.
  static int BubbleWhite(const TFrame& frame) {
    return frame.Count(TRect(400, 380, 760, 560), Like({255, 255, 255}, 10));
  }
};

TEST_F(FeedbackScreenTest, TheOpeningThoughtShowsWithItsSoundAndAPressSendsItAway) {
  mCaptureSound = true;
  TInputScript input = Input();
  ToProbe(input).Mark("shown").Wait(100).Shot("thought").Click(100, 300).Wait(200).Shot("gone");
  input.Click(520, 40).Wait(200).Shot("again");
  Quit(input);
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine(std::string("Feedback: thought ") + kThought)) << Run().Err();
  ASSERT_TRUE(WaitForLine("WidgetsProbe: press not taken")) << Run().Err();
  TFrame thought = WaitForFrame("thought"), gone = WaitForFrame("gone"), again = WaitForFrame("again");
  ASSERT_TRUE(thought.Ok() && gone.Ok() && again.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();

  EXPECT_GT(BubbleWhite(thought), 2000) << "the bubble";
  EXPECT_GT(thought.Count(TRect(400, 380, 760, 560), Dark(60)), 100) << "its outline and text";
  EXPECT_EQ(BubbleWhite(gone), 0) << "faded out after the press";
  EXPECT_GT(BubbleWhite(again), 2000) << "shown again from the history";

  auto shown = WaitForMark("shown");
  ASSERT_TRUE(shown);
  // The popup's own tone (1320 Hz) by a moment after the mark, however long
  // before it: the sound plays on the real clock, which a busy machine
  // stretches. (The thought shown again from the history sounds it again.)
  EXPECT_GE(Sound().CountTone(1320, 0, shown->soundSeconds + 0.3), 1) << "audio/sound/popup.ogg";
}

TEST_F(FeedbackScreenTest, ATutorialPopupShowsItsCaptionAndAnyPressDismissesIt) {
  TInputScript input = Input();
  ToProbe(input).Click(100, 40).Until("WidgetsProbe: popup up").Wait(100).Shot("popup");
  input.Click(150, 450).Until("WidgetsProbe: press").Wait(100).Shot("after");
  Quit(input);
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("WidgetsProbe: press not taken, popup down")) << Run().Err();
  TFrame popup = WaitForFrame("popup"), after = WaitForFrame("after");
  ASSERT_TRUE(popup.Ok() && after.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();

  // The tutorial bubble's fill in the middle of the screen, and its caption.
  EXPECT_TRUE(IsNear(popup.At(400, 300), {255, 244, 200}));
  EXPECT_GT(popup.Count(TRect(220, 230, 590, 380), Dark(80)), 30) << "Click anywhere to continue";
  EXPECT_FALSE(IsNear(after.At(400, 300), {255, 244, 200})) << "faded out";
}

}  // namespace
