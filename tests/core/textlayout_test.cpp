// ctest-labels: windows
#include "core/text/textlayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/text/fontdata.h"
#include "core/online/hiscore.h"
#include "core/mvec_builder.h"
#include "core/text/mvecfont.h"
#include "core/platform/platform.h"
#include "core/text/textgraphic.h"
#include "core/text_fonts.h"

using namespace texttest;

namespace {

const TColor kWhite(1, 1, 1, 1);

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFonts();
    // The flag is static and can be switched on by a test through the configuration. It is reset
    // before and after, and TearDown also clears the setting it came from.
    TTextGraphic::mLegacyLineWrap = false;
  }
  void TearDown() override {
    for (TTextGraphic* t : mTexts) TTextGraphic::Destroy(t);
    TTextGraphic::mLegacyLineWrap = false;
    TConfig::Clear();
  }
  // Lays out a white text at size 10. In this font a line is then 10 pixels high and a letter
  // advances 5 pixels, after one pixel of lead at the start of the line, which is what the numbers
  // in the tests build on.
  TTextGraphic* Make(const std::string& text, unsigned width = 200, unsigned height = 100, unsigned flags = 0) {
    mTexts.push_back(TTextGraphic::Create(text.c_str(), width, height, flags, kFont, 10, kWhite));
    return mTexts.back();
  }
  // The text of each line, from its runs' byte ranges.
  static std::vector<std::string> LineTexts(const TTextGraphic* t) {
    std::vector<std::string> out;
    std::string text = t->GetText().c_str();
    for (const auto& line : t->GetLines()) {
      std::string s;
      for (const TTextRun& run : line->mRuns)
        if (run.mLast >= run.mFirst) s += text.substr(size_t(run.mFirst), size_t(run.mLast - run.mFirst + 1));
      out.push_back(s);
    }
    return out;
  }
  std::vector<TTextGraphic*> mTexts;
};

TEST_F(TextLayoutTest, RunScaleAndBaselineFollowTheFontMetrics) {
  using namespace mvectest;
  // Ascent 137.234375 (from "W") and descent 40.25 font units.
  std::vector<TGlyphSpec> glyphs = {BoxGlyph('W', 0, -137.234375, 50, 0), BoxGlyph('g', 0, -20, 50, 40.25)};
  // The run is given this local font table, so the test does not depend on the installed fonts.
  TFontData fonts;
  fonts.Insert("m.mvec", std::make_unique<TMvecFont>(BuildFont(glyphs), "m"));
  TTextState state;
  // Ascent and descent add up to 177.484375. The scales agree with size x 3.2 / 177.484375. The
  // baselines agree with 4 x size x 0.77322, the ascent's share, cut to a whole number: 49.49
  // gives 49 and 61.86 gives 61, where rounding would give 62.
  for (auto expected : {std::make_tuple(16, 0.28848f, 49), std::make_tuple(20, 0.36060f, 61)}) {
    state.Reset("m.mvec", std::get<0>(expected), kWhite);
    TTextRun run(&state, 0, nullptr, &fonts);
    EXPECT_NEAR(run.mScale, std::get<1>(expected), 0.00001f);
    EXPECT_EQ(run.mBaseline, std::get<2>(expected));
    EXPECT_EQ(run.mSize, std::get<0>(expected));
  }
}

TEST_F(TextLayoutTest, EmptyTextHasNoLinesAndIsPlacedByTheFlags) {
  TTextGraphic* t = Make("", 100, 50, kTextVAlignCenter);
  EXPECT_EQ(t->GetLineCount(), 0);
  EXPECT_EQ(t->GetTotalHeight(), 0);
  // The top is the anchor at half the height of 50. The offset would be minus half the text
  // height, which is zero here.
  EXPECT_EQ(t->GetBlockTop(), 25);
  EXPECT_EQ(t->GetVerticalOffset(), 0.0f);
}

TEST_F(TextLayoutTest, NewlinesEndLinesAndATrailingOneAddsNone) {
  EXPECT_EQ(Make("ab\n")->GetLineCount(), 1);
  TTextGraphic* t = Make("ab\n\ncd");
  ASSERT_EQ(t->GetLineCount(), 3);
  // The empty line between the two newlines still has the height of the font, which makes 3 x 10
  // in total.
  EXPECT_EQ(t->GetLines()[1]->mHeight, 10);
  EXPECT_EQ(t->GetTotalHeight(), 30);
  EXPECT_EQ(LineTexts(t)[2], "cd");
}

