/*
 * Moves a sprite by stepping its position from a stored velocity and acceleration. FlyTo and
 * FallTo work out the launch values and set mMoving; Evolve then advances the sprite by the
 * frame's play time until it is near enough to be placed on mTarget through SetPosition, which
 * ends the move. Both launches call ResetMove first, so a new move replaces a running one.
 */
#include "game/hud/actionsprite.h"

#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

int ActionSprite::ClassId() { return int(reinterpret_cast<intptr_t>(&ActionSprite::ClassId) & 0x7fffffff); }

ActionSprite::ActionSprite(int layer) : TSprite(layer) { ResetMove(); }

ActionSprite::~ActionSprite() = default;

std::shared_ptr<ActionSprite> ActionSprite::Create(int layer, std::shared_ptr<TTexture> texture) {
  auto sprite = std::make_shared<ActionSprite>(layer);
  sprite->SetTexture(std::move(texture));
  return sprite;
}

void ActionSprite::ResetMove() {
  mVelocity = TVec2();
  mTarget = GetPosition();
  mAcceleration = TVec2();
  mMoving = false;
}

TVec2 ActionSprite::GetPosition() const { return hud::GetSpritePosition(*this); }

void ActionSprite::SetPosition(float x, float y) {
  ResetMove();
  hud::SetSpritePosition(*this, x, y);
  // ResetMove took the old position as the target, so it is set again here.
  mTarget = TVec2(x, y);
}

void ActionSprite::FlyTo(TVec2 target, float speed) {
  // Without a speed the sprite would never arrive.
  if (!(speed > 0)) {
    SetPosition(target.x, target.y);
    return;
  }
  // Also drops the gravity of an earlier FallTo, which would bend the straight path.
  ResetMove();
  TVec2 direction = target - GetPosition();
  direction.Normalize();
  mTarget = target;
  mVelocity = direction * speed;
  mMoving = true;
}

void ActionSprite::FallTo(TVec2 target, float speed, float gravity) {
  if (!(speed > 0)) {
    SetPosition(target.x, target.y);
    return;
  }
  const TVec2 d = target - GetPosition();
  const float length = d.Length();
  const float horizontal = length > 0 ? d.x / length * speed : 0.0f;
  // Straight above or below there is no flight time to throw an arc over.
  if (horizontal == 0.0f) {
    FlyTo(target, speed);
    return;
  }
  ResetMove();
  mTarget = target;
  // The time equals length / speed, and the vertical speed solves d.y = v * t + gravity * t * t /
  // 2. For d (300, 400), speed 100 and gravity 100: horizontal 60, time 5, vertical (400 - 1250) /
  // 5 = -170, so the sprite first rises.
  const float time = d.x / horizontal;
  mVelocity = TVec2(horizontal, (d.y - gravity * time * time / 2) / time);
  mAcceleration = TVec2(0, gravity);
  mMoving = true;
}

void ActionSprite::Evolve() {
  if (!mMoving) return;
  const float seconds = float(hud::FrameTime()) / 1000.0f;
  mVelocity += mAcceleration * seconds;
  const TVec2 remaining = mTarget - GetPosition();
  const TVec2 step = mVelocity * seconds;
  // Within three steps of the target the sprite snaps onto it, so a long frame is less likely to
  // carry it past. The squares are compared, hence 9.
  if (remaining.LengthSquared() <= 9 * step.LengthSquared()) {
    SetPosition(mTarget.x, mTarget.y);
    return;
  }
  const TVec2 next = GetPosition() + step;
  hud::SetSpritePosition(*this, next.x, next.y);
}
