/*
 * Converts between bytes and Base64 text through two lookup tables, one for each direction. Both
 * directions pack a group into the low 24 bits of a word and cut it up again, so three bytes match
 * four 6-bit values. Callers size the destination with the matching GetLength function first, as
 * the converters take no destination size.
 */
#include "core/base/base64.h"

#include <cstdint>

namespace {

constexpr unsigned char kOutside = 255;
constexpr unsigned char kPadValue = 64;

// The range test comes first because the table covers only codes 0 to 127.
unsigned char ValueOf(unsigned char c) { return c < 128 ? BASE64_DECODE_TABLE[c] : kOutside; }

}  // namespace

const unsigned BASE64_INPUT = 3;
const unsigned BASE64_OUTPUT = 4;
const unsigned BASE64_DECODE_INPUT = 4;
const unsigned BASE64_DECODE_OUTPUT = 3;
const char BASE64_TABLE[66] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
const unsigned char BASE64_DECODE_TABLE[128] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  62, 255, 255, 255,  63,
     52,  53,  54,  55,  56,  57,  58,  59,  60,  61, 255, 255, 255,  64, 255, 255,
    255,   0,   1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,
     15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25, 255, 255, 255, 255, 255,
    255,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
     41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51, 255, 255, 255, 255, 255,
};

// Rounds up to whole groups: 4 bytes make 2 groups, so 8 characters.
unsigned long Base64EncodeGetLength(unsigned long n) {
  return (n + BASE64_INPUT - 1) / BASE64_INPUT * BASE64_OUTPUT;
}

unsigned long Base64Encode(void* dst, const void* src, unsigned long n) {
  const unsigned char* in = static_cast<const unsigned char*>(src);
  char* out = static_cast<char*>(dst);
  unsigned long written = 0;
  for (unsigned long at = 0; at < n; at += BASE64_INPUT) {
    unsigned long left = n - at;
    // A single byte 0x4D gives the group 0x4D0000, whose 6-bit values 19 and 16 become "TQ"; the
    // absent bytes then show as "==".
    uint32_t group = uint32_t(in[at]) << 16;
    if (left > 1) group |= uint32_t(in[at + 1]) << 8;
    if (left > 2) group |= in[at + 2];
    out[written++] = BASE64_TABLE[(group >> 18) & 63];
    out[written++] = BASE64_TABLE[(group >> 12) & 63];
    out[written++] = left > 1 ? BASE64_TABLE[(group >> 6) & 63] : '=';
    out[written++] = left > 2 ? BASE64_TABLE[group & 63] : '=';
  }
  return written;
}

unsigned long Base64DecodeGetLength(unsigned long n) {
  return (n + BASE64_DECODE_INPUT - 1) / BASE64_DECODE_INPUT * BASE64_DECODE_OUTPUT;
}

unsigned long Base64Decode(void* dst, const void* src, unsigned long n) {
  const unsigned char* in = static_cast<const unsigned char*>(src);
  unsigned char* out = static_cast<unsigned char*>(dst);
  unsigned long meaningful = 0;
  for (unsigned long at = 0; at < n; at += BASE64_DECODE_INPUT) {
    // A short last group reads as if "=" filled it.
    unsigned char v[4];
    for (unsigned i = 0; i < 4; ++i) v[i] = at + i < n ? ValueOf(in[at + i]) : kPadValue;
    uint32_t group = 0;
    // The mask turns padding, 64, into zero bits and 255 into 63.
    for (unsigned char value : v) group = group << 6 | (value & 63);
    *out++ = group >> 16;
    *out++ = group >> 8;
    *out++ = group;
    // All three bytes are written even for a padded group; only the count leaves the filler out.
    // "TQ==" writes 0x4D, 0, 0 and adds 1.
    unsigned long count = BASE64_DECODE_OUTPUT;
    if (v[3] == kPadValue) count = v[2] == kPadValue ? count - 2 : count - 1;
    meaningful += count;
  }
  return meaningful;
}
