#pragma once
// The score tally's arithmetic: a chapter's score from its time, highest
// combo, batteries and skipped mini-games, and the medals a game total
// earns. Values come from the profile and the level table; the score is
// held to the int range whatever they hold.
#include <array>

namespace scoretally {

constexpr int kDefaultScoreMax = 200000;
constexpr int kDefaultScoreMin = 40000;
constexpr int kPointsPerSecond = 100;
constexpr int kPointsPerUnit = 1000;
// Medals 0 to 10 are the chapters, then half the bells, all bells, the
// game completed without a skip, and the game completed.
constexpr int kMedalCount = 15;
constexpr int kHalfBellsMedal = 11;
constexpr int kAllBellsMedal = 12;
constexpr int kNoSkipMedal = 13;
constexpr int kCompleteMedal = 14;
constexpr int kLastChapter = 11;

// A level's limit, or the default when it is absent or not above 0.
int LimitOrDefault(int levelValue, int defaultValue);
// The time's share: score max less 100 a whole second, at least score min.
int ChapterBase(int timeMs, int scoreMin, int scoreMax);
// The base plus 1000 a combo step and a battery, less 1000 a skipped mini-game.
int ChapterScore(int timeMs, int combo, int batteries, int skipped, int scoreMin, int scoreMax);
// 1000 points a unit (a combo step, a battery, a skipped mini-game).
int UnitPoints(int units);
// Medal i is earned when the flag is set.
std::array<bool, kMedalCount> EarnedMedals(int chapter, int bells, bool puzzleSkipped);

}  // namespace scoretally
