#pragma once
// The pieces of the pH pouring game, sprites that keep their state, look
// and animation while the view (PhotoPourView) decides what a click means:
//
// - PhotoPourBottle: a bottle with the pH change one pour applies. At rest
//   at home, hovered, carried (it follows the pointer) or pouring (tilted
//   over the canister for 1500 ms, then carried again at the last pointer
//   position).
// - PhotoPourCanister: the bath with its pH strip and moving marker, the
//   target caption and the pH caption, whose colour runs from red (0 to 5)
//   through green (6 to 8) to blue (9 to 13) and mixes between whole
//   values. The shown value glides to the bath's value at 2 pH a second and
//   lands on it exactly. States: normal, highlighted (a bottle is carried),
//   pouring (1500 ms and one frame, then back to the state before).
// - PhotoPourLabel: a tag with a value ("+3", "0", "-2") that the player may
//   stick on a bottle as a note: at home, carried, hovered, stuck (a child
//   of its bottle, 20 pixels below the bottle's origin) or stuck and
//   hovered.
//
// Points are in the coordinates of the view's sprite root (the screen);
// hits are pixel-exact. Main thread only.
#include <array>
#include <memory>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class PhotoPourLabel;
class TTextSprite;
class TTexture;

class PhotoPourBottle : public TSprite {
 public:
  enum EState : int { kAtRest = 0, kHovered = 1, kCarried = 2, kPouring = 3 };
  static constexpr int kPourMs = 1500;
  // -112 degrees.
  static constexpr float kPourAngle = -1.9547688f;
  static constexpr float kPourX = 300;
  static constexpr float kPourY = 60;
  static constexpr const char* kImage = "minigames/photo/pour/bottle";
  static constexpr const char* kHighlightImage = "minigames/photo/pour/bottle_highlight";

  static int ClassId();
  str GetTypeName() const override { return "PhotoPourBottle"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit PhotoPourBottle(int layer);
  ~PhotoPourBottle() override;
  // At rest at home.
  static std::shared_ptr<PhotoPourBottle> Create(int layer, TVec2 home);

  void SetPosition(float x, float y);
  TVec2 GetPosition() const;
  // Any value but 1, 2 and 3 is 0.
  void SetState(int state);
  int GetState() const { return mState; }
  // True while it follows the pointer, or when it has just become hovered.
  bool OnMouseMove(const TPoint& point);
  // True when the point hits the bottle: a hovered bottle is picked up,
  // any other goes home.
  bool OnMouseDown(const TPoint& point);
  // The pour's time runs (play time).
  void Evolve();

  // The label stuck on the bottle; the sprite tree is the caller's.
  void SetLabel(std::shared_ptr<PhotoPourLabel> label) { mLabel = std::move(label); }
  const std::shared_ptr<PhotoPourLabel>& GetLabel() const { return mLabel; }

  int mDelta = 0;

  const TVec2& GetHome() const { return mHome; }
  int GetPourTime() const { return mPourTime; }
  const std::shared_ptr<TSprite>& GetImage() const { return mSprite; }

 private:
  bool Hits(const TPoint& point);

  int mState = kAtRest;
  TVec2 mHome;
  std::shared_ptr<PhotoPourLabel> mLabel;
  std::shared_ptr<TSprite> mSprite;
  int mPourTime = 0;
  TPoint mLastMouse = TPoint(0, 0);
};

class PhotoPourCanister : public TSprite {
 public:
  enum EState : int { kNormal = 0, kHighlighted = 1, kPouring = 2 };
  static constexpr int kMinValue = 0;
  static constexpr int kMaxValue = 14;
  static constexpr int kColours = 14;
  static constexpr int kPourMs = 1500;
  // pH units per millisecond of play time.
  static constexpr float kGlidePerMs = 0.002f;
  static constexpr const char* kImage = "minigames/photo/pour/canister";
  static constexpr const char* kHighlightImage = "minigames/photo/pour/canisterhighlight";
  static constexpr const char* kFont = "fonts/dialogfont.mvec";

  static int ClassId();
  str GetTypeName() const override { return "PhotoPourCanister"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit PhotoPourCanister(int layer);
  ~PhotoPourCanister() override;
  // Built and normal, at value 0.
  static std::shared_ptr<PhotoPourCanister> Create(int layer);

  void Init();
  // The value and the display at once, unclamped.
  void SetValue(int value);
  // Clamped to 0 .. 14; the display glides there.
  void ChangeValue(int delta);
  void EvolveIndications();
  void UpdateIndications(float shown);
  TColor GetPHColor(float shown) const;
  static str GetPHText(int whole);
  void SetState(int state);
  int GetState() const { return mState; }
  void Evolve();

  int GetValue() const { return mValue; }
  float GetDisplayValue() const { return mDisplayValue; }
  int GetPourTime() const { return mPourTime; }
  const std::shared_ptr<TTextSprite>& GetPHCaption() const { return mPHText; }
  const std::shared_ptr<TTextSprite>& GetTargetCaption() const { return mTargetText; }
  const std::shared_ptr<TSprite>& GetIndicator() const { return mIndicator; }
  const std::shared_ptr<TSprite>& GetPouring() const { return mPouring; }
  const std::shared_ptr<TSprite>& GetBody() const { return mBody; }

 private:
  std::shared_ptr<TSprite> mStrip;
  std::shared_ptr<TTextSprite> mTargetText;
  std::shared_ptr<TTextSprite> mPHText;
  std::shared_ptr<TSprite> mIndicatorFix;
  std::shared_ptr<TSprite> mBody;
  std::shared_ptr<TSprite> mIndicator;
  std::shared_ptr<TSprite> mPouring;
  int mValue = 0;
  float mDisplayValue = 0;
  int mState = kNormal;
  int mPourTime = 0;
  std::array<TColor, kColours> mColors;
  int mPrevState = kNormal;
};

class PhotoPourLabel : public TSprite {
 public:
  enum EState : int { kAtHome = 0, kCarried = 1, kHoveredAtHome = 2, kStuck = 3, kStuckHovered = 4 };
  static constexpr float kStuckX = 0;
  static constexpr float kStuckY = 20;
  static constexpr const char* kImage = "minigames/photo/pour/label";
  static constexpr const char* kHighlightImage = "minigames/photo/pour/label_highlight";

  static int ClassId();
  str GetTypeName() const override { return "PhotoPourLabel"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit PhotoPourLabel(int layer);
  ~PhotoPourLabel() override;
  // At home.
  static std::shared_ptr<PhotoPourLabel> Create(int layer, TVec2 home);

  void SetValue(int value);
  int GetValue() const { return mValue; }
  // "+n" above 0, the plain number otherwise.
  static str ValueText(int value);
  void SetPosition(float x, float y);
  TVec2 GetPosition() const;
  void SetColor(const TColor& colour);
  // Any value but 1 to 4 is 0.
  void SetState(int state);
  int GetState() const { return mState; }
  bool OnMouseMove(const TPoint& point);
  bool OnMouseDown(const TPoint& point);

  const TVec2& GetHome() const { return mHome; }
  const std::shared_ptr<TTextSprite>& GetText() const { return mText; }

 private:
  bool Hits(const TPoint& point);

  int mState = kAtHome;
  int mValue = 0;
  TVec2 mHome;
  std::shared_ptr<TTextSprite> mText;
  std::shared_ptr<TTexture> mTexture;
  std::shared_ptr<TTexture> mHighlightTexture;
};
