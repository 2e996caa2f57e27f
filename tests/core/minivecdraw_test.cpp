// ctest-labels: render
#include "core/text/minivecdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "core/text/defaultfont.h"
#include "core/mvec_builder.h"
#include "core/text/mvecfont.h"
#include "support/test_support.h"

using namespace mvectest;

namespace {

using TPixel = std::pair<int, int>;  // x, y
using TImage = std::map<TPixel, TColor32>;

// Tells whether a span touched the pixel, which the colour from At cannot show, since an untouched
// pixel reads there as packed 0.
bool Has(const TImage& image, int x, int y) { return image.count({x, y}) != 0; }
TColor32 At(const TImage& image, int x, int y) {
  auto found = image.find({x, y});
  return found == image.end() ? TColor32() : found->second;
}

// Keeps every screen span and paints it into a sparse image (last span wins).
class TRecordingSink : public TGlyphSpanSink {
 public:
  void DrawSpans(const TGlyphSpan* spans, unsigned count) override {
    // A batch larger than this would overrun a sink that sizes its buffer by the constant.
    EXPECT_LE(count, unsigned(TVxMiniVecDraw::kBatchSpans));
    for (unsigned i = 0; i < count; ++i) mSpans.push_back(spans[i]);
  }
  void TargetWritten() override { ++mTargetWrites; }

  // Takes the bias off before rounding down, and treats the right end as exclusive. A span from
  // 1.25 to 7.25 with the default bias therefore paints columns 1 to 6.
  TImage Image(float bias = 0.25f) const {
    TImage image;
    for (const TGlyphSpan& s : mSpans) {
      int y = int(std::floor(s.y - bias));
      for (int x = int(std::floor(s.x0 - bias)); x < int(std::floor(s.x1 - bias)); ++x) image[{x, y}] = s.colour;
    }
    return image;
  }

  std::vector<TGlyphSpan> mSpans;
  int mTargetWrites = 0;
};

// A texture in plain memory, stored row by row. It counts locks and unlocks so that tests can
// check they are paired, and it can be told to refuse a lock.
class TPixelTarget : public TGlyphTarget {
 public:
  TPixelTarget(unsigned w, unsigned h, TColor32 fill) : mWidth(w), mHeight(h), mPixels(w * h, fill) {}
  unsigned GetWidth() const override { return mWidth; }
  unsigned GetHeight() const override { return mHeight; }
  bool Lock(TColor32** pixels, unsigned* pitch) override {
    // Counted before the refusal, so mLocks holds attempts, not successes.
    ++mLocks;
    if (mFailLock) return false;
    *pixels = mPixels.data();
    *pitch = mWidth;
    return true;
  }
  void Unlock() override { ++mUnlocks; }
  TColor32 At(unsigned x, unsigned y) const { return mPixels[y * mWidth + x]; }

  unsigned mWidth, mHeight;
  std::vector<TColor32> mPixels;
  bool mFailLock = false;
  int mLocks = 0, mUnlocks = 0;
};

// A filled square with one corner at the origin, sized in font units and painted with colour slot
// 1.
std::vector<uint8_t> Square(double size) { return TCommands().Colour(1).Rect(0, 0, size, size).End().Bytes(); }

const TColor kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1);

// Compares the packed values, so alpha must match too.
bool SameColour(TColor32 a, TColor32 b) { return uint32_t(a) == uint32_t(b); }

class MiniVecDraw : public testing::Test {
 protected:
  void SetUp() override {
    mDraw.SetSpanSink(&mSink);
    // Pixels are font units times scale divided by 4, so most tests can read glyph coordinates
    // directly as pixels.
    mDraw.mScaleX = mDraw.mScaleY = 4;  // one font unit is one pixel
    mDraw.SetColor(1, kRed, 1.0f);
  }
  // Draws the stream at the pixel origin and returns what reached the sink.
  TImage DrawAlone(const std::vector<uint8_t>& commands, int x = 0, int y = 0) {
    // Only the recorded spans are cleared. The glyph cache lives on in mDraw, so rasterised counts
    // add up over the calls of one test.
    mSink.mSpans.clear();
    mDraw.Start(0, 0, nullptr);
    mDraw.Draw(commands.data(), x, y);
    // Spans may still be waiting in a batch, so the sink is complete only after Stop.
    mDraw.Stop();
    return mSink.Image();
  }

