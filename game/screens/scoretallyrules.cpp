#include "game/screens/scoretallyrules.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace scoretally {

namespace {

int ToInt(int64_t value) { return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value); }

}  // namespace

int LimitOrDefault(int levelValue, int defaultValue) { return levelValue > 0 ? levelValue : defaultValue; }

int ChapterBase(int timeMs, int scoreMin, int scoreMax) {
  int64_t base = int64_t(scoreMax) - int64_t(timeMs / 1000) * kPointsPerSecond;
  return ToInt(base < scoreMin ? scoreMin : base);
}

int ChapterScore(int timeMs, int combo, int batteries, int skipped, int scoreMin, int scoreMax) {
  int64_t units = int64_t(combo) + batteries - skipped;
  return ToInt(ChapterBase(timeMs, scoreMin, scoreMax) + units * kPointsPerUnit);
}

int UnitPoints(int units) { return ToInt(int64_t(units) * kPointsPerUnit); }

std::array<bool, kMedalCount> EarnedMedals(int chapter, int bells, bool puzzleSkipped) {
  std::array<bool, kMedalCount> earned{};
  for (int i = 0; i < kMedalCount; ++i) earned[size_t(i)] = i < chapter;
  if (bells > 99) earned[kAllBellsMedal] = true;
  else if (bells > 49) earned[kHalfBellsMedal] = true;
  if (chapter >= kLastChapter) {
    earned[kCompleteMedal] = true;
    if (!puzzleSkipped) earned[kNoSkipMedal] = true;
  }
  return earned;
}

}  // namespace scoretally
