#pragma once
// The engine's pseudo-random generator: 32-bit Mersenne Twister MT19937 in its
// reference form. Every generator is an independent value.
#include <cstdint>

class TRandom {
 public:
  // Seeded over a fixed four-word key, so default generators all give one sequence.
  TRandom();

  void Seed(unsigned int s);
  // An empty key (length 0) counts as a key of one zero word.
  void SeedArray(unsigned long* key, unsigned int length);

  uint32_t Rand32();
  // [0, 1) with 53 random bits; uses two outputs.
  double RandDouble();
  // [0, 1) in single precision, never 1; uses one output.
  float RandFloat();
  // lo to hi inclusive; uses two outputs.
  int RandRange(int lo, int hi);

  // The single-precision mapping of one output, as RandFloat applies it.
  static float ToUnitFloat(uint32_t value);

 private:
  static constexpr int kStateSize = 624;

  void Regenerate();

  uint32_t mState[kStateSize];
  int32_t mIndex = kStateSize;
};
