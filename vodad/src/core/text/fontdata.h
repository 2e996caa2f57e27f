#pragma once
// The font cache: every ".mvec" font loaded once by name and kept until the
// cache goes. Names that give no usable font fall back to "fonts/default.mvec"
// and then to the built-in font, so a lookup never fails; such names share the
// fallback's font object, so names made up by texts cost no font each.
#include <map>
#include <memory>
#include <vector>

#include "core/base/str.h"

class TMvecFont;

class TFontData {
 public:
  // Name of the built-in font.
  static const char* const kBuiltInName;
  static const char* const kFallbackName;

  TFontData();
  ~TFontData();
  TFontData(const TFontData&) = delete;
  TFontData& operator=(const TFontData&) = delete;

  // The process-wide cache, made on first use.
  static TFontData* GetInstance();
  static void DestroyInstance();

  // Never null.
  TMvecFont* GetMvec(str name);
  // Puts a font under a name, replacing any font the name had; for fonts that
  // do not come from files.
  void Insert(str name, std::unique_ptr<TMvecFont> font);
  size_t GetFontCount() const { return mFonts.size(); }

 private:
  TMvecFont* Keep(std::unique_ptr<TMvecFont> font);

  std::vector<std::unique_ptr<TMvecFont>> mOwned;
  std::map<str, TMvecFont*> mFonts;
};
