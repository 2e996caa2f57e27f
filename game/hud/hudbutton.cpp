/*
 * Builds a button from child sprites that each hold four textures indexed by state, and turns
 * mouse events into state changes. A move over the button takes it from kUp to kOver, a press from
 * there to kDown, and a release over it reports the click. The Picture functions run a similar
 * cycle on a single sprite for subclasses that draw their own animation; they change state through
 * the virtual SetState, so the subclass's side effects happen too.
 */
#include "game/hud/hudbutton.h"

#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/hud/hudservices.h"

namespace {

constexpr float kRadiansPerDegree = 0.0174533f;
constexpr unsigned kCentred = 5;

}  // namespace

// The function's own address is the id, masked to a non-negative int. It can differ between runs,
// so it must not be saved.
int HudButton::ClassId() { return int(reinterpret_cast<intptr_t>(&HudButton::ClassId) & 0x7fffffff); }

HudButton::HudButton(int layer) : TAnimatedSprite(layer) {}

HudButton::~HudButton() = default;

std::shared_ptr<HudButton> HudButton::Create(int layer, int type) {
  auto button = std::make_shared<HudButton>(layer);
  button->Play("DoAnim");
  button->SetType(type);
  return button;
}

void HudButton::Init(TTextureRef up, TTextureRef down, TTextureRef over, TTextureRef disabled) {
  for (int i = 0; i < mImageCount; ++i) {
    RemoveChild(mImages[size_t(i)].mSprite);
    mImages[size_t(i)] = TImage();
  }
  mImageCount = 0;
  AddSprite(std::move(up), std::move(down), std::move(over), std::move(disabled), 0, 0, 0);
}

// Appends one image on top of the list and puts the whole button back to kUp with the default
// sounds, so SetSound has to come after the last AddSprite. The offset is written after the
// rotation, which leaves the image at exactly x, y whatever the angle; 90 degrees become about
// 1.5708 radians.
void HudButton::AddSprite(TTextureRef up, TTextureRef down, TTextureRef over, TTextureRef disabled, int x, int y,
                          float degrees) {
  if (mImageCount >= kMaxImages) {
    WriteDbg("HudButton: a button holds at most %d images", kMaxImages);
    return;
  }
  TImage& image = mImages[size_t(mImageCount)];
  image.mStates = {std::move(up), std::move(down), std::move(over), std::move(disabled)};
  image.mSprite = TAnimatedSprite::Create(0);
  image.mSprite->mSpec.mMatrix.Rotate(degrees * kRadiansPerDegree);
  image.mSprite->mSpec.mMatrix[2] = TVec3(float(x), float(y), 1);
  ShowTexture(*image.mSprite, image.mStates[0]);
  image.mSprite->Play("DoAnim");
  AddChild(image.mSprite);
  ++mImageCount;
  SetState(kUp);
  SetSound(kClickSound, kOverSound);
}

void HudButton::SetState(int state) {
  mState = state;
  // A value outside the four states hides the button but is still stored, and the mouse handlers
  // then answer false until a valid state is set.
  if (state < kUp || state > kDisabled) {
    SetVisible(false);
    return;
  }
  for (int i = 0; i < mImageCount; ++i) {
    TImage& image = mImages[size_t(i)];
    ShowTexture(*image.mSprite, image.mStates[size_t(state)]);
    image.mSprite->Play("DoAnim");
  }
  SetVisible(true);
}

// Replaces the earlier label. A width or height of 0 takes the size of the first image's up
// texture, so a 120 x 40 picture gives a 120 x 40 label; without an image it stays 0.
void HudButton::SetText(str text, unsigned lineHeight, unsigned width, unsigned height, unsigned flags, str font,
                        const TColor& colour) {
  if (mLabel) RemoveChild(mLabel);
  const TTextureRef& up = mImageCount > 0 ? mImages[0].mStates[0] : nullptr;
  if (width == 0 && up) width = unsigned(up->GetWidth());
  if (height == 0 && up) height = unsigned(up->GetHeight());
  mLabel = TTextSprite::Create(width, height, flags ? flags : kCentred, font.c_str(), lineHeight, colour, 0);
  mLabel->SetText(text);
  AddChild(mLabel);
}

void HudButton::SetSound(str click, str over) {
  mClickSound = click;
  mOverSound = over;
}

void HudButton::SetPosition(float x, float y) { mSpec.mMatrix[2] = TVec3(x, y, 1); }

