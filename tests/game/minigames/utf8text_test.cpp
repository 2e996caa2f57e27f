// ctest-labels: game
// Text taken apart by UTF-8 code point: whole sequences stay together, and
// every byte that does not start or continue a sequence stands alone; a
// walk a code point at a time always ends.
#include "game/minigames/utf8text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8Text, SplitKeepsWholeSequencesAndIsolatesBrokenBytes) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  } const kCases[] = {
      {"", {}},
      {"AB C", {"A", "B", " ", "C"}},
      {"\xC3\x89t\xC3\xA9", {"\xC3\x89", "t", "\xC3\xA9"}},
      {"\xE2\x82\xAC!", {"\xE2\x82\xAC", "!"}},
      {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
      // Cut short at the end, a stray continuation, an overlong lead, a
      // lead followed by a plain letter.
      {"A\xE2\x82", {"A", "\xE2", "\x82"}},
      {"\x80" "A", {"\x80", "A"}},
      {"\xC0\x80", {"\xC0", "\x80"}},
      {"\xC3" "A", {"\xC3", "A"}},
  };
  for (const Case& c : kCases) {
    const std::vector<str> parts = utf8text::Split(c.text);
    std::vector<std::string> got;
    for (const str& part : parts) got.push_back(part.c_str());
    EXPECT_EQ(got, c.parts) << c.text;
    EXPECT_EQ(std::string(utf8text::Join(parts).c_str()), c.text);
  }
}

TEST(Utf8Text, StepsAndCounts) {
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
    EXPECT_EQ(utf8text::CodePointBytes(c.text, c.pos), c.bytes) << c.text << " at " << c.pos;
    EXPECT_EQ(utf8text::Count(c.text), c.codePoints) << c.text;
  }
}

TEST(Utf8Text, ReverseKeepsEachLettersBytesAndLowerTouchesOnlyAscii) {
  EXPECT_EQ(std::string(utf8text::Reverse("T\xC3\xA9" "A").c_str()), "A\xC3\xA9" "T");
  EXPECT_EQ(std::string(utf8text::Reverse("").c_str()), "");
  EXPECT_EQ(std::string(utf8text::Lower("WITNESS \xC3\x89").c_str()), "witness \xC3\x89");
}

}  // namespace
