/*
 * Works out the square buffer side for a decoded image from its dimensions, the memory budget and
 * the texture limit kept here, and gives the loaders file reading and mask merging.
 */
#include "core/render/imageloader.h"

#include <cstdint>
#include <cstdio>

#include "core/base/debug.h"
#include "core/files/filebytes.h"

namespace {
int sMaxTextureSide = 0;
}

void SetMaxTextureSide(int side) { sMaxTextureSide = side > 0 ? side : 0; }

int GetMaxTextureSide() { return sMaxTextureSide; }

size_t ImageBufferSide(size_t width, size_t height, std::string* why) {
  if (width == 0 || height == 0) {
    if (why) *why = "image is empty";
    return 0;
  }
  size_t largest = width > height ? width : height;
  // 300x200 gives 512. The budget test ends the loop for huge dimensions before the shift could
  // overflow to 0 and never finish.
  size_t side = 1;
  while (side < largest && side <= kImageMemoryBudget) side <<= 1;
  char text[160];
  if (sMaxTextureSide > 0 && side > size_t(sMaxTextureSide)) {
    std::snprintf(text, sizeof text, "image too large (%zux%zu): its %zu-pixel square exceeds the largest texture, %d pixels",
                  width, height, side, sMaxTextureSide);
    if (why) *why = text;
    return 0;
  }
  // Divides because side * side * 4 could overflow: for 8192 the bound is 8192 and passes, for
  // 16384 it is 4096 and fails.
  if (side > kImageMemoryBudget / 4 / side) {
    std::snprintf(text, sizeof text, "image too large (%zux%zu): its %zu-pixel square exceeds the %zu MiB for one image",
                  width, height, side, kImageMemoryBudget >> 20);
    if (why) *why = text;
    return 0;
  }
  return side;
}

bool MergeImageMask(unsigned char* image, int imageSide, const unsigned char* mask, int maskSide) {
  if (!image || !mask || imageSide <= 0 || imageSide != maskSide) return false;
  size_t count = size_t(imageSide) * size_t(imageSide);
  for (size_t i = 0; i < count; ++i) image[i * 4 + 3] = mask[i * 4 + 2];
  return true;
}

bool ReadImageFile(const char* path, const char* format, std::vector<unsigned char>* bytes) {
  if (ReadFileBytes(path, bytes)) return true;
  WriteDbg("ERROR: %s %s: cannot read the file", format, path ? path : "(null)");
  return false;
}
