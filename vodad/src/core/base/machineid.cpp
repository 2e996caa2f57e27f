/*
 * Derives an id for the computer, and identifiers for single use, from one hardware fingerprint.
 * CachedFingerprint queries the hardware once per process and both public paths start from it, so
 * the computer id stays the same while the program runs; the generated identifiers add the time
 * and a random number.
 */
#include "core/base/machineid.h"

#include <cstdlib>
#include <ctime>

namespace vodad {
namespace {

uint8_t FingerprintByte(long long fingerprint, int index) {
  return static_cast<uint8_t>(static_cast<unsigned long long>(fingerprint) >> (8 * index));
}

long long CachedFingerprint() {
  static const long long sFingerprint = [] {
    // Stays the result if the query leaves its argument untouched.
    long long fingerprint = kFailureFingerprint;
    GetHardwareFingerprint(fingerprint);
    return fingerprint;
  }();
  return sFingerprint;
}

}  // namespace

long long FingerprintFromHardwareAddress(const uint8_t address[6]) {
  // The first address byte lands lowest and the top two bytes stay zero: 01 02 03 04 05 06 gives
  // 0x060504030201.
  unsigned long long fingerprint = 0;
  for (int i = 0; i < 6; ++i)
    fingerprint |= static_cast<unsigned long long>(address[i]) << (8 * i);
  return static_cast<long long>(fingerprint);
}

str ComputerIdFromFingerprint(long long fingerprint) {
  constexpr int kBytes = 8;
  char id[2 * kBytes + 1];
  for (int i = 0; i < kBytes; ++i) {
    const uint8_t byte = FingerprintByte(fingerprint, i);
    const uint8_t neighbour = FingerprintByte(fingerprint, (i + 1) % kBytes);
    // Rotates the byte left by three and mixes in the next one, the last byte taking the first as
    // its neighbour. For fingerprint 0 each mixed byte is 0x5C, so the id begins "ME", then "MH",
    // as the position shifts the second letter.
    const uint8_t mixed = static_cast<uint8_t>(((byte << 3) | (byte >> 5)) ^ neighbour ^ 0x5C);
    // 'A'..'P' from the low bits; the high bits shifted by the position into
    // the 32 characters from '@' ('@', 'A'..'Z', '[', '\\', ']', '^', '_').
    id[2 * i] = static_cast<char>('A' + (mixed & 0x0F));
    id[2 * i + 1] = static_cast<char>('@' + (((mixed >> 4) + 3 * i) & 0x1F));
  }
  id[2 * kBytes] = '\0';
  return str(id);
}

}  // namespace vodad

str vxGetComputerId() { return vodad::ComputerIdFromFingerprint(vodad::CachedFingerprint()); }

void vxGenerateGUID(long out[4]) {
  const unsigned long long fingerprint = static_cast<unsigned long long>(vodad::CachedFingerprint());
  out[0] = static_cast<long>(static_cast<uint32_t>(fingerprint));
  out[1] = static_cast<long>(static_cast<uint32_t>(fingerprint >> 32));
  out[2] = static_cast<long>(static_cast<uint32_t>(std::time(nullptr)));
  out[3] = static_cast<long>(static_cast<uint32_t>(std::rand()));
}

str vxGenerateGUIDStr() {
  long words[4];
  vxGenerateGUID(words);
  // Each word was cut to 32 bits even where long is wider, so eight digits hold it and the text
  // has 32 characters.
  return str::getFormatted("%08x%08x%08x%08x", static_cast<unsigned>(words[0]),
                           static_cast<unsigned>(words[1]), static_cast<unsigned>(words[2]),
                           static_cast<unsigned>(words[3]));
}
