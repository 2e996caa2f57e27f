#pragma once
// The HUD's battery button: the batteries the player carries (0 to 99, kept
// in the profile's "num_battery"), shown as two digits under a battery
// picture and disabled while there are none. OnMouseUp answers true for a
// click, on which the HUD reports its battery code and the view uses a
// battery (GameHud::ActivateBattery). A collectible battery found in a scene
// is recorded in the profile under MakeBatterySaveId. Main thread only.
#include <memory>

#include "game/hud/hudbutton.h"

class TClock;

class Battery : public HudButton {
 public:
  static constexpr int kMaxUnits = 99;
  static constexpr const char* kUpTexture = "ui/common/buttons/battery_up";
  static constexpr const char* kDownTexture = "ui/common/buttons/battery_down";
  static constexpr const char* kOverTexture = "ui/common/buttons/battery_over";
  static constexpr const char* kDisabledTexture = "ui/common/buttons/battery_down";

  static int ClassId();
  str GetTypeName() const override { return "Battery"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || HudButton::IsKindOf(classId); }

  explicit Battery(int layer);
  ~Battery() override;
  // Made disabled; the owner sets the count.
  static std::shared_ptr<Battery> Create(int layer);

  using HudButton::Init;
  // The picture, the number plate and its digits; then disabled.
  virtual void Init();

  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  void SetState(int state) override;

  // Clamped to 0 to 99, shown, and written to the profile; disabled at 0.
  void SetNumUnit(int units);
  int GetNumUnit() const { return mCount; }
  // The collectible battery of that index in that level was found.
  void Add(int index, str level);
  // "<level>_battery_<index>".
  static str MakeBatterySaveId(int index, str level);
  void SetClock(TClock* clock);
  void Evolve() {}

  const std::shared_ptr<TAnimatedSprite>& GetPicture() const { return mImage; }
  str GetDigits() const;

 private:
  std::shared_ptr<TAnimatedSprite> mImage;
  std::array<TTextureRef, 4> mTextures;
  int mCount = 0;
  std::shared_ptr<TSprite> mPlate;
  std::shared_ptr<TTextSprite> mTens;
  std::shared_ptr<TTextSprite> mOnes;
};
