// ctest-labels: render;display
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/files/file.h"
#include "core/anim/luaparticlesystem.h"
#include "core/base/task.h"
#include "core/base/timer.h"
#include "gl/render_fixture.h"
#include "support/anm_writer.h"
#include "support/image_files.h"
#include "support/test_support.h"

namespace {

// Puts a two-colour strip and its animation on disk, so that the colour of a pixel read back tells
// which frame was drawn.
class AnimationDisplay : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base class returns only from the base SetUp, so it must be checked here.
    // TearDown still runs after a skip, which is why it tests mDir for being empty.
    if (IsSkipped()) return;
    mDir = testsupport::MakeTempDir("animdisplay");
    // 32 x 16: red on the left half, green on the right.
    testsupport::TPngImage image;
    image.width = 32;
    image.height = 16;
    // PNG colour type 2 is RGB without alpha, so each pixel below adds three samples.
    image.colorType = 2;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        bool left = x < 16;
        image.samples.insert(image.samples.end(), {left ? 255u : 0u, left ? 0u : 255u, 0u});
      }
    Put("fx/strip.png", testsupport::EncodePng(image));
    testsupport::TAnmSpec spec;
    spec.image = "strip.png";
    for (int i = 0; i < 2; ++i) {
      testsupport::TAnmFrameSpec f;
      // Frame 0 is the red half and frame 1 the green one. Registration point (8, 8) centres a
      // frame on its draw position.
      f.x = 16 * i;
      f.w = f.h = 16;
      f.regx = 8;
      f.regy = 8;
      spec.frames.push_back(f);
    }
    Put("fx/strip.anm", testsupport::WriteAnm(spec));
    TFile::mResourceMap["fx/spark.png"] = testsupport::SourcePath("data/assets/fx/spark.png").c_str();
    TFile::mResourceMap["fx/sparks.lua"] = testsupport::SourcePath("data/assets/fx/sparks.lua").c_str();
    TTexture::RegisterAssetLoader();
  }
  void TearDown() override {
    TFile::mResourceMap.clear();
    if (!mDir.empty()) testsupport::RemoveTree(mDir);
    RenderFixture::TearDown();
  }

  void Put(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(mDir + "/" + name, bytes);
    TFile::mResourceMap[name.c_str()] = (mDir + "/" + name).c_str();
  }

  std::string mDir;
};

// Colours are packed as ARGB: for 0xFF00FF00 this gives 0xFF, while Red gives 0.
uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }

}  // namespace

TEST_F(AnimationDisplay, TwoSpritesOfOneTextureShowTheirOwnFrames) {
  auto texture = TAnimatedTexture::Get("fx/strip", "", "");
  ASSERT_TRUE(texture) << "the image is found in the animation's folder";
  // Equal arguments return the same object; a different third argument makes a separate one.
  EXPECT_EQ(TAnimatedTexture::Get("fx/strip", "", ""), texture);
  EXPECT_NE(TAnimatedTexture::Get("fx/strip", "", "fx/strip.png"), texture);

  auto left = TAnimatedSprite::Create(0);
  auto right = TAnimatedSprite::Create(0);
  left->SetTexture(texture);
  right->SetTexture(texture);
  left->SetCurrentFrame(0);
  right->SetCurrentFrame(1);
  BeginFrame();
  left->Draw(TDrawSpec(TVec2(50, 50)), 0);
  right->Draw(TDrawSpec(TVec2(150, 50)), 0);
  // Changes the frame after both sprites have drawn. The left one must still come out red, so a
  // draw has to use the frame that was current when it was called.
  texture->SetCurrentFrame(1);
  TDrawSpec mirrored(TVec2(250, 50), 1.0f, 1.0f, kDrawMirrorX);
  texture->DrawSprite(mirrored);
  // A caller's source rectangle counts from the frame's corner.
  TDrawSpec corner(TVec2(50, 150));
  // The rectangle is relative to frame 1, so it takes x 16 to 20 of the strip, which is green. The
  // registration point still applies: 50 - 8 = 42, so the patch covers 42 to 46, with pixel 43
  // inside it and 47 outside.
  corner.mFlags = kDrawSourceRect;
  corner.mSourceRect = TRect(0, 0, 4, 4);
  texture->DrawSprite(corner);
  texture->SetCurrentFrame(-1);
  texture->DrawSprite(TDrawSpec(TVec2(150, 150)));
  EndFrame();
  EXPECT_TRUE(Near(Pixel(43, 143), 0xFF00FF00u, 8));
  EXPECT_TRUE(Near(Pixel(47, 147), 0xFF000000u, 8));
  EXPECT_TRUE(Near(Pixel(150, 150), 0xFF000000u, 8)) << "frame -1 draws nothing";
  EXPECT_TRUE(Near(Pixel(50, 50), 0xFFFF0000u, 8));
  // The frame covers 42 to 58 in both directions, so 43 is just inside and 41 just outside.
  EXPECT_TRUE(Near(Pixel(43, 43), 0xFFFF0000u, 8)) << "the registration point sits at the position";
  EXPECT_TRUE(Near(Pixel(41, 41), 0xFF000000u, 8));
  EXPECT_TRUE(Near(Pixel(150, 50), 0xFF00FF00u, 8));
  EXPECT_TRUE(Near(Pixel(250, 50), 0xFF00FF00u, 8));
}

