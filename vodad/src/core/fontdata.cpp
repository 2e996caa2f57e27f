/*
 * Keeps one font per name in a single shared instance: a name is loaded on first use, falling back
 * to the default file and then to the built-in font.
 */
#include "core/fontdata.h"

#include "core/mvecfont.h"

const char* const TFontData::kBuiltInName = "__DEFAULT";
const char* const TFontData::kFallbackName = "fonts/default.mvec";

namespace {
std::unique_ptr<TFontData> sInstance;
}

TFontData::TFontData() = default;
TFontData::~TFontData() = default;

TFontData* TFontData::GetInstance() {
  if (!sInstance) sInstance = std::make_unique<TFontData>();
  return sInstance.get();
}

void TFontData::DestroyInstance() { sInstance.reset(); }

std::unique_ptr<TMvecFont> TFontData::Load(const str& name) {
  if (name == str(kBuiltInName)) return TMvecFont::CreateBuiltIn();
  // A missing or rejected file (the reader says why) falls back.
  std::unique_ptr<TMvecFont> font = TMvecFont::LoadFile(name.c_str());
  if (!font) font = TMvecFont::LoadFile(kFallbackName);
  if (!font) font = TMvecFont::CreateBuiltIn();
  return font;
}

TMvecFont* TFontData::GetMvec(str name) {
  auto found = mFonts.find(name);
  if (found != mFonts.end()) return found->second.get();
  // The result is kept under the asked name even when it is a fallback, so a failed load is not
  // tried again.
  TMvecFont* font = (mFonts[name] = Load(name)).get();
  return font;
}

// Replacing a font destroys the old one, so pointers GetMvec gave out for that name become
// invalid.
void TFontData::Insert(str name, std::unique_ptr<TMvecFont> font) { mFonts[name] = std::move(font); }
