#pragma once
// Small helpers shared by the hidden-object windows: the system cursor. The
// screen services (modal scripts, Lua lines, the frame tick) are
// game/core/screenservices.h, the game-state keys game/core/statekeys.h.

namespace hidden {

// The system's mouse cursor shown or hidden.
void ShowSystemCursor(bool show);

}  // namespace hidden
