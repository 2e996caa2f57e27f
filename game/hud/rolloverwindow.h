#pragma once
// An invisible hover area of a dialog: while the mouse is over it, the
// window named by "activate" (anywhere in the same modal layer) is shown,
// filled with "text" when that is given and the window is a text window;
// when the mouse leaves, or the area goes, that window is hidden again.
// It reports nothing and never consumes a mouse move.
#include "core/ui/window.h"

class RolloverWindow : public TWindow {
  VODAD_WINDOW_CLASS(RolloverWindow, TWindow)

 public:
  RolloverWindow() = default;
  ~RolloverWindow() override;

  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;
  // A dialog popped while hovering hides the named window while both are
  // still in the layer (the destructor comes later, after the area has been
  // cut from it).
  void OnParentModalPopped() override;

  bool IsHovering() const { return mHovering; }

 private:
  // Shows (and fills) or hides the named window; the screen is redrawn
  // either way.
  void Activate(bool on);
  void StopHovering();

  str mActivate;
  str mText;
  bool mHovering = false;
};
