/*
 * Runs a sliding panel and a list of found bells side by side. The panel's x moves between mHome
 * and a point mSlideDistance to its left, steered by mState, and a hold timer sends it back.
 * AddBell and AddBellSaved fill mFound; once it is full, the next Evolve starts the celebration
 * unless mAllFound is already set. The number shown is the profile's total, not the size of that
 * list.
 */
#include "game/hud/bellbar.h"

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/hud/hudservices.h"

namespace {

// Origin at the box's left edge and half its height.
constexpr unsigned kLeftMiddle = 4;
constexpr int kHomeX = 869;
constexpr int kHomeY = 25;
constexpr int kHitAlpha = 10;
constexpr float kFadePerMs = 0.001f;

std::shared_ptr<TAnimatedSprite> MakePausedPicture(const char* animation, float x, float y) {
  auto picture = TAnimatedSprite::Create(0);
  picture->SetTexture(hud::LoadAnimation(animation));
  picture->mSpec.mMatrix[2] = TVec3(x, y, 1);
  picture->Play("DoAnim");
  // Started and paused at once, so the picture has an animation chosen but stands still.
  picture->Pause(true, 0);
  return picture;
}

void PauseAtLastFrame(TAnimatedSprite& picture) {
  if (picture.GetCurrentFrame() >= picture.GetNumFrames() - 1) picture.Pause(true, 0);
}

}  // namespace

bool BellBar::Record::Holds(const str& key) const {
  // Searches only the first mCount entries; the rest of the array is unused slots, and an empty
  // key must not match them.
  return std::find(mKeys.begin(), mKeys.begin() + mCount, key) != mKeys.begin() + mCount;
}

int BellBar::ClassId() { return int(reinterpret_cast<intptr_t>(&BellBar::ClassId) & 0x7fffffff); }

BellBar::BellBar(int layer) : TSprite(layer) {}

BellBar::~BellBar() = default;

std::shared_ptr<BellBar> BellBar::Create(int layer) {
  auto bar = std::make_shared<BellBar>(layer);
  bar->Init();
  return bar;
}

void BellBar::Init() {
  mCounter = MakePausedPicture("ui/hiddenobject/bellbar/bellcounter", 0, 0);
  mBell = MakePausedPicture("ui/hiddenobject/bellbar/goldbell", -82, -1);
  mText = TTextSprite::Create(180, 20, kLeftMiddle, "fonts/gilsans.mvec", 20, TColor(1, 1, 1, 1), 0);
  mText->mSpec.mMatrix[2] = TVec3(-60, 0, 1);
  AddChild(mCounter);
  AddChild(mBell);
  AddChild(mText);
  mFound = Record();
  mProgress = Record();
  UpdateText();
  SetPosition(kHomeX, kHomeY);
  mSlideDistance = 135;
  SetState(kIn);
}

// Moves the resting point and puts the bar there at once, cutting short any slide in view.
void BellBar::SetPosition(int x, int y) {
  mHome = TVec2(float(x), float(y));
  mSpec.mMatrix[2] = TVec3(float(x), float(y), 1);
}

// Each accepted call plays its sound, and kOut also restarts the hold time. Callers therefore test
// mState first when the bar may already be out. Other values are ignored.
void BellBar::SetState(int state) {
  if (state == kIn) {
    mState = kIn;
    hud::PlaySound(kSlideInSound);
  } else if (state == kOut) {
    mState = kOut;
    mHoldTimer = kHoldMs;
    hud::PlaySound(kSlideOutSound);
  }
}

void BellBar::Evolve() {
  int elapsed = hud::FrameTime();
  EvolveCompletion(elapsed);
  EvolveSlide(elapsed);
}

