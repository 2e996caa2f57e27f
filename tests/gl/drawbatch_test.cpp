// ctest-labels: render;display
// Gathering draws into batches changes no pixel: one scene of sprites in
// runs of shared and changing state, lines, triangles, fills, a texture
// changed and one dropped between its draws, a viewport and a clip, drawn
// batched and unbatched, must read back the same.
#include <vector>

#include "core/render/sprite.h"
#include "gl/render_fixture.h"

namespace {

// Renders the same content through two drawing paths and compares the frames read back: gathered
// against separate draws, and fills outside against inside a 2D block. SetUp adds a pair of
// textures to the renderer the base fixture prepares, and small helpers build the draws that
// DrawScene strings together into one frame. DrawScene repaints part of one texture on its way, so
// SetUp must run again between two scenes that are to be compared. The draw call counter, read
// before and after a scene, shows that gathering took place at all.
class DrawBatchTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by
    // itself; mRenderer is still null at this point.
    if (IsSkipped()) return;
    std::vector<uint32_t> disc, checks;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Doubled distances from the centre at 3.5 keep the circle test in whole numbers. The
        // corner (0, 0) gives 49 + 49 = 98 and falls outside; (7, 0) does too and gets alpha 7 *
        // 30 = 210. The outside is thus partly transparent, rising to the right, which makes
        // blending and mirroring visible in the result.
        int dx = 2 * x - 7, dy = 2 * y - 7;
        uint32_t alpha = dx * dx + dy * dy < 49 ? 0xFF000000u : uint32_t(x * 30) << 24;
        disc.push_back(alpha | uint32_t(x * 32) << 16 | uint32_t(y * 32) << 8 | 0x40);
      }
    for (int i = 0; i < 16 * 16; ++i) checks.push_back(((i / 16 + i % 16) % 2) ? 0xFF2080C0u : 0xFFE0C010u);
    mDisc = MakeTexture(8, 8, disc);
    mChecks = MakeTexture(16, 16, checks, false);
    ASSERT_TRUE(mDisc && mChecks);
  }

  static TDrawSpec Spec(float x, float y, float alpha, float angle, float scale, int blend, unsigned flags = 0) {
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.mMatrix.Rotate(angle);
    spec.mBlendMode = blend;
    return spec;
  }

  void Lines(float y, const TColor& colour) {
    TTransformedLitVert v[6];
    TVec2 corners[4] = {TVec2(0, 0), TVec2(1, 0), TVec2(1, 1), TVec2(0, 1)};
    TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
    CreateVertsFromRect(TVec2(0, 0), v, corners, uv, TMat3(), colour.a, colour);
    // The rectangle call serves to fill in the fields besides the position. Every vertex is then a
    // copy of v[0] with its own place, and each pair makes one segment: (20, y) to (50, y + 7),
    // then starting at x 60 and x 100.
    for (int i = 0; i < 6; ++i) {
      v[i] = v[0];
      v[i].mPosition = TVec3(float(20 + 40 * (i / 2) + 30 * (i % 2)), y + float(7 * (i % 2)), 0.1f);
    }
    mRenderer->DrawVertices(TRenderer::kDrawLines, TVertexSet(v, 6));
  }

  void Triangles(float x, const TColor& colour) {
    TTransformedLitVert v[6];
    TVec2 corners[4] = {TVec2(0, 0), TVec2(1, 0), TVec2(1, 1), TVec2(0, 1)};
    TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
    CreateVertsFromRect(TVec2(0, 0), v, corners, uv, TMat3(), colour.a, colour);
    // Two separate triangles, three points each, as offsets from (x, 180). They reach 40 pixels to
    // the right, so the calls at x 20 and x 70 do not overlap.
    const float at[6][2] = {{0, 0}, {25, 5}, {5, 30}, {30, 10}, {40, 40}, {12, 35}};
    for (int i = 0; i < 6; ++i) {
      v[i] = v[0];
      v[i].mPosition = TVec3(x + at[i][0], 180 + at[i][1], 0.1f);
    }
    mRenderer->SetTexture(nullptr);
    mRenderer->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(v, 6));
  }

  // The whole frame, read back.
  std::vector<TColor32> DrawScene(bool batching) {
    mHandler->SetDrawBatching(batching);
    // Drawn into a target first; the frame shows it.
    auto target = TTexture::Create(32, 32, true);
    // The target has to be finished before BeginFrame, since a render target is refused inside a
    // frame. Its sprites are 12 pixels wide but 4 apart, so they overlap and their order shows in
    // the pixels.
    EXPECT_TRUE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetOverlay));
    EXPECT_TRUE(mRenderer->Begin2d());
    for (int i = 0; i < 6; ++i) mDisc->DrawSprite(Spec(6.0f + 4 * i, 16, 0.9f, 0.3f * i, 1.5f, -1));
    mRenderer->End2d();
    mRenderer->EndRenderTarget();

    BeginFrame(TColor(0.1f, 0.2f, 0.3f, 1));
    // Runs of one texture and blend mode, broken by changes of either.
    for (int i = 0; i < 40; ++i) {
      // The texture changes every seven sprites, and sprites 12, 16, 25, 33 and 38 get a blend
      // mode of their own. The 40 sprites therefore fall into 16 runs of equal texture and blend
      // mode, some of them a single sprite long.
      bool checks = (i / 7) % 2 == 1;
      int blend = i % 13 == 12 ? TRenderer::kBlendAdditiveAlpha : (i % 17 == 16 ? TRenderer::kBlendSubtractive : -1);
      // Mirroring changes from sprite to sprite within a run, as do alpha, angle and scale, so
      // gathered sprites must keep their own values.
      unsigned flags = (i % 5 == 0 ? unsigned(kDrawMirrorX) : 0u) | (i % 3 == 0 ? unsigned(kDrawMirrorY) : 0u);
      (checks ? mChecks : mDisc)
          ->DrawSprite(Spec(float(10 + (i * 37) % 300), float(10 + (i * 23) % 150), 0.4f + 0.015f * i, 0.21f * i,
                            0.5f + 0.07f * (i % 9), blend, flags));
    }
    mRenderer->SetBlendMode(TRenderer::kBlendNormal);
    TDrawSpec part = Spec(200, 60, 1, 0.5f, 2, TRenderer::kBlendMultiplicative, kDrawSourceRect);
    part.mSourceRect = TRect(2, 3, 11, 14);
    mChecks->DrawSprite(part);
    mChecks->DrawSprite(Spec(240, 90, 1, 0, 1, TRenderer::kBlendOpaque));
    Lines(140, TColor(1, 1, 0.5f, 0.8f));
    Lines(150, TColor(0.2f, 1, 1, 0.6f));
    Triangles(20, TColor(0.9f, 0.3f, 0.1f, 0.7f));
    Triangles(70, TColor(0.3f, 0.9f, 0.1f, 0.5f));
    mRenderer->SetBlendMode(TRenderer::kBlendNormal);
    target->DrawSprite(Spec(290, 200, 1, 0.2f, 1, -1));

    // A fill between draws; then a change to a drawn texture, which the
    // earlier draws must not show, and one dropped with its draws pending.
    mDisc->DrawSprite(Spec(150, 200, 1, 0, 2, -1));
    // The fill covers sprites drawn before it and lies under the disc drawn next at (160, 110).
    // Pending draws that came out on the wrong side of it would change the picture.
    mRenderer->FillRect(TURect(100, 100, 180, 130), TColor(0.3f, 0.6f, 0.2f, 0.7f), nullptr);
    mDisc->DrawSprite(Spec(160, 110, 1, 0.4f, 2, -1));
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    EXPECT_TRUE(mDisc->Lock(&pixels, &pitch));
    // The pitch counts pixels, not bytes. Row 3 turns white between two draws of the same disc:
    // the one at (160, 110) must show the old row, the one at (180, 110) the new.
    for (int x = 0; x < 8; ++x) pixels[size_t(3) * pitch + x] = TColor32(0xFFFFFFFFu);
    mDisc->Unlock();
    mDisc->DrawSprite(Spec(180, 110, 1, 0.4f, 2, -1));
    auto dropped = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xC0FF00FFu));
    dropped->DrawSprite(Spec(60, 60, 1, 0.7f, 3, -1));
    // With another texture state set, the reset below gives up the test's own reference while the
    // sprite at (60, 60) may still be waiting to be drawn.
    mRenderer->SetTexture(nullptr);
    dropped.reset();

    // A viewport and a clipping rectangle cut what follows.
    mRenderer->PushViewport(TRect(30, 40, 230, 200));
    mRenderer->PushClippingRectangle(TURect(50, 50, 200, 160));
    // Sprites are placed by their centre, relative to the viewport, so the first one sits on the
    // viewport's corner and is cut there.
    for (int i = 0; i < 10; ++i) mDisc->DrawSprite(Spec(float(20 * i), float(10 * i), 1, 0.1f * i, 2, -1));
    mRenderer->PopClippingRectangle();
    mRenderer->PopViewport();
    // The first eight of these centres, x 300 down to 237, lie right of the popped viewport's edge
    // at 230. State left over from the block above would cut them away.
    for (int i = 0; i < 10; ++i) mDisc->DrawSprite(Spec(float(300 - 9 * i), float(230 - 5 * i), 0.8f, 0, 1, -1));
    EndFrame();
    return mHandler->ReadFrame(TRect(0, 0, kWidth, kHeight));
  }

  std::shared_ptr<TTexture> mDisc, mChecks;
};

