// ctest-labels: game;display
// The level flow through the real program: Play resumes the saved level, and
// a chapter card that finishes while its own transition still uncovers
// moves on to its next level instead of falling back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;

class FlowTest : public testsupport::TGameTest {};

TEST_F(FlowTest, AChapterCardDoneDuringItsUncoverStillReachesItsNextLevel) {
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/flow.lua"),
                                     "gFlow = { { name = 'chp_test', table = { delay = 0 } },\n"
                                     "  { name = 'scripts/sample.lua' } }\n"));
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/chapter.lua"),
                                     "Chapter{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600 }()\n"
                                     "DoFitToChildren()\n"));
  ASSERT_TRUE(SeedProfile({{"curgame", "chp_test"}}));
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("scripts/sample.lua shown").Wait(100).Shot("next");
  input.Click(680, 540).Wait(500).Click(310, 330);
  ASSERT_TRUE(Start(input));

  ASSERT_TRUE(WaitForLine("LevelManager: launching chp_test (scripts/chapter.lua)")) << Run().Err();
  // The card is done while the transition that brought it uncovers: it
  // waits for the end of it and then gets its next level.
  ASSERT_TRUE(WaitForLine("scripts/chapter.lua shown")) << Run().Err();
  ASSERT_TRUE(WaitForLine("LevelManager: launching scripts/sample.lua")) << Run().Err();
  TFrame next = WaitForFrame("next");
  ASSERT_TRUE(next.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(Run().Err().find("launching scripts/mainmenu.lua", Run().Err().find("launching chp_test")),
            std::string::npos);
  EXPECT_EQ(Run().Err().find("dropped: a transition is running"), std::string::npos) << "it asked during it";
  // The sample screen: its picture, a red disc on yellow.
  EXPECT_TRUE(IsNear(next.At(120, 180), {220, 40, 40}));
}

}  // namespace
