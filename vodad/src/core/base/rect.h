#pragma once
// Integer rectangles (left, top, right, bottom) and points in window or screen pixels.
#include <cstdint>

struct TPoint {
  int32_t x = 0, y = 0;

  TPoint() = default;
  TPoint(int32_t ax, int32_t ay) : x(ax), y(ay) {}
};

inline bool operator==(TPoint const& a, TPoint const& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(TPoint const& a, TPoint const& b) { return !(a == b); }

struct TRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  TRect() = default;
  TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return left >= right || top >= bottom; }
  bool Contains(TPoint const& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  // Either argument may be this rectangle itself.
  void Union(TRect const& a, TRect const& b);
  // Not normalised: rectangles that do not overlap give an empty result.
  void Intersect(TRect const& a, TRect const& b);
};

inline bool operator==(TRect const& a, TRect const& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(TRect const& a, TRect const& b) { return !(a == b); }

inline void TRect::Union(TRect const& a, TRect const& b) {
  TRect r(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
  *this = r;
}

inline void TRect::Intersect(TRect const& a, TRect const& b) {
  TRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
          a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
  *this = r;
}

// The rectangle taken by clipping and filling operations: the same four edges as TRect.
struct TURect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  TURect() { Check(); }
  TURect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) { Check(); }
  TURect(TRect const& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) { Check(); }  // NOLINT

  operator TRect() const { return TRect(left, top, right, bottom); }  // NOLINT

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }

  // Consistency hook; accepts every rectangle.
  void Check() const {}
};

inline bool operator==(TURect const& a, TURect const& b) { return TRect(a) == TRect(b); }
inline bool operator!=(TURect const& a, TURect const& b) { return !(a == b); }
