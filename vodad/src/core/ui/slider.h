#pragma once
// A horizontal or vertical slider: a rail of three pieces (two ends and a
// stretched middle) and a thumb window dragged along it, with a value from 0
// to 1. It reports to its parent at once, through SendWindowMessage: value
// changes, the end of a drag, and presses on the rail before or after the
// thumb (the parent decides how far to page; the slider does not move).
#include <memory>

#include "core/base/vec.h"
#include "core/ui/window.h"

class TTexture;
class TImage;
struct TTransformedLitVert;

class TSlider : public TWindow {
  VODAD_WINDOW_CLASS(TSlider, TWindow)
 public:
  TSlider();
  ~TSlider() override;

  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;

  float GetValue() const { return mValue; }
  void SetValue(float value, bool silent);
  void SetRailTexture(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> mid,
                      std::shared_ptr<TTexture> bottom);
  void SetSliderTexture(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> roll);
  void SetSliderSize();
  void UpdateSliderPos();
  // Writes the quad of one rail piece starting at start along the rail and
  // answers the length it takes; 0 and nothing written without a texture.
  int BuildTexture(const std::shared_ptr<TTexture>& texture, int start, TTransformedLitVert* vertices,
                   bool stretch);

  TImage* GetThumb() const { return mThumb; }
  bool IsHorizontal() const { return mHorizontal; }
  bool IsDragging() const { return mDragging; }
  int GetThickness() const { return mThickness; }
  int GetYOffset() const { return mYOffset; }

 private:
  void Notify(int kind);
  TRect ThumbRect() const;
  void ShowThumb(const std::shared_ptr<TTexture>& texture);

  bool mDragging = false;
  bool mInitialised = false;
  TImage* mThumb;
  std::shared_ptr<TTexture> mSliderTexture;
  std::shared_ptr<TTexture> mSliderRollTexture;
  std::shared_ptr<TTexture> mRailTop;
  std::shared_ptr<TTexture> mRailMid;
  std::shared_ptr<TTexture> mRailBottom;
  float mValue = 0.0f;
  float mScale = 1.0f;
  float mAlpha = 1.0f;
  int mYOffset = 0;
  int mThickness = 0;
  bool mHorizontal = false;
};

TWindow* TSliderDynamicCreate();

// Writes the six vertices (two triangles) of one textured quad and returns
// the position after them; with transpose x and y of the quad are exchanged.
TTransformedLitVert* MakeQuad2d(TTransformedLitVert* out, const TVec2& origin, const TVec2& size,
                                const TVec2& extra, const TVec2& uvScale, bool transpose, float alpha);
