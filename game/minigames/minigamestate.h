#pragma once
// The game-state keys the mini-games share with their screens, the result
// dialog and the scripts, read and written as text or decimal numbers. Safe
// to call without a store (reads are then empty). Main thread only.
#include "core/base/str.h"

namespace minigame {

str GetState(const char* key);
// The value's leading decimal digits; 0 when absent or not a number.
int GetStateInt(const char* key);
bool StateIs(const char* key, const char* value);
void SetState(const char* key, const str& value);
void SetState(const char* key, int value);
// "++key": the counter goes up by one.
void Count(const char* key);

// "minigame_idletime" grows by the frame's play time, or starts again.
void AddIdleTime(int ms);
void ResetIdleTime();

}  // namespace minigame