  TRecordingSink mSink;
  TVxMiniVecDraw mDraw;
};

}  // namespace

TEST_F(MiniVecDraw, FillsASquareFullyInsideAndNothingOutside) {
  mSink.mSpans.clear();
  mDraw.Start(10.0f, 20.0f, nullptr);
  // The command bytes are a temporary that is gone after this statement, so Draw must have
  // finished with them when it returns.
  mDraw.Draw(Square(8).data(), 0, 0);
  mDraw.Stop();
  TImage image = mSink.Image();
  // Leaves out the outermost rows and columns, where antialiasing may give less than full
  // coverage.
  for (int y = 21; y < 28; ++y)
    for (int x = 11; x < 18; ++x) {
      ASSERT_TRUE(Has(image, x, y)) << x << "," << y;
      EXPECT_TRUE(SameColour(At(image, x, y), TColor32(255, 0, 0, 255))) << x << "," << y;
    }
  for (const auto& [pixel, colour] : image) {
    EXPECT_GE(pixel.first, 10);
    EXPECT_LE(pixel.first, 18);
    EXPECT_GE(pixel.second, 20);
    EXPECT_LE(pixel.second, 28);
    EXPECT_GT(colour.Alpha(), 0);
  }
  // The right edge is a quarter column: partial coverage.
  ASSERT_TRUE(Has(image, 18, 24));
  EXPECT_LT(At(image, 18, 24).Alpha(), 255);
}

TEST_F(MiniVecDraw, CalibrationMovesSpansToPixelCentres) {
  DrawAlone(Square(4));
  // Taken by value, because the next DrawAlone clears the vector it came from.
  const TGlyphSpan first = mSink.mSpans.at(0);
  mDraw.Calibrate();
  DrawAlone(Square(4));
  EXPECT_FLOAT_EQ(mSink.mSpans.at(0).x0 - first.x0, 0.25f);
  EXPECT_FLOAT_EQ(mSink.mSpans.at(0).y - first.y, 0.25f);
}

TEST_F(MiniVecDraw, RasterisesEachDrawingSituationOnce) {
  const std::vector<uint8_t> glyph = Square(6);
  TImage base = DrawAlone(glyph);
  EXPECT_EQ(mDraw.GetRasterisedCount(), 1u);
  // The second drawing has to match the first exactly while the count stays at 1, so it was
  // replayed from the cache.
  EXPECT_EQ(DrawAlone(glyph), base);
  EXPECT_EQ(mDraw.GetRasterisedCount(), 1u);

  // A whole pixel further: same phase, the cached spans shift by one pixel.
  TImage moved = DrawAlone(glyph, 4, 8);
  EXPECT_EQ(mDraw.GetRasterisedCount(), 1u);
  TImage expected;
  for (const auto& [pixel, colour] : base) expected[{pixel.first + 1, pixel.second + 2}] = colour;
  EXPECT_EQ(moved.size(), expected.size());
  for (const auto& [pixel, colour] : expected) EXPECT_TRUE(SameColour(At(moved, pixel.first, pixel.second), colour));

  // A copy of the stream elsewhere in memory is the same glyph.
  const std::vector<uint8_t> copy = glyph;
  DrawAlone(copy);
  EXPECT_EQ(mDraw.GetRasterisedCount(), 1u);

  // Each entry alters one more thing that shapes the spans, and must miss the cache. The settings
  // are not undone, so each drawing differs from the ones before it. Offsets 1 and 3 are not
  // multiples of 4 and so change the phase within a pixel.
  const std::function<void()> changes[] = {
      [&] { DrawAlone(glyph, 1, 0); },  // x phase
      [&] { DrawAlone(glyph, 0, 3); },  // y phase
      [&] { mDraw.mScaleX = 5; DrawAlone(glyph); },
      [&] { mDraw.mScaleY = 5; DrawAlone(glyph); },
      [&] { mDraw.mItalic = true; DrawAlone(glyph); },
      [&] { mDraw.mOutlineWidth[0] = 1; DrawAlone(glyph); },
      [&] { mDraw.mOutlineWidth[1] = 1; DrawAlone(glyph); },
      [&] { mDraw.mSin = 0.5f; mDraw.mCos = 0.8f; DrawAlone(glyph); },
  };
  unsigned expectedCount = 1;
  for (const auto& change : changes) {
    change();
    // Exactly one more rasterisation per change, from 1 up to 9 after the eight changes.
    EXPECT_EQ(mDraw.GetRasterisedCount(), ++expectedCount);
  }
}

