#pragma once
// The game-state store's keys as the game reads and writes them, as text or
// decimal numbers. Safe to call without a store, as at start-up and shutdown:
// reads are then empty and writes are dropped. Main thread only.
#include "core/base/str.h"

namespace gamestate {

// The value of key; "" when absent or without a store.
str Get(const char* key);
// The value's leading decimal digits; 0 when absent or not a number.
int GetInt(const char* key);
bool Is(const char* key, const char* value);
void Set(const char* key, const str& value);
void Set(const char* key, int value);
// "++key": the counter goes up by one.
void Count(const char* key);

}  // namespace gamestate
