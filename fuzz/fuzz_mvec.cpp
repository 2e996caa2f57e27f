// Feeds arbitrary bytes to the font reader and rasterises what it accepts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"

namespace {

class TNullSink : public TGlyphSpanSink {
 public:
  void DrawSpans(const TGlyphSpan*, unsigned) override {}
};

class TSmallTarget : public TGlyphTarget {
 public:
  unsigned GetWidth() const override { return 32; }
  unsigned GetHeight() const override { return 32; }
  bool Lock(TColor32** pixels, unsigned* pitch) override {
    *pixels = mPixels;
    *pitch = 32;
    return true;
  }
  void Unlock() override {}

 private:
  TColor32 mPixels[32 * 32];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMvecFont font(std::vector<unsigned char>(data, data + size), "fuzz");
  if (!font.IsLoaded()) return 0;
  // The volatile sink keeps the compiler from discarding these getters, whose results are
  // otherwise unused.
  volatile float sink = font.GetAscent() + font.GetDescent() + font.GetLeading(true);
  for (int i = 0; i < font.GetGlyphCount(); ++i)
    sink = sink + font.GetGlyphScaleY(i) + font.GetGlyphAdvance(i) + float(font.GetGlyphIndex(font.GetGlyphCode(i)));

  // Declared before draw, which is given its address, so it is destroyed after draw.
  TNullSink spans;
  TVxMiniVecDraw draw;
  draw.SetSpanSink(&spans);
  draw.Calibrate();
  // At most 32 glyphs are drawn, which bounds the time spent on a font that claims many.
  const int glyphs = font.GetGlyphCount() < 32 ? font.GetGlyphCount() : 32;
  // Pass 0 draws small, upright, unblended glyphs with no pixel target. Pass 1 turns on everything
  // else: larger scale, italic, an outline, blending, a 32 by 32 target and a rotation of about 30
  // degrees (sine 0.5, cosine 0.866).
  for (int pass = 0; pass < 2; ++pass) {
    draw.mScaleX = draw.mScaleY = pass ? 3.0f : 0.8f;
    draw.mItalic = pass == 1;
    draw.mOutlineWidth[0] = pass ? 1.5f : 0.0f;
    draw.mSin = pass ? 0.5f : 0.0f;
    draw.mCos = pass ? 0.866f : 1.0f;
    draw.mAlphaBlend = pass == 1;
    draw.Start(3.3f, 20.7f, pass ? std::make_shared<TSmallTarget>() : nullptr);
    draw.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    for (int i = 0; i < glyphs; ++i) draw.Draw(font.GetGlyphData(i), i * 37, 0);
    draw.Stop();
  }
  return 0;
}