TEST_F(TextLayoutTest, PenPositionsIncludeTheLeadOfTheFirstGlyph) {
  TTextGraphic* t = Make("aaa");
  ASSERT_EQ(t->GetLineCount(), 1);
  const TTextLine& line = *t->GetLines()[0];
  EXPECT_EQ(line.mHeight, 10);
  EXPECT_EQ(line.mBaseline, 30);
  // One pixel of lead, then three glyphs of 5 pixels.
  EXPECT_EQ(line.mRuns.back().mXEnd, 16);
  EXPECT_EQ(line.mX, 0);
  EXPECT_FLOAT_EQ(line.mXOffset, 1.5f);
}

TEST_F(TextLayoutTest, FlagsAlignLinesAndTheBlock) {
  // Line width 16 pixels in a box 100 x 50; the text is 10 pixels high.
  struct {
    // The position is split into an anchor, x or top, and an offset from it. Right alignment
    // anchors at 99, the last pixel of the box, and steps back the full 16 pixels, while centring
    // anchors at 50 and steps back 8. If both flags of a direction are set, centring wins.
    unsigned flags;
    int x;
    float xOffset;
    int top;
    float vOffset;
  } cases[] = {
      {0, 0, 1.5f, 0, 0.0f},
      {kTextHAlignCenter, 50, -8.0f + 1.5f, 0, 0.0f},
      {kTextHAlignRight, 99, -16.0f + 1.5f, 0, 0.0f},
      {kTextHAlignCenter | kTextHAlignRight, 50, -8.0f + 1.5f, 0, 0.0f},
      {kTextVAlignCenter, 0, 1.5f, 25, -5.0f},
      {kTextVAlignBottom, 0, 1.5f, 50, -10.0f},
      {kTextVAlignCenter | kTextVAlignBottom, 0, 1.5f, 25, -5.0f},
  };
  for (const auto& c : cases) {
    TTextGraphic* t = Make("aaa", 100, 50, c.flags);
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(t->GetLines()[0]->mX, c.x);
    EXPECT_FLOAT_EQ(t->GetLines()[0]->mXOffset, c.xOffset);
    EXPECT_EQ(t->GetBlockTop(), c.top);
    EXPECT_FLOAT_EQ(t->GetVerticalOffset(), c.vOffset);
  }
}

TEST_F(TextLayoutTest, AlignmentTagsApplyFromTheNextLine) {
  TTextGraphic* t = Make("<center>aa</center>bb", 100, 50, kTextHAlignRight);
  ASSERT_EQ(t->GetLineCount(), 3);
  // The opening tag ends the line it stands on, even though nothing has been written there. That
  // leaves an empty first line of height 0.
  EXPECT_EQ(t->GetLines()[0]->mHeight, 0);
  EXPECT_EQ(t->GetLines()[1]->mX, 50);
  // The closing tag ends the centred line and brings back the right alignment of the flags.
  EXPECT_EQ(t->GetLines()[2]->mX, 99);
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"", "aa", "bb"}));
}

TEST_F(TextLayoutTest, BreakPadNeedsQuotes) {
  // The pad is added to the line that the break ends, 10 + 10. Without quotes the value is ignored
  // and the line stays at 10.
  EXPECT_EQ(Make("a<br pad='10'>b")->GetLines()[0]->mHeight, 20);
  EXPECT_EQ(Make("a<br pad=\"4\">b")->GetLines()[0]->mHeight, 14);
  EXPECT_EQ(Make("a<br pad=10>b")->GetLines()[0]->mHeight, 10);
  // This tag breaks the line just as a plain br does.
  EXPECT_EQ(Make("a<brown>b")->GetLineCount(), 2);
  EXPECT_EQ(Make("a</p>b")->GetLineCount(), 2);
}

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceAndDropsIt) {
  // A box of 17 pixels holds three letters.
  TTextGraphic* t = Make("aaa bbb cc", 17);
  // Three letters end at 1 + 3 x 5 = 16, and a fourth would reach 21. The spaces at the breaks
  // belong to neither line.
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"aaa", "bbb", "cc"}));
  for (const auto& line : t->GetLines()) EXPECT_LE(line->mRuns.back().mXEnd, 17);
}