TEST_F(AnimationDisplay, RunSwitchesToAnotherAnimationInsideTheCoroutine) {
  vodad::TFakePlatformTimer timer(500);
  testsupport::TAnmSpec spec;
  spec.image = "strip.png";
  spec.frames.resize(1);
  spec.frames[0].w = spec.frames[0].h = 4;
  spec.withScript = true;
  spec.script = "function Go() SetCurrentFrame(0); run{'fx/strip'} end";
  Put("fx/starter.anm", testsupport::WriteAnm(spec));
  auto starter = TAnimatedTexture::Get("fx/starter", "", "");
  ASSERT_TRUE(starter);
  auto sprite = TAnimatedSprite::Create(0);
  sprite->SetTexture(starter);
  sprite->Play("Go");
  // run takes effect inside Play, so the sprite already has the strip as its source before any
  // time passes.
  ASSERT_TRUE(sprite->GetSource());
  EXPECT_EQ(sprite->GetSource(), TAnimatedTexture::Get("fx/strip", "", ""));
  EXPECT_TRUE(sprite->IsPlaying(0));
  timer.Advance(60);
  TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
  EXPECT_EQ(sprite->GetCurrentFrame(), 1) << "the strip's default script shows its second frame";
  // The strip's default script holds two frames for 60 ms each, so the coroutine ends 120 ms after
  // Play.
  timer.Advance(60);
  TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
  EXPECT_FALSE(sprite->IsPlaying(0));
}

TEST_F(AnimationDisplay, SparksAppearInTheFrame) {
  TLuaParticleSystem sparks;
  ASSERT_TRUE(sparks.Init("assets/fx/sparks.lua"));
  // Ten updates of 20 give the emitter time to build up particles before the single drawn frame.
  for (int i = 0; i < 10; ++i) sparks.Update(20);
  ASSERT_GT(sparks.GetParticleCount(), 5);
  BeginFrame();
  sparks.Draw(TVec3(160, 180, 0));
  EndFrame();
  std::vector<TColor32> region = mHandler->ReadFrame(TRect(120, 140, 200, 200));
  uint32_t brightest = 0;
  // Yellow needs red and green together, so the smaller of the two rates a pixel and pure red or
  // pure green scores 0. The maximum is taken because one bright spark is enough.
  for (uint32_t p : region) brightest = std::max(brightest, std::min(Red(p), Green(p)));
  EXPECT_GT(brightest, 100u) << "yellow sparks near the emitter";
  // The far corner must stay black, which shows that the sparks do not spill over the whole frame.
  std::vector<TColor32> far = mHandler->ReadFrame(TRect(0, 0, 40, 40));
  for (uint32_t p : far) ASSERT_TRUE(Near(p, 0xFF000000u, 2));
}