TEST_F(MiniVecDraw, ReplayedGlyphTakesTheCurrentColour) {
  const std::vector<uint8_t> glyph = Square(4);
  DrawAlone(glyph);
  mDraw.SetColor(1, kGreen, 0.5f);
  TImage image = DrawAlone(glyph);
  // Colour is no part of the cache key: the stored spans are replayed with whatever the slot holds
  // now. An opacity of 0.5 gives alpha 127.5, cut to 127.
  EXPECT_EQ(mDraw.GetRasterisedCount(), 1u);
  ASSERT_TRUE(Has(image, 2, 2));
  EXPECT_TRUE(SameColour(At(image, 2, 2), TColor32(0, 255, 0, 127)));
}

TEST_F(MiniVecDraw, GlyphColoursReplaceTheTextColourUntilItIsSetAgain) {
  const std::vector<uint8_t> tinted = TCommands().Define(0, 0, 255).Colour(1).Rect(0, 0, 4, 4).End().Bytes();
  EXPECT_TRUE(SameColour(At(DrawAlone(tinted), 2, 2), TColor32(0, 0, 255, 255)));
  // The glyph's own colour has overwritten slot 1 and carries over to the next glyph, even one
  // that defines no colour. Callers must set the text colour again after such a glyph.
  EXPECT_TRUE(SameColour(DrawAlone(Square(4))[{2, 2}], TColor32(0, 0, 255, 255)));
  mDraw.SetColor(1, kRed, 1.0f);
  EXPECT_TRUE(SameColour(DrawAlone(Square(4))[{2, 2}], TColor32(255, 0, 0, 255)));
}

TEST_F(MiniVecDraw, StrokesFollowTheOutlineWidthsInOrder) {
  // Slots 255 and 254 colour the first and the second stroke.
  mDraw.SetColor(255, kGreen, 1.0f);
  mDraw.SetColor(254, kBlue, 1.0f);
  const std::vector<uint8_t> glyph = Square(10);
  auto count = [](const TImage& image, TColor32 colour) {
    int n = 0;
    for (const auto& entry : image) n += SameColour(entry.second, colour);
    return n;
  };
  const TColor32 fill(255, 0, 0, 255), stroke0(0, 255, 0, 255), stroke1(0, 0, 255, 255);

  const TImage plain = DrawAlone(glyph);
  mDraw.mOutlineWidth[0] = 0;
  mDraw.mOutlineWidth[1] = 2;
  EXPECT_EQ(DrawAlone(glyph), plain);  // no first width: no stroke at all

  mDraw.mOutlineWidth[0] = 2;
  mDraw.mOutlineWidth[1] = 0;
  TImage once = DrawAlone(glyph);
  // The outline is 40 pixels around, so a closed stroke must show more pixels than that.
  EXPECT_GT(count(once, stroke0), 40);
  EXPECT_EQ(count(once, stroke1), 0);
  EXPECT_TRUE(SameColour(At(once, 5, 5), fill));  // the fill lies over the stroke
  // This pixel lies just outside the left edge, where only a stroke can reach.
  EXPECT_TRUE(SameColour(At(once, -1, 5), stroke0));
  EXPECT_FALSE(Has(plain, -1, 5));

  mDraw.mOutlineWidth[1] = 3;
  TImage twice = DrawAlone(glyph);
  // The second stroke must remain visible beside the first one, with the fill still on top of
  // both.
  EXPECT_GT(count(twice, stroke1), 40);
  EXPECT_TRUE(SameColour(At(twice, 5, 5), fill));
}

