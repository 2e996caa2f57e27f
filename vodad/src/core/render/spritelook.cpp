/*
 * Folds raw bytes and draw specs into a running hash, from which a sprite tree's digest is read.
 */
#include "core/render/spritelook.h"

#include "core/render/drawspec.h"

// Each byte is mixed in before the multiplication, which wraps at 64 bits. The result depends on
// order, so callers must add their values in a fixed sequence.
void TSpriteLook::AddBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    mHash ^= bytes[i];
    mHash *= 0x100000001b3ull;
  }
}

void TSpriteLook::AddSpec(const TDrawSpec& spec) {
  // Field by field: the struct's padding holds no value.
  for (int row = 0; row < 3; ++row) {
    Add(spec.mMatrix[row].x);
    Add(spec.mMatrix[row].y);
    Add(spec.mMatrix[row].z);
  }
  Add(spec.mOffset.x);
  Add(spec.mOffset.y);
  Add(spec.mColor.r);
  Add(spec.mColor.g);
  Add(spec.mColor.b);
  Add(spec.mAlpha);
  Add(spec.mSourceRect.left);
  Add(spec.mSourceRect.top);
  Add(spec.mSourceRect.right);
  Add(spec.mSourceRect.bottom);
  Add(spec.mFlags);
  Add(spec.mBlendMode);
}
