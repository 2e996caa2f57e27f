#pragma once
// The HUD's hint button: a light bulb whose animation frames show a charge
// meter. A click uses the hint (the owner then gives it) and empties the
// meter; Evolve refills it over the recharge duration of play time, and the
// bulb is ready again once full. Reports through the HudButton handlers:
// OnMouseUp answers true when the hint was taken. Main thread only.
#include <array>
#include <memory>

#include "game/hud/hudbutton.h"

class TAnimatedTexture;
class TClock;

class HintButton : public HudButton {
 public:
  using TAnimationRef = std::shared_ptr<TAnimatedTexture>;

  // States: kUp ready, kOver hovered, kDown pressed, kDisabled recharging.
  static constexpr float kDefaultDuration = 120000;
  static constexpr const char* kFullSound = "audio/sound/hint_full.ogg";

  static int ClassId();
  str GetTypeName() const override { return "HintButton"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || HudButton::IsKindOf(classId); }

  explicit HintButton(int layer);
  ~HintButton() override;
  static std::shared_ptr<HintButton> Create(int layer, int type);

  using HudButton::Init;
  // The bulb's animation of each state; then ready.
  virtual void Init(TAnimationRef ready, TAnimationRef down, TAnimationRef over, TAnimationRef recharging);

  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  // Recharging also empties the meter.
  void SetState(int state) override;

  // Clamped to 0 to 1; the bulb's frame stays as it is.
  void SetMeter(float value);
  float GetMeter() const { return mMeter; }
  // Shows the bulb's frame for the value; the meter stays as it is.
  void UpdateMeter(float value);
  // 0 or less: the button never recharges by itself.
  void SetDuration(float ms);
  float GetDuration() const { return mDuration; }
  void SetClock(TClock* clock);
  // Once per frame: the recharge.
  void Evolve();

  const std::shared_ptr<TAnimatedSprite>& GetBulb() const { return mBulb; }
  const std::shared_ptr<TTextSprite>& GetHintLabel() const { return mHintLabel; }

 private:
  // The frame that shows the value, within the bulb's frames.
  int MeterFrame(float value) const;
  // Recharging restarts from the current meter.
  void RestartRecharge();

  std::shared_ptr<TAnimatedSprite> mBulb;
  float mMeter = 1;
  float mDuration = kDefaultDuration;
  // The meter is worked out from where the recharge started and the play
  // time since, so that frames of any length add up to a full meter at the
  // end of the duration.
  float mRechargeFrom = 1;
  double mRechargedMs = 0;
  std::array<TAnimationRef, 4> mAnimations;
  std::shared_ptr<TTextSprite> mHintLabel;
};
