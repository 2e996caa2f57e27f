// ctest-labels: game
// The cut-scene: completed and checkpointed when built, the movie handed to
// DisplaySplash under the movie style on the first tick with the still's
// time, then the credits (ending the story) or the next level, once.
#include "game/screens/cutscene.h"

#include <gtest/gtest.h>

#include "storytestsupport.h"

namespace {

class CutsceneTest : public storytest::StoryScreenFixture {
 protected:
  void SetUp() override {
    StoryScreenFixture::SetUp();
    AddPlayer("Ann");
    // Records what the library's splash would show, and under which style.
    Lua("FlashStyle = { name = 'flash' } DefaultStyle = { name = 'default', flow = {} }"
        "function DisplaySplash(movie, graphic, time)"
        "  gSplash = movie .. '|' .. graphic .. '|' .. time .. '|' .. gCurrentDefaultStyle.name end");
  }
  Cutscene* Make(const std::string& table) {
    Screen("{ { name = 'cut_intro01', table = " + table + " }, { name = 'chp_chapter00' } }", "cut_intro01",
           "Cutscene{ name = 'basewindow' }");
    return Find<Cutscene>("basewindow");
  }
  int Flag(const char* key) { return Profile().GetInt(key); }
};

TEST_F(CutsceneTest, BuiltItIsCompletedAndCheckpointedThenShowsItsMovieAndMovesOnOnce) {
  Cutscene* scene = Make("{ flash = 'movies/intro', graphic = 'ui/cutscenes/intro01', checkpoint = 'seen_intro' }");
  ASSERT_TRUE(scene);
  EXPECT_EQ(Flag("cut_intro01"), 1);
  EXPECT_EQ(Flag("seen_intro"), 1);
  EXPECT_EQ(State().GetState("MovieScreenTime"), str("1"));
  Tick(*scene);
  EXPECT_EQ(Global("gSplash"), "movies/intro|ui/cutscenes/intro01|4000|flash");
  EXPECT_EQ(Global("gCurrentDefaultStyle.name"), "default");
  EXPECT_EQ(Levels().mCurrent, str("cut_intro01"));
  Tick(*scene);
  EXPECT_EQ(Levels().mCurrent, str("chp_chapter00"));
  FinishTransition();
  Levels().mCurrent = "elsewhere";
  Tick(*scene);
  EXPECT_EQ(Levels().mCurrent, str("elsewhere"));
}

TEST_F(CutsceneTest, AnEmptyCheckpointWritesNoFlag) {
  ASSERT_TRUE(Make("{}"));
  EXPECT_EQ(Database().GetInt("", -7, Prefs().GetCurrentUser()), -7);
  EXPECT_EQ(Flag("cut_intro01"), 1);
}

TEST_F(CutsceneTest, CreditsFollowTheMovieOnceTheTransitionIsOverAndEndTheStory) {
  Cutscene* scene = Make("{ credits = 1 }");
  ASSERT_TRUE(scene);
  Levels().mCurrent = "sco_chapter01";
  Profile().Save();  // the tally, the last level that saved itself
  Levels().mCurrent = "cut_intro01";
  Tick(*scene);
  ASSERT_TRUE(Levels().LaunchGame("map_city"));  // a transition is running
  Levels().mCurrent = "cut_intro01";
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) Tick(*scene);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("dropped"), std::string::npos) << "not asked during it: " << log;
  EXPECT_EQ(Levels().mCurrent, str("cut_intro01"));
  EXPECT_TRUE(Profile().IsGameStarted());
  FinishTransition();
  Tick(*scene);
  EXPECT_EQ(Levels().mCurrent, str(Cutscene::kCreditsScript));
  EXPECT_EQ(Levels().mPrevious, str("cut_intro01"));
  // Play begins the story again instead of showing the tally.
  EXPECT_FALSE(Profile().IsGameStarted());
}

TEST_F(CutsceneTest, TheLuaGlobalsAnswerTheLevelsNamesAndTheStillsTime) {
  ASSERT_TRUE(Make("{ flash = 'a', graphic = 'b' }"));
  EXPECT_EQ(Global("CutsceneGetFlash()"), "a");
  EXPECT_EQ(Global("CutsceneGetGraphic()"), "b");
  EXPECT_EQ(Global("CutsceneGetTime()"), "4000");
}

}  // namespace
