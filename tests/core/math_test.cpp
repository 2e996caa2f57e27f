// ctest-labels: foundation
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/color.h"
#include "core/base/mat.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

namespace {

// Pins the conventions of the vector, matrix, rectangle and colour types with small numbers that
// can be checked by hand. Vectors are rows multiplied from the left, so translation sits in a
// matrix's last row and the left factor of a product acts first. Exact comparison is used where
// the arithmetic has no rounding, and a tolerance where sines, cosines or roots come in.
constexpr float kPi = 3.14159265358979f;

void ExpectNear(TVec2 const& v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
}

TEST(Vec, LengthAndNormalize) {
  TVec2 v(3, 4);
  EXPECT_FLOAT_EQ(v.Length(), 5.0f);
  EXPECT_FLOAT_EQ(v.LengthSquared(), 25.0f);
  v.Normalize();
  ExpectNear(v, 0.6f, 0.8f);
  TVec2 zero;
  // Dividing by a length of 0 would give NaN, so a zero vector must come back unchanged.
  zero.Normalize();
  EXPECT_EQ(zero, TVec2(0, 0));
  EXPECT_FALSE(std::isnan(zero.x));
  EXPECT_FLOAT_EQ(TVec3(2, 3, 6).Length(), 7.0f);
  EXPECT_FLOAT_EQ(DotProduct(TVec3(1, 2, 3), TVec3(4, 5, 6)), 32.0f);
}

TEST(Vec, ArithmeticAndConversions) {
  TVec2 a(1, 2);
  // Steps through (4, 6), (3, 5) and (6, 10) to (1.5, 2.5).
  a += TVec2(3, 4);
  a -= TVec2(1, 1);
  a *= 2;
  a /= 4;
  EXPECT_EQ(a, TVec2(1.5f, 2.5f));
  EXPECT_EQ(TVec2(1, 2) + TVec2(3, 4), TVec2(4, 6));
  EXPECT_EQ(TVec2(1, 2) - TVec2(3, 4), TVec2(-2, -2));
  EXPECT_EQ(TVec2(1, 2) * 3, TVec2(3, 6));
  TVec2 neg = -TVec2(0, 1);
  // Negation must flip the sign of zero as well; computing 0 - x would give +0, which an equality
  // test cannot tell apart.
  EXPECT_TRUE(std::signbit(neg.x));
  EXPECT_EQ(TVec2(TVec3(1, 2, 3)), TVec2(1, 2));
  EXPECT_EQ(TVec3(TVec2(1, 2), 5), TVec3(1, 2, 5));
  EXPECT_EQ(TVec3(TVec4(1, 2, 3, 4)), TVec3(1, 2, 3));
  EXPECT_EQ(TVec4(TVec3(1, 2, 3), 9), TVec4(1, 2, 3, 9));
  EXPECT_EQ(TVec3(1, 2, 3) + TVec3(1, 1, 1), TVec3(2, 3, 4));
  EXPECT_EQ(-TVec3(1, 2, 3), TVec3(-1, -2, -3));
  EXPECT_EQ(TVec4(), TVec4(0, 0, 0, 0));
}

TEST(Mat3, PointsTransformAsRowVectors) {
  ExpectNear(TVec2(2, 3) * TMat3(1, 0, 0, 0, 1, 0, 10, 20, 1), 12, 23);
  TMat3 rotated;
  rotated.Rotate(kPi / 2);
  // A positive angle turns the x axis towards y.
  ExpectNear(TVec2(1, 0) * rotated, 0, 1);
  EXPECT_EQ(TMat3(), TMat3(1, 0, 0, 0, 1, 0, 0, 0, 1));
  // The third column plays no part and nothing is divided.
  ExpectNear(TVec2(1, 1) * TMat3(1, 0, 5, 0, 1, 5, 0, 0, 7), 1, 1);
}

TEST(Mat3, RotateAndScaleKeepTheTranslation) {
  TMat3 m(1, 0, 0, 0, 1, 0, 1, 1, 1);
  m.Scale(2);
  EXPECT_EQ(m, TMat3(2, 0, 0, 0, 2, 0, 1, 1, 1));
  m.Scale(0.5f, 3);
  EXPECT_EQ(m, TMat3(1, 0, 0, 0, 6, 0, 1, 1, 1));
  m.Rotate(kPi);
  // The last row must survive both calls, unlike in TMat4, where Scale also scales the
  // translation.
  EXPECT_EQ(m[2], TVec3(1, 1, 1));
  EXPECT_NEAR(m[0][0], -1, 1e-5f);
  EXPECT_NEAR(m[1][1], -6, 1e-5f);
  // Scale acts after the existing linear part: a rotated unit x axis stays unit length when scaled in y.
  TMat3 r;
  r.Rotate(kPi / 2).Scale(1, 3);
  ExpectNear(TVec2(1, 0) * r, 0, 3);
  r.Identity();
  EXPECT_EQ(r, TMat3());
}

TEST(Mat3, ProductsApplyTheLeftOperandFirst) {
  TMat3 scale(2, 0, 0, 0, 2, 0, 0, 0, 1);
  TMat3 move(1, 0, 0, 0, 1, 0, 5, 0, 1);
  // Scaling first gives (2, 2) and then (7, 2). In the other order the point moves to (6, 1) and
  // the offset is doubled with it, giving (12, 2).
  ExpectNear(TVec2(1, 1) * (scale * move), 7, 2);
  ExpectNear(TVec2(1, 1) * (move * scale), 12, 2);
  TMat3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
  TMat3 b(9, 8, 7, 6, 5, 4, 3, 2, 1);
  EXPECT_EQ(a * b, TMat3(30, 24, 18, 84, 69, 54, 138, 114, 90));
  // Only the upper left 2x2 parts are multiplied, for example 1 x 9 + 2 x 6 = 21. The third column
  // of the first two rows becomes 0 and the last row is taken from a.
  EXPECT_EQ(Multiply2x2(a, b), TMat3(21, 18, 0, 66, 57, 0, 7, 8, 9));
}

TEST(Mat4, ScaleTouchesTheTranslationRow) {
  TMat4 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1);
  m.Scale(2, 2, 2);
  EXPECT_EQ(m[3], TVec4(2, 2, 2, 1));
  EXPECT_EQ(m[0], TVec4(2, 0, 0, 0));
}

