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

  // A PNG of one colour (red, green, blue, alpha), found under its name.
  void PutPng(const std::string& name, int width, int height, std::vector<unsigned char> rgba = {255, 255, 255, 255}) {
    testsupport::TPngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 6;
    for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), rgba.begin(), rgba.end());
    Put(name, testsupport::EncodePng(image));
  }
  // The bubble's six tile images ("ui/common/bubbles/<prefix>_..."), square
  // tiles of the size; the shadows half-transparent black.
  void PutBubbleTiles(const std::string& prefix, int size) {
    for (const char* part : {"middle", "corner", "side"}) {
      PutPng("ui/common/bubbles/" + prefix + "_" + part + ".png", size, size);
      PutPng("ui/common/bubbles/" + prefix + "_" + part + "_shadow.png", size, size, {0, 0, 0, 128});
    }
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
