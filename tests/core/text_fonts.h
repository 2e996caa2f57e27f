#pragma once
// Small fonts for text tests, put into the font cache under fixed names.
//
// "test.mvec": ascent 6 and descent 2 font units, so at size 10 a run has
// scale 4 quarter pixels per unit (one pixel per unit) and baseline 30. Every
// letter a..y, W, "<", "\" and U+00E9 is a box 4 units wide with advance 5; the
// space advances 3 and the soft hyphen (U+00AD) is 2 wide with advance 3.
// It has no "z": that comes from "fonts/default.mvec", made here with ascent
// 12 and descent 4 (half the scale) and letters of advance 6.
#include <memory>

#include "core/text/fontdata.h"
#include "core/mvec_builder.h"
#include "core/text/mvecfont.h"

namespace texttest {

inline const char* kFont = "test.mvec";

inline std::vector<uint8_t> TestFontImage() {
  using namespace mvectest;
  std::vector<TGlyphSpec> glyphs;
  glyphs.push_back({' ', 0, 0, 0, 0, 3, {}});
  glyphs.push_back(BoxGlyph('<', 0, -6, 4, 2));
  glyphs.push_back(BoxGlyph('W', 0, -6, 4, 2));
  glyphs.push_back(BoxGlyph('\\', 0, -6, 4, 2));
  for (char c = 'a'; c <= 'y'; ++c) glyphs.push_back(BoxGlyph(uint32_t(c), 0, -6, 4, 2));
  TGlyphSpec hyphen = BoxGlyph(0xAD, 0, -3, 2, -2);
  glyphs.push_back(hyphen);
  glyphs.push_back(BoxGlyph(0xE9, 0, -6, 4, 2));
  return BuildFont(glyphs);
}

inline std::vector<uint8_t> FallbackFontImage() {
  using namespace mvectest;
  std::vector<TGlyphSpec> glyphs = {BoxGlyph('W', 0, -12, 5, 4), BoxGlyph('a', 0, -12, 5, 4),
                                    BoxGlyph('z', 0, -12, 5, 4)};
  return BuildFont(glyphs);
}

inline void InstallFonts() {
  TFontData* fonts = TFontData::GetInstance();
  fonts->Insert(kFont, std::make_unique<TMvecFont>(TestFontImage(), kFont));
  fonts->Insert(TFontData::kFallbackName,
                std::make_unique<TMvecFont>(FallbackFontImage(), TFontData::kFallbackName));
}

}  // namespace texttest
