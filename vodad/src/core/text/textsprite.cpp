/*
 * Draws marked-up text as a node of a sprite tree, through a text graphic that the sprite owns and
 * that takes the text, font, colour and flags. Box size and flags together give mOrigin, which
 * Draw uses to place, rotate and limit the text. Draw combines the parent's spec with its own,
 * then paints the children below layer 0, the texture, the text and the remaining children.
 * AddLook reports the inputs of the text so that a change in them shows up in the look.
 */
#include "core/text/textsprite.h"

#include <algorithm>
#include <cmath>

#include "core/render/spritelook.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"

// Masked to 31 bits so the id is not negative. It comes from an address, so it can differ between
// runs and must not be stored.
int TTextSprite::ClassId() {
  // The address of a function of this class is unique to it.
  return int(reinterpret_cast<intptr_t>(&TTextSprite::ClassId) & 0x7fffffff);
}

TTextSprite::TTextSprite(unsigned width, unsigned height, int layer)
    : TSprite(layer),
      mBoxWidth(width),
      mBoxHeight(height),
      mGraphic(TTextGraphic::Create("", width, height, 0, "", 10, TColor(0, 0, 0, 1))) {
  mGraphic->mSpriteRender = true;
}

// The graphic lives exactly as long as the sprite, so a pointer from GetTextGraphic must not be
// used after it.
TTextSprite::~TTextSprite() { TTextGraphic::Destroy(mGraphic); }

std::shared_ptr<TTextSprite> TTextSprite::Create(unsigned width, unsigned height, unsigned flags, const char* font,
                                                 unsigned lineHeight, const TColor& colour, int layer) {
  auto sprite = std::make_shared<TTextSprite>(width, height, layer);
  sprite->SetColor(colour);
  // Skipping zero flags loses nothing, as flags and origin already start at 0. A null or empty
  // font keeps the one the graphic was created with.
  if (flags != 0) sprite->SetFlags(flags);
  if (font && *font) sprite->SetFont(font);
  sprite->SetLineHeight(lineHeight);
  return sprite;
}

void TTextSprite::SetText(str text) { mGraphic->SetText(text); }
str TTextSprite::GetText() const { return mGraphic->GetText(); }
void TTextSprite::SetFont(const char* name) { mGraphic->SetFont(name); }
void TTextSprite::SetLineHeight(unsigned lineHeight) { mGraphic->SetLineHeight(lineHeight); }

void TTextSprite::SetColor(const TColor& colour) {
  mColor = colour;
  mGraphic->SetColor(colour);
}

void TTextSprite::SetFlags(unsigned flags) {
  mTextFlags = flags;
  mGraphic->SetFlags(flags);
  const float w = float(mBoxWidth), h = float(mBoxHeight);
  // Centre wins when both bits of an axis are set. A 200 by 40 box gets the origin (100, 20) with
  // flags 1 | 4 and (200, 40) with 2 | 8.
  mOrigin.x = (flags & 1) ? w / 2 : (flags & 2) ? w : 0.0f;
  mOrigin.y = (flags & 4) ? h / 2 : (flags & 8) ? h : 0.0f;
}

void TTextSprite::SetTextRect(unsigned width, unsigned height) {
  mBoxWidth = width;
  mBoxHeight = height;
  mGraphic->SetTextRect(width, height);
  // The origin is derived from the box size, so the flags are applied again.
  SetFlags(mTextFlags);
}

TTextSprite::TPlacement TTextSprite::PlaceText(const TDrawSpec& combined) const {
  const TVec3& first = combined.mMatrix[0];
  const TVec3& translation = combined.mMatrix[2];
  TPlacement placement;
  placement.mPosition = TVec2(translation.x - mOrigin.x, translation.y - mOrigin.y);
  // Scale and angle come from the first matrix row alone: (0, 2, 0) gives scale 2 and 90 degrees.
  // A length has no sign, so mirroring cannot make the scale negative.
  placement.mScale = std::sqrt(first.x * first.x + first.y * first.y + first.z * first.z);
  placement.mAngle = float(std::atan2(double(first.y), double(first.x)) / 6.283185307179586 * 360.0);
  return placement;
}

unsigned TTextSprite::ScaledLimit(float scale) const {
  // The text grows about the box's origin, so the box's part below the
  // origin grows with it; unscaled, a line that fits at scale 1 would be
  // cut off once the sprite is drawn larger.
  const float below = float(mBoxHeight) - mOrigin.y;
  // A box 40 high with its origin at y 20 gives 20 + 20 * 2 = 60 at scale 2 and 40 at scale 1. A
  // negative scale counts as 0.
  const float limit = mOrigin.y + below * std::max(scale, 0.0f);
  return limit > 0 ? unsigned(std::lround(limit)) : 0u;
}

void TTextSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!mVisible) return;
  const TDrawSpec spec = mSpec.Combine(parent);
  // Both loops share this iterator, so the children must be in layer order: a negative layer after
  // a non-negative one would land on top of the text. Depth 0 draws no children, and a negative
  // depth never counts down to 0, so it sets no limit.
  auto child = mChildren.begin();
  if (depth != 0)
    for (; child != mChildren.end() && (*child)->GetLayer() < 0; ++child) (*child)->Draw(spec, depth - 1);
  if (mTexture) mTexture->DrawSprite(spec);

  const TPlacement placement = PlaceText(spec);
  const unsigned ox = mOrigin.x > 0 ? unsigned(mOrigin.x) : 0u;
  const unsigned oy = mOrigin.y > 0 ? unsigned(mOrigin.y) : 0u;
  if (!mRotationSet || placement.mAngle != mLastAngle || ox != mLastOriginX || oy != mLastOriginY) {
    mGraphic->SetRotation(placement.mAngle, ox, oy);
    mRotationSet = true;
    mLastAngle = placement.mAngle;
    mLastOriginX = ox;
    mLastOriginY = oy;
  }
  mGraphic->Draw(placement.mPosition, ScaledLimit(placement.mScale), placement.mScale, 0, spec.mAlpha, nullptr);

  if (depth != 0)
    for (; child != mChildren.end(); ++child) (*child)->Draw(spec, depth - 1);
}

void TTextSprite::AddLook(TSpriteLook& look, int depth) const {
  TSprite::AddLook(look, depth);
  // A hidden sprite adds nothing of its text, as Draw shows none. A new input that alters the
  // drawn text has to be added below.
  if (!mVisible) return;
  look.AddText(mGraphic->GetText());
  look.AddText(mGraphic->GetFont());
  look.Add(mGraphic->GetLineHeight());
  look.Add(mGraphic->mScroll);
  look.Add(mColor.r);
  look.Add(mColor.g);
  look.Add(mColor.b);
  look.Add(mColor.a);
  look.Add(mTextFlags);
  look.Add(mBoxWidth);
  look.Add(mBoxHeight);
}

TRect TTextSprite::GetRect(const TDrawSpec& parent, int depth) {
  // The text is not part of the box: the texture and the children are.
  return TSprite::GetRect(parent, depth);
}

// The alpha threshold is ignored: the whole rectangle counts as hit, transparent parts included.
bool TTextSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int, int depth) {
  return GetRect(parent, depth).Contains(point);
}
