#pragma once
// A meter between 0 and 1 shown as a frame of an animated texture; the
// shown value glides toward its target at one full range per second of
// play time, or jumps there at once. The HUD's power-reserve cells are
// progress bars. Main thread only.
#include <memory>

#include "core/base/str.h"
#include "core/render/sprite.h"

class TAnimatedSprite;
class TClock;

class ProgressBar : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "ProgressBar"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit ProgressBar(int layer);
  ~ProgressBar() override;
  // The meter's frames come from the animation; it starts full.
  static std::shared_ptr<ProgressBar> Create(int layer, str animation);

  // The target, clamped to 0 to 1; immediate shows it at once.
  void SetMeter(float value, bool immediate);
  float GetShown() const { return mShown; }
  float GetTarget() const { return mTarget; }
  void Evolve();
  // Places the meter image.
  void SetPosition(int x, int y);
  void SetClock(TClock* clock);
  const std::shared_ptr<TAnimatedSprite>& GetMeterImage() const { return mImage; }

 private:
  void ShowFrame();

  std::shared_ptr<TAnimatedSprite> mImage;
  float mShown = 1;
  float mDuration = 1000;
  float mTarget = 1;
};
