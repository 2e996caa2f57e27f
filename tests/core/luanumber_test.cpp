// ctest-labels: foundation
// Script numbers to engine integers: every double has a defined result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/script/luanumber.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Values past either end stop
// there, and NaN becomes 0. A plain C++ cast would be undefined for those inputs.
TEST(LuaNumber, ConvertsEveryDoubleToAnInt) {
  struct Case {
    double value;
    int expected;
  } cases[] = {
      {0, 0},           {2.9, 2},          {-2.9, -2},       {kNaN, 0},
      {kInf, INT32_MAX}, {-kInf, INT32_MIN}, {1e300, INT32_MAX}, {-1e300, INT32_MIN},
      {2147483647.5, INT32_MAX}, {-2147483648.5, INT32_MIN}, {-2147483647.5, -2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaNumberToInt(c.value), c.expected) << c.value;
}

// The limits default to those of the type, so 300 becomes 255 as an unsigned char. Given limits
// apply instead: -7 held to a minimum of 0 gives 0. NaN gives 1 for the range 1 to 9, which does
// not contain 0.
TEST(LuaNumber, HoldsToTheTypeAndToAGivenRange) {
  EXPECT_EQ(LuaNumberTo<unsigned char>(300), 255);
  EXPECT_EQ(LuaNumberTo<unsigned char>(-1), 0);
  EXPECT_EQ(LuaNumberTo<uint32_t>(5e9), UINT32_MAX);
  EXPECT_EQ(LuaNumberTo<uint32_t>(5e9, 0u, 0xFFFFFFFEu), 0xFFFFFFFEu);
  EXPECT_EQ(LuaNumberTo<int32_t>(-7, 0, INT32_MAX), 0);
  EXPECT_EQ(LuaNumberTo<int32_t>(kNaN, 1, 9), 1);
  EXPECT_EQ(LuaNumberTo<int64_t>(1e19), INT64_MAX);
}

}  // namespace
