/*
 * Moves bottles, the canister and labels through their states and gives each state its look.
 * Pointer events are hit-tested against the piece and end in SetState, which swaps the image and,
 * where the state calls for it, sets the position or starts the pour timer. Evolve counts that
 * timer down by the frame time and leaves the pour through SetState again. The pieces do not
 * follow each other's state, so the view has to start a pour on bottle and canister together and
 * to attach labels to bottles.
 */
#include "game/minigames/photopourpieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

const TColor kRed(1, 0, 0, 1);
const TColor kGreen(0, 1, 0, 1);
const TColor kBlue(0, 0, 1, 1);

// The transform back to the identity, keeping the position.
void ResetTransformKeepingPosition(TSprite& sprite) {
  // Identity also clears the translation, which the matrix holds, so the position is read first
  // and written back.
  const TVec2 at = hud::GetSpritePosition(sprite);
  sprite.mSpec.mMatrix.Identity();
  hud::SetSpritePosition(sprite, at.x, at.y);
}

void SetScaleEntriesToOne(TSprite& sprite) {
  sprite.mSpec.mMatrix[0][0] = 1;
  sprite.mSpec.mMatrix[1][1] = 1;
}

int TextureHeight(const std::shared_ptr<TTexture>& texture) { return texture ? texture->GetHeight() : 0; }
int TextureWidth(const std::shared_ptr<TTexture>& texture) { return texture ? texture->GetWidth() : 0; }

}  // namespace

// ---- bottle -------------------------------------------------------------------------------

int PhotoPourBottle::ClassId() { return int(reinterpret_cast<intptr_t>(&PhotoPourBottle::ClassId) & 0x7fffffff); }

PhotoPourBottle::PhotoPourBottle(int layer) : TSprite(layer) {}

PhotoPourBottle::~PhotoPourBottle() = default;

// Home and image must be in place before SetState, which moves the bottle to mHome and sets the
// texture on mSprite.
std::shared_ptr<PhotoPourBottle> PhotoPourBottle::Create(int layer, TVec2 home) {
  auto bottle = std::make_shared<PhotoPourBottle>(layer);
  bottle->mHome = home;
  bottle->mSprite = TSprite::Create(0, TTexture::Get(kImage, 0));
  bottle->AddChild(bottle->mSprite);
  bottle->SetState(kAtRest);
  return bottle;
}

void PhotoPourBottle::SetPosition(float x, float y) { hud::SetSpritePosition(*this, x, y); }

TVec2 PhotoPourBottle::GetPosition() const { return hud::GetSpritePosition(*this); }

void PhotoPourBottle::SetState(int state) {
  const int previous = mState;
  switch (state) {
    case kHovered:
      SetScaleEntriesToOne(*this);
      mSprite->SetTexture(TTexture::Get(kHighlightImage, 0));
      break;
    case kCarried:
      ResetTransformKeepingPosition(*this);
      // A pouring bottle stands at its fixed spot while OnMouseMove goes on recording the pointer,
      // so it jumps to the last recorded point. Coming from hover it keeps its place, and
      // OnMouseDown moves it.
      if (previous == kPouring) SetPosition(float(mLastMouse.x), float(mLastMouse.y));
      mSprite->SetTexture(TTexture::Get(kImage, 0));
      break;
    case kPouring:
      // The matrix is cleared before the turn so that angles do not add up; the position comes
      // last because Identity has wiped it.
      mSpec.mMatrix.Identity();
      mSpec.mMatrix.Rotate(kPourAngle);
      SetPosition(kPourX, kPourY);
      mSprite->SetTexture(TTexture::Get(kImage, 0));
      mPourTime = kPourMs;
      break;
    default:
      state = kAtRest;
      mSpec.mMatrix.Identity();
      SetPosition(mHome.x, mHome.y);
      mSprite->SetTexture(TTexture::Get(kImage, 0));
      break;
  }
  mState = state;
}

