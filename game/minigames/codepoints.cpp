/*
 * Cuts UTF-8 text into one string per code point and glues such strings together again; Split
 * drops no byte, so joining its parts in order restores the text.
 */
#include "game/minigames/codepoints.h"

namespace codepoints {

namespace {

// The byte length of the sequence a lead byte starts; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Bytes from 0xF5 up fail the test above and end here as 1.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<str> Split(const str& text) {
  std::vector<str> parts;
  const char* bytes = text.c_str();
  const size_t size = text.length();
  size_t at = 0;
  while (at < size) {
    size_t length = SequenceLength(static_cast<unsigned char>(bytes[at]));
    // A sequence cut off by the end of the text goes byte by byte: a final E2 82 gives two parts.
    if (at + length > size) length = 1;
    for (size_t k = 1; k < length; ++k)
      if (!IsContinuation(static_cast<unsigned char>(bytes[at + k]))) length = 1;
    parts.push_back(str(bytes + at, length));
    at += length;
  }
  return parts;
}

str Join(const std::vector<str>& parts) {
  str joined;
  for (const str& part : parts) joined += part;
  return joined;
}

}  // namespace codepoints
