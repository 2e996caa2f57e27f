#pragma once
// A sprite that moves itself to a target point with the game's play time:
// in a straight line at a constant speed (FlyTo) or along a thrown arc under
// gravity that ends on the target (FallTo). The owner calls Evolve once a
// frame; the sprite stands still while the game time is frozen, and a move
// always ends with the sprite exactly on its target. Positions are in the
// parent sprite's space, speeds in pixels per second. Main thread only.
#include <memory>

#include "core/base/vec.h"
#include "core/render/sprite.h"

class TTexture;

class ActionSprite : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "ActionSprite"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit ActionSprite(int layer);
  ~ActionSprite() override;
  static std::shared_ptr<ActionSprite> Create(int layer, std::shared_ptr<TTexture> texture);

  // Stops any move where the sprite is.
  void ResetMove();
  // A speed of 0 or less puts the sprite on the target at once.
  void FlyTo(TVec2 target, float speed);
  // Gravity in pixels per second squared, positive downwards; the horizontal
  // speed is speed times the horizontal share of the direction. A target
  // straight above or below (no horizontal speed) is flown to instead, and
  // a speed of 0 or less puts the sprite on the target at once.
  void FallTo(TVec2 target, float speed, float gravity);
  // Places the sprite; any move stops.
  void SetPosition(float x, float y);
  void SetPosition(int x, int y) { SetPosition(float(x), float(y)); }
  TVec2 GetPosition() const;
  void Evolve();

  bool IsMoving() const { return mMoving; }
  const TVec2& GetVelocity() const { return mVelocity; }
  const TVec2& GetTarget() const { return mTarget; }
  const TVec2& GetAcceleration() const { return mAcceleration; }

 protected:
  TVec2 mVelocity;
  TVec2 mTarget;
  TVec2 mAcceleration;
  bool mMoving = false;
};
