/*
 * Adds to and zeroes one integer in the game-state store, using AddClamped where a plain sum could
 * overflow.
 */
#include "game/minigames/minigamestate.h"

#include "game/core/intrange.h"
#include "game/core/statekeys.h"

namespace minigame {

namespace {

constexpr const char* kIdleTime = "minigame_idletime";

}  // namespace

void AddIdleTime(int ms) { gamestate::Set(kIdleTime, AddClamped(gamestate::GetInt(kIdleTime), ms)); }

void ResetIdleTime() { gamestate::Set(kIdleTime, 0); }

}  // namespace minigame
