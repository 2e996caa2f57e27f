// ctest-labels: foundation
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/base/random.h"

namespace {

TEST(Random, ReferenceSequences) {
  TRandom r;
  r.Seed(5489);
  EXPECT_EQ(r.Rand32(), 3499211612u);
  EXPECT_EQ(r.Rand32(), 581869302u);
  // Two outputs are already taken, so counting i from 2 to 9998 discards 9997 more and the next
  // call returns output 10000.
  for (int i = 2; i < 9999; ++i) r.Rand32();
  EXPECT_EQ(r.Rand32(), 4123659995u);  // the 10000th output of the reference generator

  unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
  r.SeedArray(key, 4);
  EXPECT_EQ(r.Rand32(), 1067595299u);
  EXPECT_EQ(r.Rand32(), 955945823u);
  EXPECT_EQ(r.Rand32(), 477289528u);
}

TEST(Random, DefaultGeneratorsShareOneSequence) {
  TRandom a, b;
  EXPECT_EQ(a.Rand32(), 3734551226u);
  EXPECT_EQ(a.Rand32(), 2527198112u);
  EXPECT_EQ(a.Rand32(), 2434004870u);
  // Three draws bring b level with a. The 2000 that follow run past several refills of the
  // generator's 624-word state.
  b.Rand32();
  b.Rand32();
  b.Rand32();
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(a.Rand32(), b.Rand32());
}

TEST(Random, ReseedingRestartsTheSequence) {
  TRandom r;
  r.Seed(42);
  uint32_t first = r.Rand32();
  // With the first output this makes 701, more than one 624-word state, so the second Seed must
  // also reset the read position.
  for (int i = 0; i < 700; ++i) r.Rand32();
  r.Seed(42);
  EXPECT_EQ(r.Rand32(), first);
}

TEST(Random, EmptyKeyIsUsable) {
  TRandom a, b;
  a.SeedArray(nullptr, 0);
  unsigned long zero = 0;
  b.SeedArray(&zero, 1);
  EXPECT_EQ(a.Rand32(), b.Rand32());
}

TEST(Random, DerivedValuesConsumeTheStatedOutputs) {
  TRandom a, b;
  a.Seed(7);
  b.Seed(7);
  // The shifts keep 27 and 26 high bits, which join into a 53-bit integer scaled by 2^53. The
  // first output must supply the high part.
  uint32_t x = b.Rand32() >> 5;
  uint32_t y = b.Rand32() >> 6;
  EXPECT_EQ(a.RandDouble(), (x * 67108864.0 + y) / 9007199254740992.0);
  EXPECT_EQ(a.RandFloat(), TRandom::ToUnitFloat(b.Rand32()));
  // b skips two outputs to match, so RandRange must use exactly two or the last comparison fails.
  a.RandRange(0, 9);
  b.Rand32();
  b.Rand32();
  EXPECT_EQ(a.Rand32(), b.Rand32());
}

TEST(Random, RangesStayInBounds) {
  TRandom r;
  bool seen[10] = {};
  for (int i = 0; i < 5000; ++i) {
    int v = r.RandRange(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen[v] = true;
    ASSERT_EQ(r.RandRange(3, 3), 3);
    // The width of this range does not fit in an int. Any result is in bounds, so the call only
    // has to return.
    int wide = r.RandRange(INT_MIN, INT_MAX);
    (void)wide;
    double d = r.RandDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    float f = r.RandFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Random, LargestOutputStaysBelowOne) {
  // As a float 0xFFFFFFFF rounds up to 2^32, so plain division by 2^32 would give exactly 1.
  EXPECT_LT(TRandom::ToUnitFloat(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(TRandom::ToUnitFloat(0), 0.0f);
  EXPECT_FLOAT_EQ(TRandom::ToUnitFloat(0x80000000u), 0.5f);
}

}  // namespace
