/*
 * Builds draw specs and folds a parent's spec into a copy of the child's, leaving both unchanged.
 */
#include "core/render/drawspec.h"

TDrawSpec::TDrawSpec(const TVec2& position, float alpha, float scale, uint32_t flags)
    : mAlpha(alpha), mFlags(flags) {
  if (scale != 1.0f) mMatrix.Scale(scale);
  mMatrix[2] = TVec3(position.x, position.y, 1);
}

TDrawSpec TDrawSpec::Combine(const TDrawSpec& parent) const {
  TDrawSpec spec = *this;
  spec.mMatrix = mMatrix * parent.mMatrix;
  spec.mAlpha = mAlpha * parent.mAlpha;
  // Exclusive or lets two mirrors cancel: 1 under a parent's 1 gives 0.
  spec.mFlags = mFlags ^ (parent.mFlags & (kDrawMirrorX | kDrawMirrorY));
  if (spec.mBlendMode == -1) spec.mBlendMode = parent.mBlendMode;
  return spec;
}
