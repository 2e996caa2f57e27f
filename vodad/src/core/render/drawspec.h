#pragma once
// The draw record handed from a sprite to its children and read by a texture
// when it draws itself as a quad.
#include <cstdint>

#include "core/base/color.h"
#include "core/base/mat.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

enum EDrawFlags : uint32_t {
  kDrawMirrorX = 1,     // left and right corners swap
  kDrawMirrorY = 2,     // top and bottom corners swap
  kDrawSourceRect = 4,  // draw mSourceRect of the texture, not the whole image
  kDrawAtOffset = 8,    // the image's point mOffset sits at the origin; else it is centred
};

struct TDrawSpec {
  // Identity, scaled by scale unless it is exactly 1, translated to position.
  explicit TDrawSpec(const TVec2& position = TVec2(), float alpha = 1.0f, float scale = 1.0f, uint32_t flags = 0);

  // The draw spec a sprite with this own draw spec draws with (and hands to its
  // children) under the parent's spec: own matrix first, alphas multiplied,
  // mirror bits toggled by the parent's, blend mode inherited when -1.
  // Offset, tint, source rectangle and the other flag bits stay the sprite's.
  TDrawSpec Combine(const TDrawSpec& parent) const;

  TMat3 mMatrix;
  TVec2 mOffset;
  TColor mColor = TColor(1, 1, 1, 1);  // its alpha is unused: opacity is mAlpha
  float mAlpha;
  TRect mSourceRect;
  uint32_t mFlags;
  int32_t mBlendMode = -1;  // a TRenderer::EBlendMode, or -1 to leave it as it is
};
