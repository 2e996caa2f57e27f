/*
 * Produces random numbers from a block of state words that is renewed as a whole and then handed
 * out one word at a time. Seeding fills the block and marks it as used up, so the next draw renews
 * it first. The floating-point and range methods all draw through Rand32, so mixing them advances
 * one common sequence.
 */
#include "core/base/random.h"

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

}  // namespace

TRandom::TRandom() {
  unsigned long key[4] = {0xD4C4CF4Bul, 0x3E2019A7ul, 0xE6489797ul, 0x5746FCB5ul};
  SeedArray(key, 4);
}

void TRandom::Seed(unsigned int s) {
  mState[0] = s;
  for (int i = 1; i < kStateSize; ++i)
    mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
  mIndex = kStateSize;
}

// Mixes the key into a state first filled from a fixed seed. The first pass runs for the longer of
// state and key, so every key word is used and a short key is repeated: four words cycle through
// 624 steps.
void TRandom::SeedArray(unsigned long* key, unsigned int length) {
  Seed(19650218u);
  int i = 1;
  unsigned int j = 0;
  for (int k = kStateSize > static_cast<int>(length) ? kStateSize : static_cast<int>(length); k > 0; --k) {
    uint32_t word = length ? static_cast<uint32_t>(key[j]) : 0;
    mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1664525u)) + word + j;
    if (++i >= kStateSize) {
      // Word 0 takes the last word's value so that the chain through mState[i - 1] continues
      // across the wrap.
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
    if (++j >= length) j = 0;
  }
  for (int k = kStateSize - 1; k > 0; --k) {
    mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
    if (++i >= kStateSize) {
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
  }
  // A set top bit guarantees a state that is not all zero, from which the generator could never
  // leave zero.
  mState[0] = 0x80000000u;
  mIndex = kStateSize;
}

// Works in place, in ascending order: from i = 227 on, (i + 397) % 624 reaches words already
// renewed in this pass, which the algorithm requires.
void TRandom::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    uint32_t y = (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
    mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
  }
  mIndex = 0;
}

uint32_t TRandom::Rand32() {
  if (mIndex >= kStateSize) Regenerate();
  uint32_t y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double TRandom::RandDouble() {
  // 27 high bits and 26 high bits join as a * 2^26 + b, a 53-bit integer, which is then divided by
  // 2^53.
  uint32_t a = Rand32() >> 5;
  uint32_t b = Rand32() >> 6;
  return (a * 67108864.0 + b) / 9007199254740992.0;
}

float TRandom::ToUnitFloat(uint32_t value) {
  // 1 / 4294967424: large enough a divisor that the largest output stays below 1 in float.
  return static_cast<float>(value * 2.3283063671497593e-10);
}

float TRandom::RandFloat() { return ToUnitFloat(Rand32()); }

// Needs lo <= hi. For 1 to 6 the span is 6, and a draw of 0.5 gives 1 + 3 = 4.
int TRandom::RandRange(int lo, int hi) {
  // In 64 bits, so the span of a full-width range does not overflow.
  int64_t span = static_cast<int64_t>(hi) - lo + 1;
  return static_cast<int>(lo + static_cast<int64_t>(span * RandDouble()));
}
