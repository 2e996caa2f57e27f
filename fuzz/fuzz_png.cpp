/*
 * Decodes arbitrary bytes as an in-memory PNG, passes status, pixels and dimensions to the shared
 * check, then frees the pixels; alpha is received but not checked.
 */
#include <cstddef>
#include <cstdint>

#include "core/render/imageloader.h"
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, side = 0, alpha = 0;
  int ok = EzPngLoadImageFromMemory(data, size, "fuzz.png", &pixels, &width, &height, &side, &alpha);
  CheckDecodedImage(ok, pixels, width, height, side);
  EzPngFreeImage(pixels);
  return 0;
}
