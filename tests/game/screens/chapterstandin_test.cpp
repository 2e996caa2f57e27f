// ctest-labels: game
// The chapter card's stand-in: a card that starts while the transition that
// brought it still uncovers keeps asking for its next level and gets it,
// instead of losing the link and falling back to the main menu.
#include "game/screens/chapterstandin.h"

#include <gtest/gtest.h>

#include "core/ui/windowstyle.h"
#include "game/core/gamecoretestsupport.h"

namespace {

class ChapterStandInTest : public gamecoretest::GameCoreFixture {};

TEST_F(ChapterStandInTest, ACardFinishingDuringTheUncoverStillReachesItsNextLevel) {
  TLuaTable* style = Table(
      "{ name = 'basewindow', flow = { { name = 'chp_chapter01', table = { delay = 48 } },"
      "  { name = 'hog_attic' } } }");
  TransitionManager& transitions = *TransitionManager::mInstance__;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Levels().LaunchGame("chp_chapter01"));
  // Full cover: the card's screen is built while the transition goes on.
  while (transitions.GetWindow()->IsCovering()) {
    mTimer.Advance(16);
    transitions.Animate();
  }
  ChapterStandIn card;
  TWindowStyle cardStyle(style);
  card.Init(cardStyle);
  card.PostChildrenInit(cardStyle);
  EXPECT_EQ(Levels().mNext, str("hog_attic"));
  Prefs().Update();
  int ticks = 0;
  while (!card.IsDone() && ticks < 200) {
    mTimer.Advance(16);
    transitions.Animate();
    card.OnTaskAnimate();
    ++ticks;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(card.IsDone());
  EXPECT_GE(ticks, 16);  // asked from the fourth tick on, started once the uncover ended
  EXPECT_EQ(Levels().mCurrent, str("hog_attic"));
  EXPECT_EQ(Levels().mPrevious, str("chp_chapter01"));
  EXPECT_EQ(transitions.GetWindow()->GetTarget(), str("scripts/hiddengame.lua"));
}

}  // namespace
