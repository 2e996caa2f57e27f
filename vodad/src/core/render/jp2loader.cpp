/*
 * Decodes JPEG 2000 bytes held in memory into a square buffer of blue, green, red, alpha pixels.
 * The opening bytes pick the codec, OpenJPEG reads through the callbacks over TJp2Source, and the
 * header is checked against the memory limits before samples are decoded. ConvertPixels then maps
 * components to channels and pads the square. TJp2Codec owns the decoded image, so it must live
 * until the conversion is finished.
 */
#include <openjpeg.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/render/imageloader.h"

namespace {

struct TJp2Source {
  const unsigned char* mData;
  size_t mSize;
  size_t mPos;
};

// OpenJPEG takes -1, not 0, as the end of the data. A request for more than is left gets the
// remainder: with 10 bytes left, a count of 64 copies 10.
OPJ_SIZE_T Jp2Read(void* buffer, OPJ_SIZE_T count, void* user) {
  TJp2Source* source = static_cast<TJp2Source*>(user);
  size_t left = source->mSize - source->mPos;
  if (left == 0) return OPJ_SIZE_T(-1);
  size_t n = count < left ? count : left;
  std::memcpy(buffer, source->mData + source->mPos, n);
  source->mPos += n;
  return n;
}

// Returns the distance really moved. Forward skips stop at the end, so 50 with 10 left moves 10; a
// backward skip past the start moves nothing and returns -1. This keeps mPos at or below mSize, on
// which the subtraction here and in Jp2Read relies.
OPJ_OFF_T Jp2Skip(OPJ_OFF_T count, void* user) {
  TJp2Source* source = static_cast<TJp2Source*>(user);
  if (count < 0) {
    size_t back = size_t(-count);
    if (back > source->mPos) return -1;
    source->mPos -= back;
    return count;
  }
  size_t left = source->mSize - source->mPos;
  size_t n = size_t(count) < left ? size_t(count) : left;
  source->mPos += n;
  return OPJ_OFF_T(n);
}

OPJ_BOOL Jp2Seek(OPJ_OFF_T position, void* user) {
  TJp2Source* source = static_cast<TJp2Source*>(user);
  if (position < 0 || uint64_t(position) > source->mSize) return OPJ_FALSE;
  source->mPos = size_t(position);
  return OPJ_TRUE;
}

void Jp2Quiet(const char*, void*) {}

void Jp2Error(const char* message, void* user) {
  std::string* first = static_cast<std::string*>(user);
  // The first message is kept and later ones are dropped; trailing line breaks go so that the log
  // entry stays on one line.
  if (!first->empty() || !message) return;
  *first = message;
  while (!first->empty() && (first->back() == '\n' || first->back() == '\r')) first->pop_back();
}

bool HasPrefix(const unsigned char* data, size_t size, const unsigned char* prefix, size_t n) {
  return size >= n && std::memcmp(data, prefix, n) == 0;
}

// Which container the bytes hold; false when neither a JP2 file nor a codestream.
bool DetectCodec(const unsigned char* data, size_t size, OPJ_CODEC_FORMAT* codec) {
  static const unsigned char kJp2Signature[] = {0, 0, 0, 0x0c, 'j', 'P', ' ', ' ', 0x0d, 0x0a, 0x87, 0x0a};
  static const unsigned char kCodestream[] = {0xff, 0x4f, 0xff, 0x51};
  if (HasPrefix(data, size, kJp2Signature, sizeof kJp2Signature)) {
    *codec = OPJ_CODEC_JP2;
    return true;
  }
  if (HasPrefix(data, size, kCodestream, sizeof kCodestream)) {
    *codec = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

// A component whose samples cover exactly the image grid; null when it is
// missing, subsampled or was not decoded.
const opj_image_comp_t* ReadableComponent(const opj_image_t* image, int index, uint32_t width, uint32_t height) {
  if (index < 0 || uint32_t(index) >= image->numcomps) return nullptr;
  const opj_image_comp_t* comp = &image->comps[index];
  if (!comp->data || comp->w != width || comp->h != height) return nullptr;
  return comp;
}

// Brings a sample to 8 bits by shifting alone: 4-bit 9 becomes 144, 12-bit 4095 becomes 255. The
// test against 32 avoids a shift as wide as the type, which C++ leaves undefined.
unsigned char ScaledSample(const opj_image_comp_t* comp, size_t i) {
  uint32_t v = uint32_t(comp->data[i]);
  uint32_t prec = comp->prec;
  uint32_t shifted = prec <= 8 ? v << (8 - prec) : (prec - 8 < 32 ? v >> (prec - 8) : 0);
  return static_cast<unsigned char>(shifted & 0xff);
}

// Byte 'channel' of every image pixel from comp, or value when comp is null.
void FillChannel(unsigned char* pixels, size_t side, uint32_t width, uint32_t height, const opj_image_comp_t* comp,
                 int channel, unsigned char value) {
  for (uint32_t y = 0; y < height; ++y) {
    unsigned char* row = pixels + size_t(y) * side * 4;
    for (uint32_t x = 0; x < width; ++x)
      row[size_t(x) * 4 + channel] = comp ? ScaledSample(comp, size_t(y) * width + x) : value;
  }
}

// Continues each row to the right with its last pixel and repeats the last row
// downwards, so that filtering at the image's edges sees image colours.
void ReplicateEdges(unsigned char* pixels, size_t side, uint32_t width, uint32_t height) {
  size_t pitch = side * 4;
  for (uint32_t y = 0; y < height; ++y) {
    unsigned char* row = pixels + size_t(y) * pitch;
    for (size_t x = width; x < side; ++x) std::memcpy(row + x * 4, row + size_t(width - 1) * 4, 4);
  }
  // Must follow the loop above, since it copies whole rows with their right padding. A 3x2 image
  // in a side of 4 gets column 3 from column 2, then rows 2 and 3 from row 1.
  for (size_t y = height; y < side; ++y) std::memcpy(pixels + y * pitch, pixels + (y - 1) * pitch, pitch);
}

// A component marked as opacity wins over position. Without a mark, the second of a grey image or
// the fourth of a colour image is taken; -1 makes ReadableComponent return null.
int AlphaComponentIndex(const opj_image_t* image, bool grey) {
  for (uint32_t i = 0; i < image->numcomps; ++i)
    if (image->comps[i].alpha) return int(i);
  if (grey && image->numcomps >= 2) return 1;
  if (!grey && image->numcomps >= 4) return 3;
  return -1;
}

void ConvertPixels(const opj_image_t* image, unsigned char* pixels, size_t side, uint32_t width, uint32_t height,
                   int* hasAlpha) {
  // With no stated colour space, one or two components count as grey and three or more as colour.
  bool grey = image->color_space == OPJ_CLRSPC_GRAY ||
              ((image->color_space == OPJ_CLRSPC_UNKNOWN || image->color_space == OPJ_CLRSPC_UNSPECIFIED) &&
               image->numcomps <= 2);
  int alphaIndex = AlphaComponentIndex(image, grey);
  const opj_image_comp_t* alpha = ReadableComponent(image, alphaIndex, width, height);
  *hasAlpha = alpha ? 1 : 0;
  if (grey) {
    const opj_image_comp_t* y = alphaIndex == 0 ? nullptr : ReadableComponent(image, 0, width, height);
    for (int channel = 0; channel < 3; ++channel) FillChannel(pixels, side, width, height, y, channel, 0);
    // The last argument counts only without a readable opacity component: opaque when the grey
    // samples could be read, fully transparent when they could not.
    FillChannel(pixels, side, width, height, alpha, 3, y ? 255 : 0);
  } else {
    for (int channel = 0; channel < 3; ++channel) {
      int index = 2 - channel;  // blue, green, red from components 2, 1, 0
      // A component used as opacity is not also shown as a colour; its channel becomes 0.
      const opj_image_comp_t* comp = index == alphaIndex ? nullptr : ReadableComponent(image, index, width, height);
      FillChannel(pixels, side, width, height, comp, channel, 0);
    }
    FillChannel(pixels, side, width, height, alpha, 3, 255);
  }
  ReplicateEdges(pixels, side, width, height);
}

// Components are decoded as 32-bit samples; bounding their total keeps a
// header that declares many large components from exhausting memory.
bool HeaderWithinLimits(const opj_image_t* image, std::string* why) {
  if (image->x1 <= image->x0 || image->y1 <= image->y0 || image->numcomps == 0) {
    *why = "empty image";
    return false;
  }
  if (ImageBufferSide(image->x1 - image->x0, image->y1 - image->y0, why) == 0) return false;
  // This is 67108864 samples, as many as one 8192x8192 component: four of 4096x4096 just fit, two
  // of 8192x8192 do not.
  const size_t limit = kImageMemoryBudget / sizeof(int32_t);
  size_t total = 0;
  for (uint32_t i = 0; i < image->numcomps; ++i) {
    total += size_t(image->comps[i].w) * image->comps[i].h;
    if (total > limit) {
      *why = "image too large";
      return false;
    }
  }
  return true;
}

// Members start null so that an early return frees just what was created.
struct TJp2Codec {
  opj_codec_t* mCodec = nullptr;
  opj_stream_t* mStream = nullptr;
  opj_image_t* mImage = nullptr;
  ~TJp2Codec() {
    if (mImage) opj_image_destroy(mImage);
    if (mStream) opj_stream_destroy(mStream);
    if (mCodec) opj_destroy_codec(mCodec);
  }
};

bool DecodeJp2(const unsigned char* data, size_t size, opj_image_t** decoded, std::string* why, TJp2Codec* c) {
  OPJ_CODEC_FORMAT format;
  if (!data || !DetectCodec(data, size, &format)) {
    *why = "not a JPEG 2000 file";
    return false;
  }
  TJp2Source source = {data, size, 0};
  c->mCodec = opj_create_decompress(format);
  c->mStream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  if (!c->mCodec || !c->mStream) {
    *why = "out of memory";
    return false;
  }
  opj_set_error_handler(c->mCodec, Jp2Error, why);
  opj_set_warning_handler(c->mCodec, Jp2Quiet, nullptr);
  opj_set_info_handler(c->mCodec, Jp2Quiet, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  // The stream keeps a pointer to the local source, so it must not be read after this function
  // returns. The null argument leaves the library nothing to free.
  opj_stream_set_user_data(c->mStream, &source, nullptr);
  opj_stream_set_user_data_length(c->mStream, size);
  opj_stream_set_read_function(c->mStream, Jp2Read);
  opj_stream_set_skip_function(c->mStream, Jp2Skip);
  opj_stream_set_seek_function(c->mStream, Jp2Seek);
  bool ok = opj_setup_decoder(c->mCodec, &parameters) && opj_read_header(c->mStream, c->mCodec, &c->mImage);
  // Only the header has been read so far; oversized images are refused here before opj_decode
  // allocates their samples.
  if (ok && !HeaderWithinLimits(c->mImage, why)) return false;
  ok = ok && opj_decode(c->mCodec, c->mStream, c->mImage) && opj_end_decompress(c->mCodec, c->mStream);
  if (!ok) {
    if (why->empty()) *why = "decoding failed";
    return false;
  }
  *decoded = c->mImage;
  return true;
}

}  // namespace

int EzJp2LoadImageFromMemory(const unsigned char* data, size_t size, const char* name, unsigned char** pixels,
                             int* width, int* height, int* side, int* hasAlpha) {
  if (pixels) *pixels = nullptr;
  if (!pixels || !width || !height || !side || !hasAlpha) return 0;
  const char* label = name ? name : "(memory)";
  // Declared before the codec, and so destroyed after it, because the codec's error handler holds
  // its address.
  std::string why;
  TJp2Codec codec;
  opj_image_t* image = nullptr;
  if (!DecodeJp2(data, size, &image, &why, &codec)) {
    WriteDbg("ERROR: JPEG 2000 %s: %s", label, why.c_str());
    return 0;
  }
  uint32_t w = image->x1 - image->x0;
  uint32_t h = image->y1 - image->y0;
  size_t bufferSide = ImageBufferSide(w, h);
  unsigned char* buffer = new (std::nothrow) unsigned char[bufferSide * bufferSide * 4];
  if (!buffer) {
    WriteDbg("ERROR: JPEG 2000 %s: out of memory", label);
    return 0;
  }
  std::memset(buffer, 0, bufferSide * bufferSide * 4);
  ConvertPixels(image, buffer, bufferSide, w, h, hasAlpha);
  *pixels = buffer;
  *width = int(w);
  *height = int(h);
  *side = int(bufferSide);
  return 1;
}

int EzJp2LoadImage(const char* path, unsigned char** pixels, int* width, int* height, int* side, int* hasAlpha) {
  // Cleared here too, since a failed read returns before the memory form can do it.
  if (pixels) *pixels = nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadImageFile(path, "JPEG 2000", &bytes)) return 0;
  return EzJp2LoadImageFromMemory(bytes.data(), bytes.size(), path, pixels, width, height, side, hasAlpha);
}

void EzJp2FreeImage(unsigned char* pixels) { delete[] pixels; }
