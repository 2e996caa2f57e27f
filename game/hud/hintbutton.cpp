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
  if (state < kUp || state > kDisabled) {
    mBulb->SetVisible(false);
    return;
  }
  mBulb->SetVisible(true);
  ShowTexture(*mBulb, mAnimations[size_t(state)]);
  switch (state) {
    case kUp:
      mBulb->Pause(false, 0);
      mBulb->Play("DoAnim");
      return;
    case kDown:
      mBulb->SetCurrentFrame(0);
      break;
    case kOver:
      mBulb->SetCurrentFrame(mBulb->GetNumFrames() - 1);
      break;
    case kDisabled:
      mBulb->SetCurrentFrame(0);
      mMeter = 0;
      RestartRecharge();
      break;
  }
  mBulb->Pause(true, 0);
}

void HintButton::SetMeter(float value) {
  mMeter = std::min(std::max(value, 0.0f), 1.0f);
  RestartRecharge();
}

void HintButton::SetDuration(float ms) {
  mDuration = ms;
  RestartRecharge();
}

void HintButton::RestartRecharge() {
  mRechargeFrom = mMeter;
  mRechargedMs = 0;
}

void HintButton::UpdateMeter(float value) { mBulb->SetCurrentFrame(MeterFrame(value)); }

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

bool HintButton::BulbHit(const TPoint& point) const { return Hits(*mBulb, point, 1); }

bool HintButton::OnMouseDown(const TPoint& point) {
  if (GetState() != kOver || !BulbHit(point)) return false;
  SetState(kDown);
  return true;
}

bool HintButton::OnMouseUp(const TPoint& point) {
  if (GetState() != kDown) return false;
  if (!BulbHit(point)) {
    SetState(kUp);
    return false;
  }
  SetState(kDisabled);
  hud::PlaySound(kClickSound);
  return true;
}

bool HintButton::OnMouseMove(const TPoint& point) {
  switch (GetState()) {
    case kUp:
      if (!BulbHit(point)) return false;
      hud::PlaySound(kOverSound);
      SetState(kOver);
      return true;
    case kOver:
      if (BulbHit(point)) return true;
      SetState(kUp);
      return false;
    default:
      return false;
  }
}