TEST_F(DrawBatchTest, ABatchedFrameEqualsAnUnbatchedOnePixelForPixel) {
  // The texture changed in the scene: each run starts from the same one.
  auto fresh = mDisc;
  unsigned long before = mHandler->GetDrawCallCount();
  std::vector<TColor32> unbatched = DrawScene(false);
  unsigned long separate = mHandler->GetDrawCallCount() - before;
  // The first scene left row 3 of the disc white. Without new textures the discs drawn ahead of
  // the Lock would already differ in the second scene.
  SetUp();
  before = mHandler->GetDrawCallCount();
  std::vector<TColor32> batched = DrawScene(true);
  unsigned long gathered = mHandler->GetDrawCallCount() - before;
  // The loop below indexes both frames by the size of one, so unequal sizes must end the test
  // here.
  ASSERT_EQ(batched.size(), unbatched.size());
  size_t differing = 0;
  for (size_t i = 0; i < batched.size(); ++i) differing += batched[i] != unbatched[i];
  EXPECT_EQ(differing, 0u) << "of " << batched.size() << " pixels";
  // Equal pixels alone would also pass if nothing were gathered. This asks for less than a third
  // of the calls: 90 separate draws would allow 29 at most.
  EXPECT_LT(gathered * 3, separate) << gathered << " draws batched, " << separate << " alone";
}

