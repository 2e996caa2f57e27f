/*
 * Builds the four vertices of a transformed, tinted quad, with a shared table choosing each
 * corner's texture coordinate.
 */
#include "core/render/vertex.h"

const int32_t offsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void CreateVertsFromRect(const TVec2& origin, TTransformedLitVert* out, TVec2* corners, const TVec2* uv,
                         const TMat3& m, float alpha, const TColor& colour) {
  const TColor32 diffuse(TColor(colour.r, colour.g, colour.b, alpha));
  const TColor32 opaqueBlack(0, 0, 0, 255);
  for (int i = 0; i < 4; ++i) {
    corners[i] = corners[i] * m;
    TTransformedLitVert& v = out[i];
    v.mPosition = TVec3(corners[i] + origin, 0.1f);
    v.mW = 0.5f;
    v.mDiffuse = diffuse;
    v.mSpecular = opaqueBlack;
    // Corner 3, pair (0, 1), with uv (0, 0) and (1, 0.5) gets (0, 0.5).
    v.mUV = TVec2(uv[offsets[i][0]].x, uv[offsets[i][1]].y);
  }
}
