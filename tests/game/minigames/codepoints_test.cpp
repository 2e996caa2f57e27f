// ctest-labels: game
// Text taken apart by UTF-8 code point: whole sequences stay together, and
// every byte that does not start or continue a sequence stands alone.
#include "game/minigames/codepoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodePoints, SplitKeepsWholeSequencesAndIsolatesBrokenBytes) {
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
    const std::vector<str> parts = codepoints::Split(c.text);
    std::vector<std::string> got;
    for (const str& part : parts) got.push_back(part.c_str());
    EXPECT_EQ(got, c.parts) << c.text;
    EXPECT_EQ(std::string(codepoints::Join(parts).c_str()), c.text);
  }
}

}  // namespace
