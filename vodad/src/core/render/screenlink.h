#pragma once
// What the renderer and text ask of the window system above them: the size
// of its screen window and a new frame. The window manager installs its link
// when it is made; without one there is no screen and nothing to redraw.
class TScreenLink {
 public:
  virtual ~TScreenLink() = default;
  // The screen window's size; false while there is none.
  virtual bool GetScreenSize(unsigned* width, unsigned* height) = 0;
  virtual void InvalidateScreen() = 0;

  static TScreenLink* Current();
  static void SetCurrent(TScreenLink* link);
};
