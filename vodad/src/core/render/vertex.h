#pragma once
// The 2D vertices in which quads, glyph spans and particles reach the
// renderer, the non-owning vertex set that hands them over, and the corner
// order of every quad. The OpenGL back end reads position at byte 0, colour at
// byte 16 and texture coordinate at byte 24 with a stride of 32.
#include <cstddef>
#include <cstdint>

#include "core/base/color.h"
#include "core/base/mat.h"
#include "core/base/vec.h"

// x and y in pixels of the current viewport.
struct TTransformedLitVert {
  TVec3 mPosition;
  float mW = 0;  // not read by the back end
  TColor32 mDiffuse;
  TColor32 mSpecular;  // not read by the back end
  TVec2 mUV;           // 0 to 1 over the texture's padded size
};

// x and y in pixels of the whole target or display.
struct TPreScaledTransformedLitVert {
  TVec3 mPosition;
  float mW = 0;
  TColor32 mDiffuse;
  TColor32 mSpecular;
  TVec2 mUV;
};

static_assert(sizeof(TTransformedLitVert) == 32 && offsetof(TTransformedLitVert, mDiffuse) == 16 &&
                  offsetof(TTransformedLitVert, mUV) == 24,
              "the back end reads this layout");
static_assert(sizeof(TPreScaledTransformedLitVert) == 32 && offsetof(TPreScaledTransformedLitVert, mDiffuse) == 16 &&
                  offsetof(TPreScaledTransformedLitVert, mUV) == 24,
              "the back end reads this layout");

// A view of a vertex array; the array stays the caller's.
class TVertexSet {
 public:
  enum EKind { kTransformedLit = 2, kPreScaledTransformedLit = 3 };

  TVertexSet(TTransformedLitVert* vertices, unsigned count)
      : mKind(kTransformedLit), mVertices(vertices), mCount(count), mCapacity(count) {}
  TVertexSet(TPreScaledTransformedLitVert* vertices, unsigned count)
      : mKind(kPreScaledTransformedLit), mVertices(vertices), mCount(count), mCapacity(count) {}

  // How many vertices the next draw uses; never more than the array holds.
  void SetCount(unsigned count) { mCount = count < mCapacity ? count : mCapacity; }

  EKind GetKind() const { return mKind; }
  void* GetVertices() const { return mVertices; }
  unsigned GetCount() const { return mCount; }
  unsigned GetCapacity() const { return mCapacity; }

 private:
  EKind mKind;
  void* mVertices;
  unsigned mCount;
  unsigned mCapacity;
};

// Quad corners in drawing order (top-left, top-right, bottom-right,
// bottom-left); pair (a, b) takes x from uv[a] and y from uv[b].
extern const int32_t offsets[4][2];

// Builds the four vertices of a quad. Each corner is transformed by m in place
// and placed at origin plus the result, with depth 0.1, w 0.5, the colour's
// red, green and blue and the opacity alpha (each x 255, held to 0..255),
// an opaque black second colour and the texture coordinate from offsets.
void CreateVertsFromRect(const TVec2& origin, TTransformedLitVert* out, TVec2* corners, const TVec2* uv,
                         const TMat3& m, float alpha, const TColor& colour);
