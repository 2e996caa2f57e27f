#pragma once
// The HUD fixture (game services, a hand-driven clock and an OpenGL context)
// with what the scene-object tests add: pictures of a given alpha written
// into the data folder under their asset names, and level-table entries.
#include <gtest/gtest.h>

#include <string>

#include "../hud/hudtestsupport.h"
#include "support/image_files.h"

namespace hiddentest {

class HiddenFixture : public hudtest::HudFixture {
 protected:
  // An RGBA picture of width x height, white, with the alpha alphaLeft in
  // its left half and alphaRight in its right half, found as name.
  void Picture(const std::string& name, int width, int height, unsigned alphaLeft, unsigned alphaRight) {
    testsupport::TPngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 6;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) 
          image.samples.insert(image.samples.end(), {255, 255, 255, x < width / 2 ? alphaLeft : alphaRight});
    Put(name + ".png", testsupport::EncodePng(image));
  }
};

}  // namespace hiddentest