TEST(Mat4, VectorProducts) {
  TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_EQ(TVec4(1, 0, 0, 1) * m, TVec4(14, 16, 18, 20));
  // A TVec3 counts as a point with w = 1, so the last row is added: 1 + 13 = 14.
  EXPECT_EQ(TVec3(1, 0, 0) * m, TVec3(14, 16, 18));
  EXPECT_EQ(m * TMat4(), m);
  EXPECT_EQ(TMat4() * m, m);
  TMat4 twice = m * m;
  EXPECT_FLOAT_EQ(twice[0][0], 90);
  EXPECT_FLOAT_EQ(twice[3][3], 600);
}

TEST(Mat4, AxisRotation) {
  TMat4 m;
  m.RotateY(kPi / 2);
  TVec3 turned = TVec3(1, 0, 0) * m;
  EXPECT_NEAR(turned.x, 0, 1e-5f);
  EXPECT_NEAR(turned.y, 0, 1e-5f);
  // A quarter turn about y takes +x to -z.
  EXPECT_NEAR(turned.z, -1, 1e-5f);
  TMat4 z;
  z.RotateAxis(TVec3(0, 0, 1), kPi / 2);
  TVec3 zt = TVec3(1, 0, 0) * z;
  EXPECT_NEAR(zt.y, 1, 1e-5f);
  // An axis that is not unit length is used as it is.
  TMat4 longAxis;
  longAxis.RotateAxis(TVec3(0, 2, 0), 0);
  EXPECT_EQ(longAxis, TMat4());
  TMat4 skew;
  skew.RotateAxis(TVec3(0, 2, 0), kPi);
  // With the axis used as given, the entry is 2 x 2 x (1 - cos) + cos = 8 - 1, where a unit axis
  // would give 1.
  EXPECT_NEAR(skew[1][1], 8 - 1, 1e-4f);
}

