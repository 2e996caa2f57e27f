// ctest-labels: game
// Sums held to the range of int: in range they are plain sums; beyond it
// they stop at the nearer end, however far out the second term lies.
#include "game/core/intrange.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(IntRange, SumsStopAtTheNearerEnd) {
  struct Case {
    int a;
    int64_t b;
    int sum;
  } const kCases[] = {
      {2, 3, 5},
      {-7, 4, -3},
      {INT_MAX - 10, 16, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN + 5, -100, INT_MIN},
      {INT_MIN, -int64_t(INT_MIN), 0},
      {-10, int64_t(INT_MAX) + 5, INT_MAX - 5},
      {100, INT64_MAX, INT_MAX},
      {-100, INT64_MIN, INT_MIN},
  };
  for (const Case& c : kCases) EXPECT_EQ(AddClamped(c.a, c.b), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ(ClampToInt(int64_t(INT_MAX) + 1), INT_MAX);
  EXPECT_EQ(ClampToInt(int64_t(INT_MIN) - 1), INT_MIN);
  EXPECT_EQ(ClampToInt(-42), -42);
}

}  // namespace
