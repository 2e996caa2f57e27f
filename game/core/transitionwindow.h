#pragma once
// The overlay that carries one screen transition: it covers the old screen
// with an effect, at full cover pops every modal layer above the bottom
// screen (calling OnPop of each layer's "basewindow" that is a BaseWindow),
// pushes a fresh modal layer and runs the next screen script in it, then
// uncovers the new screen. Effects: 0 fade through "ui/common/bg/fade", 1 the
// same four times slower, 2 a shrinking circle with black bars, 3 a
// grayscale copy of the screen with a hold, 4 grayscale then the circle.
// Created by the transition manager, not by scripts. Main thread only.
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/ui/imagewindow.h"

class TBlackFillSprite;
class TSprite;
class TTexture;

class TransitionWindow : public TImage {
  VODAD_WINDOW_CLASS(TransitionWindow, TImage)

 public:
  // The transition a level launch carries.
  struct TransitionData {
    int mType = 0;
    int mFadeCircleX = 400;
    int mFadeCircleY = 300;
  };
  static constexpr int kTypeFade = 0;
  static constexpr int kTypeSlowFade = 1;
  static constexpr int kTypeCircle = 2;
  static constexpr int kTypeGrayscale = 3;
  static constexpr int kTypeGrayscaleCircle = 4;

  TransitionWindow();
  ~TransitionWindow() override;

  // An unknown type counts as the plain fade.
  void FadeTo(const char* target, TransitionData data);
  // One frame of ms milliseconds; false once the effect has ended.
  bool Update(float ms);
  void LoadTarget();
  // Where nothing is shown yet, the fades have nothing to cover: they load
  // the target at once and only uncover it. False, and nothing done, for
  // the other effects.
  bool LoadAtFullCover();
  void Draw() override;

  bool IsCovering() const { return mCovering; }
  float GetCover() const { return mCover; }
  int GetType() const { return mType; }
  const str& GetTarget() const { return mTarget; }
  float GetCircleScale() const;
  // The circle's screen box and the bars', for tests.
  TRect GetCircleRect();
  TRect GetBarRect(int bar);

 private:
  bool UpdateFade(float ms);
  bool UpdateFadeCircle(float ms);
  bool UpdateFadeGrayscale(float ms);
  bool UpdateFadeGrayscaleWithCircle(float ms);
  void InitFadeCircle();
  void InitFadeGrayscale();
  void InitFadeGrayscaleWithCircle();
  // The grayscale layer fades in by the frame; true once its hold is over.
  bool FadeInGrayscale(float ms);
  void RenderGrayscaleCopy();
  void StretchBars();
  void EndEffect();
  TRect ScreenRect(const std::shared_ptr<TSprite>& sprite);

  float mCover = 0;
  str mTarget;
  // The target is loaded; the first step over it was taken (the log says
  // when, for the benchmarks).
  bool mLoaded = false;
  bool mShowingThrough = false;
  bool mCovering = false;
  int mType = 0;
  int mFadeCircleX = 400;
  int mFadeCircleY = 300;
  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<TSprite> mCircleHolder;
  std::shared_ptr<TSprite> mGrayscaleLayer;
  std::shared_ptr<TSprite> mCircle;
  std::shared_ptr<TBlackFillSprite> mLeftBar;
  std::shared_ptr<TBlackFillSprite> mRightBar;
  std::shared_ptr<TBlackFillSprite> mTopBar;
  std::shared_ptr<TBlackFillSprite> mBottomBar;
  std::shared_ptr<TTexture> mGrayscaleTexture;
  float mHold = 0;
};
