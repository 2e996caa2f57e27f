/*
 * Holds colours in float and packed form and converts from floats to packed, one way only. The
 * conversions are implicit, so a TColor or a plain word can be passed where a TColor32 is
 * expected.
 */
#pragma once
// Colours as four floats (0 to 1) and as one packed word 0xAARRGGBB.
#include <cstdint>

struct TColor {
  float r = 0, g = 0, b = 0, a = 0;

  TColor() = default;
  TColor(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
};

// Exact float comparison, so a colour with a NaN channel does not even equal itself.
inline bool operator==(TColor const& x, TColor const& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator!=(TColor const& x, TColor const& y) { return !(x == y); }

struct TColor32 {
  uint32_t mColor = 0;

  TColor32() = default;
  TColor32(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
      : mColor(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b) {}
  TColor32(unsigned int word) : mColor(word) {}  // NOLINT: packed words convert freely
  TColor32(TColor const& c)                       // NOLINT
      : TColor32(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)) {}

  operator uint32_t() const { return mColor; }  // NOLINT

  unsigned char Alpha() const { return mColor >> 24; }
  unsigned char Red() const { return (mColor >> 16) & 0xFF; }
  unsigned char Green() const { return (mColor >> 8) & 0xFF; }
  unsigned char Blue() const { return mColor & 0xFF; }
  TColor32& SetAlpha(unsigned char a) {
    mColor = (mColor & 0x00FFFFFFu) | uint32_t(a) << 24;
    return *this;
  }

 private:
  // Truncates toward zero; out-of-range products (and NaN) are held to 0..255.
  static unsigned char Channel(float v) {
    float scaled = v * 255.0f;
    // Limits are tested before the cast because converting an out-of-range float to an integer is
    // undefined; the negated test catches NaN. 0.5 scales to 127.5 and becomes 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<unsigned char>(scaled);
  }
};
