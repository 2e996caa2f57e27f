#pragma once
// Sums held to the range of int. Totals and times come from saved profiles,
// the game state and clocks that run for as long as a screen stays open, so
// a sum of two of them may leave the range: it is done in 64 bits and stops
// at the nearest end instead of wrapping round to the other sign.
#include <climits>
#include <cstdint>

// The value, or INT_MAX / INT_MIN when it lies beyond them.
inline int ClampToInt(int64_t value) { return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value); }

// a + b, held to the range of int.
inline int AddClamped(int a, int64_t b) {
  // Beyond 2^62 the sum is out of range anyway; bounding b keeps the 64-bit
  // sum itself from overflowing.
  constexpr int64_t kFar = int64_t(1) << 62;
  const int64_t bounded = b > kFar ? kFar : b < -kFar ? -kFar : b;
  return ClampToInt(int64_t(a) + bounded);
}
