/*
 * Does component-wise arithmetic, exact comparison and length calculation on small float vectors,
 * all inline. Widening constructors take the extra component as an argument, while narrowing ones
 * discard the last component. The types refer to each other, so the order of declarations and
 * definitions here matters.
 */
#pragma once
// Single-precision vectors of two, three and four components. Plain values:
// vectors are row vectors, multiplied on the left of a matrix (see core/mat.h).
#include <cmath>

struct TVec3;
struct TVec4;

struct TVec2 {
  float x = 0, y = 0;

  TVec2() = default;
  TVec2(float ax, float ay) : x(ax), y(ay) {}
  // Not explicit, so a TVec3 converts silently wherever a TVec2 is accepted.
  TVec2(TVec3 const& v);  // NOLINT: drops z

  // The index is not range-checked: 0 gives x and every other value gives y. This overload returns
  // a reference, so v[1] = 2 writes y, while the const one returns a copy.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  TVec2& operator+=(TVec2 const& o) { x += o.x; y += o.y; return *this; }
  TVec2& operator-=(TVec2 const& o) { x -= o.x; y -= o.y; return *this; }
  TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
  TVec2& operator/=(float s) { x /= s; y /= s; return *this; }
  TVec2 operator-() const { return TVec2(-x, -y); }

  float LengthSquared() const { return x * x + y * y; }
  float Length() const { return std::sqrt(LengthSquared()); }
  // A zero vector has no direction and is left as it is.
  TVec2& Normalize() {
    float len = Length();
    // The length is computed once, before x changes. For (3, 4) it is 5, giving (0.6, 0.8).
    if (len != 0.0f) { x /= len; y /= len; }
    return *this;
  }
};

inline TVec2 operator+(TVec2 const& a, TVec2 const& b) { return TVec2(a.x + b.x, a.y + b.y); }
inline TVec2 operator-(TVec2 const& a, TVec2 const& b) { return TVec2(a.x - b.x, a.y - b.y); }
inline TVec2 operator*(TVec2 const& v, float s) { return TVec2(v.x * s, v.y * s); }
// Compares without tolerance, so results that differ by rounding are unequal, and a vector holding
// a NaN is unequal even to itself.
inline bool operator==(TVec2 const& a, TVec2 const& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(TVec2 const& a, TVec2 const& b) { return !(a == b); }

struct TVec3 {
  float x = 0, y = 0, z = 0;

  TVec3() = default;
  TVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  TVec3(TVec2 const& v, float az) : x(v.x), y(v.y), z(az) {}
  TVec3(TVec4 const& v);  // NOLINT: drops w

  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

  TVec3& operator+=(TVec3 const& o) { x += o.x; y += o.y; z += o.z; return *this; }
  TVec3 operator-() const { return TVec3(-x, -y, -z); }

  float Length() const;
};

inline TVec3 operator+(TVec3 const& a, TVec3 const& b) { return TVec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline float DotProduct(TVec3 const& a, TVec3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Defined after DotProduct because it calls it: (2, 3, 6) gives 4 + 9 + 36 = 49, so 7.
inline float TVec3::Length() const { return std::sqrt(DotProduct(*this, *this)); }
inline bool operator==(TVec3 const& a, TVec3 const& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(TVec3 const& a, TVec3 const& b) { return !(a == b); }

struct TVec4 {
  float x = 0, y = 0, z = 0, w = 0;

  TVec4() = default;
  TVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  TVec4(TVec3 const& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}

  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
};

inline bool operator==(TVec4 const& a, TVec4 const& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator!=(TVec4 const& a, TVec4 const& b) { return !(a == b); }

// These two bodies read members of the wider type, so they must stay below its full definition.
inline TVec2::TVec2(TVec3 const& v) : x(v.x), y(v.y) {}
inline TVec3::TVec3(TVec4 const& v) : x(v.x), y(v.y), z(v.z) {}
