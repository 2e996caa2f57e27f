/*
 * Implements the matrix operations as plain element arithmetic. The transform methods change the
 * object in place and return it, so calls can be chained, and each later call acts after the
 * earlier ones on a row vector. Products are built in a separate local matrix before being
 * assigned, which lets an operand also be the destination.
 */
#include "core/base/mat.h"

#include <cmath>

namespace {

template <typename Mat, int N>
Mat Product(Mat const& a, Mat const& b) {
  Mat c;
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      float sum = 0;
      for (int k = 0; k < N; ++k) sum += a[i][k] * b[k][j];
      c[i][j] = sum;
    }
  }
  return c;
}

template <typename Mat, int N>
bool SameElements(Mat const& a, Mat const& b) {
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      if (a[i][j] != b[i][j]) return false;
  return true;
}

// Maps an offset to the shear put in the projection's third row: 0.5 gives 0.5 / (1 - 0.5) = 1,
// and -0.5 gives -1. A magnitude of exactly 1 would divide by zero, so it gets a fixed large
// value.
float PerspectiveShift(float offset) {
  float magnitude = std::fabs(offset);
  return magnitude == 1.0f ? -10000.0f : offset / (1.0f - magnitude);
}

}  // namespace

TMat3& TMat3::Identity() {
  *this = TMat3();
  return *this;
}

// The angle is in radians. With row vectors a quarter turn takes (1, 0) to (c, s) = (0, 1).
TMat3& TMat3::Rotate(float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  *this = Multiply2x2(*this, TMat3(c, s, 0, -s, c, 0, 0, 0, 1));
  return *this;
}

TMat3& TMat3::Scale(float s) { return Scale(s, s); }

TMat3& TMat3::Scale(float sx, float sy) {
  *this = Multiply2x2(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
  return *this;
}

TVec2 operator*(TVec2 const& v, TMat3 const& m) {
  return TVec2(v.x * m[0][0] + v.y * m[1][0] + m[2][0], v.x * m[0][1] + v.y * m[1][1] + m[2][1]);
}

TMat3 operator*(TMat3 const& a, TMat3 const& b) { return Product<TMat3, 3>(a, b); }

TMat3 Multiply2x2(TMat3 const& a, TMat3 const& b) {
  TMat3 c;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j];
    c[i][2] = 0;
  }
  c[2] = a[2];
  return c;
}

bool operator==(TMat3 const& a, TMat3 const& b) { return SameElements<TMat3, 3>(a, b); }

TMat4& TMat4::Scale(float x, float y, float z) {
  *this = *this * TMat4(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
  return *this;
}

// Expects a unit-length axis; with another length the result is no longer a pure rotation.
TMat4& TMat4::RotateAxis(TVec3 const& axis, float angle) {
  float c = std::cos(angle);
  float s = std::sin(angle);
  float t = 1 - c;
  float x = axis.x, y = axis.y, z = axis.z;
  TMat4 r(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,
          t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,
          t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,
          0, 0, 0, 1);
  *this = *this * r;
  return *this;
}

TMat4& TMat4::RotateY(float angle) { return RotateAxis(TVec3(0, 1, 0), angle); }

// Overwrites the matrix, unlike the other transforms, which multiply into it. The 1 in the third
// row copies z into w for the later divide. With zNear 1 and zFar 3, depth is 1.5 and the last
// row's term -1.5, so z = 1 gives 0 and z = 3 gives 3 / 3 = 1. zNear and zFar must differ, and
// aspect must not be zero.
TMat4& TMat4::OffsetPerspective(float zNear, float zFar, float fovY, float aspect, TVec2 const& offset) {
  float f = std::cos(fovY / 2) / std::sin(fovY / 2);
  float depth = zFar / (zFar - zNear);
  *this = TMat4(f / aspect, 0, 0, 0,
                0, f, 0, 0,
                PerspectiveShift(offset.x), PerspectiveShift(offset.y), depth, 1,
                0, 0, -zNear * zFar / (zFar - zNear), 0);
  return *this;
}

TVec4 operator*(TVec4 const& v, TMat4 const& m) {
  TVec4 r;
  for (int j = 0; j < 4; ++j) r[j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + v.w * m[3][j];
  return r;
}

TVec3 operator*(TVec3 const& v, TMat4 const& m) {
  TVec3 r;
  for (int j = 0; j < 3; ++j) r[j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + m[3][j];
  return r;
}

TMat4 operator*(TMat4 const& a, TMat4 const& b) { return Product<TMat4, 4>(a, b); }

bool operator==(TMat4 const& a, TMat4 const& b) { return SameElements<TMat4, 4>(a, b); }
