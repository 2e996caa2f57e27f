/*
 * Implements a text handle whose copies share one counted buffer. Methods that edit in place first
 * obtain a buffer of their own through MakePrivate or EnsureCapacity, while others build a new
 * buffer and swap it in with Adopt. Lengths are not stored but measured up to the NUL, so every
 * edit must leave the text terminated. Each path also has to cope with a null handle and with
 * arguments that may share the handle's buffer.
 */
#include "core/base/str.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

namespace {

constexpr uint32_t kMinCapacity = 16;
constexpr unsigned kFormatStackSize = 4096;
char const sEmpty[1] = {0};

// Rejects sizes that do not fit the 32-bit capacity before narrowing them. A size of 5 becomes 16,
// and 40 stays 40.
uint32_t AtLeastMin(unsigned long n) {
  if (n >= UINT32_MAX) throw std::bad_alloc();
  return n < kMinCapacity ? kMinCapacity : static_cast<uint32_t>(n);
}

uint32_t Exact(unsigned long n) {
  if (n >= UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(n);
}

// Locale-independent, so UTF-8 bytes are never touched.
inline unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Both sides must have n readable bytes; n = 0 always matches.
inline bool BytesMatch(char const* a, char const* b, unsigned n, bool noCase) {
  if (!noCase) return std::memcmp(a, b, n) == 0;
  for (unsigned i = 0; i < n; ++i) {
    if (AsciiUpper(static_cast<unsigned char>(a[i])) != AsciiUpper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// The new buffer carries one reference, which belongs to the caller. Capacity must be at least 1,
// because the terminator is written at once.
str::Buffer* str::NewBuffer(uint32_t capacity) {
  Buffer* buffer = new Buffer{nullptr, 1, capacity};
  try {
    buffer->mText = new char[capacity];
  } catch (...) {
    delete buffer;
    throw;
  }
  buffer->mText[0] = 0;
  return buffer;
}

// Capacity must be at least n + 1 to hold the terminator.
str::Buffer* str::CopyOf(char const* text, unsigned long n, uint32_t capacity) {
  Buffer* buffer = NewBuffer(capacity);
  if (n) std::memcpy(buffer->mText, text, n);
  buffer->mText[n] = 0;
  return buffer;
}

// The count is a plain integer, so handles sharing a buffer must not be copied or released on
// several threads at once.
void str::Release() {
  if (mBuf && --mBuf->mRefs == 0) {
    delete[] mBuf->mText;
    delete mBuf;
  }
  mBuf = nullptr;
}

// Takes over the caller's reference without raising the count. An argument copied from the old
// buffer is complete before Release runs.
void str::Adopt(Buffer* buffer) {
  Release();
  mBuf = buffer;
}

// A null handle stays null, so callers must still check mBuf. The copy is trimmed to the text,
// dropping spare capacity.
void str::MakePrivate() {
  if (mBuf && mBuf->mRefs > 1) {
    unsigned long n = std::strlen(mBuf->mText);
    Adopt(CopyOf(mBuf->mText, n, Exact(n + 1)));
  }
}

// Also makes the buffer private, in one allocation where both are needed.
void str::EnsureCapacity(uint32_t needed) {
  // A null handle gets a buffer here too, so mBuf can be used without a check afterwards.
  if (!mBuf || mBuf->mRefs > 1 || mBuf->mCapacity < needed) {
    unsigned long n = length();
    Adopt(CopyOf(c_str(), n, needed));
  }
}

str::str(char const* text) {
  mBuf = text ? CopyOf(text, std::strlen(text), Exact(std::strlen(text) + 1)) : NewBuffer(kMinCapacity);
}

// A NUL among the bytes is stored, but the text then ends there for length and everything built on
// it.
str::str(char const* bytes, unsigned long n) : mBuf(CopyOf(bytes, n, AtLeastMin(n + 1))) {}

str::str(str const& other) : mBuf(other.mBuf) {
  if (mBuf) ++mBuf->mRefs;
}

str::str(str&& other) noexcept : mBuf(other.mBuf) { other.mBuf = nullptr; }

str::~str() { Release(); }

str& str::operator=(str const& other) {
  // Equal buffers need no work, which also covers self-assignment.
  if (mBuf != other.mBuf) {
    Buffer* shared = other.mBuf;
    if (shared) ++shared->mRefs;
    Release();
    mBuf = shared;
  }
  return *this;
}

str& str::operator=(str&& other) noexcept {
  if (this != &other) {
    Release();
    mBuf = other.mBuf;
    other.mBuf = nullptr;
  }
  return *this;
}

str& str::operator=(char const* text) {
  // The text may live in this handle's own buffer, so copy before releasing.
  Buffer* fresh = text ? CopyOf(text, std::strlen(text), Exact(std::strlen(text) + 1)) : NewBuffer(kMinCapacity);
  Adopt(fresh);
  return *this;
}

// Scans the text on each call, so methods keep the result in a local.
unsigned str::length() const { return mBuf ? static_cast<unsigned>(std::strlen(mBuf->mText)) : 0; }

char const* str::c_str() const { return mBuf ? mBuf->mText : sEmpty; }

int str::to_int() const {
  // strtol rather than atoi: out-of-range input saturates instead of being undefined.
  errno = 0;
  long value = std::strtol(c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A null handle has length 0, so mBuf is not touched for it.
char str::operator[](unsigned i) const { return i < length() ? mBuf->mText[i] : 0; }

// Orders by byte value. Going through c_str makes a null handle equal to an allocated empty text.
int str::compare(str const& other) const {
  if (mBuf == other.mBuf) return 0;
  return std::strcmp(c_str(), other.c_str());
}

int str::find(char c, unsigned flags, unsigned start) const {
  unsigned n = length();
  // Also turns away a null handle, so mBuf can be read below.
  if (start >= n || c == 0) return -1;
  char const* text = mBuf->mText;
  bool noCase = flags & kNoCase;
  unsigned char want = noCase ? AsciiUpper(static_cast<unsigned char>(c)) : static_cast<unsigned char>(c);
  auto hit = [&](unsigned i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    return (noCase ? AsciiUpper(b) : b) == want;
  };
  if (flags & kBackwards) {
    // In "abcabc", start 2 begins at index 6 - 1 - 2 = 3. The signed index lets the loop end below
    // zero.
    for (long i = static_cast<long>(n) - 1 - start; i >= 0; --i)
      if (hit(static_cast<unsigned>(i))) return static_cast<int>(i);
  } else {
    for (unsigned i = start; i < n; ++i)
      if (hit(i)) return static_cast<int>(i);
  }
  return -1;
}

int str::find(str const& s, unsigned flags, unsigned start) const {
  long textLen = length();
  if (static_cast<long>(start) >= textLen) return -1;
  long needleLen = s.length();
  char const* text = mBuf->mText;
  char const* needle = s.c_str();
  bool noCase = flags & kNoCase;
  // Negative when the needle is longer than the text; signed arithmetic then keeps both loops from
  // running.
  long last = textLen - needleLen;
  if (flags & kBackwards) {
    // A match must end at least start bytes before the end: for "/" in "a/b/c" with start 2, the
    // search begins at 4 - 2 = 2 and finds 1.
    for (long i = last - static_cast<long>(start); i >= 0; --i)
      if (BytesMatch(text + i, needle, needleLen, noCase)) return static_cast<int>(i);
  } else {
    for (long i = start; i <= last; ++i)
      if (BytesMatch(text + i, needle, needleLen, noCase)) return static_cast<int>(i);
  }
  return -1;
}

// A negative or too large count takes the rest: from "abcde", position 2 and count 10 give "cde".
str str::substr(unsigned pos, int count) const {
  unsigned n = length();
  if (pos >= n) return str("", 0);
  unsigned available = n - pos;
  unsigned take = (count < 0 || static_cast<unsigned>(count) > available) ? available : static_cast<unsigned>(count);
  return str(mBuf->mText + pos, take);
}

str str::operator+(char c) const { return *this + str(&c, 1); }

str str::operator+(str const& other) const {
  unsigned long a = length();
  unsigned long b = other.length();
  str joined;
  joined.mBuf = CopyOf(c_str(), a, AtLeastMin(a + b + 1));
  // The b + 1 bytes include the other text's terminator.
  std::memcpy(joined.mBuf->mText + a, other.c_str(), b + 1);
  return joined;
}

// Appends in place when the buffer is unshared and large enough. For s += s, the extra reference
// held by keep forces a copy, so the source stays intact while the target grows.
str& str::operator+=(str const& other) {
  // Hold the other buffer: it may be this handle's own.
  str keep(other);
  unsigned long a = length();
  unsigned long b = keep.length();
  EnsureCapacity(AtLeastMin(a + b + 1));
  std::memcpy(mBuf->mText + a, keep.c_str(), b + 1);
  return *this;
}

str& str::operator+=(char c) { return *this += str(&c, 1); }

// Edits a private buffer match by match, shifting the tail whenever the lengths differ. It returns
// this handle, changed or not.
str& str::replace(str const& from, str const& to, unsigned flags, unsigned start) {
  // Hold both texts first: either may share this handle's buffer, which then gets copied.
  str keepFrom(from), keepTo(to);
  MakePrivate();
  if (!mBuf) return *this;
  // An empty needle matches everywhere and would never let the "all" loop end.
  unsigned fromLen = keepFrom.length();
  if (fromLen == 0) return *this;
  unsigned toLen = keepTo.length();
  for (;;) {
    int pos = find(keepFrom, flags, start);
    if (pos < 0) break;
    unsigned textLen = length();
    if (toLen > fromLen) EnsureCapacity(Exact(static_cast<unsigned long>(textLen) + (toLen - fromLen) + 1));
    // Fetched only after EnsureCapacity, which may have replaced the buffer.
    char* text = mBuf->mText;
    // Moves the tail with its terminator, before the new text could overwrite it. Replacing "-" by
    // "--" in "a-b" moves 3 - 1 - 1 + 1 = 2 bytes from index 2 to 3.
    if (toLen != fromLen) std::memmove(text + pos + toLen, text + pos + fromLen, textLen - pos - fromLen + 1);
    std::memcpy(text + pos, keepTo.c_str(), toLen);
    if (!(flags & kAll)) break;
    if (flags & kBackwards) {
      // Keep looking only before the replaced text: start counts from the end.
      start = length() - pos;
    } else {
      // Resuming behind the inserted text keeps "a" replaced by "aa" from matching its own output
      // forever.
      start = pos + toLen;
    }
  }
  return *this;
}

// Overwrites rather than inserts: "XY" at 1 in "abcdef" gives "aXYdef", or "aXY" with terminate.
// The bytes must lie outside this text's own buffer, which may be released before they are copied.
int str::overlay(int pos, char const* bytes, unsigned n, bool terminate) {
  unsigned textLen = length();
  // A position past the end would leave undefined bytes in the text: write at the end instead.
  unsigned at = (pos < 0 || static_cast<unsigned>(pos) > textLen) ? textLen : static_cast<unsigned>(pos);
  unsigned long needed = static_cast<unsigned long>(at) + n + 1;
  MakePrivate();
  if (!mBuf) {
    mBuf = NewBuffer(AtLeastMin(needed));
  } else if (mBuf->mCapacity < needed) {
    // Doubling keeps repeated appends cheap: with capacity 16 and 40 bytes needed, it goes through
    // 32 to 64.
    unsigned long capacity = mBuf->mCapacity ? mBuf->mCapacity : 1;
    while (capacity < needed) capacity *= 2;
    Adopt(CopyOf(mBuf->mText, textLen, Exact(capacity)));
  }
  std::memcpy(mBuf->mText + at, bytes, n);
  // Bytes written past the old end always need a terminator, or the text would run on.
  if (terminate || at + n > textLen) mBuf->mText[at + n] = 0;
  return static_cast<int>(at + n);
}

void str::downcase() {
  MakePrivate();
  if (!mBuf) return;
  for (char* p = mBuf->mText; *p; ++p) *p = static_cast<char>(AsciiLower(static_cast<unsigned char>(*p)));
}

// A negative or too large count removes everything from pos on.
void str::erase(unsigned pos, int count) {
  unsigned textLen = length();
  if (pos >= textLen) return;
  MakePrivate();
  unsigned available = textLen - pos;
  unsigned removed = (count < 0 || static_cast<unsigned>(count) > available) ? available : static_cast<unsigned>(count);
  char* text = mBuf->mText;
  // Closes the gap, terminator included: erasing 2 bytes at 1 from "abcdef" moves the 4 bytes of
  // "def" and its NUL.
  std::memmove(text + pos, text + pos + removed, available - removed + 1);
}

// Always reallocates, which also ends sharing. A request below the text's size is raised to fit,
// so nothing is cut off.
void str::_reserve(unsigned capacity) {
  unsigned long n = length();
  unsigned long size = capacity < n + 1 ? n + 1 : capacity;
  Adopt(CopyOf(c_str(), n, AtLeastMin(size)));
}

void str::format(char const* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // Formatted completely before the assignment, so an argument may point into this handle's own
  // text.
  str result = getFormattedV(fmt, args);
  va_end(args);
  *this = result;
}

str str::getFormatted(char const* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  str result = getFormattedV(fmt, args);
  va_end(args);
  return result;
}

str str::getFormattedV(char const* fmt, va_list args) {
  char stackBuffer[kFormatStackSize];
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  int reported = std::vsnprintf(stackBuffer, sizeof stackBuffer, fmt, args);
  str result;
  if (reported < 0) {
    // A formatting error gives an empty text.
    result = str("", 0);
  } else if (static_cast<unsigned>(reported) < kFormatStackSize) {
    result.mBuf = CopyOf(stackBuffer, reported, Exact(static_cast<unsigned long>(reported) + 1));
  } else {
    // The first pass reported the full length, so this one fits. It is reached from 4096 bytes on,
    // as 4095 and the terminator still fit the stack buffer.
    result.mBuf = NewBuffer(AtLeastMin(static_cast<unsigned long>(reported) + 1));
    std::vsnprintf(result.mBuf->mText, result.mBuf->mCapacity, fmt, again);
  }
  va_end(again);
  return result;
}

unsigned str::to_utf32(char const* p) {
  // Subtracting one constant per sequence length removes the marker bits summed up along with the
  // payload. For C3 A9 the sum is 195 * 64 + 169 = 12649, less 0x3080 (12416) gives 233, or
  // U+00E9.
  static unsigned const kOffsets[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
  unsigned char lead = static_cast<unsigned char>(p[0]);
  unsigned count;
  // Rejects the terminator and stray continuation bytes, neither of which can start a character.
  if (lead == 0 || (lead >= 0x80 && lead <= 0xBF)) return 0;
  if (lead < 0x80) count = 1;
  else if (lead <= 0xDF) count = 2;
  else if (lead <= 0xEF) count = 3;
  else count = 4;
  unsigned value = 0;
  for (unsigned i = 0; i < count; ++i) {
    unsigned char b = static_cast<unsigned char>(p[i]);
    // A terminator has its top bit clear, so reading stops at the end of the text.
    if (i > 0 && !(b & 0x80)) return 0;
    value = value * 64 + b;
  }
  return value - kOffsets[count];
}

// Picks the shortest form by range, six payload bits to each continuation byte: 0x20AC becomes E2
// 82 AC.
str str::from_utf32(unsigned cp) {
  char out[4];
  unsigned n;
  if (cp == 0 || cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF || cp > 0x10FFFF) return str("", 0);
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    n = 1;
  } else if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp <= 0xFFFF) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 4;
  }
  return str(out, n);
}

std::ostream& operator<<(std::ostream& out, str const& s) { return out << s.c_str(); }
