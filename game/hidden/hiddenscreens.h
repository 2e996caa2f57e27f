#pragma once
// Small helpers shared by the hidden-object windows: the system cursor and
// the game-state store, which may be gone at shutdown. The screen services
// (modal scripts, Lua lines, the frame tick) are game/core/screenservices.h.
#include "core/base/str.h"

namespace hidden {

// The system's mouse cursor shown or hidden.
void ShowSystemCursor(bool show);
// The game-state value of key; "" without a store.
str GetStateText(const char* key);
int GetStateInt(const char* key);
void SetStateText(const char* key, const str& value);
void SetStateInt(const char* key, int value);

}  // namespace hidden
