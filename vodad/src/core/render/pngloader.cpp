/*
 * Decodes PNG bytes held in memory into a zero-padded square buffer of blue, green, red, alpha
 * pixels. One zeroed TPngDecode carries the input position, the libpng handles, the allocations
 * and the error text. Errors raised while decoding go through PngError back to the setjmp in
 * DecodePng, which releases what exists; on success the pixel buffer passes to the caller.
 */
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/render/imageloader.h"

namespace {

// Everything the decoder must find again after libpng jumps back on an error
// lives here, in memory, not in locals that setjmp may not preserve.
struct TPngDecode {
  const unsigned char* mData;
  size_t mSize;
  size_t mPos;
  jmp_buf mJump;
  char mMessage[160];
  png_structp mPng;
  png_infop mInfo;
  unsigned char* mPixels;
  png_bytep* mRows;
  int mWidth, mHeight, mSide, mHasAlpha;
};

// libpng expects exactly length bytes, so a short input is an error instead of a partial copy.
// mPos never exceeds mSize, which keeps the subtraction from wrapping.
void PngReadData(png_structp png, png_bytep out, size_t length) {
  TPngDecode* d = static_cast<TPngDecode*>(png_get_io_ptr(png));
  if (d->mSize - d->mPos < length) png_error(png, "Read Error");
  std::memcpy(out, d->mData + d->mPos, length);
  d->mPos += length;
}

// libpng requires that its error function does not return; the message is copied first because the
// jump abandons the frames that may hold it.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  TPngDecode* d = static_cast<TPngDecode*>(png_get_error_ptr(png));
  std::snprintf(d->mMessage, sizeof d->mMessage, "%s", message ? message : "decoding failed");
  std::longjmp(d->mJump, 1);
}

// Requests the conversions that lead to 4 bytes per pixel. A 1-bit grey pixel of value 1 expands
// to 255, becomes 255, 255, 255, and gets the filler 255 as alpha.
void SetUpTransforms(png_structp png, png_infop info) {
  int bitDepth = png_get_bit_depth(png, info);
  int colorType = png_get_color_type(png, info);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (bitDepth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_bgr(png);
  double gamma = 0;
  // Screen gamma times file gamma decides the correction: a file value of 0.45455 gives about 1,
  // leaving the samples as they are.
  if (png_get_gAMA(png, info, &gamma)) png_set_gamma(png, 2.2, gamma);
  png_set_interlace_handling(png);
}

// C-style worker: no object with a destructor may live between setjmp and a
// longjmp out of libpng. Returns 1 with d->mPixels filled, else 0.
int DecodePng(TPngDecode* d) {
  if (d->mSize < 8 || png_sig_cmp(d->mData, 0, 8) != 0) {
    std::snprintf(d->mMessage, sizeof d->mMessage, "not a PNG file");
    return 0;
  }
  // The signature was checked by hand, so reading starts behind it and png_set_sig_bytes tells
  // libpng not to expect it.
  d->mPos = 8;
  d->mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, PngError, nullptr);
  if (!d->mPng) {
    std::snprintf(d->mMessage, sizeof d->mMessage, "out of memory");
    return 0;
  }
  d->mInfo = png_create_info_struct(d->mPng);
  // Set before the first png_error below. The buffer pointers are null until allocated, so freeing
  // them is harmless at whatever stage the error comes.
  if (setjmp(d->mJump)) {
    png_destroy_read_struct(&d->mPng, &d->mInfo, nullptr);
    std::free(d->mRows);
    std::free(d->mPixels);
    d->mRows = nullptr;
    d->mPixels = nullptr;
    return 0;
  }
  if (!d->mInfo) png_error(d->mPng, "out of memory");
  png_set_read_fn(d->mPng, d, PngReadData);
  png_set_sig_bytes(d->mPng, 8);
  png_read_info(d->mPng, d->mInfo);

  png_uint_32 width = png_get_image_width(d->mPng, d->mInfo);
  png_uint_32 height = png_get_image_height(d->mPng, d->mInfo);
  // png_error jumps out of this frame: the reason must not live in a string.
  char tooLarge[160] = "";
  size_t side = 0;
  {
    std::string why;
    side = ImageBufferSide(width, height, &why);
    std::snprintf(tooLarge, sizeof tooLarge, "%s", why.c_str());
  }
  if (side == 0) png_error(d->mPng, tooLarge);
  int colorType = png_get_color_type(d->mPng, d->mInfo);
  d->mHasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;

  SetUpTransforms(d->mPng, d->mInfo);
  png_read_update_info(d->mPng, d->mInfo);
  // The filler does not set the alpha bit, so finding it on a palette image means a transparency
  // chunk was expanded.
  if (colorType == PNG_COLOR_TYPE_PALETTE && (png_get_color_type(d->mPng, d->mInfo) & PNG_COLOR_MASK_ALPHA))
    d->mHasAlpha = 1;
  // The transformations above always give 4 bytes per pixel; anything else
  // would overrun the rows.
  if (png_get_rowbytes(d->mPng, d->mInfo) != size_t(width) * 4) png_error(d->mPng, "unexpected row size");

  size_t pitch = side * 4;
  d->mPixels = static_cast<unsigned char*>(std::calloc(side, pitch));
  if (!d->mPixels) png_error(d->mPng, "Visual PNG: out of memory");
  d->mRows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!d->mRows) png_error(d->mPng, "Visual PNG: out of memory");
  // A 5x3 image has side 8 and pitch 32: its rows start at 0, 32 and 64, and the last 12 bytes of
  // each stay zero.
  for (png_uint_32 y = 0; y < height; ++y) d->mRows[y] = d->mPixels + y * pitch;

  png_read_image(d->mPng, d->mRows);
  png_read_end(d->mPng, nullptr);
  std::free(d->mRows);
  d->mRows = nullptr;
  png_destroy_read_struct(&d->mPng, &d->mInfo, nullptr);
  d->mWidth = int(width);
  d->mHeight = int(height);
  d->mSide = int(side);
  return 1;
}

}  // namespace

int EzPngLoadImageFromMemory(const unsigned char* data, size_t size, const char* name, unsigned char** pixels,
                             int* width, int* height, int* side, int* hasAlpha) {
  if (pixels) *pixels = nullptr;
  if (!pixels || !width || !height || !side || !hasAlpha) return 0;
  TPngDecode* d = static_cast<TPngDecode*>(std::calloc(1, sizeof(TPngDecode)));
  if (!d) return 0;
  d->mData = data;
  d->mSize = data ? size : 0;
  int ok = DecodePng(d);
  if (ok) {
    *pixels = d->mPixels;
    *width = d->mWidth;
    *height = d->mHeight;
    *side = d->mSide;
    *hasAlpha = d->mHasAlpha;
  } else {
    WriteDbg("ERROR: PNG %s: %s", name ? name : "(memory)", d->mMessage);
  }
  std::free(d);
  return ok;
}

int EzPngLoadImage(const char* path, unsigned char** pixels, int* width, int* height, int* side,
                   unsigned long* background, int* hasAlpha) {
  if (pixels) *pixels = nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadImageFile(path, "PNG", &bytes)) return 0;
  return EzPngLoadImageFromMemory(bytes.data(), bytes.size(), path, pixels, width, height, side, hasAlpha);
}

// The buffer comes from calloc, so it must go to free, not delete.
void EzPngFreeImage(unsigned char* pixels) { std::free(pixels); }
