#pragma once
// The screen services every game screen shares, safe to call before the
// window manager and the services exist or after they are gone: a screen
// script in a modal layer of its own, a line of Lua, the frame tick, the
// pause screen and the journal over a screen. The screens' Lua state is the
// engine's TWindowManager::GetScriptState() (null without a script host).
// The journal sits above the screens that open it, so it hands over the
// HUD's values through a hook it registers at start-up. Main thread only.
#include "core/base/str.h"

class TModalWindow;
class TWindow;

namespace screenservices {

// A new modal layer on top of the stack, built by the screen script; null
// without a window manager.
TModalWindow* OpenModalScript(const char* script);
// Runs a line of Lua with the window manager's script host, parent as the
// current window.
void RunLua(TWindow* parent, const str& line);
// The Lua line "DoModal('<script>')": the screen script in a modal layer,
// fitted to its children, waiting in the script for its close.
str DoModalLine(const char* script);
// That line run with parent as the current window.
void DoModal(TWindow* parent, const char* script);
// One frame of a screen: a redraw asked for and the settings' frame clock
// advanced.
void TickFrame();

// The pause screen over the screen: DoModal of "scripts/pause.lua".
void OpenPause(TWindow* parent);

// What a screen with a HUD shows on the journal's own display.
struct THudValues {
  float mHintMeter = 0;
  int mBatteries = 0;
};
// Gives the values to the journal built in the modal window (null: the top
// modal window); answers whether they were taken.
using TJournalHandOver = bool (*)(TWindow* journal, float meter, int batteries);
// The journal's hook (null: none); the last one set holds.
void SetJournalHandOver(TJournalHandOver handOver);
// The journal's screen script in a modal layer; with values (and a hook),
// its display then shows them. Null without a window manager.
TModalWindow* OpenJournal(const THudValues* values = nullptr);

}  // namespace screenservices
