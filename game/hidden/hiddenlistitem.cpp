/*
 * Runs the life of a list entry and the fade of the lens, both from elapsed time. An entry drops
 * its found objects one per frame; when it is empty at full alpha it starts the pencil stroke, and
 * the end of the stroke puts it into a crossed state. From there the list takes over and sets it
 * to done. Alpha serves as more than looks, since its exact value 1 is what lets the stroke begin.
 * The lens works out its alpha from the time of its last change of focus.
 */
#include "game/hidden/hiddenlistitem.h"

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/render/texture.h"
#include "game/core/statekeys.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

const TColor kBlack(0, 0, 0, 1);
const TColor kRed(1, 0, 0, 1);
// A red label turns black at this rate once its object is revealed.
constexpr float kColourPerMs = 0.002f;

bool IsListTabShown() { return gamestate::GetInt("cur_tab") == 0; }

// Once a run: every item of every list would find the same file missing.
void ReportMissingCrossOut(const char* name) {
  static bool sReported = false;
  if (sReported) return;
  sReported = true;
  WriteDbg("ERROR: the cross-out animation %s cannot be loaded: found names are struck out without it", name);
}

}  // namespace

// The function's own address serves as the class id and the mask keeps it from being negative. It
// can differ between runs, so it must not be saved.
int HiddenListItem::ClassId() { return int(reinterpret_cast<intptr_t>(&HiddenListItem::ClassId) & 0x7fffffff); }

HiddenListItem::HiddenListItem(unsigned flags) : ExtendedText(98, 22, flags, "", 10, kBlack, 0) {
  SetLineHeight(18);
  SetFont(kFont);
  mCrossOut = TAnimatedSprite::Create(0);
  std::shared_ptr<TAnimatedTexture> crossOut = hud::LoadAnimation(kCrossOutAnimation);
  if (!crossOut) ReportMissingCrossOut(kCrossOutAnimation);
  mCrossOut->SetTexture(crossOut);
  hud::SetSpritePosition(*mCrossOut, -2.0f, 10.0f);
  mCrossOut->SetAlpha(0);
  // As a child the stroke moves with the entry when the list trades cells.
  AddChild(mCrossOut);
  SetState(kListed);
}

HiddenListItem::~HiddenListItem() = default;

std::shared_ptr<HiddenListItem> HiddenListItem::Create(unsigned flags) {
  return std::make_shared<HiddenListItem>(flags);
}

// An object beyond the twentieth is dropped without notice, and the count in the label stays at
// 20.
void HiddenListItem::SetObject(std::shared_ptr<HiddenObject> object) {
  if (mCount >= kMaxObjects) return;
  mObjects[size_t(mCount++)] = std::move(object);
  UpdateText();
}

std::shared_ptr<HiddenObject> HiddenListItem::GetObject(bool advance) {
  if (mCount == 0) return nullptr;
  std::shared_ptr<HiddenObject> object = mObjects[size_t(mCursor)];
  if (advance) mCursor = (mCursor + 1) % mCount;
  return object;
}

// Empty once the last object is gone, although the label still shows the old name.
str HiddenListItem::GetName() const { return mCount > 0 ? mObjects[0]->GetName() : str(); }

// True for an empty entry, and also when the objects left are all hidden.
bool HiddenListItem::IsFound() const {
  for (int i = 0; i < mCount; ++i)
    if (mObjects[size_t(i)]->GetState() == HiddenObject::kListed) return false;
  return true;
}

bool HiddenListItem::IsHidden() const {
  for (int i = 0; i < mCount; ++i)
    if (mObjects[size_t(i)]->GetState() == HiddenObject::kHidden) return true;
  return false;
}

void HiddenListItem::SetState(int state) {
  switch (state) {
    case kDone:
    case kCrossedListed:
    case kCrossedWaiting:
      mItemState = state;
      break;
    case kWaiting:
      mItemState = state;
      SetVisible(false);
      mSpec.mAlpha = 0;
      break;
    // Any unknown value counts as kListed. Alpha is left alone, so an entry coming from kWaiting
    // fades in through Evolve.
    default:
      mItemState = kListed;
      if (IsListTabShown()) SetVisible(true);
      break;
  }
}

void HiddenListItem::SetPosition(int x, int y) { hud::SetSpritePosition(*this, float(x), float(y)); }

TPoint HiddenListItem::GetCellPosition() const {
  TVec2 at = hud::GetSpritePosition(*this);
  return TPoint(int(at.x), int(at.y));
}

void HiddenListItem::SetAnimClock(TClock* clock) { mCrossOut->SetClock(clock); }

// Position, item state, alpha and stroke stay the entry's own. Slots past the count are cleared so
// that they hold no object alive.
void HiddenListItem::Copy(const HiddenListItem& other) {
  mCount = std::min(other.mCount, kMaxObjects);
  for (int i = 0; i < kMaxObjects; ++i) mObjects[size_t(i)] = i < mCount ? other.mObjects[size_t(i)] : nullptr;
  mCursor = 0;
  SetColor(other.GetColor());
  UpdateText();
}

void HiddenListItem::UpdateText() {
  // An emptied entry keeps its last text: the name has to stay readable under the stroke, whose
  // length is taken from it.
  if (mCount == 0) return;
  const HiddenObject& first = *mObjects[0];
  if (first.GetState() == HiddenObject::kHidden) SetColor(kRed);
  str text = first.GetLabel();
  if (mCount > 1) text = text + " x " + str::getFormatted("%d", mCount);
  SetText(text);
}

