#pragma once
// The root of the window tree: the modal layer at the bottom of the stack
// that covers the display and paints the background of every frame.
#include "core/base/color.h"
#include "core/ui/modalwindow.h"

class TScreen : public TModalWindow {
  VODAD_WINDOW_CLASS(TScreen, TModalWindow)

 public:
  TScreen();
  ~TScreen() override;
  void Draw() override;

 private:
  bool mFillAlways = false;
  bool mNeverFill = false;
  TColor mFillColor;
};
