// ctest-labels: game;display
// The newspaper front page: the spin that grows the page to full size and
// stops upright, clicks taken only at full size, and the glide to the foci
// with their one-second holds.
#include "game/screens/newspapers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "storytestsupport.h"

namespace {

class NewspapersTest : public storytest::StoryScreenFixture {
 protected:
  Newspapers* Make(const std::string& foci) {
    Screen("{ { name = 'nws_front01', table = { bg = 'paper', texts = { { label = 'a', w = 100, h = 20 },"
           " { label = 'b' }, { label = 'c' }, { label = 'd' }, { label = 'e' } }, foci = " + foci +
               " } }, { name = 'dia_next' } }",
           "nws_front01", "Newspapers{ name = 'news', NewspapersView{ name = 'view' } }");
    return Find<Newspapers>("news");
  }
  NewspapersView& View() { return *Find<NewspapersView>("view"); }
  // Ticks of 16 ms until the view's phase is the one asked, at most limit.
  int TicksUntilPhase(Newspapers& news, int phase, int limit) {
    int ticks = 0;
    while (View().GetPhase() != phase && ticks < limit) {
      Tick(news);
      ++ticks;
    }
    return ticks;
  }
};

TEST_F(NewspapersTest, ThePageGrowsForNineHundredMsAndStopsUprightAfterItsTurn) {
  Newspapers* news = Make("{}");
  ASSERT_TRUE(news);
  EXPECT_EQ(View().GetTextCount(), 4);
  EXPECT_FLOAT_EQ(View().GetScale(), 0.1f);
  int ticks = TicksUntilPhase(*news, NewspapersView::kGliding, 200);
  EXPECT_NEAR(View().GetScale(), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(View().GetAngle(), NewspapersView::kFullTurn);
  // 57 frames reach full size (about 1.8 turns); the turn ends within 500 ms.
  EXPECT_GE(ticks, 57);
  EXPECT_LE(ticks, 57 + 32);
}

TEST_F(NewspapersTest, AClickBeforeFullSizeDoesNothingAndTheFirstOneAfterEndsTheScreen) {
  Newspapers* news = Make("{}");
  ASSERT_TRUE(news);
  for (int i = 0; i < 25; ++i) Tick(*news);  // 400 ms
  EXPECT_FALSE(View().OnMouseUp(TPoint(400, 300)));
  EXPECT_FALSE(View().IsComplete());
  Tick(*news);
  EXPECT_EQ(Levels().mCurrent, str("nws_front01"));
  for (int i = 0; i < 38; ++i) Tick(*news);  // past 1 s
  View().OnMouseUp(TPoint(400, 300));
  EXPECT_TRUE(View().IsComplete());
  Tick(*news);
  EXPECT_EQ(Levels().mCurrent, str("dia_next"));
}

TEST_F(NewspapersTest, TheNextLevelIsAskedForOnceAndNeverDuringATransition) {
  Newspapers* news = Make("{}");
  ASSERT_TRUE(news);
  for (int i = 0; i < 64; ++i) Tick(*news);  // past full size
  // A click while a transition still runs (the page's own fade-in).
  ASSERT_TRUE(Levels().LaunchGame("map_city"));
  Levels().mCurrent = "nws_front01";
  Levels().mNext = "dia_next";
  View().OnMouseUp(TPoint(400, 300));
  auto ticksLog = [&](int ticks) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < ticks; ++i) Tick(*news);
    return testing::internal::GetCapturedStderr();
  };
  std::string log = ticksLog(10);
  EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
  EXPECT_FALSE(news->HasLaunched());
  FinishTransition();
  Tick(*news);
  EXPECT_TRUE(news->HasLaunched());
  EXPECT_EQ(Levels().mCurrent, str("dia_next"));
  // During the launch's own transition, and after it, nothing more is asked.
  log = ticksLog(10);
  EXPECT_EQ(log.find("LevelManager"), std::string::npos) << log;
  FinishTransition();
  Tick(*news);
  EXPECT_EQ(Levels().mCurrent, str("dia_next")) << "the empty next level is the main menu";
}

TEST_F(NewspapersTest, FocusTiming) {
  struct Case {
    const char* foci;
    int holdTicks;  // ticks at the first focus before the view moves on
    TVec2 rest;
    float restScale;
  } const cases[] = {
      // In place at full size: held 1000 ms at once, then the page rests.
      {"{ { scale = 1, x = 400, y = 300 } }", 63, TVec2(400, 300), 1.0f},
      // A point away and a zoom: the glide, then 1000 ms of hold.
      {"{ { scale = 1.5, x = 300, y = 200 }, { scale = 2, x = 500, y = 250 } }", -1, TVec2(300, 350), 2.0f},
      // A smaller zoom is never reached: that focus is never left.
      {"{ { scale = 0.5, x = 400, y = 300 }, { scale = 2, x = 0, y = 0 } }", -1, TVec2(400, 300), 1.0f},
  };
  for (const Case& c : cases) {
    Newspapers* news = Make(c.foci);
    ASSERT_TRUE(news) << c.foci;
    TicksUntilPhase(*news, NewspapersView::kGliding, 200);
    if (c.holdTicks >= 0) {
      int ticks = 0;
      while (View().GetCurrentFocus() == 0 && ticks < 500) {
        Tick(*news);
        ++ticks;
      }
      EXPECT_EQ(ticks, c.holdTicks) << c.foci;
    }
    for (int i = 0; i < 1000; ++i) Tick(*news);
    EXPECT_NEAR(View().GetPosition().x, c.rest.x, 0.01) << c.foci;
    EXPECT_NEAR(View().GetPosition().y, c.rest.y, 0.01) << c.foci;
    EXPECT_NEAR(View().GetScale(), c.restScale, 1e-5) << c.foci;
    Lua("PopModal('screen')");
  }
}

}  // namespace