// Red stays while the first object is hidden. After that 0.002 per ms takes it to black in 500 ms,
// or 0.032 in a 16 ms frame.
void HiddenListItem::EvolveTextColor() {
  if (mCount == 0 || mObjects[0]->GetState() == HiddenObject::kHidden) return;
  TColor colour = GetColor();
  if (colour.r + colour.g + colour.b <= 0) return;
  const float fall = kColourPerMs * float(hud::FrameTime());
  colour.r = std::max(0.0f, colour.r - fall);
  colour.g = std::max(0.0f, colour.g - fall);
  colour.b = std::max(0.0f, colour.b - fall);
  SetColor(colour);
}

bool HiddenListItem::IsCrossOutFinished() const {
  if (!mCrossOut->IsPlaying(-1)) return true;
  const int frame = mCrossOut->GetCurrentFrame();
  return frame >= mStopFrame || frame >= mCrossOut->GetNumFrames() - 1;
}

void HiddenListItem::EvolveNormal() {
  EvolveTextColor();
  if (!IsVisible() && IsListTabShown()) SetVisible(true);
  // The stroke is checked first, so the entry keeps its old state until the pencil is done.
  // Pausing then holds the line at the frame it reached.
  if (mCrossing && IsCrossOutFinished()) {
    mCrossing = false;
    SetState(mItemState == kWaiting ? kCrossedWaiting : kCrossedListed);
    mCrossOut->Pause(true, -1);
  }
  // A waiting entry keeps objects found meanwhile and loses them once it is listed.
  if (mItemState == kListed) RemoveFoundObject();
  if (mCount == 0 && mSpec.mAlpha == 1.0f) StartCrossOut();
}

// Removes at most one object per call, keeping the order of the rest. With B found among A, B, C,
// C moves to slot 1, the count falls to 2 and a cursor at 2 goes back to 1.
void HiddenListItem::RemoveFoundObject() {
  for (int i = 0; i < mCount; ++i) {
    const unsigned state = mObjects[size_t(i)]->GetState();
    if (state != HiddenObject::kInactive && state != HiddenObject::kFoundAnim && state != HiddenObject::kDone)
      continue;
    std::move(mObjects.begin() + i + 1, mObjects.begin() + mCount, mObjects.begin() + i);
    mObjects[size_t(--mCount)] = nullptr;
    if (mCursor >= mCount) mCursor = std::max(0, mCount - 1);
    UpdateText();
    return;
  }
}

void HiddenListItem::StartCrossOut() {
  // Being below 1, this also keeps EvolveNormal from starting the stroke again, as an empty
  // entry's alpha no longer rises.
  mSpec.mAlpha = 0.8f;
  // Longer names get a longer line: 12 characters stop it at frame 10, since 10.8 is cut down.
  mStopFrame = int(0.9 * double(GetRememberedText().length()));
  mCrossOut->SetAlpha(1.0f);
  mCrossOut->Play("DoAnim");
  mCrossing = true;
  hud::PlaySound(kPencilSound);
}

void HiddenListItem::Evolve() {
  const float t = float(hud::FrameTime()) / 1000.0f;
  switch (mItemState) {
    case kDone:
      mSpec.mAlpha = std::max(0.0f, mSpec.mAlpha - t);
      break;
    case kCrossedListed:
    case kCrossedWaiting:
      // The list fades crossed entries itself in HandOverPlace; fading here too would add to its
      // rate.
      break;
    default:
      EvolveNormal();
      // Full alpha takes one second. The clamp yields exactly 1, the value EvolveNormal compares
      // with.
      if (mCount > 0) mSpec.mAlpha = std::min(1.0f, mSpec.mAlpha + t);
      break;
  }
}

int HiddenHintItem::ClassId() { return int(reinterpret_cast<intptr_t>(&HiddenHintItem::ClassId) & 0x7fffffff); }

HiddenHintItem::HiddenHintItem(int layer) : TSprite(layer), mLens(TSprite::Create(0)) { AddChild(mLens); }

HiddenHintItem::~HiddenHintItem() = default;

std::shared_ptr<HiddenHintItem> HiddenHintItem::Create(int layer) { return std::make_shared<HiddenHintItem>(layer); }

bool HiddenHintItem::Init(std::shared_ptr<TTexture> texture) {
  // Measured before the texture is moved away. A null texture gives size 0 and so no scaling.
  const int size = texture ? std::max(texture->GetWidth(), texture->GetHeight()) : 0;
  mLens->SetTexture(std::move(texture));
  mLens->mSpec.mMatrix.Identity();
  mLens->mSpec.mColor = TColor(0, 0, 0, 1);
  mLens->mSpec.mAlpha = 0;
  // The larger side decides: 88 by 40 is halved to 44 by 20, while smaller pictures keep their
  // size.
  if (size > kLensSize) mLens->mSpec.mMatrix.Scale(float(kLensSize) / float(size));
  mFocusState = 0;
  mClock.SetTime(0);
  mClock.Start();
  hud::SetSpritePosition(*mLens, 155, 552);
  mChangeTime = mClock.GetTime();
  return true;
}

void HiddenHintItem::Focus(bool focus) {
  const int state = focus ? 0 : 1;
  // Repeating the current focus must not restart the fade.
  if (state == mFocusState) return;
  mFocusState = state;
  mChangeTime = mClock.GetTime();
}

void HiddenHintItem::Evolve() {
  const float d = float(mClock.GetTime() - mChangeTime);
  float& alpha = mLens->mSpec.mAlpha;
  if (mFocusState == 0 && alpha < 1)
    alpha = d > kFadeMs ? 1.0f : d / kFadeMs;
  else if (mFocusState == 1 && alpha > 0)
    alpha = d > kFadeMs ? 0.0f : 1.0f - d / kFadeMs;
}
