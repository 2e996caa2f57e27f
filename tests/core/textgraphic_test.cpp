// ctest-labels: windows
#include "core/text/textgraphic.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/text/minivecdraw.h"
#include "core/text_fonts.h"

using namespace texttest;

namespace {

const TColor kRed(1, 0, 0, 1);

// Pixels the rasteriser writes into, cleared to transparent black.
class TPixels : public TGlyphTarget {
 public:
  TPixels(unsigned w, unsigned h) : mWidth(w), mHeight(h), mPixels(w * h) {}
  unsigned GetWidth() const override { return mWidth; }
  unsigned GetHeight() const override { return mHeight; }
  // The pitch is counted in pixels, not bytes, and matches the indexing in At. The pointer stays
  // good because the vector is not resized after construction.
  bool Lock(TColor32** pixels, unsigned* pitch) override {
    *pixels = mPixels.data();
    *pitch = mWidth;
    return true;
  }
  void Unlock() override {}
  // There is no range check: x and y must lie inside the target, since a negative value would turn
  // into a huge index.
  TColor32 At(int x, int y) const { return mPixels[size_t(y) * mWidth + size_t(x)]; }
  // Looks at the top byte, the alpha, so opaque black counts as covered and a fully transparent
  // colour does not.
  bool Covered(int x, int y) const { return (uint32_t(At(x, y)) >> 24) != 0; }
  // The smallest rectangle holding every covered pixel (right and bottom
  // exclusive); left is INT_MAX when nothing is covered.
  TRect Ink() const {
    // Starts inside out, so the first covered pixel sets all four edges: a pixel at (3, 4) gives
    // 3, 4, 4, 5.
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < int(mHeight); ++y)
      for (int x = 0; x < int(mWidth); ++x)
        if (Covered(x, y)) r = TRect(std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                                     std::max(r.bottom, y + 1));
    return r;
  }
  int CoveredCount() const {
    int n = 0;
    for (TColor32 c : mPixels) n += (uint32_t(c) >> 24) != 0;
    return n;
  }

  unsigned mWidth, mHeight;
  std::vector<TColor32> mPixels;
};

class TextGraphicDraw : public ::testing::Test {
 protected:
  // SetRasteriser is static, so the fixture's rasteriser serves the texts of a test. It is
  // calibrated before it is installed.
  void SetUp() override {
    InstallFonts();
    mRasteriser.Calibrate();
    TTextGraphic::SetRasteriser(&mRasteriser);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture and has to be cleared before the
    // fixture goes away.
    TTextGraphic::SetRasteriser(nullptr);
    for (TTextGraphic* t : mTexts) TTextGraphic::Destroy(t);
  }
  // Creates a red text with alpha blending and keeps the pointer, so that TearDown destroys it.
  // Tests must not destroy it themselves.
  TTextGraphic* Make(const std::string& text, unsigned size = 10, unsigned width = 80, unsigned height = 60,
                     unsigned flags = 0) {
    mTexts.push_back(TTextGraphic::Create(text.c_str(), width, height, flags, kFont, size, kRed));
    mTexts.back()->SetAlphaBlend();
    return mTexts.back();
  }
  // Draws into a fresh 120 by 100 target on each call, so two results can be compared pixel by
  // pixel. The default limit lies far below the target and cuts nothing.
  std::shared_ptr<TPixels> DrawInto(TTextGraphic* t, TVec2 at = TVec2(10, 10), unsigned limit = 1000,
                                    float scale = 1.0f) {
    auto pixels = std::make_shared<TPixels>(120, 100);
    t->DrawToTarget(at, limit, scale, 0, 1.0f, pixels);
    return pixels;
  }

  TVxMiniVecDraw mRasteriser;
  std::vector<TTextGraphic*> mTexts;
};

