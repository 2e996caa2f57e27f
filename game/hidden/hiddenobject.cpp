/*
 * Builds a scene object from its level entry and lets its state choose which picture it wears.
 * Init reads the images first, since the shadow, the hit image and the first state set-up all
 * depend on them. After that SetState is the one way into a state: it restarts the state time and
 * runs the matching set-up. A click on a listed object leads into the found animation, which
 * Evolve carries on until it enters kDone by itself. The object list watches these states to drop
 * found objects from its entries.
 */
#include "game/hidden/hiddenobject.h"

#include <algorithm>
#include <cmath>

#include "core/base/gamestate.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kPulsePeriodHalfMs = 400;

std::shared_ptr<TTexture> TextureOf(const str& path) { return TTexture::Get(path, 0); }

}  // namespace

int HiddenObject::ClassId() { return int(reinterpret_cast<intptr_t>(&HiddenObject::ClassId) & 0x7fffffff); }

HiddenObject::HiddenObject(int layer) : ActionSprite(layer) {}

HiddenObject::~HiddenObject() = default;

std::shared_ptr<HiddenObject> HiddenObject::Create(int layer) { return std::make_shared<HiddenObject>(layer); }

// A missing or empty path leaves the image unset and its offsets unread. For the key "image" the
// offsets come from "imageX" and "imageY", with 0 when absent.
void HiddenObject::ReadImage(TLuaTable& entry, const char* key, const str& folder, Image& image) {
  str path = entry.GetString(key, "");
  if (!path.length()) return;
  image.mPath = folder + path;
  const std::string base(key);
  image.mX = float(entry.GetNumber((base + "X").c_str(), 0));
  image.mY = float(entry.GetNumber((base + "Y").c_str(), 0));
}

void HiddenObject::Init(TLuaTable& entry, str folder) {
  mType = entry.GetString("type", "");
  mName = entry.GetString("name", "");
  ReadImage(entry, "hotspot", folder, mHotspot);
  ReadImage(entry, "image", folder, mImage);
  ReadImage(entry, "obscured", folder, mObscured);
  ReadImage(entry, "whole", folder, mWhole);
  ReadImage(entry, "shadow", folder, mShadowImage);
  InitShadow();
  InitHitSprite();
  SetState(kInactive);
}

const HiddenObject::Image* HiddenObject::FirstSet(const Image& a, const Image& b, const Image& c) {
  if (a.IsSet()) return &a;
  if (b.IsSet()) return &b;
  if (c.IsSet()) return &c;
  return nullptr;
}

void HiddenObject::InitShadow() {
  if (!mShadowImage.IsSet()) return;
  // The object stands at its image's offset, so the shadow lands at its
  // own offset in scene coordinates.
  const Image* base = FirstSet(mImage, mObscured, mWhole);
  mShadow = TSprite::Create(-1, TextureOf(mShadowImage.mPath));
  mShadow->SetVisible(true);
  hud::SetSpritePosition(*mShadow, mShadowImage.mX - (base ? base->mX : 0), mShadowImage.mY - (base ? base->mY : 0));
  AddChild(mShadow);
}

// The hit image is not added as a child, so it is not drawn and keeps scene coordinates. With no
// image at all there is none, and HitTest fails.
void HiddenObject::InitHitSprite() {
  const Image* hit = mHotspot.IsSet() ? &mHotspot : FirstSet(mImage, mObscured, mWhole);
  if (!hit) return;
  mHitSprite = TSprite::Create(0, TextureOf(hit->mPath));
  hud::SetSpritePosition(*mHitSprite, hit->mX, hit->mY);
}

void HiddenObject::InitImage(str path, float x, float y) {
  SetTexture(TextureOf(path));
  // Placed without stopping a fall that has just been started.
  hud::SetSpritePosition(*this, x, y);
}

void HiddenObject::SetState(unsigned state) {
  mState = state;
  // Entering the same state again restarts its time too.
  mStateTime = 0;
  switch (state) {
    case kFoundAnim:
      AnimateSetUp();
      break;
    // A chained object keeps the look and visibility it had before.
    case kChained:
      break;
    case kDone:
      FoundSetUp();
      break;
    case kHidden:
      SetVisible(false);
      break;
    default:
      ActiveSetUp();
      break;
  }
}

void HiddenObject::ActiveSetUp() {
  if (mShadow) mShadow->SetVisible(true);
  if (const Image* image = FirstSet(mImage, mObscured, mWhole)) InitImage(image->mPath, image->mX, image->mY);
}

// Prefers the whole picture to the one worn in the scene. The shadow goes because its offset was
// worked out against the scene image, and the whole one may stand elsewhere.
void HiddenObject::AnimateSetUp() {
  if (mShadow) mShadow->SetVisible(false);
  if (const Image* image = FirstSet(mWhole, mImage, mObscured)) InitImage(image->mPath, image->mX, image->mY);
}

