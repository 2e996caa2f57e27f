#pragma once
// A window that shows one texture, sized to the texture times a scale. A new
// image counts as opaque, so that a layer it covers completely hides the
// layers below; "alpha" in the style or SetAlpha makes it see-through.
#include <memory>

#include "core/ui/window.h"

class TTexture;

class TImage : public TWindow {
  VODAD_WINDOW_CLASS(TImage, TWindow)
 public:
  explicit TImage(bool cacheable = true);
  ~TImage() override;

  void Init(TWindowStyle& style) override;
  void Draw() override;

  void SetTexture(std::shared_ptr<TTexture> texture, float scale);
  const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
  float GetScale() const { return mScale; }
  void SetAlpha(float alpha);
  float GetAlpha() const { return mAlpha; }
  void SetDrawFlags(unsigned flags);
  unsigned GetDrawFlags() const { return mDrawFlags; }
  void SetRotate(bool rotate);
  bool GetRotate() const { return mRotate; }
  // The scale of "autoscale": the height ratio when it enlarges, else the
  // width ratio.
  static float AutoScale(unsigned displayW, unsigned displayH, int w, int h);

 private:
  void SizeToTexture();

  std::shared_ptr<TTexture> mTexture;
  float mScale = 1.0f;
  float mAlpha = 1.0f;
  unsigned mDrawFlags = 0;
  bool mRotate = false;
};

TWindow* TImageDynamicCreate();
