#pragma once
// The newspaper front page, the window "Newspapers" with its child "view"
// ("NewspapersView"): the page ("bg", with up to four "texts" on it) spins
// in from a tenth of its size to full size with a whirring sound in about
// 900 ms, finishes its turn upright, then glides and zooms to up to two
// "foci", holding each for a second. A click once the page has reached
// full size ends the screen and launches the next level. It reports
// nothing. Main thread only.
#include <array>
#include <memory>

#include "core/base/vec.h"
#include "core/ui/window.h"

class NewspapersView;
class TLuaTable;
class TSprite;
class TTextSprite;

class Newspapers : public TWindow {
  VODAD_WINDOW_CLASS(Newspapers, TWindow)

 public:
  static constexpr const char* kSpinSound = "audio/sound/spinheadline.ogg";

  Newspapers();
  ~Newspapers() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  bool HasLaunched() const { return mLaunched; }

 private:
  NewspapersView* mView = nullptr;
  // Whether the next level was launched: it is asked for once.
  bool mLaunched = false;
};

class NewspapersView : public TWindow {
  VODAD_WINDOW_CLASS(NewspapersView, TWindow)

 public:
  static constexpr int kMaxTexts = 4;
  static constexpr int kMaxFoci = 2;
  static constexpr int kHoldMs = 1000;
  static constexpr float kFullTurn = 6.2831855f;
  // One turn per 500 ms; full size after 900 ms.
  static constexpr float kSpinPerMs = 0.012566371f;
  static constexpr float kGrowthPerMs = 0.001f;
  // Each frame covers t / 750 of the distance left.
  static constexpr float kGlideMs = 750.0f;

  struct Focus {
    float mScale = 0;
    TVec2 mTarget;
    int mHold = kHoldMs;
  };
  enum EPhase : int { kSpinning = 0, kGliding = 1 };

  NewspapersView();
  ~NewspapersView() override;

  void Load(TLuaTable& level);
  // One frame of the animation, then the page's transform.
  void Evolve();
  void EvolvePhase0();
  void EvolvePhase1();
  bool IsComplete() const { return mComplete; }

  void Draw() override;
  bool OnMouseDown(const TPoint&) override { return false; }
  // Sets complete once the page has reached full size; never handled.
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint&) override { return false; }

  float GetScale() const { return mScale; }
  float GetAngle() const { return mAngle; }
  const TVec2& GetPosition() const { return mPosition; }
  int GetPhase() const { return mPhase; }
  int GetCurrentFocus() const { return mCurrentFocus; }
  int GetFocusCount() const { return mFocusCount; }
  int GetTextCount() const { return mTextCount; }
  const std::shared_ptr<TSprite>& GetPaper() const { return mPaper; }

 private:
  void LoadTexts(TLuaTable& level);
  void LoadFoci(TLuaTable& level);

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<TSprite> mPaper;
  std::array<std::shared_ptr<TTextSprite>, kMaxTexts> mTexts;
  int mTextCount = 0;
  float mScale = 0.1f;
  float mAngle = 0;
  TVec2 mPosition = TVec2(400, 300);
  bool mComplete = false;
  std::array<Focus, kMaxFoci> mFoci;
  int mFocusCount = 0;
  int mPhase = kSpinning;
  int mCurrentFocus = 0;
};
