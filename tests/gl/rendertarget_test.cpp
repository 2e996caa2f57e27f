// ctest-labels: render;display
#include "gl/render_fixture.h"

namespace {

using RenderTargetTest = RenderFixture;

// Pixels read as 0xAARRGGBB, with alpha in the top byte, which is why the tests shift by 24 to get
// at it.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// Draws a white quad over the target's left half.
void DrawLeftHalf(TRenderer* renderer, const std::shared_ptr<TTexture>& white, int width, int height) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller still
  // reaches its EndRenderTarget.
  ASSERT_TRUE(renderer->Begin2d());
  TDrawSpec spec(TVec2(0, 0), 1.0f, 1.0f, kDrawAtOffset);
  // The factors assume an 8 x 8 texture: for a 16 x 8 target they are 16 / 2 / 8 = 1 and 8 / 8 =
  // 1, so the quad covers columns 0 to 7.
  spec.mMatrix.Scale(float(width) / 2 / 8, float(height) / 8);
  // Column 2 of the matrix is the translation. Setting it after the scaling pins the quad to the
  // target's corner.
  spec.mMatrix[2] = TVec3(0, 0, 1);
  white->DrawSprite(spec);
  renderer->End2d();
}

TEST_F(RenderTargetTest, OpaqueTargetsStartFromTheFrameInOpenGLRowOrder) {
  // The frame's top-left 16 x 8: top half green, bottom half blue.
  BeginFrame(TColor(0, 0, 1, 1));
  // Rows 0 to 3 turn green on the blue clear colour, so a copy with its rows in the wrong order
  // would swap the two colours expected below.
  mRenderer->FillRect(TURect(0, 0, 16, 4), TColor(0, 1, 0, 1), nullptr);
  EndFrame();
  auto white = MakeTexture(8, 8, std::vector<uint32_t>(64, kWhite));
  for (auto mode : {TRenderer::kRenderTargetOpaque, TRenderer::kRenderTargetKeepAlpha}) {
    auto target = TTexture::Create(16, 8, true);
    ASSERT_TRUE(mRenderer->BeginRenderTarget(target, mode));
    ASSERT_TRUE(mRenderer->Begin2d());
    mRenderer->FillRect(TURect(12, 0, 16, 2), TColor(1, 0, 0, 0.5f), nullptr);
    mRenderer->End2d();
    mRenderer->EndRenderTarget();
    // Row 0 of the texture is the region's lowest OpenGL row: the frame's row 7.
    EXPECT_EQ(TexturePixel(target, 0, 0), kBlue) << mode;
    // Row 7 of the texture is the frame's row 0, one of the green ones.
    EXPECT_EQ(TexturePixel(target, 0, 7), kGreen) << mode;
    // The colour is checked apart from the alpha, because the two modes differ only in the alpha
    // they leave for the half-transparent fill.
    uint32_t filled = TexturePixel(target, 12, 0);
    EXPECT_EQ(filled & 0xFFFFFF, 0xFF0000u) << mode;
    if (mode == TRenderer::kRenderTargetOpaque)
      EXPECT_EQ(filled >> 24, 255u);
    else
      EXPECT_NEAR(double(filled >> 24), 127.5, 1.0) << "the rendered alpha is kept";
  }
  EXPECT_EQ(Pixel(0, 0), kGreen) << "the frame is untouched";
}

TEST_F(RenderTargetTest, OverlayTargetsStartFromTheTexturesOwnPixels) {
  // Nothing is drawn between begin and end, so the readback shows just what each mode starts from
  // and does to the alpha.
  std::vector<uint32_t> pixels(64, 0x80112233u);
  pixels[0] = 0x40FF0000u;
  for (auto mode : {TRenderer::kRenderTargetOverlayOpaque, TRenderer::kRenderTargetOverlay}) {
    auto target = MakeTexture(8, 8, pixels);
    ASSERT_TRUE(mRenderer->BeginRenderTarget(target, mode));
    mRenderer->EndRenderTarget();
    bool opaque = mode == TRenderer::kRenderTargetOverlayOpaque;
    // The opaque mode raises the alpha to 255 and leaves the colour unscaled: 0x40FF0000 becomes
    // 0xFFFF0000.
    EXPECT_EQ(TexturePixel(target, 0, 0), opaque ? 0xFFFF0000u : 0x40FF0000u) << mode;
    EXPECT_EQ(TexturePixel(target, 7, 7), opaque ? 0xFF112233u : 0x80112233u) << mode;
  }
}