TEST_F(TextGraphicDraw, InkStaysInsideTheMeasuredBoundsAndRedrawsReplayTheCache) {
  const std::vector<std::pair<std::string, unsigned>> cases = {
      {"<font color='00ff00'>ab</font> <b>cd</b>\n<i>ef</i> <u>gh</u> ij", 0},
      {"abc def ghi jkl", kTextHAlignCenter | kTextVAlignCenter},
      {"<right>ab</right>\n<b><a id='x'>cd</a></b> e\xC3\xA9 <cursor>", kTextVAlignBottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // At size 20 underlines and outlines stay inside the line box.
    TTextGraphic* t = Make(c.first, 20, 90, 70, c.second);
    auto pixels = DrawInto(t, TVec2(20, 15));
    TRect bounds;
    t->GetTextBounds(&bounds, 1.0f);
    TRect ink = pixels->Ink();
    // Without this check an empty drawing would pass: its ink has left and top at INT_MAX and
    // right and bottom at INT_MIN, which satisfies the four comparisons below.
    ASSERT_NE(ink.left, INT_MAX);
    // The bounds are relative to the text, so the drawing position (20, 15) is added to them.
    EXPECT_GE(ink.left, bounds.left + 20);
    EXPECT_LE(ink.right, bounds.right + 20);
    EXPECT_GE(ink.top, bounds.top + 15);
    EXPECT_LE(ink.bottom, bounds.bottom + 15);

    unsigned rasterised = mRasteriser.GetRasterisedCount();
    auto again = DrawInto(t, TVec2(20, 15));
    // An unchanged count means the second draw rasterised no glyph again, and the next check shows
    // that the cached ones give the same picture.
    EXPECT_EQ(mRasteriser.GetRasterisedCount(), rasterised);
    EXPECT_EQ(again->mPixels, pixels->mPixels);
  }
}

TEST_F(TextGraphicDraw, AlphaBlendIntoClearPixelsKeepsTheTextColour) {
  auto pixels = DrawInto(Make("a"));
  TRect ink = pixels->Ink();
  TColor32 centre = pixels->At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2);
  // Blending over transparent black must give full red with full alpha, not a red darkened by the
  // black beneath.
  EXPECT_EQ(uint32_t(centre), uint32_t(TColor32(255, 0, 0, 255)));
}

TEST_F(TextGraphicDraw, ScrollSkipsLinesAndShiftsByTheFraction) {
  // Base size 20: lines 20 pixels high; line 0 is four letters wide, line 1 one.
  TTextGraphic* t = Make("aaaa\nb\nc", 20);
  TRect top = DrawInto(t)->Ink();
  t->mScroll = 1.5f;
  TRect scrolled = DrawInto(t)->Ink();
  EXPECT_EQ(scrolled.top, top.top - 10);
  EXPECT_LT(scrolled.right - scrolled.left, (top.right - top.left) / 2);
  t->mScroll = -0.5f;
  TRect down = DrawInto(t)->Ink();
  EXPECT_EQ(down.top, top.top + 10);
  EXPECT_EQ(down.right - down.left, top.right - top.left);
}

TEST_F(TextGraphicDraw, LinesBelowTheLimitAndNegativeScalesDrawNothing) {
  TTextGraphic* t = Make("a\nb\nc");
  TRect all = DrawInto(t)->Ink();
  TRect limited = DrawInto(t, TVec2(10, 10), 25)->Ink();
  // The lines start at 10, 20 and 30. With the limit at 25 the third is left out, while the
  // second, which crosses the limit, keeps its ink, so the bottom rises by just one line.
  EXPECT_EQ(all.bottom - limited.bottom, 10);
  EXPECT_EQ(DrawInto(t, TVec2(10, 10), 1000, -1.0f)->CoveredCount(), 0);
}