void BellBar::EvolveCompletion(int elapsed) {
  if (mAllFound) {
    float alpha = mBell->GetAlpha();
    // At 0.001 per millisecond a fully opaque bell is gone after 1000 ms; max stops the fade
    // exactly at 0.
    if (alpha > 0) mBell->SetAlpha(std::max(alpha - kFadePerMs * float(elapsed), 0.0f));
  } else if (mFound.mCount == kBellsPerScene) {
    hud::PlaySound(kCompleteSound);
    // Set together with the sound so that it plays once; from the next frame on the branch above
    // fades the bell.
    mAllFound = true;
  }
}

void BellBar::EvolveSlide(int elapsed) {
  // The step scales with the frame time: 135 pixels in 750 ms is 0.18 per ms, or 2.88 pixels in a
  // 16 ms frame. min and max keep the bar from overshooting either end.
  float step = float(mSlideDistance) / float(kSlideMs) * float(elapsed);
  float& x = mSpec.mMatrix[2].x;
  if (mState == kIn) {
    if (x < mHome.x) x = std::min(x + step, mHome.x);
  } else {
    float out = mHome.x - float(mSlideDistance);
    if (x > out) {
      x = std::max(x - step, out);
    } else {
      // The hold time runs only once the bar is fully out, so the slide does not use it up.
      mHoldTimer -= elapsed;
      if (mHoldTimer < 1) SetState(kIn);
    }
  }
  PauseAtLastFrame(*mCounter);
  PauseAtLastFrame(*mBell);
}

void BellBar::AddBell(int index, str level) {
  CurProfile* profile = CurProfile::mInstance__;
  // The total must be raised before AddBellSaved, because UpdateText reads it from the profile.
  if (profile) profile->AddBell(1);
  AddBellSaved(index, level, false);
  if (profile) profile->SetInt(MakeBellSaveId(index, level), 1, true);
  if (mState != kOut) SetState(kOut);
}

void BellBar::AddBellSaved(int index, str level, bool complete) {
  if (mFound.mCount >= kBellsPerScene) return;
  str key = MakeBellSaveId(index, level);
  if (mFound.Holds(key)) return;
  mFound.mKeys[size_t(mFound.mCount++)] = key;
  UpdateText();
  if (complete && mFound.mCount == kBellsPerScene) {
    // Setting the flag here keeps EvolveCompletion from playing the sound for a scene finished
    // earlier.
    mAllFound = true;
    mBell->SetAlpha(0);
  }
}

void BellBar::UpdateText() {
  mText->SetText(str::getFormatted("%d", GetBellCount()) + " " + hud::Text("bellbar_of") + " 100 " +
                 hud::Text("bellbar_found"));
}

int BellBar::GetBellCount() const {
  CurProfile* profile = CurProfile::mInstance__;
  return profile ? profile->GetBell() : 0;
}

str BellBar::MakeBellSaveId(int index, str level) {
  unsigned length = level.length();
  bool digit = length > 0 && level[length - 1] >= '0' && level[length - 1] <= '9';
  // A last character that is a digit means a two-character suffix, otherwise three: "park_2" and
  // "park_2b" both become "park", giving "park_bell_3" for index 3. A code no longer than its
  // suffix leaves the scene part empty.
  unsigned suffix = digit ? 2 : 3;
  str scene = length > suffix ? level.substr(0, length - suffix) : str();
  return scene + "_bell_" + str::getFormatted("%d", index);
}

bool BellBar::BarHit(const TPoint& point) { return hud::HitsInTree(*this, point, kHitAlpha); }

bool BellBar::OnMouseDown(const TPoint& point) {
  if (BarHit(point)) {
    if (mState != kOut) SetState(kOut);
    return true;
  }
  if (mState == kOut) SetState(kIn);
  return false;
}

bool BellBar::OnMouseMove(const TPoint& point) { return BarHit(point); }

void BellBar::SaveRecordProgress() { WriteProgress(1); }

void BellBar::RestartRecordProgress() { WriteProgress(-1); }

void BellBar::WriteProgress(int value) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  for (int i = 0; i < mProgress.mCount; ++i) profile->SetInt(mProgress.mKeys[size_t(i)], value, true);
}
