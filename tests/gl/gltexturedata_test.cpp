// ctest-labels: render;display
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/render/vertex.h"
#include "gl/gltexturedata.h"
#include "support/gl_test_context.h"

namespace {

// Checks the texture storage class directly, without a renderer: how it sizes its surface, which
// pixels it holds after fills, locks, colour keying and copies, and what it hands over for
// drawing. SetUp makes a GL context current and installs a test host, through which tests set
// conditions such as square textures and inspect the quad that was drawn. Most checks go through
// Pixels and At, which read the internal area, padding included, so coordinates there are internal
// ones.
class GLTextureDataTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testsupport::MakeTestGLContext(&why)) GTEST_SKIP() << "no OpenGL context: " << why;
    TGLTextureData::SetHost(&mHost);
  }
  // The host pointer is static while mHost dies with the fixture, so it must be cleared here. The
  // textures are locals of the test bodies and are gone by then, while the host was still set.
  void TearDown() override { TGLTextureData::SetHost(nullptr); }

  // Every pixel of the internal area, read through Lock.
  static std::vector<uint32_t> Pixels(TGLTextureData* data) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!data->Lock(&pixels, &pitch)) return {};
    // The pitch is in pixels, so pitch times internal height spans the whole area. Unlock is not
    // called: on a texture without the alpha flag it would set the image's alpha to 255, and
    // reading would change what is read. A failed lock gives an empty vector.
    std::vector<uint32_t> out(pixels, pixels + size_t(pitch) * data->mInternalHeight);
    return out;
  }
  static uint32_t At(TGLTextureData* data, int x, int y) { return Pixels(data)[size_t(y) * data->mInternalWidth + x]; }

  static std::vector<TColor32> Pattern(unsigned w, unsigned h) {
    std::vector<TColor32> p(size_t(w) * h);
    // Each pixel carries its own index under alpha 0x10, so a wrong row length or offset shows up
    // as a wrong value.
    for (unsigned i = 0; i < p.size(); ++i) p[i] = TColor32(0x10000000u + i);
    return p;
  }

  testsupport::TTestTextureHost mHost;
};

}  // namespace

TEST_F(GLTextureDataTest, CreateSurfacePadsToPowersOfTwo) {
  struct {
    unsigned w, h;
    bool squareOnly;
    uint32_t iw, ih;
    int ox, oy;
  } cases[] = {{100, 60, false, 128, 64, 14, 2}, {100, 60, true, 128, 128, 14, 34}, {64, 64, true, 64, 64, 0, 0},
               {64, 16, true, 64, 64, 0, 24},    {1, 1, false, 1, 1, 0, 0},         {1000, 20, false, 1024, 32, 12, 6}};
  for (auto& c : cases) {
    // The host's answer has to be in place before CreateSurface, which picks the size.
    mHost.mSquareOnly = c.squareOnly;
    TGLTextureData data;
    ASSERT_TRUE(data.CreateSurface(c.w, c.h, false)) << c.w << "x" << c.h;
    EXPECT_FALSE(data.HasSurface());
    EXPECT_GE(data.GetGLName(), 0);
    EXPECT_EQ(data.mWidth, c.w);
    EXPECT_EQ(data.mInternalWidth, c.iw) << c.w << "x" << c.h;
    EXPECT_EQ(data.mInternalHeight, c.ih) << c.w << "x" << c.h;
    EXPECT_EQ(data.mOffsetX, c.ox);
    EXPECT_EQ(data.mOffsetY, c.oy);
  }
}

TEST_F(GLTextureDataTest, SimpleTextureWiderThanTheDisplayBecomesASoftwareSurface) {
  TGLTextureData data;
  data.mTextureFlags = kTextureSimple;
  ASSERT_TRUE(data.CreateSurface(1000, 20, true));
  EXPECT_TRUE(data.HasSurface());
  EXPECT_TRUE(data.IsSoftwareSurface());
  // No GL texture stands behind a software surface, and the name -1 says so. The size stays as
  // asked, without padding.
  EXPECT_EQ(data.GetGLName(), -1);
  EXPECT_EQ(data.mInternalWidth, 1000u);
  EXPECT_EQ(data.mInternalHeight, 20u);
  EXPECT_EQ(data.mOffsetX, 0);
  // The cleared software surface holds zero in alpha too, whereas a GL texture without the alpha
  // flag clears to opaque black, as FillRectAndClear expects.
  EXPECT_EQ(At(&data, 999, 19), 0u);

  std::vector<TColor32> image = Pattern(1000, 20);
  data.FillSurface(1000, 20, image.data());
  // The last pixel, index 19999, comes out right only if rows are 1000 pixels long on both sides.
  EXPECT_EQ(At(&data, 999, 19), uint32_t(image[19 * 1000 + 999]));
}

