// ctest-labels: hud;display
// The tutorial's yes-or-no question in the real program: the dialog shows
// the texts the game state names, and each answer is recorded for the
// screen's tutorial and handed back to the script that asked.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Dark;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;

class TutorialQuestionTest : public testsupport::TGameTest {
 protected:
  // The menu's place is taken by a script that asks the question and
  // records the answer DoModal gives.
  void SetUp() override {
    TGameTest::SetUp();
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/mainmenu.lua"),
                                       "SetState('tutorial_popup_header', 'tut_question_header')\n"
                                       "SetState('tutorial_popup_body', 'tut_question_body')\n"
                                       "SetState('question_answer', DoModal('scripts/tutorialquestion.lua'))\n"));
  }
  // The quit confirmation's yes.
  static void Quit(TInputScript& input) { input.Close().Wait(500).Click(310, 330); }
};

TEST_F(TutorialQuestionTest, TheDialogShowsItsTextsAndYesIsRecorded) {
  TInputScript input = Input();
  // The dialog spans 200..599 by 190..409; yes is at 284..379 by 350..381.
  input.Until("TutorialPopup: asking").Until("scripts/mainmenu.lua shown").Wait(100).Shot("question");
  input.Click(332, 366).Until("STATE question_answer=");
  Quit(input);
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE tut_popup_yes=1")) << Run().Err();
  ASSERT_TRUE(WaitForLine("STATE question_answer=yes")) << Run().Err();
  TFrame question = WaitForFrame("question");
  ASSERT_TRUE(question.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(Run().Err().find("STATE tut_popup_no=1"), std::string::npos);

  // The sheet, its header and body written in dark ink, and the two buttons.
  EXPECT_TRUE(IsNear(question.At(210, 300), {255, 244, 200}));
  EXPECT_GT(question.Count(TRect(220, 206, 580, 238), Dark(140)), 20) << "the header";
  EXPECT_GT(question.Count(TRect(220, 250, 580, 340), Dark(140)), 50) << "the body";
  for (int x : {290, 426}) EXPECT_TRUE(IsNear(question.At(x, 356), {230, 200, 130})) << x;
}

TEST_F(TutorialQuestionTest, TheNoHotkeyAnswersNo) {
  TInputScript input = Input();
  input.Until("TutorialPopup: asking").Wait(200).Key("n").Until("STATE question_answer=");
  Quit(input);
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE tut_popup_no=1")) << Run().Err();
  ASSERT_TRUE(WaitForLine("STATE question_answer=no")) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
}

}  // namespace
