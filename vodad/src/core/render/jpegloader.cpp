#include <cstdio>
#include <cstring>
#include <string>
#include <csetjmp>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "core/base/debug.h"
#include "core/render/imageloader.h"

namespace {

constexpr long kJpegMemoryLimit = 16777216;

// The library's errors jump back here instead of ending the program; its
// warnings are kept (the first one) for a single line after the load.
struct TJpegErrors {
  jpeg_error_mgr mPub;
  jmp_buf mJump;
  char mMessage[JMSG_LENGTH_MAX];
  char mWarning[JMSG_LENGTH_MAX];
};

struct TJpegDecode {
  jpeg_decompress_struct mInfo;
  TJpegErrors mErrors;
  unsigned char* mPixels;
  int mWidth, mHeight, mSide;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  TJpegErrors* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->mMessage);
  std::longjmp(errors->mJump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  TJpegErrors* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  if (cinfo->err->num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, errors->mWarning);
}

void JpegOutputMessage(j_common_ptr) {}

// C-style worker: nothing with a destructor between setjmp and the library's
// longjmp. Returns 1 with d->mPixels filled, else 0 with the message set.
int DecodeJpeg(TJpegDecode* d, const unsigned char* data, size_t size) {
  d->mInfo.err = jpeg_std_error(&d->mErrors.mPub);
  d->mErrors.mPub.error_exit = JpegErrorExit;
  d->mErrors.mPub.emit_message = JpegEmitMessage;
  d->mErrors.mPub.output_message = JpegOutputMessage;
  if (setjmp(d->mErrors.mJump)) {
    jpeg_destroy_decompress(&d->mInfo);
    delete[] d->mPixels;
    d->mPixels = nullptr;
    return 0;
  }
  jpeg_create_decompress(&d->mInfo);
  d->mInfo.mem->max_memory_to_use = kJpegMemoryLimit;
  jpeg_mem_src(&d->mInfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->mInfo, TRUE);
  size_t side = 0;
  {
    std::string why;  // gone before the library can jump out of this frame again
    side = ImageBufferSide(d->mInfo.image_width, d->mInfo.image_height, &why);
    std::snprintf(d->mErrors.mMessage, sizeof d->mErrors.mMessage, "%s", why.c_str());
  }
  if (side == 0) {
    jpeg_destroy_decompress(&d->mInfo);
    return 0;
  }
  // The decoder writes blue, green, red and an opaque alpha straight into the rows.
  d->mInfo.out_color_space = JCS_EXT_BGRA;
  size_t pitch = side * 4;
  d->mPixels = new (std::nothrow) unsigned char[side * pitch];
  if (!d->mPixels) {
    std::snprintf(d->mErrors.mMessage, sizeof d->mErrors.mMessage, "out of memory");
    jpeg_destroy_decompress(&d->mInfo);
    return 0;
  }
  // Zero padding keeps filtered texture edges from picking up stale memory.
  std::memset(d->mPixels, 0, side * pitch);
  jpeg_start_decompress(&d->mInfo);
  if (d->mInfo.output_components != 4 || d->mInfo.output_width != d->mInfo.image_width ||
      d->mInfo.output_height != d->mInfo.image_height) {
    std::snprintf(d->mErrors.mMessage, sizeof d->mErrors.mMessage, "unexpected output layout");
    jpeg_destroy_decompress(&d->mInfo);
    delete[] d->mPixels;
    d->mPixels = nullptr;
    return 0;
  }
  while (d->mInfo.output_scanline < d->mInfo.output_height) {
    JSAMPROW row = d->mPixels + size_t(d->mInfo.output_scanline) * pitch;
    if (jpeg_read_scanlines(&d->mInfo, &row, 1) != 1) break;
  }
  d->mWidth = int(d->mInfo.image_width);
  d->mHeight = int(d->mInfo.image_height);
  d->mSide = int(side);
  jpeg_finish_decompress(&d->mInfo);
  jpeg_destroy_decompress(&d->mInfo);
  return 1;
}

}  // namespace

int EzJpegLoadImageFromMemory(const unsigned char* data, size_t size, const char* name, unsigned char** pixels,
                              int* width, int* height, int* side) {
  if (pixels) *pixels = nullptr;
  if (!pixels || !width || !height || !side) return 0;
  TJpegDecode* d = new (std::nothrow) TJpegDecode();
  if (!d) return 0;
  static const unsigned char kEmpty = 0;
  int ok = DecodeJpeg(d, data ? data : &kEmpty, data ? size : 0);
  const char* label = name ? name : "(memory)";
  if (ok) {
    *pixels = d->mPixels;
    *width = d->mWidth;
    *height = d->mHeight;
    *side = d->mSide;
    if (d->mErrors.mPub.num_warnings > 0) WriteDbg("JPEG %s: %s", label, d->mErrors.mWarning);
  } else {
    WriteDbg("ERROR: JPEG %s: %s", label, d->mErrors.mMessage);
  }
  delete d;
  return ok;
}

int EzJpegLoadImage(const char* path, unsigned char** pixels, int* width, int* height, int* side) {
  if (pixels) *pixels = nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadImageFile(path, "JPEG", &bytes)) return 0;
  return EzJpegLoadImageFromMemory(bytes.data(), bytes.size(), path, pixels, width, height, side);
}

void EzJpegFreeImage(unsigned char* pixels) { delete[] pixels; }
