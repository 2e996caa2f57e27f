// ctest-labels: foundation
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/base/str.h"

namespace {

// Copies through c_str, so anything after an embedded zero byte is left out of the comparison.
std::string S(str const& s) { return std::string(s.c_str()); }

TEST(Str, NullEmptyAndNullPointerTextsAreAllTheEmptyText) {
  str null;
  str empty("");
  str fromNullPointer(static_cast<char const*>(nullptr));
  for (str const* s : {&null, &empty, &fromNullPointer}) {
    EXPECT_EQ(s->length(), 0u);
    ASSERT_NE(s->c_str(), nullptr);
    EXPECT_STREQ(s->c_str(), "");
    // Reading at index 0 of an empty text gives the terminator, not an error.
    EXPECT_EQ((*s)[0], 0);
    EXPECT_EQ(s->find('a'), -1);
    // An empty needle is not found in an empty text, whereas in a longer text it is found at the
    // start position, as in the substring cases below.
    EXPECT_EQ(s->find(str("")), -1);
  }
  EXPECT_TRUE(null == empty);
  EXPECT_TRUE(empty == fromNullPointer);
  EXPECT_EQ(null.compare(fromNullPointer), 0);
}

// Copies may share their text until one of them changes, so each operation is tried on the copy
// and then on the original. An operation that wrote to the text in place would alter the other one
// too.
TEST(Str, ChangingACopyLeavesTheOriginalAloneAndTheOtherWayRound) {
  struct Case {
    char const* name;
    void (*change)(str&);
    char const* expected;
  };
  Case const cases[] = {
      {"append", [](str& s) { s += "x"; }, "Hello.Worldx"},
      {"append char", [](str& s) { s += '!'; }, "Hello.World!"},
      {"replace", [](str& s) { s.replace("World", "There"); }, "Hello.There"},
      {"erase", [](str& s) { s.erase(5, -1); }, "Hello"},
      {"downcase", [](str& s) { s.downcase(); }, "hello.world"},
      {"overlay", [](str& s) { s.overlay(0, "J", 1, false); }, "Jello.World"},
  };
  for (Case const& c : cases) {
    str original("Hello.World");
    str copy = original;
    c.change(copy);
    EXPECT_EQ(S(copy), c.expected) << c.name;
    EXPECT_EQ(S(original), "Hello.World") << c.name;

    str other("Hello.World");
    str shared = other;
    c.change(other);
    EXPECT_EQ(S(shared), "Hello.World") << c.name << " (reverse)";
  }
}

TEST(Str, SelfReferencingOperationsSeeTheOldText) {
  str s("ab");
  // Source and destination are the same text, so appending must not read from storage it has
  // already moved or overwritten. The next steps do the same for assignment and replace.
  s += s;
  EXPECT_EQ(S(s), "abab");
  s = s;
  EXPECT_EQ(S(s), "abab");
  s.replace(s, "x");
  EXPECT_EQ(S(s), "x");
  s = s.c_str() + 0;  // assigning its own text
  EXPECT_EQ(S(s), "x");
}

TEST(Str, Substr) {
  str abc("abc");
  EXPECT_EQ(S(abc.substr(0, -1)), "abc");
  EXPECT_EQ(S(abc.substr(1, 1)), "b");
  // A count beyond the end is cut to what is there, -1 means up to the end, and a start at or past
  // the end gives an empty text.
  EXPECT_EQ(S(abc.substr(2, 10)), "c");
  EXPECT_EQ(S(abc.substr(3, 1)), "");
  EXPECT_EQ(S(abc.substr(7, -1)), "");
  EXPECT_EQ(S(str().substr(0, -1)), "");
}

TEST(Str, FindByte) {
  str s("a.b.c");
  EXPECT_EQ(s.find('.', 0, 0), 1);
  EXPECT_EQ(s.find('.', 0, 2), 3);
  EXPECT_EQ(s.find('.', 4, 0), 3);
  // Flag 4 searches from the end, and start then counts characters to skip there: without the last
  // two of "a.b.c" the last dot is at 1. Flag 1 ignores case.
  EXPECT_EQ(s.find('.', 4, 2), 1);
  EXPECT_EQ(s.find('x', 0, 0), -1);
  EXPECT_EQ(s.find('.', 0, 5), -1);
  EXPECT_EQ(s.find('.', 4, 5), -1);
  // The terminator is not part of the text and cannot be found.
  EXPECT_EQ(s.find('\0', 0, 0), -1);
  EXPECT_EQ(s.find('A', 1, 0), 0);
}

TEST(Str, FindSubstring) {
  struct Case {
    char const* text;
    char const* needle;
    unsigned flags;
    unsigned start;
    int expected;
  };
  // With flag 4 a match must lie wholly before the skipped characters: in "abcabc" with start 1
  // the second "abc" loses its end, leaving the one at 0, and with start 4 just "ab" remains.
  // Results are byte offsets, so "t" after a two-byte letter is at 2.
  Case const cases[] = {
      {"xaby", "AB", 1, 0, 1},
      {"xaby", "AB", 0, 0, -1},
      {"xaby", "ab", 0, 0, 1},
      {"abcabc", "abc", 0, 1, 3},
      {"abcabc", "abc", 4, 0, 3},
      {"abcabc", "abc", 4, 1, 0},
      {"abcabc", "abc", 4, 4, -1},
      {"abc", "abcd", 0, 0, -1},
      {"abc", "abcd", 4, 0, -1},
      {"abc", "", 0, 2, 2},
      {"abc", "c", 0, 3, -1},
      {"ab", "b", 0, 2, -1},
      {"\xC3\xA9t\xC3\xA9", "t", 0, 0, 2},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(str(c.text).find(str(c.needle), c.flags, c.start), c.expected)
        << "'" << c.text << "' '" << c.needle << "' flags " << c.flags << " start " << c.start;
  }
}

TEST(Str, Replace) {
  struct Case {
    char const* text;
    char const* from;
    char const* to;
    unsigned flags;
    unsigned start;
    char const* expected;
  };
  // Flag 2 replaces each occurrence instead of the first, and flags add up: 6 is from the end and
  // all. Start 1 in "abab" passes over the match at 0, which gives "abc".
  Case const cases[] = {
      {"aaa", "a", "bb", 2, 0, "bbbbbb"},
      {"aaa", "a", "bb", 0, 0, "bbaa"},
      {"xabyab", "ab", "", 2, 0, "xy"},
      {"aaa", "a", "aa", 2, 0, "aaaaaa"},  // inserted text is not searched again
      {"aXa", "x", "-", 1, 0, "a-a"},
      {"a.b.c", ".", "/", 4, 0, "a.b/c"},
      {"a.b.c", ".", "//", 6, 0, "a//b//c"},
      {"abab", "ab", "c", 2, 1, "abc"},
      {"abc", "", "x", 2, 0, "abc"},  // an empty needle replaces nothing
      {"abc", "z", "y", 2, 0, "abc"},
  };
  for (Case const& c : cases) {
    str s(c.text);
    str& self = s.replace(c.from, c.to, c.flags, c.start);
    EXPECT_EQ(&self, &s);
    EXPECT_EQ(S(s), c.expected) << "'" << c.text << "' '" << c.from << "' -> '" << c.to << "' flags " << c.flags;
  }
  str null;
  null.replace("a", "b", 2, 0);
  EXPECT_EQ(null.length(), 0u);
}

TEST(Str, ReplaceGrowsALongText) {
  str s(std::string(1000, 'a').c_str());
  // The text triples to 3000 bytes, so the result cannot fit in the space of the original.
  s.replace("a", "bcd", 2, 0);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "bcd";
  EXPECT_EQ(S(s), expected);
}

TEST(Str, FormatFitsAnyLength) {
  std::string big(5000, 'q');
  str s = str::getFormatted("<%s>%d", big.c_str(), 7);
  EXPECT_EQ(S(s), "<" + big + ">7");
  // Lengths of 4095 and 4096 lie on either side of the point where text and terminator together
  // exceed 4096 bytes.
  str exactly = str::getFormatted("%s", std::string(4095, 'z').c_str());
  EXPECT_EQ(exactly.length(), 4095u);
  str boundary = str::getFormatted("%s", std::string(4096, 'z').c_str());
  EXPECT_EQ(boundary.length(), 4096u);
  str f("old");
  str keep = f;
  f.format("%s-%03d", "n", 5);
  // Formatting replaces the old text, and the copy taken before keeps it.
  EXPECT_EQ(S(f), "n-005");
  EXPECT_EQ(S(keep), "old");
}

TEST(Str, Utf8Encoding) {
  EXPECT_EQ(S(str::from_utf32(0x41)), "A");
  EXPECT_EQ(S(str::from_utf32(0xE9)), "\xC3\xA9");
  EXPECT_EQ(S(str::from_utf32(0x20AC)), "\xE2\x82\xAC");
  EXPECT_EQ(S(str::from_utf32(0x1F600)), "\xF0\x9F\x98\x80");
  // A lone surrogate is encoded as three bytes like its neighbours and not refused.
  EXPECT_EQ(S(str::from_utf32(0xD800)), "\xED\xA0\x80");
  EXPECT_EQ(S(str::from_utf32(0x10FFFF)), "\xF4\x8F\xBF\xBF");
  // Zero, the byte order mark, two noncharacters and the first value above the Unicode range give
  // an empty text.
  for (unsigned cp : {0u, 0xFEFFu, 0xFFFEu, 0xFFFFu, 0x110000u}) EXPECT_EQ(str::from_utf32(cp).length(), 0u) << cp;

  EXPECT_EQ(str::to_utf32("\xE2\x82\xAC"), 0x20ACu);
  EXPECT_EQ(str::to_utf32("\xF0\x9F\x98\x80"), 0x1F600u);
  EXPECT_EQ(str::to_utf32("\xC3\xA9"), 0xE9u);
  EXPECT_EQ(str::to_utf32("A"), 0x41u);
  // Malformed input decodes to 0: a continuation byte on its own, a lead byte followed by a plain
  // letter, or a sequence cut short.
  EXPECT_EQ(str::to_utf32("\x80"), 0u);
  EXPECT_EQ(str::to_utf32("\xC3\x41"), 0u);
  EXPECT_EQ(str::to_utf32("\xE2\x82"), 0u);  // cut short by the terminator
  EXPECT_EQ(str::to_utf32(""), 0u);
  // Steps of 97 sample the whole range without trying each code point. Those that encode to
  // nothing are skipped, since there is nothing to decode.
  for (unsigned cp = 1; cp < 0x110000; cp += 97) {
    str enc = str::from_utf32(cp);
    if (enc.length()) {
      EXPECT_EQ(str::to_utf32(enc.c_str()), cp);
    }
  }
}

TEST(Str, CompareIsUnsignedByteOrder) {
  EXPECT_LT(str("").compare("a"), 0);
  EXPECT_LT(str().compare("a"), 0);
  EXPECT_LT(str("abc").compare("abd"), 0);
  EXPECT_LT(str("ab").compare("abc"), 0);
  // Byte 0xC3 is 195 and sorts after "z", 122. Compared as signed chars it would be -61 and sort
  // first.
  EXPECT_GT(str("\xC3\xA9").compare("z"), 0);
  EXPECT_TRUE(str("a") < str("b"));
  EXPECT_TRUE(str("a") <= str("a"));
  EXPECT_TRUE(str("b") >= str("a"));
  EXPECT_FALSE(str("a") == str("A"));
  str a("x");
  str b = a;
  EXPECT_EQ(a.compare(b), 0);
}

TEST(Str, IndexAndToInt) {
  str s("42abc");
  EXPECT_EQ(s[s.length()], 0);
  // An index past the end gives 0 as well, so a caller may look ahead without checking the length.
  EXPECT_EQ(s[100], 0);
  EXPECT_EQ(s[2], 'a');
  EXPECT_EQ(str("\xC3")[0], static_cast<char>(0xC3));
  EXPECT_EQ(s.to_int(), 42);
  EXPECT_EQ(str("").to_int(), 0);
  EXPECT_EQ(str().to_int(), 0);
  EXPECT_EQ(str("  -17").to_int(), -17);
  // A number too large for an int stops at the largest value instead of wrapping.
  EXPECT_EQ(str("99999999999999999999").to_int(), 2147483647);
}

TEST(Str, Erase) {
  struct Case {
    unsigned pos;
    int count;
    char const* expected;
  };
  // A count of -1 or one too large erases to the end; a position at the end or a count of 0
  // changes nothing.
  Case const cases[] = {{1, -1, "a"}, {0, 1, "bc"}, {3, 1, "abc"}, {1, 1, "ac"}, {1, 50, "a"}, {0, 0, "abc"}};
  for (Case const& c : cases) {
    str s("abc");
    s.erase(c.pos, c.count);
    EXPECT_EQ(S(s), c.expected) << c.pos << "," << c.count;
  }
}

TEST(Str, Overlay) {
  str s("ab");
  // Position -1 means append, and the result is the position just after the written bytes: 2 + 2
  // is 4.
  EXPECT_EQ(s.overlay(-1, "xy", 2, true), 4);
  EXPECT_EQ(S(s), "abxy");

  str inside("abcdef");
  EXPECT_EQ(inside.overlay(1, "XY", 2, false), 3);
  EXPECT_EQ(S(inside), "aXYdef");
  // With the last argument true the text is ended after the written bytes, so "Ydef" is cut off.
  // With false, as above, the rest stays.
  EXPECT_EQ(inside.overlay(1, "Z", 1, true), 2);
  EXPECT_EQ(S(inside), "aZ");

  // Writing past the end without a terminator still leaves a terminated text.
  str tail("ab");
  EXPECT_EQ(tail.overlay(2, "cd", 2, false), 4);
  EXPECT_EQ(S(tail), "abcd");

  str null;
  EXPECT_EQ(null.overlay(-1, "hi", 2, true), 2);
  EXPECT_EQ(S(null), "hi");

  // Built piece by piece, the text stays whole.
  str built;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    // Appends 300 times to reach 3000 bytes, so the text has to grow repeatedly without losing
    // what was written.
    built.overlay(-1, "0123456789", 10, false);
    expected += "0123456789";
  }
  EXPECT_EQ(S(built), expected);
}

