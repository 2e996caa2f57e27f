// ctest-labels: render
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/base/task.h"
#include "core/base/timer.h"
#include "support/anm_writer.h"
#include "support/test_support.h"

namespace {

// Each test writes its animations into a temporary folder and registers them in the static
// resource map, which TearDown empties so that no path reaches a later test. The clock is fake and
// advances only through Step.
class AnimatedSprite : public ::testing::Test {
 protected:
  void SetUp() override { mDir = testsupport::MakeTempDir("animsprite"); }
  void TearDown() override {
    TFile::mResourceMap.clear();
    testsupport::RemoveTree(mDir);
  }

  // A four-frame animation with the given script (empty: the default one).
  std::shared_ptr<TAnimatedTexture> Animation(const std::string& name, const std::string& script) {
    testsupport::TAnmSpec spec;
    for (int i = 0; i < 4; ++i) {
      testsupport::TAnmFrameSpec f;
      // The four cells lie side by side, frame i at x = 16 * i. The registration point (8, 15) is
      // at the bottom centre of a cell, and the rectangle test below depends on it.
      f.x = 16 * i;
      f.w = f.h = 16;
      f.regx = 8;
      f.regy = 15;
      spec.frames.push_back(f);
    }
    // An empty script leaves the script chunk out of the file, so the parser supplies its default
    // DoAnim.
    spec.withScript = !script.empty();
    spec.script = script;
    std::string file = "anim/" + name + ".anm";
    testsupport::WriteFile(mDir + "/" + file, testsupport::WriteAnm(spec));
    TFile::mResourceMap[file.c_str()] = (mDir + "/" + file).c_str();
    auto texture = std::make_shared<TAnimatedTexture>(file.c_str());
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(texture->ParseAnimation("", ""));
    return texture;
  }

  std::shared_ptr<TAnimatedSprite> Sprite(std::shared_ptr<TAnimatedTexture> texture) {
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(texture);
    return sprite;
  }

  // Advances the fake time and runs the animation tasks once.
  void Step(uint32_t ms) {
    mTimer.Advance(ms);
    TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
  }

  std::string mDir;
  TAssetManager mManager;
  vodad::TFakePlatformTimer mTimer{1000};
};

}  // namespace

TEST_F(AnimatedSprite, DefaultScriptShowsEachFrameFor60msAndStops) {
  auto sprite = Sprite(Animation("walk", ""));
  EXPECT_FALSE(sprite->IsPlaying(0));
  sprite->Play("DoAnim");
  // Play runs the script up to its first wait, so frame 0 can be read before any Step.
  std::vector<int> seen{sprite->GetCurrentFrame()};
  EXPECT_TRUE(sprite->IsPlaying(0));
  for (int frame = 1; frame < 4; ++frame) {
    Step(59);
    EXPECT_EQ(sprite->GetCurrentFrame(), frame - 1) << "held for 60 ms";
    Step(1);
    seen.push_back(sprite->GetCurrentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  // The last frame is held for its full 60 ms too, so the coroutine is still alive here and ends
  // only with the next step.
  EXPECT_TRUE(sprite->IsPlaying(0));
  Step(60);
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_EQ(sprite->GetCurrentFrame(), 3);
  Step(500);
  EXPECT_EQ(sprite->GetCurrentFrame(), 3);
}

// Frame lists count from 1 but SetCurrentFrame counts from 0: loop(2, {2,3}) reports frames 1, 2,
// 1, 2, while SetCurrentFrame(2) reports 2.
TEST_F(AnimatedSprite, FadeLoopAndWaitCommands) {
  auto sprite = Sprite(Animation("fade",
                                 "function Fade() delay(10); fadeout(4); frames{1,2,3,4} end "
                                 "function Twice() delay(10); loop(2, {2,3}) end "
                                 "function Hold() SetCurrentFrame(2); WaitLuaNextFrame(); SetCurrentFrame(3) end"));
  sprite->Play("Fade");
  std::vector<float> alphas{sprite->GetAlpha()};
  for (int i = 0; i < 3; ++i) {
    Step(10);
    alphas.push_back(sprite->GetAlpha());
  }
  // fadeout(4) takes a quarter off with each frame, starting with the first: 1 - 0.25 = 0.75 right
  // after Play and 0 on the fourth. Quarters are exact in binary, so the floats can be compared
  // directly.
  EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));

  sprite->Play("Twice");
  std::vector<int> frames{sprite->GetCurrentFrame()};
  for (int i = 0; i < 4; ++i) {
    Step(10);
    frames.push_back(sprite->GetCurrentFrame());
  }
  // The fourth step only ends the last hold, so the fifth reading repeats frame 2.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 2, 2}));
  EXPECT_FALSE(sprite->IsPlaying(0));

  sprite->Play("Hold");
  Step(5000);
  EXPECT_EQ(sprite->GetCurrentFrame(), 2) << "waits without a delay until resumed";
  EXPECT_TRUE(sprite->IsPlaying(0));
  // Lifts the wait left by WaitLuaNextFrame; the script then goes on in the next task pass.
  sprite->Pause(false, 0);
  Step(1);
  EXPECT_EQ(sprite->GetCurrentFrame(), 3);
  EXPECT_FALSE(sprite->IsPlaying(0));
}

