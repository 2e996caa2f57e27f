// ctest-labels: windows
#include "core/text/textmarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds single tags to a TTextState and checks both what ParseTag reports through its
// out-parameters and what the state keeps afterwards. Parse gathers those outputs in a TParsed,
// while bold, alignment, font, link and outline are read from the state itself. A state carries
// its settings from tag to tag, so the order of calls within a test matters. Attribute lookup and
// character decoding are also tested directly.
struct TParsed {
  bool ok = false;
  int consumed = 0;
  bool lineBreak = false;
  int pad = -1;
  bool cursor = false;
  bool alignChanged = false;
  int tab = -1;
};

TParsed Parse(TTextState* state, const char* text) {
  TParsed p;
  p.ok = state->ParseTag(text, &p.consumed, &p.lineBreak, &p.pad, &p.cursor, &p.alignChanged, &p.tab);
  return p;
}

TEST(TextMarkup, TagsAreMatchedByPrefixInOrder) {
  TTextState s;
  EXPECT_TRUE(Parse(&s, "<bold>").ok);
  EXPECT_TRUE(s.mBold);
  Parse(&s, "</BOLD>");
  EXPECT_FALSE(s.mBold);
  Parse(&s, "<italic>");
  EXPECT_TRUE(s.mItalic);
  Parse(&s, "<u>");
  EXPECT_TRUE(s.mUnderline);
  // "brown" also begins with "b", so a line break here shows that the br prefix wins over the b
  // prefix.
  EXPECT_TRUE(Parse(&s, "<brown>").lineBreak);
  EXPECT_FALSE(Parse(&s, "<p>").lineBreak);
  EXPECT_TRUE(Parse(&s, "<cursor>").cursor);
  TParsed unknown = Parse(&s, "<zebra x='1'>rest");
  EXPECT_TRUE(unknown.ok);
  EXPECT_EQ(unknown.consumed, 13);
  // TParsed starts tab at -1, so the 0 shows that ParseTag writes the output even for a tag it
  // does not know.
  EXPECT_EQ(unknown.tab, 0);
  EXPECT_FALSE(Parse(&s, "<b").ok);
  EXPECT_FALSE(Parse(&s, "b>").ok);
}

TEST(TextMarkup, AlignmentTagsPushAndPop) {
  TTextState s;
  EXPECT_EQ(s.CurrentAlign(), -1);
  TParsed p = Parse(&s, "<right>");
  EXPECT_TRUE(p.alignChanged);
  EXPECT_FALSE(p.lineBreak);
  EXPECT_EQ(s.CurrentAlign(), 2);
  Parse(&s, "<center>");
  EXPECT_EQ(s.CurrentAlign(), 1);
  Parse(&s, "</center>");
  EXPECT_EQ(s.CurrentAlign(), 2);
  Parse(&s, "</right>");
  // The stack is already empty after "</right>", and one more closing tag must leave the depth at
  // 0 instead of taking it to -1.
  Parse(&s, "</left>");
  EXPECT_EQ(s.mAlignDepth, 0);
  EXPECT_EQ(s.CurrentAlign(), -1);
}

