#pragma once
// What of the debug log reaches the terminal. By default (and in tools and
// tests) every line does; the program, unless asked for its debug log,
// shows only the lines that report a problem, so that a player sees the
// warnings and errors and not the trace of what went well. The observer
// (SetDbgObserver) sees every line either way.
#include "core/base/debug.h"

enum class EDbgTerminal {
  kEverything,  // the whole debug log
  kProblems,    // warnings and errors only
};
void SetDbgTerminal(EDbgTerminal shown);
EDbgTerminal GetDbgTerminal();

// Whether a line reports a problem: it begins with "ERROR", "WARNING" or
// "No ", or says outside quoted text (case aside) one of the words problem
// lines of this program use ("error", "cannot", "failed", "missing", "not
// found", "refused", "has no", ...). The game-state log ("STATE ...") never
// does; the frame-rate line ("fps: ...", asked for by VENTURN_SHOWFPS)
// always does.
bool IsProblemLine(const char* line);

// A line for the debug log only, whatever it says: another library's own
// chatter (ALSA's complaints when there is no sound card).
void WriteDbgTrace(const char* format, ...) VODAD_PRINTF_FORMAT(1, 2);
