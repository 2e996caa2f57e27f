#pragma once
// A whole number over a background image, in red while it is negative; the
// HUD shows the scene's score with it. The text is laid out again only when
// the number changes. Main thread only.
#include <memory>

#include "core/base/color.h"
#include "core/base/str.h"
#include "core/text/textsprite.h"

class TTexture;

class ScoreBar : public TTextSprite {
 public:
  static constexpr int kMaximum = 999999;

  static int ClassId();
  str GetTypeName() const override { return "ScoreBar"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TTextSprite::IsKindOf(classId); }

  ScoreBar(unsigned width, unsigned height, int layer);
  ~ScoreBar() override;
  static std::shared_ptr<ScoreBar> Create(unsigned width, unsigned height, unsigned flags, str font,
                                          unsigned lineHeight, const TColor& colour, int layer);

  // The background image, behind the text.
  void SetTexture(std::shared_ptr<TTexture> texture) override;
  void SetPosition(int x, int y);
  // Capped at the maximum.
  void SetTarget(int target);
  int GetTarget() const { return mTarget; }
  int GetShown() const { return mShown; }
  void Evolve();
  // How often the text was laid out.
  int GetRedraws() const { return mRedraws; }
  const std::shared_ptr<TSprite>& GetBackground() const { return mBackground; }

 private:
  void UpdateText();

  int mShown = -1;
  int mTarget = 0;
  int mMaximum = kMaximum;
  bool mChanged = false;
  std::shared_ptr<TSprite> mBackground;
  int mRedraws = 0;
};
