/*
 * Measures code points by their lead byte and checks the continuation bytes before trusting that
 * length; the count is a walk over these steps.
 */
#include "game/minigames/utf8steps.h"

namespace utf8steps {

namespace {

// The high bits choose the length: 0xC3 & 0xE0 is 0xC0, so two bytes. A lone 0x80 matches no mask
// and gives one.
unsigned SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

unsigned CodePointBytes(const str& text, unsigned pos) {
  const unsigned length = text.length();
  if (pos >= length) return 0;
  const char* bytes = text.c_str();
  const unsigned count = SequenceLength(static_cast<unsigned char>(bytes[pos]));
  if (pos + count > length) return 1;
  for (unsigned i = 1; i < count; ++i)
    if ((static_cast<unsigned char>(bytes[pos + i]) & 0xC0) != 0x80) return 1;
  return count;
}

int CountCodePoints(const str& text) {
  int count = 0;
  for (unsigned pos = 0, step; (step = CodePointBytes(text, pos)) > 0; pos += step) ++count;
  return count;
}

}  // namespace utf8steps