TEST_F(MiniVecDraw, ItalicShearsByAThirdOfTheHeight) {
  mDraw.mItalic = true;
  auto leftmost = [](const TImage& image, int row) {
    // Starts from a huge value, so a row without ink fails the check instead of passing as column
    // 0.
    int x = 1 << 30;
    // Pixels below half coverage are ignored, as a faint edge would shift the measured column.
    for (const auto& [pixel, colour] : image)
      if (pixel.second == row && colour.Alpha() >= 128) x = std::min(x, pixel.first);
    return x;
  };
  TImage above = DrawAlone(TCommands().Colour(1).Rect(0, -12, 2, 0).End().Bytes());
  // Rows count downwards, so a row 12 above the baseline moves right by 12 / 3 = 4 pixels, and
  // rows below it move left by the same rule.
  EXPECT_NEAR(leftmost(above, -12), 4, 1);
  EXPECT_NEAR(leftmost(above, -1), 0, 1);
  TImage below = DrawAlone(TCommands().Colour(1).Rect(0, 0, 2, 12).End().Bytes());
  EXPECT_NEAR(leftmost(below, 11), -4, 1);
  EXPECT_NEAR(leftmost(below, 0), 0, 1);
}

TEST_F(MiniVecDraw, DegenerateShapesDrawNothing) {
  const std::vector<uint8_t> cases[] = {
      TCommands().Colour(1).Move(0, 0).Line(10, 0).Line(0, 0).End().Bytes(),        // horizontal
      TCommands().Colour(1).Rect(0, 1.1, 10, 1.15).End().Bytes(),                   // within a quarter row
      TCommands().Colour(1).Move(3, 3).Line(3, 3).Line(3, 3).End().Bytes(),         // zero length
      TCommands().End().Bytes(),                                                    // a space
      TCommands().Colour(1).Rect(0, 0, 5, 5).Byte(200).Rect(10, 10, 20, 20).End().Bytes(),  // not a command
  };
  // Leaves out the fifth case, which still draws its first square and is checked further down.
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(DrawAlone(cases[i]).empty()) << i;
  mDraw.mOutlineWidth[0] = 1;
  EXPECT_TRUE(DrawAlone(cases[2]).empty());  // nothing to stroke either
  EXPECT_FALSE(DrawAlone(cases[0]).empty());  // a flat line still has a stroke
  mDraw.mOutlineWidth[0] = 0;
  // An unknown command ends the glyph: only the first square is drawn.
  TImage cut = DrawAlone(cases[4]);
  EXPECT_TRUE(Has(cut, 2, 2));
  EXPECT_FALSE(Has(cut, 15, 15));

  mSink.mSpans.clear();
  mDraw.Start(0, 0, nullptr);
  // Left and right edges are equal, so the box has no width.
  DrawBox(&mDraw, 5, 0, 5, 10, 0, 0);
  mDraw.Stop();
  EXPECT_TRUE(mSink.mSpans.empty());
  // Drawn without another Start: the origin and target chosen earlier remain in force after Stop.
  DrawBox(&mDraw, 0, 0, 4, 2, 0, 0);
  mDraw.Stop();
  EXPECT_TRUE(Has(mSink.Image(), 2, 1));
}