TPoint HudButton::GetPosition() const { return TPoint(int(mSpec.mMatrix[2].x), int(mSpec.mMatrix[2].y)); }

HudButton::TTextureRef HudButton::GetTexture() const {
  return mImageCount > 0 ? mImages[0].mSprite->TSprite::GetTexture() : nullptr;
}

const std::shared_ptr<TAnimatedSprite>& HudButton::GetImage(int index) const {
  // The function returns a reference, so a bad index needs an empty pointer that outlives the
  // call.
  static const std::shared_ptr<TAnimatedSprite> sNone;
  return index >= 0 && index < mImageCount ? mImages[size_t(index)].mSprite : sNone;
}

// ---- events ----------------------------------------------------------------------

bool HudButton::OnMouseDown(const TPoint& point) {
  // A press counts only from kOver, so a move event must have reached the button first, also
  // between two clicks in a row.
  if (mState != kOver || !Hits(*this, point, 1)) return false;
  hud::PlaySound(mClickSound);
  SetState(kDown);
  return true;
}

bool HudButton::OnMouseUp(const TPoint& point) {
  if (mState != kDown) return false;
  // Other types stay in kDown after the release, until SetState changes them.
  if (mType == kButton) SetState(kUp);
  return Hits(*this, point, 1);
}

bool HudButton::OnMouseMove(const TPoint& point) {
  switch (mState) {
    case kUp:
      if (!Hits(*this, point, 1)) return false;
      hud::PlaySound(mOverSound);
      SetState(kOver);
      return true;
    case kDown:
      // While pressed, the whole drawn rectangle counts, transparent or not.
      if (Hits(*this, point, -1)) return true;
      // Dragging off a kButton cancels the press: the later release finds kUp and reports no
      // click.
      if (mType == kButton) SetState(kUp);
      return false;
    case kOver:
      if (Hits(*this, point, 1)) return true;
      SetState(kUp);
      return false;
    default:
      return false;
  }
}

bool HudButton::PictureMouseDown(TSprite& picture, const TPoint& point) {
  if (mState != kOver || !Hits(picture, point, 1)) return false;
  SetState(kDown);
  return true;
}

// A release off the picture goes back to kUp without a click. On the picture, clickedState decides
// what follows; the hint button passes kDisabled to start its recharge.
bool HudButton::PictureMouseUp(TSprite& picture, const TPoint& point, int clickedState) {
  if (mState != kDown) return false;
  if (!Hits(picture, point, 1)) {
    SetState(kUp);
    return false;
  }
  SetState(clickedState);
  hud::PlaySound(kClickSound);
  return true;
}

// A pressed picture keeps kDown even when the pointer leaves it, so dragging back and releasing
// still clicks. downFollowsPointer changes only the answer given meanwhile.
bool HudButton::PictureMouseMove(TSprite& picture, const TPoint& point, bool downFollowsPointer) {
  switch (mState) {
    case kUp:
      if (!Hits(picture, point, 1)) return false;
      hud::PlaySound(kOverSound);
      SetState(kOver);
      return true;
    case kOver:
      if (Hits(picture, point, 1)) return true;
      SetState(kUp);
      return false;
    case kDown:
      return downFollowsPointer && Hits(picture, point, 1);
    default:
      return false;
  }
}

// ---- helpers ---------------------------------------------------------------------

bool HudButton::Hits(TSprite& sprite, const TPoint& point, int alpha) { return hud::HitsInTree(sprite, point, alpha); }

void HudButton::ShowTexture(TAnimatedSprite& sprite, const TTextureRef& texture) {
  if (sprite.TSprite::GetTexture() == texture) return;
  // The running script belongs to the old animation.
  if (sprite.GetSource() && sprite.GetSource() != texture) sprite.Die();
  sprite.SetTexture(texture);
}

void HudButton::ShowStatePicture(TAnimatedSprite& picture, const TTextureRef& texture, int state) {
  if (state < kUp || state > kDisabled) {
    picture.SetVisible(false);
    return;
  }
  picture.SetVisible(true);
  ShowTexture(picture, texture);
  if (state == kUp) {
    // The other states leave the picture paused, so the pause is lifted before the script plays.
    picture.Pause(false, 0);
    picture.Play("DoAnim");
    return;
  }
  // Hovering holds the last frame, such as 11 of 12 frames counted from 0; pressed and disabled
  // hold the first. The texture is set before this so that the count belongs to the new animation.
  picture.SetCurrentFrame(state == kOver ? picture.GetNumFrames() - 1 : 0);
  picture.Pause(true, 0);
}
