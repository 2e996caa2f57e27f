/*
 * Maps font names to loaded fonts and keeps every font alive as long as the cache. GetMvec calls
 * itself for at most two fallback names, and whatever it or Insert obtains goes through Keep.
 */
#include "core/text/fontdata.h"

#include "core/text/mvecfont.h"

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

TMvecFont* TFontData::Keep(std::unique_ptr<TMvecFont> font) {
  mOwned.push_back(std::move(font));
  return mOwned.back().get();
}

TMvecFont* TFontData::GetMvec(str name) {
  auto found = mFonts.find(name);
  if (found != mFonts.end()) return found->second;
  TMvecFont* font = nullptr;
  if (name == str(kBuiltInName)) {
    font = Keep(TMvecFont::CreateBuiltIn());
  } else if (std::unique_ptr<TMvecFont> loaded = TMvecFont::LoadFile(name.c_str())) {
    font = Keep(std::move(loaded));
  } else {
    // A missing or rejected file (the reader says why) falls back.
    font = GetMvec(name == str(kFallbackName) ? kBuiltInName : kFallbackName);
  }
  // Stored even after a fallback, so a missing file is tried once and not at each lookup.
  mFonts[name] = font;
  return font;
}

// A replaced font stays in mOwned, so pointers handed out earlier remain valid.
void TFontData::Insert(str name, std::unique_ptr<TMvecFont> font) { mFonts[name] = Keep(std::move(font)); }
