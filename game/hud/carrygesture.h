#pragma once
// Whether a carry that a press began goes on as a drag: the pointer moved,
// with the button held, farther than a click's wobble. The views that carry
// things (the torn photo's pieces, the equipment's parts, the scene's
// inventory items) pick a thing up with a press and put it down with the
// next press; a release that ends a drag puts it down as well, where that
// press would have. The view tells the gesture each press, carrying move
// and release. Reports nothing. Main thread only.
#include "core/base/rect.h"

class CarryGesture {
 public:
  // A move this far from the press, or farther, with the button held.
  static constexpr int kDragPixels = 8;

  // A press; pickedUp when it picked something up to carry.
  void Press(const TPoint& point, bool pickedUp);
  void Move(const TPoint& point);
  // Whether this release ends a drag of what the press picked up; the
  // gesture is over either way.
  bool Release();
  // What was carried was put down otherwise (a hint, the pointer leaving).
  void Cancel();
  bool IsDragging() const { return mHeld && mDragged; }

 private:
  TPoint mFrom;
  bool mHeld = false;
  bool mDragged = false;
};