TEST_F(MiniVecDraw, DifferentBoxesNeverShareSpans) {
  mDraw.Start(0, 0, nullptr);
  DrawBox(&mDraw, 0, 0, 4, 4, 0, 0);
  mDraw.Stop();
  TImage small = mSink.Image();
  mSink.mSpans.clear();
  // If the cache took this box for the previous one, the spans would stop short of column 7.
  DrawBox(&mDraw, 0, 0, 9, 4, 0, 0);
  mDraw.Stop();
  TImage wide = mSink.Image();
  EXPECT_FALSE(Has(small, 7, 2));
  EXPECT_TRUE(Has(wide, 7, 2));
}

TEST_F(MiniVecDraw, CoordinatesBeyondTheTablesAreClipped) {
  // Thousands of pixels wide, beyond the coverage row on both sides.
  const std::vector<uint8_t> wide = TCommands().Colour(1).Rect(-250, -2, 250, 2).End().Bytes();
  // One unit is now 15 pixels, so the rectangle runs from -3750 to 3750 and has to be cut to the
  // range the coverage row can hold.
  mDraw.mScaleX = mDraw.mScaleY = 60;
  DrawAlone(wide);
  ASSERT_FALSE(mSink.mSpans.empty());
  for (const TGlyphSpan& span : mSink.mSpans) {
    EXPECT_GE(span.x0, -1600.0f);
    EXPECT_LE(span.x1, 1603.0f);
  }
  // Rotated so that the wide x becomes a tall y beyond the rows of a small scale y.
  mDraw.mScaleX = 200;
  mDraw.mScaleY = 0.1f;
  // A quarter turn swaps the axes, so the 12500 pixels on either side now run along y and have to
  // be limited by rows instead of columns.
  mDraw.mCos = 0;
  mDraw.mSin = 1;
  DrawAlone(TCommands().Colour(1).Rect(-250, -20, 250, 20).End().Bytes());
  EXPECT_FALSE(mSink.mSpans.empty());
  // The limit comes to 512 pixels, counted in quarter rows.
  for (const TGlyphSpan& span : mSink.mSpans) EXPECT_LE(std::fabs(span.y), 2.0f * 1024 / 4);
  // A scale that is not a number must end in an empty drawing.
  mDraw.mScaleX = mDraw.mScaleY = std::nanf("");
  EXPECT_TRUE(DrawAlone(wide).empty());
}

TEST_F(MiniVecDraw, CacheStaysWithinItsBudget) {
  // The budget counts cache records, not bytes, and has to hold after each glyph rather than only
  // at the end.
  mDraw.SetCacheBudget(3000);
  const std::vector<uint8_t> glyph = Square(20);
  for (int i = 0; i < 200; ++i) {
    // Each pass uses a scale not seen before, from 1.0 to 10.95, so each drawing is a miss that
    // adds an entry.
    mDraw.mScaleX = mDraw.mScaleY = 1.0f + i * 0.05f;
    DrawAlone(glyph);
    ASSERT_LE(mDraw.GetCacheRecordCount(), 3000u);
  }
  EXPECT_EQ(mDraw.GetRasterisedCount(), 200u);
  EXPECT_LT(mDraw.GetCacheEntryCount(), 200u);
  mDraw.mScaleX = mDraw.mScaleY = 1.0f;  // evicted long ago
  DrawAlone(glyph);
  EXPECT_EQ(mDraw.GetRasterisedCount(), 201u);
  // Written with the same arithmetic as the loop, because a float that differs in its last bit
  // would be another cache key.
  mDraw.mScaleX = mDraw.mScaleY = 1.0f + 199 * 0.05f;  // still cached
  DrawAlone(glyph);
  EXPECT_EQ(mDraw.GetRasterisedCount(), 201u);
}

