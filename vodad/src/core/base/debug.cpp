#include "core/base/debug.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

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

}  // namespace

void WriteDbg(const char* format, ...) {
  if (!format)
    return;
  va_list args;
  va_start(args, format);
  const std::vector<char> text = FormatText(format, args);
  va_end(args);
  std::fputs(text.data(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void ResetDbg(const char* /*folder*/) {}

int vxGetTotalAllocated() { return 0; }

int vxGetMaxAllocated() { return 0; }

void TFailure::Failure(const char* message, int line, const char* file) {
  WriteDbg("%s(%d): %s", file ? file : "", line, message ? message : "");
}

void TFailure::Status(const char* text) { WriteDbg("%s", text ? text : ""); }
