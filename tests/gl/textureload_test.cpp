// ctest-labels: render;display
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "gl/gltexturedata.h"
#include "support/gl_test_context.h"
#include "support/image_files.h"
#include "support/test_support.h"

using testsupport::EncodeJpeg;
using testsupport::EncodePng;
using testsupport::TPngImage;

namespace {

// Repeats one pixel width * height times, so the pixel must hold one sample per channel of the PNG
// colour type: one for 0 (grey), three for 2 (RGB), four for 6 (RGBA).
TPngImage Solid(int width, int height, int colorType, std::vector<unsigned> pixel) {
  TPngImage image;
  image.width = width;
  image.height = height;
  image.colorType = colorType;
  for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), pixel.begin(), pixel.end());
  return image;
}

class TextureLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testsupport::MakeTestGLContext(&why)) GTEST_SKIP() << "no OpenGL context: " << why;
    TGLTextureData::SetHost(&mHost);
    mDir = testsupport::MakeTempDir("texload");
  }
  void TearDown() override {
    // The host is set on the class, not on one texture, and points at a member of this fixture. It
    // has to be cleared before the fixture is destroyed, or the class would keep a dangling
    // pointer.
    TGLTextureData::SetHost(nullptr);
    testsupport::RemoveTree(mDir);
  }
  std::string Put(const std::string& file, const std::string& bytes) {
    EXPECT_TRUE(testsupport::WriteFile(mDir + "/" + file, bytes));
    return Name(file);
  }
  std::string Name(const std::string& file) const { return "::" + mDir + "/" + file; }
  // The pitch counts pixels, not bytes, since it scales an index into TColor32. A failed lock
  // gives 0xdeadbeef, which matches none of the colours or alpha values expected here, so it shows
  // up as a failed comparison.
  static uint32_t At(TGLTextureData* data, int x, int y) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!data->Lock(&pixels, &pitch)) return 0xdeadbeef;
    return pixels[size_t(y) * pitch + x];
  }

  testsupport::TTestTextureHost mHost;
  std::string mDir;
};

}  // namespace

TEST_F(TextureLoadTest, PadsTheImageByTheTextureSizeRule) {
  std::string name = Put("a.png", EncodePng(Solid(100, 60, 2, {10, 20, 30})));
  for (bool square : {false, true}) {
    mHost.mSquareOnly = square;
    TGLTextureData data;
    ASSERT_TRUE(data.LoadFile(name.c_str(), nullptr));
    EXPECT_EQ(data.mWidth, 100u);
    EXPECT_EQ(data.mHeight, 60u);
    // Each side grows to the next power of two and the image is centred: (128 - 100) / 2 = 14
    // across and (64 - 60) / 2 = 2 down. With square textures the height becomes 128 too, so the
    // offset is (128 - 60) / 2 = 34.
    EXPECT_EQ(data.mInternalWidth, 128u);
    EXPECT_EQ(data.mInternalHeight, square ? 128u : 64u);
    EXPECT_EQ(data.mOffsetX, 14);
    EXPECT_EQ(data.mOffsetY, square ? 34 : 2);
    EXPECT_STREQ(data.mFileName.c_str(), name.c_str());
    EXPECT_EQ(At(&data, 99, 59), uint32_t(TColor32(10, 20, 30, 255)));
  }
}

TEST_F(TextureLoadTest, TriesTheExtensionsForANameWithoutOne) {
  Put("bg.jpg", EncodeJpeg(8, 8, 1, std::vector<unsigned char>(64, 200)));
  TGLTextureData data;
  // The loader has to find bg.jpg itself, and mFileName then holds the name it found, not the one
  // asked for.
  ASSERT_TRUE(data.LoadFile(Name("bg").c_str(), nullptr));
  EXPECT_STREQ(data.mFileName.c_str(), Name("bg.jpg").c_str());

  TGLTextureData missing;
  EXPECT_FALSE(missing.LoadFile(Name("none.png").c_str(), nullptr));
  // Extensions are case-sensitive.
  Put("photo.PNG", EncodePng(Solid(2, 2, 2, {1, 2, 3})));
  TGLTextureData upper;
  EXPECT_FALSE(upper.LoadFile(Name("photo.PNG").c_str(), nullptr));
}

