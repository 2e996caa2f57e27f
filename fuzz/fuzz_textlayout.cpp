// Lays arbitrary bytes out as marked-up text with the built-in font, in a box
// whose size and flags come from the first bytes, and asks every query.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text/minivecdraw.h"
#include "core/text/textgraphic.h"

namespace {

class TSmallTarget : public TGlyphTarget {
 public:
  unsigned GetWidth() const override { return 64; }
  unsigned GetHeight() const override { return 64; }
  bool Lock(TColor32** pixels, unsigned* pitch) override {
    *pixels = mPixels;
    *pitch = 64;
    return true;
  }
  void Unlock() override {}

 private:
  TColor32 mPixels[64 * 64];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const unsigned width = data[0], flags = data[1] & 15u, lineHeight = 1u + data[2] % 40u;
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  // The engine's strings end at the first zero byte.
  text = text.c_str();
  TTextGraphic* graphic = TTextGraphic::Create(text.c_str(), width, 60, flags, nullptr, lineHeight, TColor(1, 1, 1, 1));
  TRect bounds;
  graphic->GetTextBounds(&bounds, 1.0f);
  volatile int sink = graphic->GetMaxScroll(1.0f, 2) + bounds.right;
  for (int y = -5; y < 80; y += 7) {
    TPoint point{int(width) / 2, y};
    sink = sink + int(graphic->Pick(point, 1).length());
    graphic->Rollover(&point, 0);
  }
  // Drawing decodes every run's bytes again.
  graphic->DrawToTarget(TVec2(2, 2), 60, 1.0f, 1, 1.0f, std::make_shared<TSmallTarget>());
  graphic->mScroll = 1.5f;
  graphic->GetTextBounds(&bounds, 2.0f);
  graphic->SetTextRect(width / 2, 30);
  TTextGraphic::Destroy(graphic);
  (void)sink;
  return 0;
}