bool PhotoPourBottle::Hits(const TPoint& point) { return hud::HitsInTree(*this, point, 1); }

bool PhotoPourBottle::OnMouseMove(const TPoint& point) {
  mLastMouse = point;
  if (mState == kCarried) {
    SetPosition(float(point.x), float(point.y));
    return true;
  }
  if (mState == kHovered && !Hits(point)) {
    SetState(kAtRest);
    return false;
  }
  if (mState == kAtRest && Hits(point)) {
    SetState(kHovered);
    return true;
  }
  return false;
}

bool PhotoPourBottle::OnMouseDown(const TPoint& point) {
  // Hit or miss, a press sends a carried bottle home; the return value tells just whether the
  // point hit.
  if (!Hits(point)) {
    SetState(kAtRest);
    return false;
  }
  if (mState == kHovered) {
    SetState(kCarried);
    SetPosition(float(point.x), float(point.y));
    return true;
  }
  SetState(kAtRest);
  return true;
}

void PhotoPourBottle::Evolve() {
  const int elapsed = hud::FrameTime();
  if (mState != kPouring) return;
  mPourTime -= elapsed;
  if (mPourTime <= 0) SetState(kCarried);
}

// ---- canister -----------------------------------------------------------------------------

int PhotoPourCanister::ClassId() {
  // The function's own address serves as the class id, cut to 31 bits to stay non-negative as an
  // int. It can differ from run to run, so it must not be stored.
  return int(reinterpret_cast<intptr_t>(&PhotoPourCanister::ClassId) & 0x7fffffff);
}

PhotoPourCanister::PhotoPourCanister(int layer) : TSprite(layer) {
  // The index is the whole pH value. 14 has no entry of its own; GetPHColor clamps it to the blue
  // of 13.
  for (int ph = 0; ph < kColours; ++ph) mColors[size_t(ph)] = ph <= 5 ? kRed : ph <= 8 ? kGreen : kBlue;
}

PhotoPourCanister::~PhotoPourCanister() = default;

std::shared_ptr<PhotoPourCanister> PhotoPourCanister::Create(int layer) {
  auto canister = std::make_shared<PhotoPourCanister>(layer);
  // Init builds the sprites that SetState changes, so it comes first. The marker does not match
  // the value until SetValue is called, as EvolveIndications returns early while both values are
  // 0.
  canister->Init();
  canister->SetState(kNormal);
  return canister;
}

void PhotoPourCanister::Init() {
  std::shared_ptr<TTexture> body = TTexture::Get(kImage, 0);
  const int height = TextureHeight(body);
  std::shared_ptr<TTexture> strip = TTexture::Get("minigames/photo/pour/phstrip", 0);
  mStrip = TSprite::Create(0, strip);
  hud::SetSpritePosition(*mStrip, -16, float(height / 2 - 40 + TextureHeight(strip) / 2));
  AddChild(mStrip);
  mBody = TSprite::Create(0, body);
  hud::SetSpritePosition(*mBody, 0, -10);
  AddChild(mBody);
  mIndicatorFix = TSprite::Create(0, TTexture::Get("minigames/photo/pour/indicatorfix", 0));
  // x 14 is the moving marker's place for pH 7 in UpdateIndications: 7 * 230 / 14 - 101 = 14.
  hud::SetSpritePosition(*mIndicatorFix, 14, -10);
  mStrip->AddChild(mIndicatorFix);
  mIndicator = TSprite::Create(0, TTexture::Get("minigames/photo/pour/indicatormoving", 0));
  hud::SetSpritePosition(*mIndicator, 14, -10);
  mStrip->AddChild(mIndicator);
  mTargetText = TTextSprite::Create(100, 32, 5, kFont, 16, kGreen, 0);
  hud::SetSpritePosition(*mTargetText, 0, 80);
  mTargetText->SetText(hud::Text("photo_pour_target"));
  AddChild(mTargetText);
  mPHText = TTextSprite::Create(150, 40, 5, kFont, 40, kGreen, 0);
  hud::SetSpritePosition(*mPHText, 0, 30);
  mPHText->SetText(GetPHText(mValue));
  AddChild(mPHText);
  std::shared_ptr<TTexture> pouring = TTexture::Get("minigames/photo/pour/bottlepouring", 0);
  mPouring = TSprite::Create(-1, pouring);
  hud::SetSpritePosition(*mPouring, 60, float(-TextureHeight(pouring) / 2 - height / 2));
  AddChild(mPouring);
}

