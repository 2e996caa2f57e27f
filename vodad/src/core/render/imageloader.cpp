#include "core/render/imageloader.h"

#include <cstdint>

#include "core/base/debug.h"
#include "core/files/filebytes.h"

size_t ImageBufferSide(size_t width, size_t height) {
  if (width == 0 || height == 0) return 0;
  if (width > size_t(kMaxImageSide) || height > size_t(kMaxImageSide)) return 0;
  size_t largest = width > height ? width : height;
  size_t side = 1;
  while (side < largest) side <<= 1;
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