TEST_F(RenderTargetTest, AlphaTargetsReplaceOnlyTheAlphaByTheCoverage) {
  auto white = MakeTexture(8, 8, std::vector<uint32_t>(64, kWhite));
  auto target = MakeTexture(16, 8, std::vector<uint32_t>(128, 0x80336699u));
  ASSERT_TRUE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetAlpha));
  DrawLeftHalf(mRenderer, white, 16, 8);
  mRenderer->EndRenderTarget();
  EXPECT_EQ(TexturePixel(target, 0, 0), 0xFF336699u);
  EXPECT_EQ(TexturePixel(target, 7, 7), 0xFF336699u);
  // Where nothing was drawn the alpha falls from 0x80 to 0, so the old alpha does not survive; the
  // colour 336699 does.
  EXPECT_EQ(TexturePixel(target, 8, 0), 0x00336699u);
  EXPECT_EQ(TexturePixel(target, 15, 7), 0x00336699u);
}

TEST_F(RenderTargetTest, AlphaTargetsAddTheCoverageOfEveryBlendMode) {
  // Half-transparent white drawn twice: normal and subtractive blends add.
  auto half = MakeTexture(8, 8, std::vector<uint32_t>(64, 0x40FFFFFFu));
  struct Case {
    TRenderer::EBlendMode mode;
    int expected;
  };
  // One draw covers 0x40 = 64. Two add up to 128, while the opaque mode replaces the first draw by
  // the second and stays at 64.
  const Case cases[] = {{TRenderer::kBlendNormal, 128}, {TRenderer::kBlendSubtractive, 128},
                        {TRenderer::kBlendOpaque, 64}};
  for (const Case& c : cases) {
    auto target = TTexture::Create(8, 8, true);
    ASSERT_TRUE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetAlpha));
    ASSERT_TRUE(mRenderer->Begin2d());
    for (int i = 0; i < 2; ++i) {
      // Centred at (4, 4), the 8 x 8 sprite covers the whole target.
      TDrawSpec spec(TVec2(4, 4));
      spec.mBlendMode = c.mode;
      half->DrawSprite(spec);
    }
    mRenderer->End2d();
    mRenderer->EndRenderTarget();
    EXPECT_NEAR(double(TexturePixel(target, 4, 4) >> 24), c.expected, 2.0) << "mode " << c.mode;
  }
}

TEST_F(RenderTargetTest, TargetsLargerThanTheDisplayWork) {
  auto target = TTexture::Create(512, 300, true);
  ASSERT_TRUE(target);
  // The clip is widened to the full target for this drawing, and the pop below keeps the clip
  // stack balanced.
  mRenderer->PushClippingRectangle(TURect(0, 0, 512, 300));
  ASSERT_TRUE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetOverlay));
  ASSERT_TRUE(mRenderer->Begin2d());
  mRenderer->FillRect(TURect(400, 250, 510, 299), TColor(0, 0, 1, 1), nullptr);
  mRenderer->End2d();
  mRenderer->EndRenderTarget();
  mRenderer->PopClippingRectangle();
  EXPECT_EQ(TexturePixel(target, 400, 250), kBlue);
  // Right and bottom edges are exclusive: filling up to 510 and 299 ends at column 509 and row
  // 298.
  EXPECT_EQ(TexturePixel(target, 509, 298), kBlue);
  EXPECT_EQ(TexturePixel(target, 399, 250), 0u);
  EXPECT_EQ(TexturePixel(target, 510, 299), 0u);
}

TEST_F(RenderTargetTest, DrawsSpritesUprightIntoTheTexture) {
  // Row 0 of an image drawn into a target lands in row 0 of the texture.
  std::vector<uint32_t> pixels(64, kBlue);
  // Only row 0 is red, so an image drawn upside down would show its red in row 7 instead.
  for (int x = 0; x < 8; ++x) pixels[size_t(x)] = kRed;
  auto image = MakeTexture(8, 8, pixels);
  auto target = TTexture::Create(8, 8, true);
  ASSERT_TRUE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetOverlay));
  ASSERT_TRUE(mRenderer->Begin2d());
  image->DrawSprite(TDrawSpec(TVec2(4, 4)));
  mRenderer->End2d();
  mRenderer->EndRenderTarget();
  EXPECT_EQ(TexturePixel(target, 3, 0), kRed);
  EXPECT_EQ(TexturePixel(target, 3, 1), kBlue);
  EXPECT_EQ(TexturePixel(target, 3, 7), kBlue);
}

}  // namespace
