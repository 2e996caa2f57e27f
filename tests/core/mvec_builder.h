#pragma once
// Builds small ".mvec" images for tests: glyph records with metrics in font
// units and command streams written with the same opcodes the fonts use.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mvectest {

// A command stream under construction; coordinates in font units.
class TCommands {
 public:
  TCommands& Colour(int fill) { return Op(2).Byte(fill); }
  TCommands& Second(int fill) { return Op(3).Byte(fill); }
  TCommands& Layer() { return Op(1); }
  TCommands& Define(int r, int g, int b) { return Op(7).Byte(r).Byte(g).Byte(b); }
  TCommands& Move(double x, double y) { return Op(4).Point(x, y); }
  TCommands& Line(double x, double y) { return Op(5).Point(x, y); }
  TCommands& Quad(double cx, double cy, double x, double y) { return Op(6).Point(cx, cy).Point(x, y); }
  TCommands& End() { return Op(8); }
  // A closed rectangle contour.
  TCommands& Rect(double x0, double y0, double x1, double y1) {
    return Move(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
  }
  TCommands& Byte(int v) {
    mBytes.push_back(uint8_t(v));
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return mBytes; }

 private:
  TCommands& Op(int op) { return Byte(op); }
  TCommands& Point(double x, double y) { return Fixed(x).Fixed(y); }
  TCommands& Fixed(double v) {
    uint16_t u = uint16_t(int16_t(std::lround(v * 128)));
    return Byte(u & 0xFF).Byte(u >> 8);
  }
  std::vector<uint8_t> mBytes;
};

struct TGlyphSpec {
  uint32_t code;
  double minX, maxX, minY, maxY, advance;
  std::vector<uint8_t> commands;  // empty: the single end command
};

inline void Put(std::vector<uint8_t>* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

// A complete image with the glyphs in the given order.
inline std::vector<uint8_t> BuildFont(const std::vector<TGlyphSpec>& glyphs) {
  std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
  Put(&out, uint32_t(glyphs.size()), 2);
  Put(&out, 0, 6);
  uint32_t offset = uint32_t(12 + 18 * glyphs.size());
  for (const TGlyphSpec& g : glyphs) {
    Put(&out, g.code, 4);
    for (double v : {g.minX, g.maxX, g.minY, g.maxY, g.advance}) Put(&out, uint16_t(int16_t(std::lround(v * 128))), 2);
    Put(&out, offset, 4);
    offset += uint32_t(g.commands.empty() ? 1 : g.commands.size());
  }
  for (const TGlyphSpec& g : glyphs) {
    if (g.commands.empty()) out.push_back(8);
    else out.insert(out.end(), g.commands.begin(), g.commands.end());
  }
  return out;
}

// A glyph whose ink is the rectangle of its metrics, filled with colour 1.
inline TGlyphSpec BoxGlyph(uint32_t code, double minX, double minY, double maxX, double maxY) {
  return {code, minX, maxX, minY, maxY, maxX + 1,
          TCommands().Colour(1).Rect(minX, minY, maxX, maxY).End().Bytes()};
}

}  // namespace mvectest
