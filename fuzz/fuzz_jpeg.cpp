/*
 * Decodes arbitrary bytes as an in-memory JPEG, hands status, pixels and dimensions to the shared
 * check, then frees the pixels, even after failure.
 */
#include <cstddef>
#include <cstdint>

#include "core/render/imageloader.h"
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, side = 0;
  int ok = EzJpegLoadImageFromMemory(data, size, "fuzz.jpg", &pixels, &width, &height, &side);
  CheckDecodedImage(ok, pixels, width, height, side);
  EzJpegFreeImage(pixels);
  return 0;
}