void PhotoPourCanister::SetValue(int value) {
  mValue = value;
  mDisplayValue = float(value);
  UpdateIndications(float(value));
}

// At 13 a delta of +3 gives 14, and the excess is lost: a following -3 leads to 11, not back to
// 13.
void PhotoPourCanister::ChangeValue(int delta) { mValue = std::clamp(mValue + delta, kMinValue, kMaxValue); }

void PhotoPourCanister::EvolveIndications() {
  if (mDisplayValue == float(mValue)) return;
  const float target = float(mValue);
  float step = float(hud::FrameTime()) * kGlidePerMs;
  if (target < mDisplayValue) step = -step;
  const float left = target - mDisplayValue;
  // Squares compare the lengths whatever the direction. A 16 ms frame steps 0.032, so from 6.99
  // towards 7 the step exceeds the 0.01 left and the value lands on 7 instead of swinging around
  // it.
  if (step * step > left * left)
    mDisplayValue = target;
  else
    mDisplayValue += step;
  UpdateIndications(mDisplayValue);
}

void PhotoPourCanister::UpdateIndications(float shown) {
  // The caption cuts off the fraction, so 6.9 shows as 6, while colour and marker use the full
  // value.
  mPHText->SetText(GetPHText(int(shown)));
  mPHText->SetColor(GetPHColor(shown));
  // Maps 0 to 14 onto x -101 to 129 within the strip; y stays as Init set it.
  mIndicator->mSpec.mMatrix[2].x = shown * 230.0f / 14.0f - 101.0f;
}