TEST_F(AnimatedSprite, HaltStopAndDieFromTheScript) {
  auto texture = Animation("control",
                           "function Dies() SetCurrentFrame(1); die(); SetCurrentFrame(3) end "
                           "function Forever() delay(10); while true do frames{1,2} end end");
  auto sprite = Sprite(texture);
  sprite->Play("Dies");
  // Dies never waits, so the whole function has run by the time Play returns and no Step is
  // needed.
  EXPECT_EQ(sprite->GetCurrentFrame(), 3) << "the coroutine runs on after die()";
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_EQ(sprite->GetScript(), nullptr);
  sprite->Play("Forever");
  EXPECT_NE(sprite->GetScript(), nullptr) << "a new state after die()";
  Step(10);
  EXPECT_EQ(sprite->GetCurrentFrame(), 1);
  sprite->Stop();
  // Forever has no end of its own. If Stop left the coroutine alive, this pass would resume it.
  Step(50);
  EXPECT_EQ(sprite->GetCurrentFrame(), 1);
  EXPECT_FALSE(sprite->IsPlaying(0));

  sprite->Play("");
  EXPECT_FALSE(sprite->IsPlaying(0));
}

// The second argument of Pause and IsPlaying selects the reach: 0 means this sprite alone, -1
// includes its children.
TEST_F(AnimatedSprite, PauseAndIsPlayingReachAnimatedChildren) {
  auto texture = Animation("tree",
                           "function Run() delay(10); while true do frames{1,2,3,4} end end "
                           "function HaltAll() halt() end");
  auto parent = Sprite(texture);
  auto child = Sprite(texture);
  parent->AddChild(child);
  child->Play("Run");
  EXPECT_FALSE(parent->IsPlaying(0));
  EXPECT_TRUE(parent->IsPlaying(-1));
  parent->Pause(true, -1);
  Step(10);
  EXPECT_EQ(child->GetCurrentFrame(), 1) << "a parent without a coroutine passes nothing on";
  // Playing an empty name runs no function, yet afterwards the parent hands Pause on to its child,
  // which the same call above did not do.
  parent->Play("");
  parent->Pause(true, -1);
  Step(50);
  EXPECT_EQ(child->GetCurrentFrame(), 1);
  parent->Pause(false, -1);
  // One millisecond is enough: after the pause the child does not serve a fresh 10 ms delay.
  Step(1);
  EXPECT_EQ(child->GetCurrentFrame(), 2);
  parent->Play("HaltAll");
  Step(50);
  EXPECT_EQ(child->GetCurrentFrame(), 2) << "halt() from the parent's script";
  EXPECT_TRUE(parent->IsPlaying(-1)) << "paused, not finished";
}

