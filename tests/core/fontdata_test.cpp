// ctest-labels: windows
#include "core/text/fontdata.h"

#include <gtest/gtest.h>

#include "core/files/file.h"
#include "core/text/mvecfont.h"
#include "core/text_fonts.h"

namespace {

TEST(FontData, LoadsEachNameOnceAndFallsBackForMissingOrBadFiles) {
  std::vector<uint8_t> good = texttest::TestFontImage();
  std::vector<uint8_t> bad = good;
  // One changed byte at the start makes the image unusable while its size stays right, so this
  // file is found but fails to load.
  bad[0] = 'X';
  // The registration points into the vector, so the vectors must not change or go away until the
  // names are removed at the end.
  TFile::AddMemoryFile("fonts/good.mvec", good.data(), unsigned(good.size()));
  TFile::AddMemoryFile("fonts/bad.mvec", bad.data(), unsigned(bad.size()));
  {
    TFontData fonts;
    TMvecFont* loaded = fonts.GetMvec("fonts/good.mvec");
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_GE(loaded->GetGlyphIndex('q'), 0);
    // The second request returns the same pointer: fonts are kept by name and belong to the
    // TFontData object, so callers must not delete them.
    EXPECT_EQ(fonts.GetMvec("fonts/good.mvec"), loaded);

    // Without "fonts/default.mvec" every failing name ends at the built-in font.
    TMvecFont* builtIn = fonts.GetMvec(TFontData::kBuiltInName);
    EXPECT_TRUE(builtIn->IsLoaded());
    EXPECT_GE(builtIn->GetGlyphIndex(0xE9), 0);
    EXPECT_EQ(fonts.GetMvec("fonts/missing.mvec"), builtIn);
    testing::internal::CaptureStderr();
    // A damaged file ends at the same font as a missing one, but its name is reported on standard
    // error.
    EXPECT_EQ(fonts.GetMvec("fonts/bad.mvec"), builtIn);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fonts/bad.mvec"), std::string::npos);
    // Made-up names share the fallback instead of costing a font each.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fonts.GetMvec(str("made-up-") + char('a' + i % 26)), builtIn);
  }
  {
    // With a fallback file the failing names use it.
    TFile::AddMemoryFile(TFontData::kFallbackName, good.data(), unsigned(good.size()));
    // A new object is used because the first had no fallback file when it resolved the missing
    // name.
    TFontData fonts;
    TMvecFont* fallback = fonts.GetMvec("fonts/missing.mvec");
    EXPECT_EQ(fallback, fonts.GetMvec(TFontData::kFallbackName));
    EXPECT_GE(fallback->GetGlyphIndex('q'), 0);
    EXPECT_NE(fallback, fonts.GetMvec(TFontData::kBuiltInName));
  }
  for (const char* name : {"fonts/good.mvec", "fonts/bad.mvec", TFontData::kFallbackName})
    TFile::AddMemoryFile(name, nullptr, 0);
}

}  // namespace