TColor PhotoPourCanister::GetPHColor(float shown) const {
  const int low = std::clamp(int(std::floor(shown)), 0, kColours - 1);
  const int high = std::clamp(int(std::ceil(shown)), 0, kColours - 1);
  const TColor& a = mColors[size_t(low)];
  // Whole values and values clamped at an end return here, so below this line low and high are
  // neighbours and t lies between 0 and 1. At 5.25 red and green mix to (0.75, 0.25, 0).
  if (low == high) return a;
  const TColor& b = mColors[size_t(high)];
  const float t = shown - float(low);
  return TColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

str PhotoPourCanister::GetPHText(int whole) { return hud::Text("photo_pour_ph") + " " + Settings::IntToStr(whole); }

void PhotoPourCanister::SetState(int state) {
  // A pour returns to this state. Entering kPouring twice in a row would make kPouring itself the
  // state to return to, so no pour may start during another; the view ignores clicks for that
  // time.
  mPrevState = mState;
  switch (state) {
    case kHighlighted:
      mState = kHighlighted;
      mPouring->SetVisible(false);
      mBody->SetTexture(TTexture::Get(kHighlightImage, 0));
      break;
    case kPouring:
      mState = kPouring;
      mPouring->SetVisible(true);
      mPourTime = kPourMs;
      break;
    default:
      mState = kNormal;
      mPouring->SetVisible(false);
      mBody->SetTexture(TTexture::Get(kImage, 0));
      break;
  }
}

void PhotoPourCanister::Evolve() {
  // The glide runs in each state, since a large change outlasts the pour: 4 units at 0.002 per ms
  // need 2000 ms.
  EvolveIndications();
  if (mState != kPouring) return;
  // The check comes first: a pour lasts its time and one frame more.
  if (mPourTime <= 0)
    SetState(mPrevState);
  else
    mPourTime -= hud::FrameTime();
}

// ---- label --------------------------------------------------------------------------------

int PhotoPourLabel::ClassId() { return int(reinterpret_cast<intptr_t>(&PhotoPourLabel::ClassId) & 0x7fffffff); }

PhotoPourLabel::PhotoPourLabel(int layer)
    : TSprite(layer), mTexture(TTexture::Get(kImage, 0)), mHighlightTexture(TTexture::Get(kHighlightImage, 0)) {
  const int width = TextureWidth(mTexture);
  const int height = TextureHeight(mTexture);
  mText = TTextSprite::Create(unsigned(width), unsigned(height), 5, PhotoPourCanister::kFont, unsigned(height),
                              TColor(0, 0, 0, 1), 0);
  AddChild(mText);
}

PhotoPourLabel::~PhotoPourLabel() = default;

std::shared_ptr<PhotoPourLabel> PhotoPourLabel::Create(int layer, TVec2 home) {
  auto label = std::make_shared<PhotoPourLabel>(layer);
  label->SetState(kAtHome);
  label->mHome = home;
  label->SetPosition(home.x, home.y);
  // mHome has to be set by now, because kAtHome moves the label there.
  label->SetState(kAtHome);
  return label;
}

str PhotoPourLabel::ValueText(int value) {
  return value > 0 ? str("+") + Settings::IntToStr(value) : Settings::IntToStr(value);
}

void PhotoPourLabel::SetValue(int value) {
  mValue = value;
  mText->SetText(ValueText(value));
}

void PhotoPourLabel::SetPosition(float x, float y) { hud::SetSpritePosition(*this, x, y); }

TVec2 PhotoPourLabel::GetPosition() const { return hud::GetSpritePosition(*this); }

void PhotoPourLabel::SetColor(const TColor& colour) { mText->SetColor(colour); }

void PhotoPourLabel::SetState(int state) {
  SetScaleEntriesToOne(*this);
  switch (state) {
    case kCarried:
      SetTexture(mTexture);
      break;
    case kHoveredAtHome:
    case kStuckHovered:
      SetTexture(mHighlightTexture);
      break;
    case kStuck:
      // These are coordinates within the bottle, so they hold once the view has made the label the
      // bottle's child.
      SetPosition(kStuckX, kStuckY);
      SetTexture(mTexture);
      break;
    default:
      state = kAtHome;
      SetPosition(mHome.x, mHome.y);
      SetTexture(mTexture);
      break;
  }
  mState = state;
  mText->SetText(ValueText(mValue));
}

bool PhotoPourLabel::Hits(const TPoint& point) { return hud::HitsInTree(*this, point, 1); }

bool PhotoPourLabel::OnMouseMove(const TPoint& point) {
  switch (mState) {
    case kCarried:
      SetPosition(float(point.x), float(point.y));
      return true;
    case kHoveredAtHome:
      if (!Hits(point)) SetState(kAtHome);
      return false;
    case kAtHome:
      if (!Hits(point)) return false;
      SetState(kHoveredAtHome);
      return true;
    case kStuckHovered:
      if (!Hits(point)) SetState(kStuck);
      return false;
    case kStuck:
      if (!Hits(point)) return false;
      SetState(kStuckHovered);
      return true;
    default:
      return false;
  }
}

bool PhotoPourLabel::OnMouseDown(const TPoint& point) {
  switch (mState) {
    case kHoveredAtHome:
    case kStuckHovered:
    case kStuck:
      if (Hits(point)) {
        SetState(kCarried);
        return true;
      }
      if (mState == kHoveredAtHome) SetState(kAtHome);
      if (mState == kStuckHovered) SetState(kStuck);
      return false;
    default:
      // A label at home has to be hovered before a press can pick it up. A carried one goes home
      // here, which the view uses for a drop that misses the bottles.
      SetState(kAtHome);
      return false;
  }
}
