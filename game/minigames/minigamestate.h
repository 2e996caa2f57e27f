#pragma once
// The mini-games' idle time in the game-state store ("minigame_idletime"),
// which the result dialog and the scripts read; the store's other keys are
// game/core/statekeys.h. Safe to call without a store. Main thread only.

namespace minigame {

// "minigame_idletime" grows by the frame's play time, or starts again.
void AddIdleTime(int ms);
void ResetIdleTime();

}  // namespace minigame
