/*
 * Turns printf-style messages into debug lines and routes them. WriteDbg and WriteDbgTrace share
 * WriteFormatted, which formats the text, decides whether it reports a problem and passes it to
 * WriteLine; that writes to stderr as the terminal mode allows and then hands the line to the
 * observer. The mode is atomic and the observer is guarded by a mutex, because several threads
 * log. LogSafe stands apart: it escapes outside text before that text is put into a message.
 */
#include "core/base/debug.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/base/debugterminal.h"

namespace {

// The sound thread and HTTP requests log too.
std::mutex& ObserverLock() {
  static std::mutex sLock;
  return sLock;
}

// To be read or replaced only while ObserverLock is held.
TDbgObserver& Observer() {
  static TDbgObserver sObserver;
  return sObserver;
}

// Formats in two passes. The first measures with a copy of args, because a va_list that vsnprintf
// has used cannot be used again; the second fills a buffer with one byte more for the terminating
// zero. "%d" with 42 measures 2 and allocates 3. A formatting error gives an empty text.
std::vector<char> FormatText(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0)
    return std::vector<char>(1, '\0');
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  return text;
}

std::atomic<EDbgTerminal> sTerminal{EDbgTerminal::kEverything};

// Words of this program's problem lines, lower case; found outside quotes.
constexpr const char* kProblemWords[] = {
    "error", "warning", "fail", "illegal", "cannot", "can't", "could not", "did not", "does not", "is not",
    "not found", "not registered", "no valid", "refused", "missing", "damaged", "unsupported", "invalid",
    "too large", "too short", "too many", "ignor", "unknown", "exception", "has no", "non-matched",
    "longer than", "more than", "at most", "only the first", "left out", "no window", "no flow entry",
    "no screen script", "no mask", "no level table", "no layout", "no tray slot", "no current player",
    "nothing to run", "starts afresh", "stays empty", "incomplete", "called when", "ends early", "used on",
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Lower case, with quoted text (names and texts of the data) left out.
std::string UnquotedLowerCase(const char* line) {
  // The text on both sides of a quotation is joined: no "x" mask becomes "no  mask" with two
  // spaces, which does not match the phrase "no mask". An unclosed quote hides the rest of the
  // line.
  std::string out;
  bool quoted = false;
  for (const char* c = line; *c; ++c) {
    if (*c == '"') quoted = !quoted;
    else if (!quoted) out += char(std::tolower(static_cast<unsigned char>(*c)));
  }
  return out;
}

void WriteLine(const char* text, bool problem) {
  if (problem || sTerminal.load() == EDbgTerminal::kEverything) {
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  // Held while the observer runs, so an observer that logs or calls SetDbgObserver would lock this
  // non-recursive mutex a second time on the same thread.
  std::lock_guard<std::mutex> hold(ObserverLock());
  if (Observer()) Observer()(text);
}

}  // namespace

namespace {

// A trace line is never a problem, whatever it says.
void WriteFormatted(bool trace, const char* format, va_list args) {
  // Formatted even when the terminal will not show it, since the observer gets the line in either
  // mode.
  const std::vector<char> text = FormatText(format, args);
  WriteLine(text.data(), !trace && IsProblemLine(text.data()));
}

}  // namespace

void WriteDbg(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  WriteFormatted(false, format, args);
  va_end(args);
}

void WriteDbgTrace(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  WriteFormatted(true, format, args);
  va_end(args);
}

void SetDbgTerminal(EDbgTerminal shown) { sTerminal = shown; }

EDbgTerminal GetDbgTerminal() { return sTerminal.load(); }

bool IsProblemLine(const char* line) {
  // Tested first, so that a state line stays harmless even when its values contain a word such as
  // "error".
  if (!line || StartsWith(line, "STATE ")) return false;
  if (StartsWith(line, "fps: ") || StartsWith(line, "ERROR") || StartsWith(line, "WARNING") ||
      StartsWith(line, "No "))
    return true;
  // The prefixes above are matched on the raw line with their exact case; the words are searched
  // anywhere in the reduced text, also inside longer words. Loaded "error.png" is no problem,
  // because the name is quoted.
  const std::string text = UnquotedLowerCase(line);
  for (const char* word : kProblemWords)
    if (text.find(word) != std::string::npos) return true;
  return false;
}

void SetDbgObserver(TDbgObserver observer) {
  // Waits for a running observer call to end, so the old observer is not called again once this
  // returns.
  std::lock_guard<std::mutex> hold(ObserverLock());
  Observer() = std::move(observer);
}

namespace {

// Length of the well-formed UTF-8 character at text (at most left bytes),
// and its code point; 0 when the bytes form none.
size_t Utf8Character(const unsigned char* text, size_t left, unsigned* code) {
  unsigned char lead = text[0];
  // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, hence two bytes. A stray
  // continuation byte such as 0x80 fits no case and gives 0.
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > left) return 0;
  // Keeps the payload bits of the lead byte, to which each further byte adds six. For C3 A9 the
  // lead gives 3, and (3 << 6) | 0x29 is 0xE9.
  unsigned value = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (text[i] & 0x3F);
  }
  static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (C0 80 would decode to 0, below the two-byte minimum of 0x80),
  // surrogates and values beyond Unicode's last code point.
  if (value < kSmallest[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return n;
}

}  // namespace

std::string LogSafe(const char* text) {
  std::string out;
  if (!text) return out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t left = std::strlen(text);
  while (left > 0) {
    unsigned code = 0;
    size_t n = Utf8Character(bytes, left, &code);
    bool control = n == 0 || code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (!control) {
      out.append(reinterpret_cast<const char*>(bytes), n);
    } else {
      // A malformed byte is escaped alone and decoding resumes at the next one; a well-formed
      // control character is escaped whole, so C2 85 becomes \xC2\x85.
      if (n == 0) n = 1;
      for (size_t i = 0; i < n; ++i) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", bytes[i]);
        out += escaped;
      }
    }
    bytes += n;
    left -= n;
  }
  return out;
}

void ResetDbg(const char* /*folder*/) {}

int vxGetTotalAllocated() { return 0; }

int vxGetMaxAllocated() { return 0; }

void TFailure::Failure(const char* message, int line, const char* file) {
  // A failure report is a problem whatever it says.
  const std::string text =
      std::string(file ? file : "") + "(" + std::to_string(line) + "): " + (message ? message : "");
  WriteLine(text.c_str(), true);
}

// Passed through "%s" so that a percent sign in the text is not taken as a format. Unlike a
// failure, a status counts as a problem only if its words say so.
void TFailure::Status(const char* text) { WriteDbg("%s", text ? text : ""); }
