/*
 * Keeps a target and a shown value, and turns the shown one into a frame of the animated child
 * image. Unless asked to jump, SetMeter moves just the target, and Evolve must then run once a
 * frame for the image to follow.
 */
#include "game/hud/progressbar.h"

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "game/hud/hudservices.h"

int ProgressBar::ClassId() { return int(reinterpret_cast<intptr_t>(&ProgressBar::ClassId) & 0x7fffffff); }

ProgressBar::ProgressBar(int layer) : TSprite(layer), mImage(TAnimatedSprite::Create(0)) { AddChild(mImage); }

ProgressBar::~ProgressBar() = default;

std::shared_ptr<ProgressBar> ProgressBar::Create(int layer, str animation) {
  auto bar = std::make_shared<ProgressBar>(layer);
  bar->mImage->SetTexture(hud::LoadAnimation(animation));
  return bar;
}

void ProgressBar::SetMeter(float value, bool immediate) {
  mTarget = std::min(std::max(value, 0.0f), 1.0f);
  if (!immediate) return;
  mShown = mTarget;
  ShowFrame();
}

void ProgressBar::Evolve() {
  if (mTarget == mShown) return;
  float direction = mTarget >= mShown ? 1.0f : -1.0f;
  mShown += direction / mDuration * float(hud::FrameTime());
  // A changed sign means the step went past the target, so the value lands on it instead of
  // swinging around it.
  float after = mTarget >= mShown ? 1.0f : -1.0f;
  if (after != direction) mShown = mTarget;
  mShown = std::min(std::max(mShown, 0.0f), 1.0f);
  ShowFrame();
}

void ProgressBar::ShowFrame() {
  int frames = mImage->GetNumFrames();
  // With 10 frames, 0.55 gives frame 5; 1.0 gives 10, which the next line holds to the last frame,
  // 9.
  int frame = std::max(int(float(frames) * mShown), 0);
  mImage->SetCurrentFrame(std::min(frame, frames - 1));
}

void ProgressBar::SetPosition(int x, int y) { mImage->mSpec.mMatrix[2] = TVec3(float(x), float(y), 1); }

void ProgressBar::SetClock(TClock* clock) { mImage->SetClock(clock); }
