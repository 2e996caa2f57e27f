#pragma once
// What every image loader must hold to, checked after each fuzzed decode.
#include <cstddef>
#include <cstdlib>

#include "core/render/imageloader.h"

// A card whose textures stop at 4096 pixels keeps each decode small enough
// to fuzz quickly; the memory budget alone would allow 256 MiB buffers.
struct TFuzzTextureLimit {
  TFuzzTextureLimit() { SetMaxTextureSide(4096); }
};
static TFuzzTextureLimit sFuzzTextureLimit;

inline void CheckDecodedImage(int ok, const unsigned char* pixels, int width, int height, int side) {
  if (!ok) {
    if (pixels) std::abort();
    return;
  }
  if (!pixels || width <= 0 || height <= 0 || width > side || height > side) std::abort();
  // The whole square buffer must be addressable.
  volatile unsigned char last = pixels[size_t(side) * side * 4 - 1];
  (void)last;
}