TEST_F(DrawBatchTest, FillsInsideAndOutsideA2dBlockSetTheSamePixels) {
  // Values where two conversions to bytes could disagree: 0.3 * 255 = 76.5 lies halfway between
  // two steps, 0.004 and 0.996 lie near the ends, and the last colour leaves the range 0 to 1 on
  // both sides.
  const TColor colours[] = {TColor(0.3f, 0.6f, 0.2f, 0.7f), TColor(1, 0, 0.5f, 1), TColor(0.004f, 0.996f, 0.5f, 0.25f),
                            TColor(1.5f, -0.5f, 0.33f, 2)};
  auto fill = [&](bool in2d) {
    EXPECT_TRUE(mRenderer->BeginDraw(false));
    if (in2d) { EXPECT_TRUE(mRenderer->Begin2d()); }
    mRenderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), nullptr);
    mRenderer->PushClippingRectangle(TURect(5, 7, 300, 230));
    for (int i = 0; i < 4; ++i)
      mRenderer->FillRect(TURect(10 + 70 * i, 3 + 20 * i, 80 + 70 * i, 250 - 10 * i), colours[i], nullptr);
    mRenderer->PopClippingRectangle();
    if (in2d) mRenderer->End2d();
    mRenderer->EndDraw(false);
    return mHandler->ReadFrame(TRect(0, 0, kWidth, kHeight));
  };
  std::vector<TColor32> drawn = fill(false), cleared = fill(true);
  EXPECT_TRUE(drawn == cleared);
  // Two blank frames would also be equal, so one pixel of the first strip must have colour. The
  // mask leaves alpha out of the check.
  EXPECT_NE(uint32_t(drawn[size_t(100) * kWidth + 20]) & 0xFFFFFFu, 0u) << "filled";
  EXPECT_EQ(uint32_t(drawn[size_t(2) * kWidth + 20]) & 0xFFFFFFu, 0u) << "outside the clip";
}

}  // namespace