TEST(Str, PrintsItsText) {
  std::ostringstream out;
  out << str("caf\xC3\xA9") << '|' << str();
  EXPECT_EQ(out.str(), "caf\xC3\xA9|");
}

TEST(Str, JoinAndAppend) {
  str a("foo");
  EXPECT_EQ(S(a + str("bar")), "foobar");
  EXPECT_EQ(S(a + '!'), "foo!");
  EXPECT_EQ(S(str() + str()), "");
  str grow;
  for (int i = 0; i < 100; ++i) grow += 'x';
  EXPECT_EQ(S(grow), std::string(100, 'x'));
  // Built from five bytes with a zero among them; seen through c_str the text ends after "ab".
  str bytes("ab\0cd", 5);
  EXPECT_EQ(S(bytes), "ab");
}

TEST(Str, DowncaseTouchesOnlyAsciiLetters) {
  str s("ABC \xC3\x89 Z1");
  s.downcase();
  // The two bytes of the accented capital stay as they are, since changing one alone would give a
  // different or broken character.
  EXPECT_EQ(S(s), "abc \xC3\x89 z1");
}

TEST(Str, ReserveKeepsTheText) {
  str s("abc");
  str other = s;
  // Reserving on a text that may be shared must give s its own storage, or the append below would
  // reach the other copy.
  s._reserve(100);
  s += "def";
  EXPECT_EQ(S(s), "abcdef");
  EXPECT_EQ(S(other), "abc");
}

}  // namespace
