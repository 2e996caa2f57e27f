#pragma once
// One loose part of the equipment game: three images (carried, in place,
// waiting) of which only the current state's shows, its waiting place and
// its home in the machine, the part before it that must be in first, and
// the radius within which a drop puts it in (20 pixels, or the level's
// "tol") and within which it counts as near (that radius plus 44). The view
// moves it and asks it for hits; hits test the current image alone, pixel
// by pixel. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class EquipmentPart : public TSprite {
 public:
  enum EState : int { kCarried = 0, kReady = 1, kUnready = 2 };
  static constexpr float kDefaultTolSq = 400;
  static constexpr float kDefaultNearSq = 4096;
  static constexpr float kNearMargin = 44;

  static int ClassId();
  str GetTypeName() const override { return "EquipmentPart"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit EquipmentPart(int layer);
  ~EquipmentPart() override;
  // Waiting (state 2) at its waiting place.
  static std::shared_ptr<EquipmentPart> Create(int layer, int require, str unready, float unreadyX,
                                               float unreadyY, str ready, float readyX, float readyY, str drag);

  // The current state's image, pixel-exact, at the part's position.
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) override;

  // 0 carried (where it is), 1 ready (snapped home), anything else waiting.
  void SetState(int state);
  int GetState() const { return mState; }
  void SetPosition(float x, float y);
  TVec2 GetPosition() const;
  void SetTol(float tol);
  // Strictly inside the placement and near radii of home.
  bool IsAtHome() const;
  bool IsNearHome() const;

  int GetRequire() const { return mRequire; }
  const TVec2& GetReadyPos() const { return mReadyPos; }
  const TVec2& GetUnreadyPos() const { return mUnreadyPos; }
  float GetTolSq() const { return mTolSq; }
  float GetNearSq() const { return mNearSq; }
  const std::shared_ptr<TSprite>& GetStateSprite(int state) const { return mStateSprites[size_t(state)]; }

 private:
  float HomeDistanceSq() const;
  void ShowOnly(int index);

  std::array<std::shared_ptr<TSprite>, 3> mStateSprites;
  str mUnreadyImage;
  str mReadyImage;
  str mDragImage;
  TVec2 mUnreadyPos;
  TVec2 mReadyPos;
  int mState = kUnready;
  int mRequire = -1;
  float mTolSq = kDefaultTolSq;
  float mNearSq = kDefaultNearSq;
};