TEST_F(MiniVecDraw, WritesTargetPixelsInEachBlendMode) {
  const std::vector<uint8_t> glyph = Square(20);  // wider than the target
  const TColor half(0.2f, 0.4f, 0.6f, 0.5f);
  // The channels come to 51, 102 and 153, which are the factors in the expected values below.
  const TColor32 colour(half);  // alpha 127
  struct {
    const char* mode;
    // The two flags select how a pixel is combined. With mAlphaBlend the alphas add up and the
    // colours are averaged by alpha: red is (51 x 127 + 100 x 100) / 227 = 72. With neither flag
    // the colour is laid over the pixel, red 125, and the target keeps its own alpha of 77. If
    // both are set, mAlphaBlend decides.
    bool noBlend, alphaBlend;
    TColor32 before, after;
  } cases[] = {
      {"alpha into empty", false, true, TColor32(0, 0, 0, 0), TColor32(colour.Red(), colour.Green(), colour.Blue(), 127)},
      {"alpha accumulates", false, true, TColor32(100, 100, 100, 100),
       TColor32((51 * 127 + 100 * 100) / 227, (102 * 127 + 100 * 100) / 227, (153 * 127 + 100 * 100) / 227, 227)},
      {"alpha wins", true, true, TColor32(0, 0, 0, 0), TColor32(colour.Red(), colour.Green(), colour.Blue(), 127)},
      {"replace", true, false, TColor32(9, 9, 9, 9), colour},
      {"over", false, false, TColor32(200, 0, 100, 77),
       TColor32((51 * 127 + 200 * 128) / 255, (102 * 127) / 255, (153 * 127 + 100 * 128) / 255, 77)},
  };
  mDraw.SetColor(1, half, 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new target for each mode makes Start lock it and keeps earlier results out of the pixels.
    auto target = std::make_shared<TPixelTarget>(8, 8, c.before);
    mDraw.mNoBlend = c.noBlend;
    mDraw.mAlphaBlend = c.alphaBlend;
    mDraw.Start(0, 0, target);
    mDraw.Draw(glyph.data(), 0, 0);
    mDraw.Stop();
    EXPECT_EQ(target->mUnlocks, 1);
    EXPECT_TRUE(SameColour(target->At(3, 3), c.after)) << std::hex << uint32_t(target->At(3, 3));
    EXPECT_TRUE(SameColour(target->At(7, 3), c.before));  // the last column is never written
  }
  // The sink hears of a target once after it has been written, while the spans themselves go to
  // the texture and not to the sink.
  EXPECT_EQ(mSink.mTargetWrites, 5);
  EXPECT_TRUE(mSink.mSpans.empty());
}

TEST_F(MiniVecDraw, TargetSpansAreClippedToTheTexture) {
  auto target = std::make_shared<TPixelTarget>(6, 6, TColor32(0, 0, 0, 0));
  mDraw.mNoBlend = true;
  // The square starts left of the texture and ends below it, so both sides must be clipped without
  // shifting the rest.
  mDraw.Start(-3.0f, 4.0f, target);
  mDraw.Draw(Square(5).data(), 0, 0);
  mDraw.Stop();
  for (unsigned y = 0; y < 6; ++y)
    for (unsigned x = 0; x < 6; ++x) {
      bool inside = x <= 1 && y >= 5;  // columns -3..1 and rows 4..8 of the square
      // Only fully covered pixels count here, and row 4 is the square's top row, whose coverage is
      // partial.
      EXPECT_EQ(target->At(x, y).Alpha() == 255, inside) << x << "," << y;
    }
}

TEST_F(MiniVecDraw, AnUnlockableTargetDropsItsSpans) {
  auto target = std::make_shared<TPixelTarget>(8, 8, TColor32(0, 0, 0, 0));
  target->mFailLock = true;
  mDraw.Start(0, 0, target);
  mDraw.Draw(Square(4).data(), 0, 0);
  mDraw.Stop();
  // A failed lock must not be followed by an unlock, and the spans must not turn up on screen
  // instead.
  EXPECT_EQ(target->mUnlocks, 0);
  EXPECT_TRUE(mSink.mSpans.empty());
  EXPECT_EQ(mSink.mTargetWrites, 0);
  // The same target stays chosen; another one is locked afresh.
  mDraw.Start(0, 0, target);
  // Choosing the current target again does not retry the lock, so the count stays at 1.
  EXPECT_EQ(target->mLocks, 1);
  auto other = std::make_shared<TPixelTarget>(8, 8, TColor32(0, 0, 0, 0));
  mDraw.Start(0, 0, other);
  mDraw.Draw(Square(4).data(), 0, 0);
  mDraw.Stop();
  EXPECT_EQ(other->mUnlocks, 1);
  EXPECT_EQ(other->At(2, 2).Red(), 255);
}