TEST_F(TextLayoutTest, TagsAfterTheBreakTakeEffectOnceOnTheNextLine) {
  // The font tag is read on the first line, taken back with the word and
  // read again: after its closing tag the base style must be back.
  TTextGraphic* t = Make("aaa <font color='ff0000' size='12'>bbb</font> cc", 34);
  ASSERT_EQ(t->GetLineCount(), 2);
  std::vector<TTextRun> second;
  // Runs without text are left out, so the count below covers visible pieces only.
  for (const TTextRun& run : t->GetLines()[1]->mRuns)
    if (run.mLast >= run.mFirst) second.push_back(run);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second.front().mSize, 12);
  // Green tells the two colours apart: it is 0 in ff0000 and 1 in the white base colour.
  EXPECT_EQ(second.front().mColor.g, 0.0f);
  EXPECT_EQ(second.front().mFontDepth, 1);
  const TTextRun& last = second.back();
  EXPECT_EQ(last.mSize, 10);
  EXPECT_EQ(last.mColor.g, 1.0f);
  // If the tag counted twice, once on each line, the depth would be 2 inside it and still 1 here,
  // and the larger red style would carry on.
  EXPECT_EQ(last.mFontDepth, 0);
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"aaa", "bbb cc"}));

  // The same after a break at a soft hyphen.
  TTextGraphic* h = Make("aa\xC2\xAD<font size='12'>aaa</font>a", 16);
  // The hyphen's line ends at 14 and fits in 16, but the word after it has to move down with its
  // font tag. The last run holds the final "a" behind the closing tag and must be back at the base
  // size.
  ASSERT_EQ(h->GetLineCount(), 3);
  EXPECT_EQ(LineTexts(h)[0], "aa\xC2\xAD");
  const TTextRun& tail = h->GetLines()[2]->mRuns.back();
  EXPECT_EQ(tail.mSize, 10);
  EXPECT_EQ(tail.mFontDepth, 0);
}

TEST_F(TextLayoutTest, LongWordsBreakInsideWithOrWithoutTheLegacyRule) {
  TTextGraphic* t = Make("aaaaaaa", 17);
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"aaa", "aaa", "a"}));
  for (const auto& line : t->GetLines()) EXPECT_LE(line->mRuns.back().mXEnd, 17);

  TPlatform::SetConfig("legacylinewrap", "");
  TTextGraphic* legacy = Make("aaaaaaa", 17);
  // Checked after Make because creating a text is what picks the setting up.
  EXPECT_TRUE(TTextGraphic::mLegacyLineWrap);
  // The legacy rule lets one more letter onto the line before it breaks: four letters end at 21 in
  // a box of 17.
  EXPECT_EQ(LineTexts(legacy), (std::vector<std::string>{"aaaa", "aaa"}));
}

TEST_F(TextLayoutTest, ACharacterWiderThanTheBoxTakesALineOfItsOwn) {
  TTextGraphic* t = Make("a\xC3\xA9" "b", 2);
  // The box of 2 pixels is narrower than any of these letters. Giving a line at least one
  // character is what lets the layout move on and come to an end.
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"a", "\xC3\xA9", "b"}));
}

TEST_F(TextLayoutTest, SoftHyphenShowsOnlyWhereTheLineBreaks) {
  // The literal is split because 'a' is a hex digit and would be taken into the escape.
  const std::string word = "aa\xC2\xAD" "aa";
  TTextGraphic* wide = Make(word, 100);
  EXPECT_EQ(LineTexts(wide), (std::vector<std::string>{"aaaa"}));
  // One pixel of lead and four letters of 5: the unused hyphen takes up no width, and its bytes
  // belong to no run.
  EXPECT_EQ(wide->GetLines()[0]->mRuns.back().mXEnd, 21);

  TTextGraphic* narrow = Make(word, 16);
  EXPECT_EQ(LineTexts(narrow), (std::vector<std::string>{"aa\xC2\xAD", "aa"}));
  // Two letters and the hyphen's three pixels after the lead.
  EXPECT_EQ(narrow->GetLines()[0]->mRuns.back().mXEnd, 14);
}

