// ctest-labels: game
// The score tally's arithmetic: the chapter formula with its level limits,
// and the medals a tally logs.
#include "game/screens/scoretallyrules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace scoretally;

TEST(ScoreTallyRules, TheChapterScoreFollowsTimeCombosBatteriesAndSkips) {
  struct Case {
    int levelMin, levelMax;  // as the level table gives them
    int timeMs, combo, batteries, skipped;
    int base, score;
  } const cases[] = {
      {0, 0, 61500, 3, 1, 1, 193900, 196900},
      {0, 0, 1999, 0, 0, 0, 199900, 199900},  // 1999 ms is one whole second
      {0, 0, 0, 0, 0, 0, 200000, 200000},
      {-5, -1, 0, 0, 0, 0, 200000, 200000},  // limits not above 0 take the defaults
      {0, 0, 1700000, 0, 0, 0, 40000, 40000},  // never below score min before the points
      {0, 0, 1700000, 0, 0, 5, 40000, 35000},  // skips can take it below
      {1000, 5000, 10000, 2, 0, 0, 4000, 6000},
      {0, 0, 0, INT_MAX, INT_MAX, 0, 200000, INT_MAX},  // held to the int range
      {0, 0, INT_MAX, 0, 0, INT_MAX, 40000, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timeMs << " ms, " << c.combo << "/" << c.batteries << "/" << c.skipped);
    int scoreMin = LimitOrDefault(c.levelMin, kDefaultScoreMin);
    int scoreMax = LimitOrDefault(c.levelMax, kDefaultScoreMax);
    EXPECT_EQ(ChapterBase(c.timeMs, scoreMin, scoreMax), c.base);
    EXPECT_EQ(ChapterScore(c.timeMs, c.combo, c.batteries, c.skipped, scoreMin, scoreMax), c.score);
  }
  EXPECT_EQ(UnitPoints(-3), -3000);
}

TEST(ScoreTallyRules, MedalsFollowTheChapterTheBellsAndTheSkips) {
  struct Case {
    int chapter, bells;
    bool skipped;
    const char* medals;  // flags 0 to 14
  } const cases[] = {
      {11, 120, false, "111111111110111"},
      {11, 120, true, "111111111110101"},
      {11, 50, true, "111111111111001"},
      {1, 49, false, "100000000000000"},
      {1, 100, false, "100000000000100"},
      {10, 0, false, "111111111100000"},
      {0, 0, false, "000000000000000"},
      {-1, 0, false, "000000000000000"},
  };
  for (const Case& c : cases) {
    std::string flags;
    for (bool earned : EarnedMedals(c.chapter, c.bells, c.skipped)) flags += earned ? '1' : '0';
    EXPECT_EQ(flags, c.medals) << "chapter " << c.chapter << ", " << c.bells << " bells";
  }
}

}  // namespace
