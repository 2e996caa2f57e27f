#pragma once
// The base of the game screens that a level transition stops and tells
// before their modal layer goes (the window a screen script names
// "basewindow"). Only the hook the transition calls is here yet; the
// mini-game shell builds the rest of the class on it.
#include "core/ui/window.h"

class BaseWindow : public TWindow {
  VODAD_WINDOW_CLASS(BaseWindow, TWindow)

 public:
  // Called at full cover, just before the screen's modal layer is popped.
  virtual void OnPop() {}
};