TEST_F(GLTextureDataTest, FillSurfaceLockAndUnlockRoundTrip) {
  TGLTextureData data;
  ASSERT_TRUE(data.CreateSurface(3, 2, false));  // internal 4 x 2
  std::vector<TColor32> pixels = Pattern(4, 2);
  for (TColor32& p : pixels) p.SetAlpha(7);
  // The source covers the internal 4 x 2 area, not the 3 x 2 image, so column 3 is padding with
  // alpha 7. Filling leaves alpha as given; it is Unlock that changes it.
  ASSERT_TRUE(data.FillSurface(4, 2, pixels.data()));
  EXPECT_EQ(At(&data, 3, 1), uint32_t(pixels[7]));

  // Without the alpha flag, unlock makes the image area opaque, not the padding.
  TColor32* locked = nullptr;
  unsigned pitch = 0;
  EXPECT_FALSE(data.Lock(nullptr, &pitch));
  ASSERT_TRUE(data.Lock(&locked, &pitch));
  EXPECT_EQ(pitch, 4u);
  locked[1] = TColor32(1, 2, 3, 9);
  data.Unlock();
  std::vector<uint32_t> after = Pixels(&data);
  EXPECT_EQ(after[1], uint32_t(TColor32(1, 2, 3, 255)));
  // Index 6 is column 2 of row 1: inside the image but not written under the lock, and still made
  // opaque. Indices 3 and 7 are the padding column and keep their 7.
  EXPECT_EQ(after[6] >> 24, 255u);
  EXPECT_EQ(after[3] >> 24, 7u);
  EXPECT_EQ(after[7] >> 24, 7u);
}

TEST_F(GLTextureDataTest, FillRectAndClear) {
  TGLTextureData opaque;
  ASSERT_TRUE(opaque.CreateSurface(4, 4, true));
  EXPECT_EQ(At(&opaque, 3, 3), 0xff000000u);  // a clear without alpha is opaque black
  opaque.FillRect(0, 0, 2, 2, TColor(1, 0, 0, 0.5f), false);
  // Without the alpha flag the fill is stored opaque, its alpha of 0.5 dropped and the red not
  // mixed with the black below.
  EXPECT_EQ(At(&opaque, 1, 1), 0xffff0000u);
  EXPECT_EQ(At(&opaque, 2, 1), 0xff000000u);

  TGLTextureData alpha;
  alpha.mTextureFlags = kTextureAlpha;
  ASSERT_TRUE(alpha.CreateSurface(4, 4, true));
  EXPECT_EQ(At(&alpha, 0, 0), 0u);
  alpha.FillRect(1, 2, 9, 9, TColor(0, 0, 1, 0.5f), false);  // clipped to the texture
  // With the flag, alpha is kept: 0.5 * 255 = 127.5 is cut down to 127, or 0x7f.
  EXPECT_EQ(At(&alpha, 3, 3), 0x7f0000ffu);
  EXPECT_EQ(At(&alpha, 0, 3), 0u);
  EXPECT_EQ(At(&alpha, 1, 1), 0u);
  alpha.Clear();
  EXPECT_EQ(Pixels(&alpha), std::vector<uint32_t>(16, 0u));
}

TEST_F(GLTextureDataTest, ProcessColorKeysMagentaOnce) {
  TGLTextureData data;
  ASSERT_TRUE(data.CreateSurface(2, 1, false));
  std::vector<TColor32> pixels = {TColor32(255, 0, 255, 17), TColor32(10, 20, 30, 40)};
  data.FillSurface(2, 1, pixels.data());
  data.ProcessColor();
  EXPECT_TRUE(data.HasAlpha());
  // Magenta is matched by colour alone, whatever its alpha (17 here), and becomes zero. The other
  // pixel turns opaque, its 40 replaced by 255.
  EXPECT_EQ(At(&data, 0, 0), 0u);
  EXPECT_EQ(At(&data, 1, 0), uint32_t(TColor32(10, 20, 30, 255)));

  // The same pixels again: the second call leaves them as filled, so the magenta one keeps its
  // alpha of 17.
  data.FillSurface(2, 1, pixels.data());
  data.ProcessColor();
  EXPECT_EQ(At(&data, 0, 0), uint32_t(pixels[0]));
}