// Found objects vanish, except those of type "observe", which return to their scene image and
// shadow and are marked with an eye.
void HiddenObject::FoundSetUp() {
  SetVisible(false);
  if (!IsTypeObserve()) return;
  mSpec.mAlpha = 1.0f;
  // The pulse can end off its rest size: at 1610 ms it stands near 1.02.
  SetScale(1.0f);
  SetVisible(true);
  SetLayer(mObjectIndex);
  ActiveSetUp();
  // Done twice, the object still wears one eye.
  if (mEye) RemoveChild(mEye);
  mEye = TSprite::Create(0, TextureOf(kEyeTexture));
  AddChild(mEye);
}

// Sets the scale outright, so calls do not build up, and clears any rotation.
void HiddenObject::SetScale(float scale) {
  mSpec.mMatrix[0].x = scale;
  mSpec.mMatrix[0].y = 0;
  mSpec.mMatrix[1].x = 0;
  mSpec.mMatrix[1].y = scale;
}

bool HiddenObject::HitTest(const TPoint& point, const TDrawSpec& spec, int, int depth) {
  if (!IsVisible() || !mHitSprite) return false;
  return mHitSprite->HitTest(point, spec, GetHitThreshold(), depth);
}

str HiddenObject::GetLabel() const {
  str text = hud::Text(mName);
  return text == "#####" ? mName : text;
}

// An icon path set from outside wins over the object's own images.
str HiddenObject::GetIconPath() const {
  if (mIconPath.length()) return mIconPath;
  const Image* image = FirstSet(mWhole, mObscured, mImage);
  return image ? image->mPath : str(kNoTexture);
}

std::shared_ptr<TTexture> HiddenObject::GetIcon() const {
  // Without this test the placeholder path would be looked up as a texture.
  if (!mIconPath.length() && !FirstSet(mWhole, mObscured, mImage)) return nullptr;
  return TextureOf(GetIconPath());
}

// Unlike the icon, this ignores a path set with SetIconPath. The lens accepts the null returned
// when no image is set.
std::shared_ptr<TTexture> HiddenObject::GetSilhouette() const {
  const Image* image = FirstSet(mWhole, mObscured, mImage);
  return image ? TextureOf(image->mPath) : nullptr;
}

void HiddenObject::SetType(str type) {
  if (!(mType == "scenery")) mType = type;
}

bool HiddenObject::IsItem() const {
  return !(mType == "scenery" || mName == "hintitem" || mName == "bell");
}

bool HiddenObject::IsComplete() const {
  if (!IsItem()) return true;
  switch (mState) {
    case kInactive:
    case kDone:
    case kPickup:
    case kLightSwitch:
    case kDoor:
      return true;
    default:
      return false;
  }
}

// The state changes at once, so a second click during the animation is ignored and the object
// counts once. Pickups are not counted.
void HiddenObject::Click() {
  if (mState == kListed) {
    if (TGameState* store = TGameState::GetInstance()) store->SetState("++num_found", "");
    SetState(kFoundAnim);
  } else if (mState == kPickup) {
    SetState(kFoundAnim);
  }
}

void HiddenObject::Evolve() {
  ActionSprite::Evolve();
  if (mState == kFoundAnim) EvolveAnimate();
}

void HiddenObject::EvolveAnimate() {
  const int t = mStateTime;
  // Size swings between 1.25 at 200 ms and 0.75 at 600 ms and is back at 1 after 800 ms, so the
  // animation holds two pulses.
  SetScale(1.0f + 0.25f * std::sin(float(t) / kPulsePeriodHalfMs * kPi));
  // Observed objects stay opaque and end by time; others end when alpha reaches 0. Both come to
  // 1600 ms, and alpha is 0.75 at 400 ms.
  if (IsTypeObserve()) {
    if (t > kFoundAnimMs - 1) {
      SetState(kDone);
      return;
    }
  } else {
    mSpec.mAlpha = std::max(0.0f, 1.0f - float(t) / kFoundAnimMs);
    if (mSpec.mAlpha <= 0.0f) {
      SetState(kDone);
      return;
    }
  }
  // Time moves on after drawing values are set, so the first frame shows the object unchanged. The
  // returns above skip this, leaving the new state's time at 0.
  mStateTime += hud::FrameTime();
}

// An existing puzzle record is reused and read anew. The item states start hidden, which the
// object list accepts and shows in red, so this has to run before the list loads its objects.
void HiddenObject::InitAsPuzzle(TLuaTable* entry) {
  if (!entry) return;
  if (!mPuzzle) mPuzzle = std::make_unique<HiddenPuzzle>();
  mPuzzle->Init(entry);
  const str& initial = mPuzzle->mInitialState;
  if (initial == "puzzle")
    SetState(kDormantPuzzle);
  else if (initial == "item" || initial == "item_clicked" || initial == "item_scenery")
    SetState(kHidden);
  else
    SetState(kDone);
}
