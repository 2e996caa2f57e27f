/*
 * Keeps one number, mCount, in step with the two digits, the button's state and the profile.
 * SetNumUnit is the one place that changes it, and Add reaches it after marking the found battery.
 * The mouse handlers pass the picture on to helpers together with the state that suits the count.
 * The sprites exist only after Init, so Create runs it before handing the button out.
 */
#include "game/hud/battery.h"

#include <algorithm>

#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/hud/hudservices.h"

namespace {

constexpr unsigned kCentred = 5;

std::shared_ptr<TTextSprite> MakeDigit(float x) {
  auto digit = TTextSprite::Create(20, 20, kCentred, "fonts/gilsans.mvec", 18, TColor(0, 0, 0, 1), 0);
  digit->mSpec.mMatrix[2] = TVec3(x, 0, 1);
  return digit;
}

}  // namespace

int Battery::ClassId() { return int(reinterpret_cast<intptr_t>(&Battery::ClassId) & 0x7fffffff); }

Battery::Battery(int layer) : HudButton(layer) {}

Battery::~Battery() = default;

std::shared_ptr<Battery> Battery::Create(int layer) {
  auto battery = std::make_shared<Battery>(layer);
  battery->Init();
  return battery;
}

void Battery::Init() {
  mTextures = {hud::LoadTexture(kUpTexture), hud::LoadTexture(kDownTexture), hud::LoadTexture(kOverTexture),
               hud::LoadTexture(kDisabledTexture)};
  mImage = TAnimatedSprite::Create(1);
  AddChild(mImage);
  mPlate = TSprite::Create(0);
  mPlate->mSpec.mMatrix[2] = TVec3(0, 30, 1);
  AddChild(mPlate);
  mTens = MakeDigit(-12);
  mOnes = MakeDigit(12);
  // The digits are children of the plate, so their offsets of -12 and 12 count from its centre
  // line and they move with it.
  mPlate->AddChild(mTens);
  mPlate->AddChild(mOnes);
  mTens->SetText("0");
  mOnes->SetText("0");
  SetState(kDisabled);
}

void Battery::SetState(int state) {
  StoreState(state);
  // The state is the index into mTextures, so the order of loading in Init has to follow the state
  // values. A state outside the range shows the up picture.
  size_t texture = state >= kUp && state <= kDisabled ? size_t(state) : 0;
  ShowStatePicture(*mImage, mTextures[texture], state);
}

void Battery::SetNumUnit(int units) {
  // Clamped before anything else uses it: 120 becomes 99 and -1 becomes 0. A count of 7 shows as
  // "0" and "7".
  mCount = std::min(std::max(units, 0), kMaxUnits);
  SetState(mCount == 0 ? kDisabled : kUp);
  mTens->SetText(str::getFormatted("%d", mCount / 10));
  mOnes->SetText(str::getFormatted("%d", mCount % 10));
  if (CurProfile* profile = CurProfile::mInstance__) profile->SetNumBattery(mCount);
}

void Battery::Add(int index, str level) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  profile->SetInt(MakeBatterySaveId(index, level), 1, true);
  // The sum starts from the profile's count, not mCount, and SetNumUnit writes the result back. At
  // 99 the sum of 100 is clamped to 99 again.
  SetNumUnit(profile->GetNumBattery() + 1);
}

str Battery::MakeBatterySaveId(int index, str level) { return level + "_battery_" + str::getFormatted("%d", index); }

void Battery::SetClock(TClock* clock) { mImage->SetClock(clock); }

str Battery::GetDigits() const { return mTens->GetText() + mOnes->GetText(); }

// ---- events ----------------------------------------------------------------------

bool Battery::OnMouseDown(const TPoint& point) { return PictureMouseDown(*mImage, point); }

// The last argument depends on the count, so that an empty battery is given the disabled state
// rather than up.
bool Battery::OnMouseUp(const TPoint& point) { return PictureMouseUp(*mImage, point, mCount > 0 ? kUp : kDisabled); }

// A pressed battery stays down off the picture until released.
bool Battery::OnMouseMove(const TPoint& point) { return PictureMouseMove(*mImage, point, true); }
