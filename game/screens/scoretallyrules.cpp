/*
 * Computes in 64 bits and narrows to int at the end, so extreme inputs do not overflow on the way.
 */
#include "game/screens/scoretallyrules.h"

#include <cstddef>
#include <cstdint>

#include "game/core/intrange.h"

namespace scoretally {

int LimitOrDefault(int levelValue, int defaultValue) { return levelValue > 0 ? levelValue : defaultValue; }

int ChapterBase(int timeMs, int scoreMin, int scoreMax) {
  // Part seconds are dropped: 61999 ms against a maximum of 200000 gives 193900.
  int64_t base = int64_t(scoreMax) - int64_t(timeMs / 1000) * kPointsPerSecond;
  return ClampToInt(base < scoreMin ? scoreMin : base);
}

int ChapterScore(int timeMs, int combo, int batteries, int skipped, int scoreMin, int scoreMax) {
  int64_t units = int64_t(combo) + batteries - skipped;
  // Units are added after the minimum is applied, so two skips can take a base of 40000 down to
  // 38000.
  return ClampToInt(ChapterBase(timeMs, scoreMin, scoreMax) + units * kPointsPerUnit);
}

int UnitPoints(int units) { return ClampToInt(int64_t(units) * kPointsPerUnit); }

std::array<bool, kMedalCount> EarnedMedals(int chapter, int bells, bool puzzleSkipped) {
  std::array<bool, kMedalCount> earned{};
  for (int i = 0; i < kMedalCount; ++i) earned[size_t(i)] = i < chapter;
  // The bell medals exclude each other: 99 bells earn the half medal, 100 only the full one.
  if (bells > 99) earned[kAllBellsMedal] = true;
  else if (bells > 49) earned[kHalfBellsMedal] = true;
  if (chapter >= kLastChapter) {
    earned[kCompleteMedal] = true;
    if (!puzzleSkipped) earned[kNoSkipMedal] = true;
  }
  return earned;
}

}  // namespace scoretally