TEST_F(GLTextureDataTest, CopyPixelsBetweenTextures) {
  std::vector<TColor32> image = Pattern(4, 4);
  TGLTextureData glSource, surfaceSource, glTarget, surfaceTarget;
  ASSERT_TRUE(glSource.CreateSurface(4, 4, false));
  glSource.FillSurface(4, 4, image.data());
  surfaceSource.mTextureFlags = kTextureSoftware;
  ASSERT_TRUE(surfaceSource.CreateSurface(4, 4, false));
  surfaceSource.FillSurface(4, 4, image.data());
  glTarget.mTextureFlags = kTextureAlpha;
  surfaceTarget.mTextureFlags = kTextureSoftware;
  ASSERT_TRUE(surfaceTarget.CreateSurface(4, 4, true));

  for (TGLTextureData* source : {&glSource, &surfaceSource}) {
    // The target is made and cleared again for each source, so pixels left by the first copy
    // cannot satisfy the second.
    ASSERT_TRUE(glTarget.CreateSurface(4, 4, true));
    TRect area(1, 1, 3, 3);
    source->CopyPixels(2, 3, &area, &glTarget);  // lands at (2, 3); the row below the texture is cut
    std::vector<uint32_t> got = Pixels(&glTarget);
    // Source row 1 lands in row 3, so image[5] and image[6] arrive at indices 14 and 15. Source
    // row 2 would need row 4, which does not exist.
    EXPECT_EQ(got[3 * 4 + 2], uint32_t(image[1 * 4 + 1]));
    EXPECT_EQ(got[3 * 4 + 3], uint32_t(image[1 * 4 + 2]));
    EXPECT_EQ(got[2 * 4 + 2], 0u);
    EXPECT_EQ(got[0], 0u);

    source->CopyPixels(0, 0, nullptr, &surfaceTarget);
    // A software surface as target stays as it was cleared, for either kind of source.
    EXPECT_EQ(Pixels(&surfaceTarget), std::vector<uint32_t>(16, 0u));
  }
}

TEST_F(GLTextureDataTest, CopyToTheDisplayDrawsAnUprightQuad) {
  TGLTextureData data;
  ASSERT_TRUE(data.CreateSurface(100, 60, false));  // internal 128 x 64
  TRect area(10, 4, 74, 36);
  data.CopyPixels(5, 7, &area, nullptr);
  ASSERT_EQ(mHost.mDrawn, &data);
  ASSERT_EQ(mHost.mQuad.size(), 4u);
  // 64 x 32 pixels with their lower edge at display height + y.
  EXPECT_EQ(TVec2(mHost.mQuad[0].mPosition), TVec2(5, 600 - 32 + 7));
  EXPECT_EQ(TVec2(mHost.mQuad[2].mPosition), TVec2(5 + 64, 600 + 7));
  // Texture coordinates divide by the internal size, 128 x 64, and the area is taken without
  // adding the image's offset of (14, 2).
  EXPECT_EQ(mHost.mQuad[0].mUV, TVec2(10 / 128.0f, 4 / 64.0f));
  EXPECT_EQ(mHost.mQuad[2].mUV, TVec2(74 / 128.0f, 36 / 64.0f));
  EXPECT_EQ(uint32_t(mHost.mQuad[1].mDiffuse), 0xffffffffu);

  mHost.mRenderTarget = true;
  data.CopyPixels(5, 7, &area, nullptr);
  // Into a render target the position is the upper left corner itself, with no display height
  // involved: (5, 7) to (5 + 64, 7 + 32).
  EXPECT_EQ(TVec2(mHost.mQuad[0].mPosition), TVec2(5, 7));
  EXPECT_EQ(TVec2(mHost.mQuad[2].mPosition), TVec2(69, 39));
}

TEST_F(GLTextureDataTest, MipmappedUploadBuildsEveryLevel) {
  TGLTextureData data;
  data.mTextureFlags = kTextureMipmap;
  ASSERT_TRUE(data.CreateSurface(8, 8, false));
  // One colour throughout, so averaging at any level must return the same value.
  std::vector<TColor32> image(64, TColor32(0xff336699u));
  data.FillSurface(8, 8, image.data());
  EXPECT_GE(data.GetGLName(), 0);
  glBindTexture(GL_TEXTURE_2D, GLuint(data.GetGLName()));
  GLint width = 0;
  // An 8 x 8 texture halves to 4, 2 and 1, which makes level 3 the last, a single pixel. The query
  // reads the bound texture, hence the bind before it.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 1);
  std::vector<uint32_t> smallest(1);
  glGetTexImage(GL_TEXTURE_2D, 3, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, smallest.data());
  EXPECT_EQ(smallest[0], 0xff336699u);
}
