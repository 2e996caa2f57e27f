#pragma once
// The game's text sprite. It keeps a hidden twin of itself one pixel right
// and one pixel up, shown on demand as a raised look (the pop text), and
// remembers its text, font and line height so that Emboss can bake the text
// once into a texture over a soft dark shadow; an embossed sprite draws that
// texture where its text box is instead of laying the text out every frame.
// The five text setters apply to the sprite and its twin alike. Main thread
// only.
#include <memory>

#include "core/base/color.h"
#include "core/base/str.h"
#include "core/text/textsprite.h"

class ExtendedText : public TTextSprite {
 public:
  static constexpr float kShadowAlpha = 0.8f;

  static int ClassId();
  str GetTypeName() const override { return "ExtendedText"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TTextSprite::IsKindOf(classId); }

  // "" as font gives the default font.
  ExtendedText(unsigned width, unsigned height, unsigned flags, const char* font, unsigned lineHeight,
               const TColor& colour, int layer);
  ~ExtendedText() override;
  static std::shared_ptr<ExtendedText> Create(unsigned width, unsigned height, unsigned flags, const char* font,
                                              unsigned lineHeight, const TColor& colour, int layer);

  virtual void SetColor(const TColor& colour);
  virtual void SetFlags(unsigned flags);
  virtual void SetFont(const char* name);
  virtual void SetLineHeight(unsigned lineHeight);
  virtual void SetText(str text);
  void SetTextRect(unsigned width, unsigned height);

  // Shows or hides the twin; either way the sprite's own colour becomes
  // opaque black.
  void ShowPopText(bool show);
  bool IsShowingPopText() const;

  // Bakes the remembered text into a texture of the text box: the shadow in
  // black at kShadowAlpha, the text in the sprite's colour one pixel right
  // and down of it. firstTime false rebuilds from the text rather than from
  // an earlier emboss. Nothing without a drawing surface.
  void Emboss(bool firstTime);

  // The last text given to SetText (an embossed sprite shows none of its own).
  const str& GetRememberedText() const { return mText; }
  const str& GetFontName() const { return mFont; }
  unsigned GetLineHeight() const { return mLineHeight; }
  const std::shared_ptr<TTextSprite>& GetTwin() const { return mTwin; }

 private:
  std::shared_ptr<TTextSprite> mTwin;
  unsigned mLineHeight;
  str mFont;
  str mText;
};
