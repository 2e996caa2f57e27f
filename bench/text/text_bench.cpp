// Rough timings of text: laying a marked-up paragraph out again (text sprites
// do it every frame through SetRotation) and drawing it into pixels with the
// span cache warm. Run from a release build.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/text/minivecdraw.h"
#include "core/text/textgraphic.h"

namespace {

// The text mixes nested tags, quotes, a forced break, a link and a two-byte UTF-8 character. The
// space after \xA9 also ends that hex escape; a following hex digit would be read as part of it.
const char* kParagraph =
    "<center><font size='24'>The Morning Gazette</font></center>Odette Hollis reached the newsroom at nine. "
    "The editor, <b>Mr. Blake</b>, waved a <i>crumpled</i> telegram: \"Front page, by noon!\" "
    "<u>Caf\xC3\xA9 prices</u> rose again.<br pad='6'><font color='ffcc44'>Page 2:</font> "
    "<a id='more'>read more...</a> The quick brown fox jumps over the lazy dog, twice, then files a story.";

// A plain in-memory target. The pitch equals the width and is counted in pixels, so row y starts
// at element y * 512 with no padding, and the size, pitch and vector length must change together.
class TPixels : public TGlyphTarget {
 public:
  unsigned GetWidth() const override { return 512; }
  unsigned GetHeight() const override { return 512; }
  bool Lock(TColor32** pixels, unsigned* pitch) override {
    *pixels = mPixels.data();
    *pitch = 512;
    return true;
  }
  void Unlock() override {}
  std::vector<TColor32> mPixels = std::vector<TColor32>(512 * 512);
};

// Gives the mean time of one call, loop overhead included; rounds must not be zero, as it is the
// divisor.
template <typename F>
double MicrosecondsPer(int rounds, F f) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) f(i);
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / rounds;
}

}  // namespace

int main() {
  TTextGraphic* text = TTextGraphic::Create(kParagraph, 400, 300, 0, nullptr, 18, TColor(1, 1, 1, 1));
  std::printf("%d lines\n", text->GetLineCount());
  std::printf("layout:            %8.1f us\n", MicrosecondsPer(2000, [&](int) { text->SetRotation(0, 0, 0); }));
  auto pixels = std::make_shared<TPixels>();
  text->SetAlphaBlend();
  // This untimed draw uses the same arguments as the timed ones, so the glyphs are already
  // rasterised when the clock starts.
  text->DrawToTarget(TVec2(4, 4), 500, 1.0f, 0, 1.0f, pixels);
  std::printf("draw (cache warm): %8.1f us\n",
              MicrosecondsPer(2000, [&](int) { text->DrawToTarget(TVec2(4, 4), 500, 1.0f, 0, 1.0f, pixels); }));
  // Read after all the drawing: a count that grows with the number of rounds would mean the cache
  // is not being reused.
  std::printf("rasterised glyphs: %u\n", TTextGraphic::GetRasteriser()->GetRasterisedCount());
  TTextGraphic::Destroy(text);
  return 0;
}