TEST_F(TextLayoutTest, CharactersMissingFromTheFontComeFromTheFallback) {
  TTextGraphic* t = Make("azza");
  const auto& runs = t->GetLines()[0]->mRuns;
  std::vector<std::string> texts = LineTexts(t);
  // At least three, because empty runs may stand among those with text.
  ASSERT_GE(runs.size(), 3u);
  TMvecFont* own = TFontData::GetInstance()->GetMvec(kFont);
  TMvecFont* fallback = TFontData::GetInstance()->GetMvec(TFontData::kFallbackName);
  int fallbackRuns = 0;
  for (const TTextRun& run : runs) {
    if (run.mFont != fallback) continue;
    ++fallbackRuns;
    // The run draws with the fallback but remembers the font of the style, which is in use again
    // for the last "a".
    EXPECT_EQ(run.mStyleFont, own);
    EXPECT_FLOAT_EQ(run.mScale, 2.0f);
    EXPECT_EQ(t->GetText().substr(unsigned(run.mFirst), run.mLast - run.mFirst + 1), str("zz"));
  }
  // The two neighbouring characters share one run and do not get one each.
  EXPECT_EQ(fallbackRuns, 1);
  EXPECT_EQ(runs.back().mFont, own);
  // Lead 1, "a" 5, "zz" 2 x 3, "a" 5.
  EXPECT_EQ(runs.back().mXEnd, 17);
}

TEST_F(TextLayoutTest, CharactersNoFontHasTakeNoRoom) {
  TTextGraphic* t = Make("a\xE2\x82\xAC" "a");
  // One pixel of lead and two letters of 5: the euro sign between them adds nothing.
  EXPECT_EQ(t->GetLines()[0]->mRuns.back().mXEnd, 11);
}

TEST_F(TextLayoutTest, StylesTabsAndCursorMarkRuns) {
  TTextGraphic* t = Make("<b>a</b><i>b</i><u>c</u>d<tab pos='40'>e<cursor>");
  ASSERT_EQ(t->GetLineCount(), 1);
  std::vector<TTextRun> runs;
  for (const TTextRun& run : t->GetLines()[0]->mRuns)
    if (run.mLast >= run.mFirst || run.mCursor) runs.push_back(run);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_TRUE(runs[0].mBold && !runs[0].mItalic);
  EXPECT_TRUE(runs[1].mItalic && !runs[1].mBold);
  EXPECT_TRUE(runs[2].mUnderline && !runs[2].mItalic);
  // The tab is stored on the run before it, the one with "d", at four units to the pixel: 40 x 4 =
  // 160. The next run starts at 40, in pixels.
  EXPECT_EQ(runs[3].mTab, 160);
  EXPECT_FALSE(runs[3].mUnderline);
  EXPECT_EQ(runs[4].mXStart, 40);
  EXPECT_TRUE(runs[4].mCursor);
}

TEST_F(TextLayoutTest, UnclosedAndEscapedAngleBracketsAreText) {
  EXPECT_EQ(LineTexts(Make("a<b")), (std::vector<std::string>{"a<b"}));
  // Without a closing bracket the '<' is an ordinary letter, so three letters end at 1 + 15 = 16.
  EXPECT_EQ(Make("a<b")->GetLines()[0]->mRuns.back().mXEnd, 16);
  // The escape lays out player text exactly as written: no tag, no bold,
  // the backslashes neither measured nor drawn.
  TTextGraphic* t = Make(EscapeTextMarkup("<b>x\\y</b>").c_str());
  ASSERT_EQ(t->GetLineCount(), 1);
  for (const TTextRun& run : t->GetLines()[0]->mRuns) EXPECT_FALSE(run.mBold);
  // Seven characters of advance 5 after a pixel of lead (the font has no
  // ">" or "/").
  EXPECT_EQ(t->GetLines()[0]->mRuns.back().mXEnd, 36);
  // The backslash and the '<' get a backslash each in front, which makes four characters of the
  // two.
  EXPECT_EQ(EscapeTextMarkup("a\\<"), str("a\\\\\\<"));

  // Names from the hi-score service are escaped there the same way: no link,
  // no line break, every character shown.
  const str hostile = "<a id='x'>bad</a><br>\\";
  TTextGraphic* served = Make(EscapeTextMarkup(hostile).c_str());
  ASSERT_EQ(served->GetLineCount(), 1);
  std::string shown;
  std::string text = served->GetText().c_str();
  for (const TTextRun& run : served->GetLines()[0]->mRuns) {
    EXPECT_EQ(run.mLinkId, str(""));
    // There is no step in the loop head because DecodeTextChar returns the position of the next
    // character, past an escaping backslash where there is one.
    for (int p = run.mFirst; p <= run.mLast;) {
      unsigned code = 0;
      p = DecodeTextChar(text.c_str(), int(text.size()), p, &code);
      shown += char(code);
    }
  }
  EXPECT_EQ(shown, std::string(hostile.c_str()));
}

