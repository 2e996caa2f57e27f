// ctest-labels: windows;display
// Text drawn to the screen through the renderer's line segments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/render/imageloader.h"
#include "core/text_display_fixture.h"
#include "support/image_files.h"
#include "support/test_support.h"

namespace {

class TextDisplayTest : public TextDisplayFixture {
 protected:
  // Draws the text at position on black and returns the frame's pixels.
  std::vector<TColor32> DrawFrame(TTextGraphic* text, TVec2 position) {
    BeginFrame();
    text->Draw(position, kHeight, 1.0f, 0, 1.0f, nullptr);
    EndFrame();
    // Pixels come row by row, so the one at x, y is at y * kWidth + x. They are read once the
    // frame has ended.
    return mHandler->ReadFrame(TRect(0, 0, kWidth, kHeight));
  }
  // Masks off the top byte, leaving the three colour bytes; on the black background a pixel with
  // any colour has been drawn on.
  static bool Inked(TColor32 c) { return (uint32_t(c) & 0xFFFFFF) != 0; }
};

TEST_F(TextDisplayTest, MarkedUpTextStaysInsideItsBoundsAndRedrawsFromTheCache) {
  TTextGraphic* text = TTextGraphic::Create(
      "<center>Title</center><font color='ffff00'>aa bb</font> <b>cc</b> dd <i>ee</i>\n<u>ff gg</u> "
      "<a id='x' color='00ffff'>hh</a> ii jj kk ll",
      120, 100, kTextVAlignCenter, texttest::kFont, 20, TColor(1, 1, 1, 1));
  const TVec2 at(40, 30);
  std::vector<TColor32> frame = DrawFrame(text, at);
  TRect bounds;
  // The bounds are relative to the text's own origin, so the loop subtracts the drawing position
  // from each pixel before testing it.
  text->GetTextBounds(&bounds, 1.0f);
  int inked = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!Inked(frame[size_t(y) * kWidth + size_t(x)])) continue;
      ++inked;
      TPoint p{x - int(at.x), y - int(at.y)};
      if (!bounds.Contains(p)) ++outside;
    }
  // Without a least amount of ink, an empty frame would pass the check on the bounds.
  EXPECT_GT(inked, 500);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(text->GetLineCount(), 3);

  // Taken after the first draw. The second must give the same pixels without adding to the count,
  // which shows that the glyphs came from the cache.
  unsigned rasterised = mRasteriser.GetRasterisedCount();
  EXPECT_EQ(DrawFrame(text, at), frame);
  EXPECT_EQ(mRasteriser.GetRasterisedCount(), rasterised);
  TTextGraphic::Destroy(text);
}

// A paragraph of the built-in font against a reference a person has read.
// ODETTE_UPDATE_REFERENCE=1 rewrites the reference.
TEST_F(TextDisplayTest, ParagraphInTheBuiltInFontMatchesTheReadReference) {
  TTextGraphic* text = TTextGraphic::Create(
      "<center><font size='24'>The Morning Gazette</font></center>"
      "Odette Hollis reached the newsroom at nine. The editor, <b>Mr. Blake</b>, waved a <i>crumpled</i> "
      "telegram: \"Front page, by noon!\" <u>Caf\xC3\xA9 prices</u> rose to 5\xC2\xA2 (up 20%).<br pad='6'>"
      "<font color='ffcc44'>Page 2:</font> <a id='more'>read more...</a>",
      300, 220, 0, nullptr, 18, TColor(1, 1, 1, 1));
  std::vector<TColor32> frame = DrawFrame(text, TVec2(10, 10));
  TTextGraphic::Destroy(text);

  testsupport::TPngImage png;
  png.width = kWidth;
  png.height = kHeight;
  png.colorType = 2;
  // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The shifts put them in the order
  // PNG colour type 2 expects, and alpha is dropped.
  for (TColor32 c : frame)
    for (int shift : {16, 8, 0}) png.samples.push_back((uint32_t(c) >> shift) & 0xFF);
  const std::string drawn = testsupport::EncodePng(png);
  const std::string path = testsupport::SourcePath("tests/core/reference/textparagraph.png");
  // The test carries on after writing, so an update run also checks that the new file decodes to
  // the frame just drawn.
  if (std::getenv("ODETTE_UPDATE_REFERENCE")) { ASSERT_TRUE(testsupport::WriteFile(path, drawn)); }

  const std::string reference = testsupport::ReadFile(path);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, side = 0, alpha = 0;
  ASSERT_TRUE(EzPngLoadImageFromMemory(reinterpret_cast<const unsigned char*>(reference.data()), reference.size(),
                                       "reference", &pixels, &width, &height, &side, &alpha))
      << "no reference at " << path;
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  size_t inked = 0, off = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Rows of the decoded image are side pixels apart, which need not equal the width, so side
      // is used to find the row.
      const unsigned char* ref = pixels + (size_t(y) * size_t(side) + size_t(x)) * 4;  // blue, green, red, alpha
      uint32_t got = uint32_t(frame[size_t(y) * kWidth + size_t(x)]);
      inked += Inked(got);
      // k runs over blue, green and red in both images. A channel may differ by up to 40 of 255,
      // and the break counts a pixel once however many channels are off.
      for (int k = 0; k < 3; ++k)
        if (std::abs(int((got >> (8 * k)) & 0xFF) - int(ref[k])) > 40) {
          ++off;
          break;
        }
    }
  EzPngFreeImage(pixels);
  EXPECT_GT(inked, 4000u);
  // Half a percent of the pixels may differ; a frame of 800 by 600 would allow 2400.
  const size_t allowed = size_t(kWidth) * kHeight / 200;
  // The drawn image is written only on a mismatch, so that it can be compared with the reference
  // by eye.
  if (off > allowed) testsupport::WriteFile(testsupport::BuildPath("textparagraph.png"), drawn);
  EXPECT_LE(off, allowed) << "differs; drawn image in " << testsupport::BuildPath("textparagraph.png");
}

}  // namespace
