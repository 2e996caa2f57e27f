/*
 * Passes a cursor request to the platform, or drops it without one.
 */
#include "game/hidden/hiddenscreens.h"

#include "core/platform/platform.h"

namespace hidden {

void ShowSystemCursor(bool show) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(show);
}

}  // namespace hidden
