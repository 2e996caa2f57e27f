#pragma once
// A window that shows a block of marked-up text laid out in its own
// rectangle. Its label is looked up in the string table unless it starts
// with '#' or is a number; it scrolls line by line; a click on a link of the
// mark-up runs the command of the button that the link names.
#include "core/base/color.h"
#include "core/ui/window.h"

class TTextGraphic;

class TText : public TWindow {
  VODAD_WINDOW_CLASS(TText, TWindow)
 public:
  explicit TText(bool cacheable = false);
  ~TText() override;

  void Init(TWindowStyle& style) override;
  void Draw() override;
  void SetScroll(float position, float other) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;
  virtual void SetText(str text);
  virtual str GetText();

  // False, changing nothing, for a zero width or height.
  bool Create(str text, unsigned width, unsigned height, unsigned flags, const char* font, unsigned lineHeight,
              const TColor& colour);
  void GetTextBounds(TRect* out);
  void SetAlpha(float alpha) { mAlpha = alpha; }
  float GetAlpha() const { return mAlpha; }
  void SetScale(float scale) { mScale = scale; }
  int GetPadding() const { return mPadding; }
  TTextGraphic* GetTextGraphic() const { return mGraphic; }

  // The label as shown: "#x" gives x, a number stays, anything else is a
  // string id, when the lookup is on.
  static str ResolveLabel(str label, bool lookUp);

 private:
  TTextGraphic* mGraphic = nullptr;
  float mScale = 1.0f;
  float mAlpha = 1.0f;
  int mPadding = 0;
  float mScrollSlack = 0.5f;
  str mPressedLink;
};

TWindow* TTextDynamicCreate();