TEST(TextMarkup, FontColoursSizesAndFaces) {
  struct {
    const char* tag;
    int r, g, b, a;
  } cases[] = {
      {"<font color='ff0000'>", 255, 0, 0, 255},
      {"<font color='#00ff00'>", 0, 255, 0, 255},
      {"<font color='ff000080'>", 255, 0, 0, 0x80},
      // Nine characters with the "#": the low 24 bits, opaque.
      {"<font color='#ff000080'>", 0, 0, 0x80, 255},
      {"<font color=ff0000>", 10, 20, 30, 255},
  };
  for (const auto& c : cases) {
    TTextState s;
    // The base colour differs from the colours in the quoted cases. The unquoted case must leave
    // it untouched, hence its expected 10, 20, 30.
    s.Reset("base.mvec", 16, TColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
    Parse(&s, c.tag);
    SCOPED_TRACE(c.tag);
    const TColor& got = s.CurrentFont().mColor;
    EXPECT_NEAR(got.r * 255, c.r, 0.01);
    EXPECT_NEAR(got.g * 255, c.g, 0.01);
    EXPECT_NEAR(got.b * 255, c.b, 0.01);
    EXPECT_NEAR(got.a * 255, c.a, 0.01);
  }
  TTextState s;
  s.Reset("base.mvec", 16, TColor());
  // Upper-case names and spaces around the equals sign are accepted, while the space inside the
  // quoted face name is kept.
  Parse(&s, "<FONT SIZE = '24' FACE='Fonts/My Big.MVEC'>");
  EXPECT_EQ(s.CurrentFont().mSize, 24);
  EXPECT_EQ(s.CurrentFont().mName, str("Fonts/My big.mvec"));
  Parse(&s, "</font>");
  EXPECT_EQ(s.CurrentFont().mName, str("base.mvec"));
  Parse(&s, "</font>");
  EXPECT_EQ(s.mFontDepth, 0);
}

TEST(TextMarkup, DeepFontNestingKeepsTheStackConsistent) {
  TTextState s;
  s.Reset("base.mvec", 1, TColor());
  // The base size is 1 and each tag adds one, so stack entry n holds size n + 1.
  for (int i = 2; i <= 40; ++i) Parse(&s, ("<font size='" + std::to_string(i) + "'>").c_str());
  EXPECT_EQ(s.mFontDepth, 39);
  EXPECT_EQ(s.CurrentFont().mSize, 32);  // entry 31, the deepest stored
  for (int i = 0; i < 34; ++i) Parse(&s, "</font>");
  // Tags past the deepest entry still count towards the depth. 39 opened less 34 closed leaves
  // depth 5, and entry 5 holds size 6.
  EXPECT_EQ(s.CurrentFont().mSize, 6);
  for (int i = 0; i < 10; ++i) Parse(&s, "</font>");
  EXPECT_EQ(s.mFontDepth, 0);
  EXPECT_EQ(s.CurrentFont().mSize, 1);
}

TEST(TextMarkup, LinksOutlinesAndTabs) {
  TTextState s;
  s.Reset("f", 16, TColor(0, 0, 1, 1));
  Parse(&s, "<a id='Next' color='00ff00'>");
  EXPECT_EQ(s.mLinkId, str("Next"));
  EXPECT_EQ(s.mLinkColor.g, 1.0f);
  Parse(&s, "<a>");
  // A link without an id keeps the previous id, which is cleared by "</a>". The colour does not
  // carry over: blue is back at 1, as in the colour given to Reset.
  EXPECT_EQ(s.mLinkId, str("Next"));
  EXPECT_EQ(s.mLinkColor.b, 1.0f);
  Parse(&s, "</a>");
  EXPECT_EQ(s.mLinkId, str(""));

  Parse(&s, "<outline>");
  EXPECT_EQ(s.mOutlineSize, 2.0f);
  Parse(&s, "<outline size='5' color='ff0000'>");
  EXPECT_EQ(s.mOutlineSize, 5.0f);
  EXPECT_EQ(s.mOutlineColor.r, 1.0f);
  Parse(&s, "</outline>");
  EXPECT_EQ(s.mOutlineSize, 0.0f);
  EXPECT_EQ(s.mOutlineColor.a, 0.0f);

  // The reported tab is four times the pos attribute: 25 gives 100.
  EXPECT_EQ(Parse(&s, "<tab pos='25'>").tab, 100);
  EXPECT_EQ(Parse(&s, "<br pad='7'>").pad, 7);
}

TEST(TextMarkup, AttributesNeedQuotes) {
  char out[TTextState::kAttributeBufferSize];
  // The names are found in run-together text, so "size" is matched straight after "font". Either
  // kind of quote will do, but a missing or unclosed quote makes the lookup fail.
  EXPECT_TRUE(TTextState::GetAttribute("<fontsize='12'color=\"ff\">", "color", out));
  EXPECT_STREQ(out, "ff");
  EXPECT_TRUE(TTextState::GetAttribute("<fontsize='12'>", "size", out));
  EXPECT_STREQ(out, "12");
  EXPECT_FALSE(TTextState::GetAttribute("<brpad=10>", "pad", out));
  EXPECT_FALSE(TTextState::GetAttribute("<brpad='10>", "pad", out));
  EXPECT_FALSE(TTextState::GetAttribute("<b>", "pad", out));
}

TEST(TextMarkup, OverlongTagsStopAtTheLimit) {
  TTextState s;
  std::string tag = "<b" + std::string(200, 'x') + ">after";
  TParsed p = Parse(&s, tag.c_str());
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.consumed, TTextState::kMaxTagLength);
  EXPECT_TRUE(s.mBold);
  // Dropped spaces are consumed but not counted.
  std::string spaced = "<b" + std::string(300, ' ') + ">";
  EXPECT_EQ(Parse(&s, spaced.c_str()).consumed, int(spaced.size()));
}

TEST(TextMarkup, DecodingHonoursBackslashesAndStaysInTheText) {
  struct {
    std::string text;
    unsigned code;
    int next;
  } cases[] = {
      {"a", 'a', 1},           {"\\<", '<', 2},         {"\\\\", '\\', 2}, {"\\", 0, 1},
      {"\xC3\xA9", 0xE9, 2},   {"\xE2\x82\xAC", 0x20AC, 3}, {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xE2\x82", 0x82, 2},   {"\x80", 0x80, 1},
  };
  for (const auto& c : cases) {
    // Starts at 1 so that the 0 expected for a lone backslash must really have been written.
    unsigned code = 1;
    EXPECT_EQ(DecodeTextChar(c.text.c_str(), int(c.text.size()), 0, &code), c.next) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
}

TEST(TextMarkup, HugeNumbersAreBounded) {
  TTextState s;
  Parse(&s, "<font size='99999999999999'>");
  EXPECT_EQ(s.CurrentFont().mSize, 1 << 16);
  Parse(&s, "<font size='-5'>");
  EXPECT_EQ(s.CurrentFont().mSize, 0);
  // The number is held to 65536 before it is multiplied by four, so the result is 262144 and
  // cannot overflow.
  EXPECT_EQ(Parse(&s, "<tab pos='99999999999'>").tab, 4 << 16);
  EXPECT_EQ(Parse(&s, "<br pad='-99999999999'>").pad, -(1 << 16));
}

}  // namespace
