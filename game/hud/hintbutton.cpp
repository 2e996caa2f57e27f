/*
 * Shows a charge as frames of one child animation and leaves the mouse handling to the base
 * class's picture functions, with kDisabled as the state a click leads to. Entering that state
 * empties the meter. Evolve then works the meter up from the stored start and the elapsed play
 * time, and the call after it reaches 1 returns the button to kUp.
 */
#include "game/hud/hintbutton.h"

#include <algorithm>

#include "core/anim/animatedtexture.h"
#include "core/text/textsprite.h"
#include "game/hud/hudservices.h"

namespace {

constexpr unsigned kCentred = 5;

}  // namespace

int HintButton::ClassId() { return int(reinterpret_cast<intptr_t>(&HintButton::ClassId) & 0x7fffffff); }

HintButton::HintButton(int layer) : HudButton(layer), mBulb(TAnimatedSprite::Create(0)) {
  AddChild(mBulb);
  mHintLabel = TTextSprite::Create(80, 15, kCentred, "fonts/gilsans.mvec", 13, TColor(1, 1, 0, 1), 100);
  mHintLabel->mSpec.mMatrix[2] = TVec3(0, 35, 1);
  mHintLabel->SetText(hud::Text("hint"));
  AddChild(mHintLabel);
}

HintButton::~HintButton() = default;

std::shared_ptr<HintButton> HintButton::Create(int layer, int type) {
  auto button = std::make_shared<HintButton>(layer);
  button->SetType(type);
  return button;
}

void HintButton::Init(TAnimationRef ready, TAnimationRef down, TAnimationRef over, TAnimationRef recharging) {
  mAnimations = {std::move(ready), std::move(down), std::move(over), std::move(recharging)};
  SetState(kUp);
}

void HintButton::SetState(int state) {
  StoreState(state);
  // Index 0 only keeps the lookup in range for an unknown state; ShowStatePicture then hides the
  // bulb without using the animation.
  size_t animation = state >= kUp && state <= kDisabled ? size_t(state) : 0;
  ShowStatePicture(*mBulb, mAnimations[animation], state);
  if (state == kDisabled) {
    mMeter = 0;
    RestartRecharge();
  }
}

void HintButton::SetMeter(float value) {
  mMeter = std::min(std::max(value, 0.0f), 1.0f);
  RestartRecharge();
}

// Restarting keeps the meter from jumping: at 0.5 after 60000 of 120000 ms, a new duration of
// 60000 would otherwise give 1 at once instead of taking 30000 ms more.
void HintButton::SetDuration(float ms) {
  mDuration = ms;
  RestartRecharge();
}

void HintButton::RestartRecharge() {
  mRechargeFrom = mMeter;
  mRechargedMs = 0;
}

void HintButton::UpdateMeter(float value) { mBulb->SetCurrentFrame(MeterFrame(value)); }

// With 10 frames, 0.37 gives frame 3; 1 would give 10 and is held at 9.
int HintButton::MeterFrame(float value) const {
  int frames = mBulb->GetNumFrames();
  int frame = int(float(frames) * std::max(value, 0.0f));
  return std::min(frame, frames - 1);
}

void HintButton::SetClock(TClock* clock) { mBulb->SetClock(clock); }

void HintButton::Evolve() {
  if (GetState() != kDisabled || mDuration <= 0) return;
  if (mMeter >= 1) {
    SetState(kUp);
    hud::PlaySound(kFullSound);
    return;
  }
  mRechargedMs += hud::FrameTime();
  mMeter = float(std::min(double(mRechargeFrom) + mRechargedMs / double(mDuration), 1.0));
  int frames = mBulb->GetNumFrames();
  int frame = int(float(frames) * mMeter);
  if (frame >= frames) {
    frame = frames - 1;
    hud::PlaySound(kFullSound);
  }
  mBulb->SetCurrentFrame(frame);
}

// ---- events ----------------------------------------------------------------------

bool HintButton::OnMouseDown(const TPoint& point) { return PictureMouseDown(*mBulb, point); }

// A click uses the hint: recharging from an empty meter.
bool HintButton::OnMouseUp(const TPoint& point) { return PictureMouseUp(*mBulb, point, kDisabled); }

bool HintButton::OnMouseMove(const TPoint& point) { return PictureMouseMove(*mBulb, point, false); }