TEST_F(TextLayoutTest, MaxScrollAndBounds) {
  TTextGraphic* t = Make("a\nb\nc\nd\ne", 100, 35);
  EXPECT_EQ(t->GetMaxScroll(1.0f, 0), 2);
  EXPECT_EQ(t->GetMaxScroll(1.0f, 10), 4);
  EXPECT_EQ(Make("a\nb", 100, 35)->GetMaxScroll(1.0f, 0), 0);

  TTextGraphic* c = Make("aaa\na", 100, 50, kTextHAlignCenter | kTextVAlignBottom);
  TRect bounds;
  c->GetTextBounds(&bounds, 1.0f);
  // Widest line: x 50, offset -8 + 1.5, ink from 0 to 16.
  EXPECT_EQ(bounds.left, 43);
  EXPECT_EQ(bounds.right, 59);
  EXPECT_EQ(bounds.top, 30);
  EXPECT_EQ(bounds.bottom, 50);
  TRect none;
  Make("")->GetTextBounds(&none, 1.0f);
  EXPECT_EQ(none.left, 0);
  EXPECT_EQ(none.right, 0);
}

TEST_F(TextLayoutTest, LinksAreFoundUnderThePointAndRolledOver) {
  // "aa" ends at x 11 (+1.5 offset); the link "bb" spans 11 to 21.
  TTextGraphic* t = Make("aa<a id='L1' color='ff0000'>bb</a>cc\nline<a id='L2'>two");
  struct {
    TPoint point;
    const char* id;
  } cases[] = {{{5, 5}, ""}, {{15, 5}, "L1"}, {{22, 9}, "L1"}, {{24, 5}, ""}, {{15, 10}, ""},
               {{30, 15}, "L2"}, {{15, -1}, ""}, {{300, 5}, ""}};
  // With the offset the first link reaches from 12.5 to 22.5, so x 22 hits it and 24 does not. At
  // y 10 the second line begins, and x 15 lies there in front of its link.
  for (const auto& c : cases) EXPECT_EQ(t->Pick(c.point, 0), str(c.id)) << c.point.x << "," << c.point.y;
  // A gap moves the second line down and widens it upward.
  EXPECT_EQ(t->Pick(TPoint{30, 22}, 3), str("L2"));
  EXPECT_EQ(t->Pick(TPoint{30, 22}, 0), str(""));

  TPoint over{15, 5};
  EXPECT_TRUE(t->Rollover(&over, 0));
  // The result tells whether the hovered link changed, so the same point a second time gives
  // false. A null point below means the pointer has left, which counts as a change once more.
  EXPECT_FALSE(t->Rollover(&over, 0));
  EXPECT_EQ(t->GetRolloverId(), str("L1"));
  EXPECT_TRUE(t->Rollover(nullptr, 0));
  EXPECT_EQ(t->GetRolloverId(), str(""));
}

TEST_F(TextLayoutTest, SettersLayOutOnlyOnChange) {
  TTextGraphic* t = Make("");
  // Creating the text lays it out once, even when it is empty.
  EXPECT_EQ(t->GetLayoutCount(), 1u);
  t->SetFont(nullptr);
  EXPECT_EQ(t->GetFont(), str("__DEFAULT"));
  EXPECT_EQ(t->GetLayoutCount(), 2u);
  // An empty name and the default name both mean the font set by the null above, so neither lays
  // out again. The calls after them repeat the values from Make.
  t->SetFont("");
  t->SetFont("__DEFAULT");
  t->SetColor(kWhite);
  t->SetTextRect(200, 100);
  t->SetLineHeight(10);
  t->SetFlags(0);
  t->SetText("");
  EXPECT_EQ(t->GetLayoutCount(), 2u);
  // Alpha alone is enough for a change of colour, and so is one pixel of height. SetRotation lays
  // out as well, which takes the count from 2 to 5.
  t->SetColor(TColor(1, 1, 1, 0.5f));
  t->SetTextRect(200, 99);
  t->SetRotation(0, 0, 0);
  EXPECT_EQ(t->GetLayoutCount(), 5u);
}

}  // namespace
