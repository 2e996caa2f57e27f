#pragma once
// Diagnostic output: every message of the engine and the game is one line
// of the debug log, written through WriteDbg to the standard error stream
// (all of it, or only the warnings and errors: core/base/debugterminal.h).
#include <functional>
#include <string>

#if defined(__GNUC__)
#define VODAD_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VODAD_PRINTF_FORMAT(fmt, args)
#endif

// Formats with printf rules (any length) and writes the text and a line end
// to stderr, unless the terminal shows problems only and this is none.
// Nothing goes to a file.
void WriteDbg(const char* format, ...) VODAD_PRINTF_FORMAT(1, 2);

// Sees every line WriteDbg writes (without its line end), after it reached
// stderr, on the thread that wrote it; calls are serialised. One observer at
// a time: the end-to-end input script's, which waits on the log. It must
// not log itself. An empty function removes it.
using TDbgObserver = std::function<void(const char* line)>;
void SetDbgObserver(TDbgObserver observer);

// Outside text (a server's reply, a name the user typed) made safe for one
// log line: control characters, in bytes and as UTF-8 (C0, DEL, C1), and
// bytes of no valid UTF-8 character become "\xNN", so the text can neither
// start a line of its own nor send escape sequences to a terminal.
std::string LogSafe(const char* text);

// Called once at start-up with the user folder; the log has no file, so this
// does nothing.
void ResetDbg(const char* folder);

// Allocation statistics for the renderer's overlay; not tracked, always 0.
int vxGetTotalAllocated();
int vxGetMaxAllocated();

// Turns a message with its source position into a debug line. Subclasses may
// route failures and status texts elsewhere.
class TFailure {
public:
  virtual ~TFailure() = default;
  // Writes "file(line): message".
  virtual void Failure(const char* message, int line, const char* file);
  virtual void Status(const char* text);
};
