// Rough timings of the glyph rasteriser: a paragraph of the built-in font
// rasterised afresh (each glyph a cache miss) and replayed from the span
// cache, to the screen sink and into a texture. Run from a release build.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"

namespace {

// Measures the cost of drawing one paragraph through TVxMiniVecDraw, in nanoseconds per glyph.
// DrawParagraph lays out the text and returns its glyph count, and Time divides the elapsed time
// by the sum of those counts. The first timing builds a new drawer each round; the later ones
// share one drawer, filled beforehand by an untimed pass, so their order matters. Both kinds of
// drawer report to the same sink.
const char* kParagraph =
    "The quick brown fox jumps over the lazy dog. Odette Hollis files her story at 11:45, "
    "two minutes before the presses roll; the editor reads it twice and nods.";

class TCountingSink : public TGlyphSpanSink {
 public:
  void DrawSpans(const TGlyphSpan*, unsigned count) override { mSpans += count; }
  unsigned long mSpans = 0;
};

class TTexture512 : public TGlyphTarget {
 public:
  unsigned GetWidth() const override { return 512; }
  unsigned GetHeight() const override { return 512; }
  // The pitch counts pixels, not bytes. The vector keeps ownership and is not resized, so the
  // pointer stays good after Unlock.
  bool Lock(TColor32** pixels, unsigned* pitch) override {
    *pixels = mPixels.data();
    *pitch = 512;
    return true;
  }
  void Unlock() override {}
  std::vector<TColor32> mPixels = std::vector<TColor32>(512 * 512);
};

// Draws the paragraph in lines of 40 glyphs; returns glyphs drawn.
unsigned DrawParagraph(TVxMiniVecDraw& draw, const TMvecFont& font, std::shared_ptr<TGlyphTarget> target,
                       int phase, float pixelSize = 20) {
  const float scale = TMvecFont::GetLinePercent() * pixelSize * 4 / (font.GetAscent() + font.GetDescent());
  draw.mScaleX = draw.mScaleY = scale;
  draw.Start(4, 24, target);
  draw.SetColor(1, TColor(0, 0, 0, 1), 1.0f);
  unsigned drawn = 0;
  float x = float(phase);
  int line = 0;
  for (const char* p = kParagraph; *p; ++p) {
    int index = font.GetGlyphIndex((unsigned char)*p);
    if (index < 0) continue;
    draw.Draw(font.GetGlyphData(index), int(x), line * 96);
    // The fraction is kept in x and cut off only for the Draw call, so rounding does not add up
    // along the line.
    x += font.GetGlyphAdvance(index) * scale;
    // Counts drawn glyphs, so skipped characters do not shorten a line. After glyph 40, x returns
    // to phase and the next line starts at y 96.
    if (++drawn % 40 == 0) x = float(phase), ++line;
  }
  draw.Stop();
  return drawn;
}

template <typename Body>
void Time(const char* name, int rounds, Body body) {
  auto start = std::chrono::steady_clock::now();
  unsigned long glyphs = 0;
  for (int i = 0; i < rounds; ++i) glyphs += body(i);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // For example, 3 ms over 1500 glyphs gives 2000 ns per glyph.
  std::printf("%-34s %6d rounds %10.3f ms %8.1f ns/glyph\n", name, rounds, ms, ms * 1e6 / double(glyphs));
}

}  // namespace

int main() {
  std::unique_ptr<TMvecFont> font = TMvecFont::CreateBuiltIn();
  TCountingSink sink;
  Time("rasterise (cache cleared)", 200, [&](int) {
    TVxMiniVecDraw draw;
    draw.SetSpanSink(&sink);
    return DrawParagraph(draw, *font, nullptr, 0);
  });
  TVxMiniVecDraw cached;
  cached.SetSpanSink(&sink);
  // Fills the cache untimed, so the next timing is of replay alone.
  DrawParagraph(cached, *font, nullptr, 0);
  Time("replay to the screen sink", 2000, [&](int) { return DrawParagraph(cached, *font, nullptr, 0); });
  auto texture = std::make_shared<TTexture512>();
  cached.mAlphaBlend = true;
  Time("replay into a texture", 2000, [&](int) { return DrawParagraph(cached, *font, texture, 0); });
  cached.mAlphaBlend = false;
  // Each round has a new size: round 0 draws at 20, round 199 at 69.75 with phase 3.
  Time("animated sizes (bounded cache)", 200, [&](int i) {
    return DrawParagraph(cached, *font, nullptr, i & 3, 20.0f + i * 0.25f);
  });
  std::printf("spans drawn %lu, cache entries %zu, records %zu\n", sink.mSpans, cached.GetCacheEntryCount(),
              cached.GetCacheRecordCount());
  return 0;
}
