#pragma once
// The engine's text type: a one-pointer handle to a shared, reference-counted,
// copy-on-write buffer of NUL-terminated UTF-8. A null handle is the empty text.
// Positions and lengths count bytes; searches give -1 when nothing is found.
#include <cstdarg>
#include <cstdint>
#include <iosfwd>

class str {
 public:
  // Search flags shared by find and replace.
  enum {
    kNoCase = 1,     // compare ASCII letters without case
    kAll = 2,        // replace: every occurrence, not just the first
    kBackwards = 4,  // search from the end; start counts from the end
  };

  str() = default;
  str(char const* text);  // NOLINT: implicit on purpose, texts pass as str
  str(char const* bytes, unsigned long n);
  str(str const& other);
  str(str&& other) noexcept;
  ~str();

  str& operator=(str const& other);
  str& operator=(str&& other) noexcept;
  str& operator=(char const* text);

  unsigned length() const;
  char const* c_str() const;
  int to_int() const;
  char operator[](unsigned i) const;

  int compare(str const& other) const;
  bool operator<(str const& other) const { return compare(other) < 0; }
  bool operator<=(str const& other) const { return compare(other) <= 0; }
  bool operator>=(str const& other) const { return compare(other) >= 0; }
  bool operator==(str const& other) const { return compare(other) == 0; }

  int find(char c, unsigned flags = 0, unsigned start = 0) const;
  int find(str const& s, unsigned flags = 0, unsigned start = 0) const;
  str substr(unsigned pos, int count = -1) const;

  str operator+(char c) const;
  str operator+(str const& other) const;
  str& operator+=(str const& other);
  str& operator+=(char c);

  str& replace(str const& from, str const& to, unsigned flags = 0, unsigned start = 0);
  // Writes n raw bytes at pos (-1: at the end), growing the buffer by doubling.
  // Returns the position just after the written bytes.
  int overlay(int pos, char const* bytes, unsigned n, bool terminate);
  void downcase();
  void erase(unsigned pos, int count = -1);
  void _reserve(unsigned capacity);

  void format(char const* fmt, ...) __attribute__((format(printf, 2, 3)));
  static str getFormatted(char const* fmt, ...) __attribute__((format(printf, 1, 2)));
  static str getFormattedV(char const* fmt, va_list args) __attribute__((format(printf, 1, 0)));

  // Code point of the UTF-8 sequence at p (0 for a malformed one); the caller advances.
  static unsigned to_utf32(char const* p);
  // UTF-8 encoding of one code point; empty for 0, 0xFEFF, 0xFFFE, 0xFFFF and above 0x10FFFF.
  static str from_utf32(unsigned cp);

 private:
  struct Buffer {
    char* mText;
    int32_t mRefs;
    uint32_t mCapacity;
  };

  static Buffer* NewBuffer(uint32_t capacity);
  static Buffer* CopyOf(char const* text, unsigned long n, uint32_t capacity);
  void Release();
  void Adopt(Buffer* buffer);
  void MakePrivate();
  void EnsureCapacity(uint32_t needed);

  Buffer* mBuf = nullptr;
};

// Writes the text; lets test frameworks and logs print a str.
std::ostream& operator<<(std::ostream& out, str const& s);
