#pragma once
// The HUD fixture with fonts for the shared game widgets: the test font of
// the text tests ("test.mvec", a letter a 4 x 8 pixel box at line height
// 10) and the game's own dialog and caption fonts as the build makes them,
// so that bubbles lay their texts out as the game does.
#include <string>
#include <vector>

#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text_fonts.h"
#include "hudtestsupport.h"

namespace widgetstest {

inline std::string Text(const str& s) { return std::string(s.c_str(), s.length()); }

class WidgetsFixture : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (IsSkipped()) return;
    texttest::InstallFonts();
    for (const char* name : {"dialogfont", "gilsans"}) {
      const std::string bytes = testsupport::ReadFile(testsupport::BuildPath("assets/fonts/") + name + ".mvec");
      ASSERT_FALSE(bytes.empty()) << name;
      const std::string key = std::string("fonts/") + name + ".mvec";
      TFontData::GetInstance()->Insert(
          key.c_str(), std::make_unique<TMvecFont>(std::vector<uint8_t>(bytes.begin(), bytes.end()), key.c_str()));
    }
  }
  void TearDown() override {
    TFontData::DestroyInstance();
    HudFixture::TearDown();
  }

  static uint32_t Pixel(const std::shared_ptr<TTexture>& texture, int x, int y) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return 0xdeadbeef;
    uint32_t value = pixels[size_t(y) * pitch + size_t(x)];
    texture->Unlock();
    return value;
  }
};

}  // namespace widgetstest