TEST(Mat4, OffsetPerspective) {
  TMat4 m;
  m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(0, 0));
  // Half the field of view is 45 degrees, whose cotangent is 1, and the aspect of 2 halves the x
  // scale.
  EXPECT_NEAR(m[0][0], 0.5f, 1e-6f);
  EXPECT_NEAR(m[1][1], 1, 1e-6f);
  EXPECT_EQ(m[2][0], 0);
  EXPECT_EQ(m[2][1], 0);
  EXPECT_FLOAT_EQ(m[2][2], 101.0f / 100.0f);
  EXPECT_EQ(m[2][3], 1);
  EXPECT_FLOAT_EQ(m[3][2], -101.0f / 100.0f);
  EXPECT_EQ(m[3][3], 0);
  EXPECT_EQ(m[0][1], 0);
  EXPECT_EQ(m[3][0], 0);
  m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(0.5f, -1));
  EXPECT_FLOAT_EQ(m[2][0], 1);
  // An offset of -1 gives a large finite number instead of an infinity.
  EXPECT_EQ(m[2][1], -10000);
  // Depth goes to 0 at the near plane and 1 at the far plane once divided by w.
  TVec4 nearPoint = TVec4(0, 0, 1, 1) * m;
  TVec4 farPoint = TVec4(0, 0, 101, 1) * m;
  EXPECT_NEAR(nearPoint.z / nearPoint.w, 0, 1e-6f);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-6f);
}

TEST(Rect, UnionAndIntersect) {
  TRect a(0, 0, 10, 10), b(5, 5, 20, 20), far(20, 20, 30, 30);
  TRect r;
  r.Union(a, b);
  EXPECT_EQ(r, TRect(0, 0, 20, 20));
  r.Intersect(a, b);
  EXPECT_EQ(r, TRect(5, 5, 10, 10));
  r.Intersect(a, far);
  // Rectangles that do not meet give an inverted result, the larger left edge with the smaller
  // right edge, and IsEmpty must recognise it.
  EXPECT_EQ(r, TRect(20, 20, 10, 10));
  EXPECT_TRUE(r.IsEmpty());
  // Self as an argument.
  TRect self(0, 0, 10, 10);
  // The result may be one of the operands, so the old edges must be read before they are
  // overwritten.
  self.Union(self, b);
  EXPECT_EQ(self, TRect(0, 0, 20, 20));
  self.Intersect(b, self);
  EXPECT_EQ(self, TRect(5, 5, 20, 20));
  EXPECT_EQ(self.Width(), 15);
  EXPECT_EQ(TURect(TRect(1, 2, 3, 4)), TURect(1, 2, 3, 4));
  TRect back = TURect(1, 2, 3, 4);
  EXPECT_EQ(back, TRect(1, 2, 3, 4));
}

TEST(Color, PackingAndChannels) {
  // The packed order is alpha, red, green, blue from the top byte down. Half of 255 is 127.5, cut
  // to 0x7F, and channels outside 0 to 1 are clamped first.
  EXPECT_EQ(uint32_t(TColor32(TColor(1, 0.5f, 0, 1))), 0xFFFF7F00u);
  EXPECT_EQ(uint32_t(TColor32(TColor(-1, 0, 0, 0))), 0u);
  EXPECT_EQ(uint32_t(TColor32(TColor(2, 1.5f, 0, 1))), 0xFFFFFF00u);
  TColor32 c(0x12, 0x34, 0x56, 0x78);
  EXPECT_EQ(uint32_t(c), 0x78123456u);
  EXPECT_EQ(c.Red(), 0x12);
  EXPECT_EQ(c.Green(), 0x34);
  EXPECT_EQ(c.Blue(), 0x56);
  EXPECT_EQ(c.Alpha(), 0x78);
  EXPECT_EQ(uint32_t(c.SetAlpha(0xFF)), 0xFF123456u);
  EXPECT_EQ(uint32_t(TColor32()), 0u);
  EXPECT_EQ(uint32_t(TColor32(0xDEADBEEFu)), 0xDEADBEEFu);
  // Truncation, not rounding: 0.999 x 255 = 254.7.
  EXPECT_EQ(TColor32(TColor(0.999f, 0, 0, 0)).Red(), 254);
}

}  // namespace
