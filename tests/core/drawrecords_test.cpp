// ctest-labels: render
#include <gtest/gtest.h>

#include "core/render/drawspec.h"
#include "core/render/vertex.h"

TEST(TDrawSpec, ConstructorPlacesScalesAndDefaults) {
  TDrawSpec spec(TVec2(10, 20), 0.5f, 1.0f, 0);
  // The position sits in the last row and the scale on the diagonal, the layout for a row vector
  // multiplied from the left.
  EXPECT_EQ(spec.mMatrix, TMat3(1, 0, 0, 0, 1, 0, 10, 20, 1));
  EXPECT_EQ(spec.mAlpha, 0.5f);
  EXPECT_EQ(spec.mColor, TColor(1, 1, 1, 1));
  EXPECT_EQ(spec.mOffset, TVec2(0, 0));
  EXPECT_EQ(spec.mSourceRect, TRect());
  EXPECT_EQ(spec.mFlags, 0u);
  // A blend mode of -1 stands for none chosen, which lets Combine take the parent's mode instead.
  EXPECT_EQ(spec.mBlendMode, -1);

  TDrawSpec scaled(TVec2(10, 20), 1.0f, 2.0f, 5);
  // The scale of 2 changes the diagonal but not the position: (10, 20) stays as given.
  EXPECT_EQ(scaled.mMatrix, TMat3(2, 0, 0, 0, 2, 0, 10, 20, 1));
  EXPECT_EQ(scaled.mFlags, 5u);
}

TEST(TDrawSpec, CombineAppliesTheChildFirstAndInheritsOnlyMirrorsAndBlend) {
  TDrawSpec parent(TVec2(100, 0), 0.5f, 2.0f, kDrawMirrorX | kDrawSourceRect | kDrawAtOffset);
  parent.mBlendMode = 2;
  TDrawSpec child(TVec2(1, 2), 0.5f, 1.0f, kDrawMirrorX | kDrawMirrorY);
  child.mOffset = TVec2(3, 4);
  child.mColor = TColor(1, 0, 0, 1);

  // Order matters here: the origin goes to (1, 2) by the child, then to (2*1+100, 2*2) = (102, 4)
  // by the parent. The other order would give (101, 2).
  TDrawSpec s = child.Combine(parent);
  // (0, 0) moves to the child's position, then is scaled and moved by the parent.
  EXPECT_EQ(TVec2(0, 0) * s.mMatrix, TVec2(102, 4));
  // Alphas multiply, 0.5 * 0.5, so a half-transparent child of a half-transparent parent is drawn
  // at a quarter.
  EXPECT_EQ(s.mAlpha, 0.25f);
  EXPECT_EQ(s.mFlags, uint32_t(kDrawMirrorY));  // the two x mirrors cancel; 4 and 8 are not passed on
  EXPECT_EQ(s.mBlendMode, 2);
  EXPECT_EQ(s.mOffset, TVec2(3, 4));
  EXPECT_EQ(s.mColor, TColor(1, 0, 0, 1));

  // A mode set on the child wins over the parent's 2; inheritance applies just where the child has
  // none.
  child.mBlendMode = 1;
  EXPECT_EQ(child.Combine(parent).mBlendMode, 1);
}

TEST(CreateVertsFromRect, BuildsTheQuadInCornerOrder) {
  TVec2 corners[4] = {TVec2(0, 0), TVec2(4, 0), TVec2(4, 2), TVec2(0, 2)};
  TVec2 uv[2] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 1.0f)};
  TMat3 m(2, 0, 0, 0, 2, 0, 10, 20, 1);
  TTransformedLitVert out[4];
  // The corners array is both input and output. Corner 2, for example, goes from (4, 2) to (18,
  // 24) by the matrix and is stored back so; the vertex gets (19, 25) after the origin (1, 1) is
  // added.
  CreateVertsFromRect(TVec2(1, 1), out, corners, uv, m, 0.5f, TColor(1.0f, 0.5f, 0.0f, 0.1f));

  const TVec2 expectedPos[4] = {TVec2(11, 21), TVec2(19, 21), TVec2(19, 25), TVec2(11, 25)};
  // The two uv entries are opposite corners of the texture area. Corner 1 therefore takes u from
  // the second entry and v from the first.
  const TVec2 expectedUV[4] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 0.5f), TVec2(0.75f, 1.0f), TVec2(0.25f, 1.0f)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i].mPosition, TVec3(expectedPos[i], 0.1f)) << i;
    EXPECT_EQ(corners[i], expectedPos[i] - TVec2(1, 1)) << i;  // transformed in place, without the origin
    EXPECT_EQ(out[i].mW, 0.5f);
    EXPECT_EQ(out[i].mUV, expectedUV[i]) << i;
    // Alpha comes from the separate argument: 0.5 * 255 is cut to 127, not rounded up. The
    // colour's own alpha of 0.1 would have given 25.
    EXPECT_EQ(uint32_t(out[i].mDiffuse), 0x7fff7f00u);  // alpha 127, red 255, green 127, blue 0
    EXPECT_EQ(uint32_t(out[i].mSpecular), 0xff000000u);
  }

  // Swapped y coordinates turn the quad's texture upside down.
  TVec2 flipped[2] = {TVec2(0, 1), TVec2(1, 0)};
  // The alpha of 3 and the green of 2 are held to 255 and the red of -1 to 0. Without the limits
  // they would spill into neighbouring bytes of the packed colour.
  CreateVertsFromRect(TVec2(), out, corners, flipped, TMat3(), 3.0f, TColor(-1, 2, 0, 0));
  EXPECT_EQ(out[0].mUV, TVec2(0, 1));
  EXPECT_EQ(out[2].mUV, TVec2(1, 0));
  EXPECT_EQ(uint32_t(out[0].mDiffuse), 0xff00ff00u);  // channels held to 0..255
}

TEST(TVertexSet, ViewsTheArrayAndCapsItsCount) {
  TTransformedLitVert verts[6];
  // The set keeps a pointer to the caller's array, not a copy, so the array has to outlive it.
  TVertexSet set(verts, 6);
  EXPECT_EQ(set.GetKind(), TVertexSet::kTransformedLit);
  EXPECT_EQ(set.GetVertices(), static_cast<void*>(verts));
  set.SetCount(4);
  EXPECT_EQ(set.GetCount(), 4u);
  // The cap is the size given at construction, not the current count: after 4, asking for 9 gives
  // 6.
  set.SetCount(9);
  EXPECT_EQ(set.GetCount(), 6u);

  TPreScaledTransformedLitVert screen[2];
  // The kind follows from the array's element type, so the caller does not state it and cannot
  // mismatch the two.
  EXPECT_EQ(TVertexSet(screen, 2).GetKind(), TVertexSet::kPreScaledTransformedLit);
  EXPECT_EQ(TTransformedLitVert().mPosition, TVec3());
  EXPECT_EQ(uint32_t(TTransformedLitVert().mDiffuse), 0u);
}