TEST_F(MiniVecDraw, ScreenSpansPendingAtATargetSwitchStayOnScreen) {
  auto target = std::make_shared<TPixelTarget>(8, 8, TColor32(0, 0, 0, 0));
  mDraw.Start(0, 0, nullptr);
  mDraw.Draw(Square(4).data(), 0, 0);
  // Switching targets has to deliver the waiting spans to the screen first. If they were kept,
  // they would be written into the texture that is now chosen.
  mDraw.Start(0, 0, target);  // no Stop in between
  mDraw.Stop();
  EXPECT_FALSE(mSink.mSpans.empty());
  EXPECT_EQ(target->At(2, 2).Alpha(), 0);
}

TEST_F(MiniVecDraw, BuiltInGlyphsStayInsideTheirInkBoxes) {
  TMvecFont font(std::vector<unsigned char>(kDefaultFont, kDefaultFont + kDefaultFontSize), "built-in");
  ASSERT_TRUE(font.IsLoaded());
  mDraw.mScaleX = mDraw.mScaleY = 1.5f;  // about 37 pixels to the em
  // The factor from font units to pixels, scale divided by 4, used to convert the ink boxes below.
  const float pixels = 1.5f / 4;
  for (int i = 0; i < font.GetGlyphCount(); ++i) {
    SCOPED_TRACE(font.GetGlyphCode(i));
    mSink.mSpans.clear();
    mDraw.Start(0, 0, nullptr);
    mDraw.Draw(font.GetGlyphData(i), 0, 0);
    mDraw.Stop();
    TImage image = mSink.Image();
    // A glyph without ink, such as a space, has a box of no width and must produce no pixels at
    // all.
    const bool ink = font.GetGlyphMaxX(i) > font.GetGlyphMinX(i);
    EXPECT_EQ(!image.empty(), ink);
    for (const auto& entry : image) {
      // One pixel of slack on each side allows for partly covered edges.
      ASSERT_GE(entry.first.first, std::floor(font.GetGlyphMinX(i) * pixels) - 1);
      ASSERT_LE(entry.first.first, std::ceil(font.GetGlyphMaxX(i) * pixels) + 1);
      ASSERT_GE(entry.first.second, std::floor(font.GetGlyphMinY(i) * pixels) - 1);
      ASSERT_LE(entry.first.second, std::ceil(font.GetGlyphMaxY(i) * pixels) + 1);
    }
  }
}

TEST(GlyphSpans, BecomeLineSegmentVertices) {
  const TGlyphSpan spans[2] = {{1.25f, 7.25f, 3.25f, TColor32(1, 2, 3, 4)}, {-2.5f, 0.5f, -1.5f, TColor32(9, 8, 7, 6)}};
  // Each span becomes two vertices, its left and right end on the same y, so the output needs
  // twice as many places as there are spans.
  TPreScaledTransformedLitVert v[4];
  SpansToLineVertices(spans, 2, v);
  const float xs[4] = {1.25f, 7.25f, -2.5f, 0.5f}, ys[4] = {3.25f, 3.25f, -1.5f, -1.5f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].mPosition.x, xs[i]);
    EXPECT_EQ(v[i].mPosition.y, ys[i]);
    EXPECT_FLOAT_EQ(v[i].mPosition.z, 0.1f);
    EXPECT_EQ(v[i].mW, 0.5f);
    // Vertices 0 and 1 belong to span 0, and vertices 2 and 3 to span 1.
    EXPECT_EQ(uint32_t(v[i].mDiffuse), uint32_t(spans[i / 2].colour));
    EXPECT_EQ(uint32_t(v[i].mSpecular), 0u);
  }
}

