/*
 * Latches a held press into a drag once the pointer is 8 pixels away on either axis; moving back
 * does not undo it.
 */
#include "game/hud/carrygesture.h"

#include <cstdlib>

void CarryGesture::Press(const TPoint& point, bool pickedUp) {
  mFrom = point;
  mHeld = pickedUp;
  mDragged = false;
}

void CarryGesture::Move(const TPoint& point) {
  if (!mHeld || mDragged) return;
  mDragged = std::abs(point.x - mFrom.x) >= kDragPixels || std::abs(point.y - mFrom.y) >= kDragPixels;
}

bool CarryGesture::Release() {
  // Read before Cancel clears both flags.
  const bool drag = IsDragging();
  Cancel();
  return drag;
}

void CarryGesture::Cancel() {
  mHeld = false;
  mDragged = false;
}
