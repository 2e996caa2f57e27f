/*
 * Builds a part as a parent sprite with three child sprites, one per state, and keeps the state,
 * the visible child and the position in step. Create loads the images and leaves the part waiting;
 * SetState then moves it between waiting, carried and home. The distance tests only compare the
 * current position with home, so the caller asks them first and picks the new state itself.
 */
#include "game/minigames/equipmentpart.h"

#include <cstdint>

#include "core/render/texture.h"
#include "game/hud/spritetree.h"

// The function's own address serves as the class number, cut to 31 bits so that the int is never
// negative.
int EquipmentPart::ClassId() { return int(reinterpret_cast<intptr_t>(&EquipmentPart::ClassId) & 0x7fffffff); }

EquipmentPart::EquipmentPart(int layer) : TSprite(layer) {}

EquipmentPart::~EquipmentPart() = default;

std::shared_ptr<EquipmentPart> EquipmentPart::Create(int layer, int require, str unready, float unreadyX,
                                                     float unreadyY, str ready, float readyX, float readyY,
                                                     str drag) {
  auto part = std::make_shared<EquipmentPart>(layer);
  part->mUnreadyImage = unready;
  part->mReadyImage = ready;
  part->mDragImage = drag;
  part->mUnreadyPos = TVec2(unreadyX, unreadyY);
  part->mReadyPos = TVec2(readyX, readyY);
  // The order must match EState (carried 0, ready 1, unready 2), because the state is used
  // directly as the index of the sprite to show.
  const str* images[] = {&part->mDragImage, &part->mReadyImage, &part->mUnreadyImage};
  for (size_t i = 0; i < part->mStateSprites.size(); ++i) {
    part->mStateSprites[i] = TSprite::Create(0);
    part->AddChild(part->mStateSprites[i]);
  }
  for (size_t i = 0; i < part->mStateSprites.size(); ++i)
    part->mStateSprites[i]->SetTexture(TTexture::Get(*images[i], 0));
  // Comes after the positions and sprites are filled in, since it reads mUnreadyPos and shows one
  // child.
  part->SetState(kUnready);
  part->mRequire = require;
  return part;
}

bool EquipmentPart::HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) {
  if (!IsVisible()) return false;
  const std::shared_ptr<TSprite>& shown = mStateSprites[size_t(mState)];
  return shown && shown->HitTest(point, mSpec.Combine(parent), alphaThreshold, depth);
}

void EquipmentPart::ShowOnly(int index) {
  for (size_t i = 0; i < mStateSprites.size(); ++i)
    if (mStateSprites[i]) mStateSprites[i]->SetVisible(int(i) == index);
}

void EquipmentPart::SetState(int state) {
  switch (state) {
    case kCarried:
      // The position is left alone, so a part picked up does not jump.
      mState = kCarried;
      break;
    case kReady:
      mState = kReady;
      SetPosition(mReadyPos.x, mReadyPos.y);
      break;
    default:
      mState = kUnready;
      SetPosition(mUnreadyPos.x, mUnreadyPos.y);
      break;
  }
  ShowOnly(mState);
}

void EquipmentPart::SetPosition(float x, float y) { hud::SetSpritePosition(*this, x, y); }

TVec2 EquipmentPart::GetPosition() const { return hud::GetSpritePosition(*this); }

void EquipmentPart::SetTol(float tol) {
  mTolSq = tol * tol;
  // Squared radii spare the distance tests a square root: a tol of 30 gives 900 here and 74 * 74 =
  // 5476 for near.
  mNearSq = (tol + kNearMargin) * (tol + kNearMargin);
}

float EquipmentPart::HomeDistanceSq() const { return (GetPosition() - mReadyPos).LengthSquared(); }

bool EquipmentPart::IsAtHome() const { return HomeDistanceSq() < mTolSq; }

bool EquipmentPart::IsNearHome() const { return HomeDistanceSq() < mNearSq; }