TEST_F(TextureLoadTest, OptionsSetFlagsAndSlowAllowsLargeImages) {
  std::string wide = Put("wide.png", EncodePng(Solid(2000, 10, 0, {9})));
  TGLTextureData refused;
  EXPECT_FALSE(refused.LoadFile(wide.c_str(), nullptr));

  TGLTextureData slow;
  // The file that was just refused loads with this option, which also turns on the simple flag.
  // The option text stays in mFileName.
  ASSERT_TRUE(slow.LoadFile((wide + "?slow").c_str(), nullptr));
  EXPECT_TRUE(slow.HasSurface());
  EXPECT_TRUE(slow.IsSimple());
  EXPECT_EQ(slow.mWidth, 2000u);
  EXPECT_EQ(At(&slow, 1999, 9), uint32_t(TColor32(9, 9, 9, 255)));
  EXPECT_STREQ(slow.mFileName.c_str(), (wide + "?slow").c_str());

  std::string small = Put("small.png", EncodePng(Solid(4, 4, 2, {1, 2, 3})));
  TGLTextureData options;
  ASSERT_TRUE(options.LoadFile((small + "?simple,mipmap,alpha").c_str(), nullptr));
  EXPECT_TRUE(options.IsSimple());
  EXPECT_TRUE(options.IsMipmapped());
  EXPECT_TRUE(options.HasAlpha());
}

TEST_F(TextureLoadTest, AlphaFlagFollowsTheFileWhenAsked) {
  std::string rgba = Put("rgba.png", EncodePng(Solid(2, 2, 6, {1, 2, 3, 4})));
  std::string rgb = Put("rgb.png", EncodePng(Solid(2, 2, 2, {1, 2, 3})));
  TGLTextureData withAlpha, without, forced;
  // With kTextureAlphaFromFile the file decides in both directions: RGBA switches alpha on though
  // kTextureAlpha was not set, and RGB switches it off though it was. With kTextureAlpha alone,
  // the RGB file leaves alpha on.
  withAlpha.mTextureFlags = kTextureAlphaFromFile;
  ASSERT_TRUE(withAlpha.LoadFile(rgba.c_str(), nullptr));
  EXPECT_TRUE(withAlpha.HasAlpha());
  without.mTextureFlags = kTextureAlphaFromFile | kTextureAlpha;
  ASSERT_TRUE(without.LoadFile(rgb.c_str(), nullptr));
  EXPECT_FALSE(without.HasAlpha());
  forced.mTextureFlags = kTextureAlpha;
  ASSERT_TRUE(forced.LoadFile(rgb.c_str(), nullptr));
  EXPECT_TRUE(forced.HasAlpha());
}

TEST_F(TextureLoadTest, JpegTakesItsAlphaFromTheMaskRed) {
  std::string photo = Put("photo.jpg", EncodeJpeg(8, 8, 1, std::vector<unsigned char>(64, 128)));
  Put("photo_mask.png", EncodePng(Solid(8, 8, 2, {77, 0, 0})));
  Put("small_mask.png", EncodePng(Solid(4, 4, 2, {77, 0, 0})));

  TGLTextureData merged;
  merged.mTextureFlags = kTextureAlpha;
  ASSERT_TRUE(merged.LoadFile(photo.c_str(), Name("photo_mask").c_str()));  // finds photo_mask.png
  EXPECT_STREQ(merged.mMaskName.c_str(), Name("photo_mask.png").c_str());
  EXPECT_EQ(At(&merged, 3, 3) >> 24, 77u);

  TGLTextureData otherSide;
  otherSide.mTextureFlags = kTextureAlpha;
  ASSERT_TRUE(otherSide.LoadFile(photo.c_str(), Name("small_mask.png").c_str()));
  // A 4x4 mask does not fit the 8x8 photo, yet the load succeeds: the mask is ignored and alpha
  // stays 255. A named mask that cannot be found, as below, fails the whole load.
  EXPECT_EQ(At(&otherSide, 3, 3) >> 24, 255u);

  TGLTextureData badMask;
  EXPECT_FALSE(badMask.LoadFile(photo.c_str(), Name("absent.png").c_str()));
}

TEST_F(TextureLoadTest, AutomaticMaskBesideAJpegWhenConfigured) {
  std::string photo = Put("auto.jpg", EncodeJpeg(8, 8, 1, std::vector<unsigned char>(64, 128)));
  Put("auto.mask.png", EncodePng(Solid(8, 8, 0, {40})));
  TGLTextureData plain;
  ASSERT_TRUE(plain.LoadFile(photo.c_str(), nullptr));
  EXPECT_FALSE(plain.HasAlpha());

  TPlatform::SetConfig("automergemask", "1");
  TGLTextureData merged;
  bool loaded = merged.LoadFile(photo.c_str(), nullptr);
  // ASSERT_TRUE returns on failure, so the setting is changed back before the result is checked;
  // otherwise a failed load would leave it at "1" for later tests.
  TPlatform::SetConfig("automergemask", "");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(merged.HasAlpha());
  EXPECT_STREQ(merged.mMaskName.c_str(), Name("auto.mask.png").c_str());
  EXPECT_EQ(At(&merged, 0, 0) >> 24, 40u);
}