// A paragraph of the built-in font drawn into a transparent texture, against
// a reference a person has read (tests/core/data/paragraph.pgm, grey = alpha).
// ODETTE_UPDATE_REFERENCE=1 rewrites the reference.
TEST(MiniVecDrawReference, ParagraphMatchesTheReadReference) {
  const unsigned width = 480, height = 96;
  auto target = std::make_shared<TPixelTarget>(width, height, TColor32(0, 0, 0, 0));
  std::unique_ptr<TMvecFont> font = TMvecFont::CreateBuiltIn();
  TVxMiniVecDraw draw;
  draw.Calibrate();
  draw.mAlphaBlend = true;
  const char* lines[] = {"The quick brown fox jumps over the lazy dog.", "Odette Hollis: 0123456789 (!?) \"news\" & more",
                         "Caf\xe9, na\xefve, \xc5ngstr\xf6m; \xa9 \xa3 \xbf"};
  const float sizes[] = {20, 16, 24};
  float baseline = 24;
  for (int line = 0; line < 3; ++line) {
    // Works out the font scale for a line height in pixels. The ascent and descent give the height
    // in font units, and the factor 4 is there because a scale of 4 maps one unit to one pixel.
    const float scale = TMvecFont::GetLinePercent() * sizes[line] * 4 / (font->GetAscent() + font->GetDescent());
    draw.mScaleX = draw.mScaleY = scale;
    // Only the second line is italic, so both styles are covered by one image.
    draw.mItalic = line == 1;
    draw.Start(6, baseline, target);
    draw.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    float x = 0;
    for (const char* p = lines[line]; *p; ++p) {
      // The accented letters are single bytes above 127, which would become negative indexes if
      // char is signed.
      const int index = font->GetGlyphIndex((unsigned char)*p);
      ASSERT_GE(index, 0) << *p;
      // The pen position stays fractional and is cut to a whole quarter pixel only for drawing, so
      // rounding errors do not add up along the line.
      draw.Draw(font->GetGlyphData(index), int(x), 0);
      x += font->GetGlyphAdvance(index) * scale;
    }
    draw.Stop();
    baseline += sizes[line] * 1.4f;
  }
  // Header of a binary grey image with one byte per pixel, so the result can be opened in an image
  // viewer.
  std::string image = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (const TColor32& pixel : target->mPixels) image += char(pixel.Alpha());

  const std::string reference = testsupport::SourcePath("tests/core/data/paragraph.pgm");
  // After a rewrite the test goes on to compare with the new file, so the remaining checks still
  // run.
  if (std::getenv("ODETTE_UPDATE_REFERENCE")) { ASSERT_TRUE(testsupport::WriteFile(reference, image)); }
  const std::string expected = testsupport::ReadFile(reference);
  ASSERT_EQ(expected.size(), image.size()) << "no reference at " << reference;
  size_t off = 0, inked = 0;
  // Equal sizes were asserted above, and the pixels fill the end of the file, so the same start
  // offset serves both images.
  const size_t header = image.size() - width * height;
  for (size_t i = header; i < image.size(); ++i) {
    const int a = (unsigned char)image[i], b = (unsigned char)expected[i];
    inked += a > 0;
    // Small differences in coverage are tolerated; a pixel counts as wrong only when it is more
    // than 24 levels away.
    off += std::abs(a - b) > 24;
  }
  // Without this, a blank drawing would pass against a blank reference.
  EXPECT_GT(inked, 3000u);
  // 480 x 96 / 500 allows 92 differing pixels.
  EXPECT_LE(off, size_t(width * height / 500)) << "differs; drawn image in " << testsupport::BuildPath("paragraph.pgm");
  // The drawn image is saved only on failure, to be compared with the reference by eye.
  if (off > width * height / 500) testsupport::WriteFile(testsupport::BuildPath("paragraph.pgm"), image);
}