// The shared texture has a single current frame, so each sprite stores its own and sets it on the
// texture when it draws or measures.
TEST_F(AnimatedSprite, SpritesSharingATextureKeepTheirOwnFrames) {
  auto texture = Animation("shared", "");
  auto a = Sprite(texture);
  auto b = Sprite(texture);
  a->SetCurrentFrame(1);
  b->SetCurrentFrame(3);
  a->Draw(TDrawSpec(), 0);
  EXPECT_EQ(texture->GetCurrentFrame(), 1);
  b->Draw(TDrawSpec(), 0);
  EXPECT_EQ(texture->GetCurrentFrame(), 3);
  TRect rect = a->GetRect(TDrawSpec(TVec2(100, 100)), 0);
  EXPECT_EQ(texture->GetCurrentFrame(), 1);
  // 100 - 8 = 92 across and 100 - 15 = 85 down.
  EXPECT_EQ(rect.left, 92) << "the registration point sits at the position";
  EXPECT_EQ(rect.top, 85);

  // The sprite stores 7 although the animation has four frames, while the texture stays at 1. A
  // value of -2 is ignored and leaves the 7 in place.
  a->SetCurrentFrame(7);
  EXPECT_EQ(a->GetCurrentFrame(), 7);
  EXPECT_EQ(texture->GetCurrentFrame(), 1);
  a->SetCurrentFrame(-2);
  EXPECT_EQ(a->GetCurrentFrame(), 7);

  auto plain = TAnimatedSprite::Create(0);
  plain->SetTexture(std::make_shared<TTexture>());
  EXPECT_EQ(plain->GetNumFrames(), 1);
  EXPECT_EQ(plain->GetSource(), nullptr);
  plain->Play("DoAnim");
  EXPECT_FALSE(plain->IsPlaying(0));
  // The upper bound is exclusive, and an empty range gives back the lower bound.
  EXPECT_EQ(TAnimatedSprite::Random(5, 5), 5u);
  unsigned r = TAnimatedSprite::Random(10, 13);
  EXPECT_TRUE(r >= 10 && r < 13);
}

TEST_F(AnimatedSprite, RemovingItselfFromItsOwnScriptIsSafe) {
  auto texture = Animation("gone", "function Go() SetCurrentFrame(1); RemoveSprite(); SetCurrentFrame(2) end");
  auto parent = TSprite::Create(0);
  {
    auto sprite = Sprite(texture);
    parent->AddChild(sprite);
  }
  auto sprite = std::static_pointer_cast<TAnimatedSprite>(parent->GetChildren().front());
  std::weak_ptr<TAnimatedSprite> weak = sprite;
  // From here the parent's child list holds the only strong reference, so RemoveSprite in the
  // script really gives up the sprite.
  sprite.reset();
  // The temporary from lock() lives to the end of this statement and keeps the object alive while
  // its own script removes it. The expired check then shows that neither the task nor the script
  // holds another strong reference.
  weak.lock()->Play("Go");
  EXPECT_TRUE(parent->GetChildren().empty());
  EXPECT_TRUE(weak.expired());
  // A task left behind would run in this pass against a destroyed sprite.
  Step(100);
}

// The platform's task list goes before sprites held elsewhere: deleting it
// must not close a Lua state under its coroutine, and the sprite must not
// touch, or free again, the tasks the list deleted (the sanitizer build
// catches both).
TEST_F(AnimatedSprite, ASpriteThatOutlivesItsTaskListTouchesNoneOfItsTasks) {
  for (bool stopFirst : {false, true}) {
    SCOPED_TRACE(stopFirst);
    auto sprite = Sprite(Animation("outlive", ""));
    sprite->Play("DoAnim");
    // Moves to the second frame, so the list is destroyed while the coroutine is waiting in the
    // middle of the animation.
    Step(60);
    ASSERT_TRUE(sprite->IsPlaying(0));
    TAnimatedSprite::GetTaskList()->DestroyAll();
    if (stopFirst) sprite->Stop();
    sprite->Die();
    sprite.reset();
  }
}

// The function to play is read raw: an __index of the script's on the
// globals that raises would otherwise end the process outside any call.
TEST_F(AnimatedSprite, AMissingFunctionUnderARaisingIndexOnTheGlobalsIsLogged) {
  auto sprite = Sprite(Animation("guarded",
                                 "function Go() SetCurrentFrame(2) end "
                                 "setmetatable(_G, { __index = function(t, k) error('no global ' .. k) end })"));
  testing::internal::CaptureStderr();
  sprite->Play("Missing");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("TAnimatedSprite::Play: lua_resume error: Missing"), std::string::npos) << log;
  EXPECT_EQ(log.find("no global"), std::string::npos) << log;
  // The failed Play must leave the sprite usable, so an existing function still runs.
  sprite->Play("Go");
  EXPECT_EQ(sprite->GetCurrentFrame(), 2);
}
