#pragma once
// Small helpers shared by the hidden-object windows: opening a screen
// script in a modal layer of its own, and reaching the game services that
// may be gone at shutdown.
#include "core/base/str.h"

class TModalWindow;
class TWindow;

namespace hidden {

// One frame of a screen: a redraw asked for and the settings' frame clock
// advanced.
void TickScreen();
// A new modal layer on top of the stack, built by the screen script; null
// without a window manager.
TModalWindow* OpenModalScript(const char* script);
// Runs a line of Lua (such as "DoModal('scripts/pause.lua')") with the
// window manager's script host, parent as the current window.
void RunLuaLine(TWindow* parent, const char* line);
// The system's mouse cursor shown or hidden.
void ShowSystemCursor(bool show);
// The game-state value of key; "" without a store.
str GetStateText(const char* key);
int GetStateInt(const char* key);
void SetStateText(const char* key, const str& value);
void SetStateInt(const char* key, int value);

}  // namespace hidden
