#pragma once
// 3 by 3 matrices for 2D transforms and 4 by 4 matrices for projections. Row
// vectors multiply on the left (v' = v x M): a TMat3's translation is its third
// row, a TMat4's its fourth, and A x B applies A first.
#include "core/base/vec.h"

struct TMat3 {
  TVec3 m[3] = {TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)};

  TMat3() = default;
  TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
      : m{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}

  TVec3& operator[](int row) { return m[row]; }
  TVec3 const& operator[](int row) const { return m[row]; }

  TMat3& Identity();
  // Rotation and scale change the linear 2 by 2 part only; the translation row stays.
  TMat3& Rotate(float angle);
  TMat3& Scale(float s);
  TMat3& Scale(float sx, float sy);
};

TVec2 operator*(TVec2 const& v, TMat3 const& m);
TMat3 operator*(TMat3 const& a, TMat3 const& b);
// Product of the 2 by 2 parts; the third row is a's, the third column zero above it.
TMat3 Multiply2x2(TMat3 const& a, TMat3 const& b);
bool operator==(TMat3 const& a, TMat3 const& b);

struct TMat4 {
  TVec4 m[4] = {TVec4(1, 0, 0, 0), TVec4(0, 1, 0, 0), TVec4(0, 0, 1, 0), TVec4(0, 0, 0, 1)};

  TMat4() = default;
  TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
        float m21, float m22, float m23, float m30, float m31, float m32, float m33)
      : m{TVec4(m00, m01, m02, m03), TVec4(m10, m11, m12, m13), TVec4(m20, m21, m22, m23),
          TVec4(m30, m31, m32, m33)} {}

  TVec4& operator[](int row) { return m[row]; }
  TVec4 const& operator[](int row) const { return m[row]; }

  // this = this x diag(x, y, z, 1): the translation row is scaled too.
  TMat4& Scale(float x, float y, float z);
  // this = this x R; the axis is used as given, not normalised.
  TMat4& RotateAxis(TVec3 const& axis, float angle);
  TMat4& RotateY(float angle);
  // Left-handed perspective for row vectors (depth 0 at zNear, 1 at zFar),
  // its centre shifted by offset in normalised device units.
  TMat4& OffsetPerspective(float zNear, float zFar, float fovY, float aspect, TVec2 const& offset);
};

TVec4 operator*(TVec4 const& v, TMat4 const& m);
// The point is taken with w = 1; nothing is divided.
TVec3 operator*(TVec3 const& v, TMat4 const& m);
TMat4 operator*(TMat4 const& a, TMat4 const& b);
bool operator==(TMat4 const& a, TMat4 const& b);
