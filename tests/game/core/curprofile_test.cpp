// ctest-labels: game
// The player profile: chapter accumulators, totals, scores and counters on a
// real preferences database, with and without a current player.
#include <gtest/gtest.h>

#include <climits>

#include "gamecoretestsupport.h"

namespace {

using gamecoretest::GameCoreFixture;

// Each test writes values through the setters of the current profile, or straight into the
// database under the raw keys, and checks what the getters make of them. The fixture makes "Ann"
// current first, so those direct writes use user slot 0, the one her profile reads. Planting raw
// keys puts in extreme values without passing through the profile's own setters. The last test
// runs on the plain fixture with no player, where the same writes land among the global
// preferences instead.
class CurProfileTest : public GameCoreFixture {
 protected:
  // The base must run first: AddPlayer goes through the Settings service, which exists only once
  // the base has started the services.
  void SetUp() override {
    GameCoreFixture::SetUp();
    AddPlayer("Ann");
  }
};

TEST_F(CurProfileTest, ChapterAccumulatorsKeepWholeSecondsAndNeverShrink) {
  struct Step {
    int add;
    int stored;
  } const steps[] = {
      {1999, 1000},  // the rest of a second is dropped at once
      {999, 1000},   // and again at the next addition
      {-1, 1000},    // a skipped mini-game's -1 ms takes nothing off
      {-5000, 1000},
      {2500, 3000},
  };
  // The rows build on one another, so their order matters: 1000 + 999 = 1999 is stored as 1000
  // again, and 1000 + 2500 = 3500 as 3000. A plain addition of -1 would give 999, and cutting that
  // to whole seconds would lose the entire second.
  for (const Step& step : steps) {
    Profile().AddChapterTimeSpent(3, step.add);
    EXPECT_EQ(Profile().GetChapterTimeSpent(3), step.stored) << step.add;
  }
  // An old negative value counts as 0.
  Profile().SetChapterTotal(2, -7);
  Profile().AddChapterTotal(2, 40);
  // 0 + 40; adding to the stored -7 would give 33.
  EXPECT_EQ(Profile().GetChapterTotal(2), 40);
  Profile().AddChapterSkipped(2, 2);
  Profile().AddChapterSkipped(2, 1);
  EXPECT_EQ(Profile().GetChapterSkipped(2), 3);
}

TEST_F(CurProfileTest, GameTotalsSkipChapterZeroAndNegativeValues) {
  Profile().SetChapterTotal(0, 500);
  Profile().SetChapterTotal(1, 10);
  Profile().SetChapterTotal(2, -3);
  Profile().SetChapterTotal(3, 20);
  // 10 + 0 + 20: the 500 of chapter 0 stays out, and the -3 counts as 0 instead of lowering the
  // sum to 27.
  EXPECT_EQ(Profile().GetGameTotal(3), 30);
  EXPECT_EQ(Profile().GetGameTotal(0), 0);
  Profile().SetChapterTimeSpent(0, 4000);
  Profile().SetChapterTimeSpent(1, 2000);
  // Time differs from the totals here: chapter 0 does count, 4000 + 2000.
  EXPECT_EQ(Profile().GetGameTimeSpent(1), 6000);
}

TEST_F(CurProfileTest, TotalScoresSumChaptersOneToTheCurrentAndKeepTheBestCombo) {
  Profile().SetChapterScores(1, 100, 50, 3, 5, 2, 4);
  Profile().SetChapterScores(2, 200, -1, 1, 5, 0, 9);
  Profile().SetChapterScores(3, 999, 999, 9, 9, 9, 99);  // beyond the current chapter
  // With chapter 2 current, the mini-game score is 50 + 0, as the saved -1 counts as nothing, and
  // the combo is the larger of 4 and 9, not their sum.
  struct Case {
    int chapter;
    int hog, mini, found, total, hints, combo;
  } const cases[] = {
      {-1, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {1, 100, 50, 3, 5, 2, 4},
      {2, 300, 50, 4, 10, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    Profile().SetCurChapter(c.chapter);
    // The -9 shows whether every output is written, also for chapters -1 and 0, where there is
    // nothing to sum and zeros are expected.
    int v[6] = {-9, -9, -9, -9, -9, -9};
    Profile().GetTotalScores(v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_EQ(v[0], c.hog);
    EXPECT_EQ(v[1], c.mini);
    EXPECT_EQ(v[2], c.found);
    EXPECT_EQ(v[3], c.total);
    EXPECT_EQ(v[4], c.hints);
    EXPECT_EQ(v[5], c.combo);
  }
}

TEST_F(CurProfileTest, MiniGameScoresReplaceOnlyABetterTotal) {
  Profile().SetCurChapter(1);
  Profile().SetChapterScores(1, 0, 100, 0, 0, 1, 0);
  Profile().SetMiniGameLevelScores("mag_one", 300, 2, 5000, 62500);
  int hog, mini, found, bells, hints, combo;
  Profile().GetChapterScores(1, hog, mini, found, bells, hints, combo);
  // The level's scores go to the current chapter, on top of what it holds: 100 + 300 for the total
  // and 1 + 2 for the hints. The 62500 ms pass through the whole-second accumulator and arrive as
  // 62000.
  EXPECT_EQ(mini, 400);
  EXPECT_EQ(hints, 3);
  EXPECT_EQ(Profile().GetChapterTimeSpent(1), 62000);
  EXPECT_TRUE(Profile().IsLevelCompleted("mag_one"));

  // A worse replay changes nothing but the completion; a better one takes
  // the old level total out of the chapter's.
  Profile().SetMiniGameLevelScores("mag_one", 200, 0, 0, 10000);
  Profile().GetChapterScores(1, hog, mini, found, bells, hints, combo);
  EXPECT_EQ(mini, 400);
  Profile().SetMiniGameLevelScores("mag_one", 350, 1, 0, 10000);
  Profile().GetChapterScores(1, hog, mini, found, bells, hints, combo);
  // 400 - 300 + 350. The hints are swapped along with the total, 3 - 2 + 1, so they can go down
  // when the score goes up.
  EXPECT_EQ(mini, 450);
  EXPECT_EQ(hints, 2);
  EXPECT_EQ(Profile().GetChapterTimeSpent(1), 62000);  // only the first finish counts its time

  // A skip (-1 everywhere) marks a new level completed and scores nothing.
  Profile().SetMiniGameLevelScores("pd1_two", -1, -1, -1, -1);
  EXPECT_TRUE(Profile().IsLevelCompleted("pd1_two"));
  Profile().GetChapterScores(1, hog, mini, found, bells, hints, combo);
  // Adding the skip's -1 as a score would give 449, and as a time it would cost the chapter a
  // second.
  EXPECT_EQ(mini, 450);
  EXPECT_EQ(Profile().GetChapterTimeSpent(1), 62000);
}

TEST_F(CurProfileTest, SumsOfSavedValuesStopAtTheLimitsOfInt) {
  // A damaged or edited profile may hold anything: no sum wraps round.
  const int kNear = INT_MAX - 10;
  Profile().SetChapterTotal(1, kNear);
  Profile().SetChapterTotal(2, kNear);
  EXPECT_EQ(Profile().GetGameTotal(2), INT_MAX);
  Profile().AddChapterTotal(1, 100);
  EXPECT_EQ(Profile().GetChapterTotal(1), INT_MAX);
  // Written straight under the key the getter reads, so the odd milliseconds are planted whatever
  // the setter would do with them.
  Database().SetInt("time_chapter_0", kNear, 0, true);
  Database().SetInt("time_chapter_1", kNear, 0, true);
  EXPECT_EQ(Profile().GetGameTimeSpent(1), INT_MAX);
  Profile().AddChapterTimeSpent(0, 60000);
  // The sum stops at INT_MAX first and is then cut to whole seconds: 2147483647 becomes
  // 2147483000.
  EXPECT_EQ(Profile().GetChapterTimeSpent(0), INT_MAX / 1000 * 1000);
  Database().SetInt("skipped_chapter_3", INT_MAX, 0, true);
  Profile().AddChapterSkipped(3, 1);
  EXPECT_EQ(Profile().GetChapterSkipped(3), INT_MAX);

  Profile().SetCurChapter(2);
  Profile().SetChapterScores(1, kNear, kNear, kNear, kNear, kNear, 1);
  Profile().SetChapterScores(2, kNear, kNear, kNear, kNear, kNear, 2);
  int v[6];
  Profile().GetTotalScores(v[0], v[1], v[2], v[3], v[4], v[5]);
  // Only the first five outputs are sums; the sixth is the best combo and would be 2 here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], INT_MAX) << i;
  // A better replay in a chapter whose saved totals lie far below zero:
  // taking the old level's out must not wrap round to a huge total.
  Database().SetInt("mag_onetotal", 100, 0, true);
  // A level's saved result lies under its code with the field name appended directly, "mag_one" +
  // "hintused", so this plants an earlier finish with total 100 and 5 hints.
  Database().SetInt("mag_onehintused", 5, 0, true);
  Profile().SetChapterScores(2, 0, INT_MIN + 5, 0, 0, INT_MIN + 1, 0);
  Profile().SetMiniGameLevelScores("mag_one", 150, 2, 0, 0);
  int hog, mini, found, bells, hints, combo;
  Profile().GetChapterScores(2, hog, mini, found, bells, hints, combo);
  // What is left after taking out the old 100 lies far below zero and counts as 0, so the chapter
  // ends with just the new level's 150, and likewise with its 2 hints.
  EXPECT_EQ(mini, 150);
  EXPECT_EQ(hints, 2);

  Database().SetInt("num_bell", INT_MAX, 0, true);
  Profile().AddBell(3);
  EXPECT_EQ(Profile().GetBell(), INT_MAX);
  Database().SetInt("puzzle_skipped", INT_MAX, 0, true);
  // "hlg_new" has not been completed, so the skip would count; only the limit keeps the counter
  // where it is.
  Profile().AddPuzzleSkipped("hlg_new");
  EXPECT_EQ(Profile().GetPuzzleSkipped(), INT_MAX);
}

TEST_F(CurProfileTest, NewProfileDefaultsAndCountersOfCompletedLevels) {
  // The reserve alone starts at -1, so a caller can tell "never set" from 0; the other counters
  // here start at 0.
  EXPECT_EQ(Profile().GetNumReserve(), -1);
  EXPECT_EQ(Profile().GetNumBattery(), 0);
  EXPECT_EQ(Profile().GetBell(), 0);
  EXPECT_EQ(Profile().GetActivityCompleted(), 0);
  EXPECT_FALSE(Profile().IsPuzzleSkipped());
  EXPECT_FALSE(Profile().IsGameStarted());

  Profile().AddPuzzleSkipped("hlg_a");
  Profile().AddActivityCompleted("hlg_a");
  // Completing the level closes both counters for it: the calls above count once each, the same
  // calls below add nothing.
  Profile().CompleteLevel("hlg_a");
  Profile().AddPuzzleSkipped("hlg_a");
  Profile().AddActivityCompleted("hlg_a");
  EXPECT_EQ(Profile().GetPuzzleSkipped(), 1);
  EXPECT_EQ(Profile().GetActivityCompleted(), 1);
  Profile().AddBell(2);
  Profile().AddBell(3);
  EXPECT_EQ(Profile().GetBell(), 5);
  Profile().SetNumBattery(-4);
  EXPECT_EQ(Profile().GetNumBattery(), 0);
}

TEST_F(CurProfileTest, ChaptersDoneCountTheCurrentChapterOnceItsTallyMarkedIt) {
  // -1 reads as a key never written.
  struct Case {
    int chapter;
    int doneFlag;  // "chapter_done_" of the current chapter
    int done;
  } const cases[] = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 1}, {4, 1, 4}, {4, 2, 3}};
  // A chapter counts itself only when its flag is exactly 1, otherwise just the ones before it:
  // chapter 4 gives 4 with flag 1 but 3 with flag 2. Chapter 0 and below give 0 whatever the flag.
  // The rows share one database, so each writes its flag anew.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + " flag " + std::to_string(c.doneFlag));
    Profile().SetCurChapter(c.chapter);
    Profile().SetInt(str::getFormatted("chapter_done_%d", c.chapter), c.doneFlag, true);
    EXPECT_EQ(Profile().GetChaptersDone(), c.done);
  }
}

TEST_F(CurProfileTest, SaveStoresTheCurrentLevelAndSurvivesARestart) {
  Levels().mCurrent = "hog_attic";
  Profile().Save();
  // The services are created anew here, so a CurProfile reference taken earlier would dangle;
  // Profile() looks the instance up at each call.
  RestartServices();
  EXPECT_TRUE(Profile().IsGameStarted());
  EXPECT_EQ(Database().GetStr("curgame", "", 0), str("hog_attic"));
  // Another player has a profile of their own.
  AddPlayer("Bob");
  EXPECT_FALSE(Profile().IsGameStarted());
}

using CurProfileNoPlayerTest = GameCoreFixture;

TEST_F(CurProfileNoPlayerTest, WithoutAPlayerWritesGoGlobalButNeverOverTheSettingsKeys) {
  CurProfile& profile = Profile();
  TPrefsDB& db = Database();
  // A known 0 is planted so that a write of 1 getting through below would show.
  db.SetInt("fullscreen", 0, TPrefsDB::kGlobals, true);

  testing::internal::CaptureStderr();
  profile.SetInt("num_bell", 4, true);
  profile.SetInt("curuser", 3, true);
  profile.SetInt("fullscreen", 1, true);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(db.GetInt("num_bell", -1, TPrefsDB::kGlobals), 4);
  // Still the default passed in: the refused write left no key behind.
  EXPECT_EQ(db.GetInt("curuser", -1, TPrefsDB::kGlobals), -1);
  EXPECT_EQ(db.GetInt("fullscreen", -1, TPrefsDB::kGlobals), 0);
  EXPECT_NE(log.find("ILLEGAL currentUser"), std::string::npos) << log;
  EXPECT_NE(log.find("\"curuser\" is not the profile's to write"), std::string::npos) << log;
  EXPECT_NE(log.find("\"fullscreen\" is not the profile's to write"), std::string::npos) << log;
  // Without a player, reads go to the globals as well, so the value just written is found again.
  EXPECT_EQ(profile.GetInt("num_bell"), 4);
}

}  // namespace