TEST_F(TextGraphicDraw, HoveredLinksTakeTheirLinkColour) {
  TTextGraphic* t = Make("<a id='go' color='00ff00'>aa</a>");
  auto colourAtCentre = [&] {
    auto pixels = DrawInto(t, TVec2(0, 0));
    TRect ink = pixels->Ink();
    // Two pixels in from the left edge lies within the first letter, whereas the middle of the ink
    // could fall between the two.
    return uint32_t(pixels->At(ink.left + 2, (ink.top + ink.bottom) / 2));
  };
  EXPECT_EQ(colourAtCentre(), uint32_t(TColor32(255, 0, 0, 255)));
  TPoint over{5, 5};
  // Rollover returns true because the hovered link changed. The same text object is then drawn
  // again with the link's own colour.
  ASSERT_TRUE(t->Rollover(&over, 0));
  EXPECT_EQ(colourAtCentre(), uint32_t(TColor32(0, 255, 0, 255)));
  ASSERT_TRUE(t->Rollover(nullptr, 0));
  EXPECT_EQ(colourAtCentre(), uint32_t(TColor32(255, 0, 0, 255)));
}

TEST_F(TextGraphicDraw, OutlineAndBoldSetTheStrokeWidths) {
  // Bold width: size 10 x scale 1 x 0.0125.
  struct {
    const char* text;
    // Layer 0 takes the outline width plus the bold width, layer 1 the bold width alone: outline 3
    // with bold gives 3.125 and 0.125.
    float layer0, layer1;
  } cases[] = {{"a", 0, 0}, {"<b>a", 0.125f, 0}, {"<outline size='3'>a", 3, 0}, {"<outline size='3'><b>a", 3.125f, 0.125f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DrawInto(Make(c.text));
    // These are the widths the latest draw left in the rasteriser, so they are read before
    // anything else is drawn.
    EXPECT_FLOAT_EQ(mRasteriser.mOutlineWidth[0], c.layer0);
    EXPECT_FLOAT_EQ(mRasteriser.mOutlineWidth[1], c.layer1);
  }
  // A wide outline widens the ink.
  TRect plain = DrawInto(Make("a"))->Ink();
  TRect outlined = DrawInto(Make("<outline size='2' color='0000ff'>a"))->Ink();
  // Without a colour the outline stays transparent.
  TRect clear = DrawInto(Make("<outline size='2'>a"))->Ink();
  // The stroke is there but has no alpha, so Covered ignores it and the ink is as wide as for the
  // plain letter.
  EXPECT_EQ(clear.right - clear.left, plain.right - plain.left);
  EXPECT_GE(outlined.right - outlined.left, plain.right - plain.left + 3);
}

TEST_F(TextGraphicDraw, UnderlinesBridgeTheGapsBetweenGlyphs) {
  // At size 20 the glyphs are 8 pixels wide with 2 pixels between them:
  // only the underline crosses the gaps.
  auto plain = DrawInto(Make("aaa", 20));
  auto underlined = DrawInto(Make("<u>aaa</u>", 20));
  EXPECT_GT(underlined->CoveredCount(), plain->CoveredCount());
  TRect ink = plain->Ink();
  int gaps = 0;
  for (int x = ink.left; x < ink.right; ++x) {
    bool plainInk = false, underlineInk = false;
    for (int y = 0; y < 100; ++y) {
      plainInk = plainInk || plain->Covered(x, y);
      underlineInk = underlineInk || underlined->Covered(x, y);
    }
    // A column with glyph ink says nothing about the underline, so only the columns left blank by
    // the plain text are checked.
    if (plainInk) continue;
    ++gaps;
    EXPECT_TRUE(underlineInk) << x;
  }
  EXPECT_EQ(gaps, 2);
}

TEST_F(TextGraphicDraw, TinyRotationsDrawUnrotated) {
  TTextGraphic* t = Make("ab");
  auto straight = DrawInto(t);
  t->SetRotation(0.003f, 0, 0);
  auto tiny = DrawInto(t);
  EXPECT_EQ(mRasteriser.mCos, 1.0f);
  // The sine of so small an angle is not zero in a float. An exact 0 shows that the rotation was
  // dropped and not merely too slight to see.
  EXPECT_EQ(mRasteriser.mSin, 0.0f);
  EXPECT_EQ(tiny->mPixels, straight->mPixels);
  t->SetRotation(30.0f, 0, 0);
  EXPECT_NE(DrawInto(t)->mPixels, straight->mPixels);
}

}  // namespace
