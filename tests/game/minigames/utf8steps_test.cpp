// ctest-labels: game
// Stepping through UTF-8 a code point at a time: ASCII byte by byte, whole
// sequences of two to four bytes, and a malformed or cut-short sequence one
// byte at a time, so that a walk always ends.
#include "game/minigames/utf8steps.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8StepsTest, StepsAndCounts) {
  struct Case {
    const char* text;
    unsigned pos;
    unsigned bytes;
    int codePoints;
  } const kCases[] = {
      {"abc", 0, 1, 3},
      {"abc", 3, 0, 3},
      {"abc", 9, 0, 3},
      {"", 0, 0, 0},
      {"\xC3\xA9t\xC3\xA9", 0, 2, 3},
      {"\xC3\xA9t\xC3\xA9", 2, 1, 3},
      {"\xE2\x82\xAC!", 0, 3, 2},
      {"\xF0\x9F\x93\xB0", 0, 4, 1},
      // A continuation byte, a lead without its continuations, a lead cut
      // short by the end, and an invalid lead: one byte each.
      {"\xA9z", 0, 1, 2},
      {"\xC3z", 0, 1, 2},
      {"a\xE2\x82", 1, 1, 3},
      {"\xFFz", 0, 1, 2},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(utf8steps::CodePointBytes(c.text, c.pos), c.bytes) << c.text << " at " << c.pos;
    EXPECT_EQ(utf8steps::CountCodePoints(c.text), c.codePoints) << c.text;
  }
}

}  // namespace
