#pragma once
// The game services (on a scratch folder, with a hand-driven clock) and an
// OpenGL context, for the HUD's sprites: pixel hit tests draw, and animated
// textures load from files written here. Sounds are read back from the
// settings' effect channels; nothing is heard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/config.h"
#include "core/base/task.h"
#include "game/core/gamecoretestsupport.h"
#include "gl/render_fixture.h"
#include "support/anm_writer.h"
#include "support/image_files.h"

namespace hudtest {

// The renderer fixture's context and asset manager, run inside another fixture.
class RenderContext : public RenderFixture {
 public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  using RenderFixture::MakeTexture;
};

class HudFixture : public gamecoretest::GameCoreFixture {
 protected:
  void SetUp() override {
    GameCoreFixture::SetUp();
    mRender.Start();
    if (IsSkipped()) return;
    TConfig::SetConfig(TConfig::kSpriteAlwaysTestChildren, "1");
    TTexture::RegisterAssetLoader();
    Step(0);
    TakeSounds();
  }
  void TearDown() override {
    TConfig::SetConfig(TConfig::kSpriteAlwaysTestChildren, "");
    mRender.Stop();
    GameCoreFixture::TearDown();
  }

  // A texture of width x height, opaque white where x < opaqueWidth.
  static std::shared_ptr<TTexture> Texture(int width, int height, int opaqueWidth) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = x < opaqueWidth ? 0xFFFFFFFFu : 0u;
    return RenderContext::MakeTexture(width, height, pixels);
  }

  // An opaque animation of frames of width x height, found under its name.
  std::shared_ptr<TAnimatedTexture> Animation(const std::string& name, int frames, int width, int height = 0) {
    if (height == 0) height = width;
    Picture(name, frames * width, height);
    testsupport::TAnmSpec spec;
    spec.image = name.substr(name.rfind('/') + 1) + ".png";
    for (int i = 0; i < frames; ++i) {
      testsupport::TAnmFrameSpec f;
      f.x = width * i;
      f.w = width;
      f.h = height;
      f.regx = width / 2;
      f.regy = height / 2;
      spec.frames.push_back(f);
    }
    Put(name + ".anm", testsupport::WriteAnm(spec));
    auto texture = TAnimatedTexture::Get(name.c_str(), "", "");
    EXPECT_TRUE(texture) << name;
    return texture;
  }

  // An opaque PNG found under its name (without ".png").
  void Picture(const std::string& name, int width, int height) {
    testsupport::TPngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 6;
    image.samples.assign(size_t(width) * size_t(height) * 4, 255);
    Put(name + ".png", testsupport::EncodePng(image));
  }

  void Put(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(mDir + "/data/" + name, bytes);
    TFile::mResourceMap[name.c_str()] = (mDir + "/data/" + name).c_str();
  }

  // One frame of ms: the clock, the settings' frame time and the animations.
  void Step(uint32_t ms) {
    mTimer.Advance(ms);
    Prefs().Update();
    TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
  }

  // The sounds played since the last call (at most the 8 effect channels).
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> sounds;
    int next = Prefs().GetNextEffectChannel();
    for (int channel = mSoundChannel; channel != next; channel = (channel + 1) % Settings::kEffectChannels) {
      const std::shared_ptr<TSound>& sound = Prefs().GetEffectChannel(channel);
      sounds.push_back(sound ? sound->GetName().c_str() : "(none)");
    }
    mSoundChannel = next;
    return sounds;
  }

  RenderContext mRender;

 private:
  int mSoundChannel = 0;
};

}  // namespace hudtest
