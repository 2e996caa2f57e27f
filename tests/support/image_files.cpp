/*
 * Turns sample values into PNG, JPEG and JPEG 2000 bytes in memory with libpng, libjpeg and
 * OpenJPEG. EncodePng packs its rows to the bit depth first, then libpng hands finished bytes to a
 * callback that appends them to the result. EncodeJpeg copies out a buffer that libjpeg allocates.
 * EncodeJp2 writes to a TJp2Sink, which keeps a position as well as bytes because the encoder can
 * skip and seek.
 */
#include "support/image_files.h"

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace {

void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void FlushPng(png_structp) {}

// Packs one row of samples at the image's bit depth (big-endian for 16 bits).
std::vector<unsigned char> PackRow(const TPngImage& image, int channels, int y) {
  size_t count = size_t(image.width) * channels;
  // Rounds up to whole bytes: five 2-bit samples take 10 bits, so 2 bytes. The zero fill matters
  // because samples under 8 bits are ORed in.
  std::vector<unsigned char> row((count * image.bitDepth + 7) / 8, 0);
  for (size_t i = 0; i < count; ++i) {
    unsigned v = image.samples[size_t(y) * count + i];
    if (image.bitDepth == 16) {
      row[i * 2] = static_cast<unsigned char>(v >> 8);
      row[i * 2 + 1] = static_cast<unsigned char>(v);
    } else if (image.bitDepth == 8) {
      row[i] = static_cast<unsigned char>(v);
    } else {
      size_t bit = i * image.bitDepth;
      // The first sample goes in the highest bits. At 2 bits, sample 5 starts at bit 10: byte 1,
      // shifted left by 8 - 2 - 2 = 4. Values must fit the depth, or their high bits can land in
      // the sample before.
      row[bit / 8] |= static_cast<unsigned char>(v << (8 - image.bitDepth - bit % 8));
    }
  }
  return row;
}

int PngChannels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

void SetPngTransparency(png_structp png, png_infop info, const TPngImage& image) {
  if (image.transparency.empty()) return;
  // Palette images take one alpha per entry from entry 0 on; entries past the list stay opaque.
  // The other types name a single transparent colour, so RGB needs three values here.
  if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_byte> alphas(image.transparency.begin(), image.transparency.end());
    png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    return;
  }
  png_color_16 colour = {};
  if (image.colorType == PNG_COLOR_TYPE_GRAY) {
    colour.gray = png_uint_16(image.transparency[0]);
  } else {
    colour.red = png_uint_16(image.transparency[0]);
    colour.green = png_uint_16(image.transparency[1]);
    colour.blue = png_uint_16(image.transparency[2]);
  }
  png_set_tRNS(png, info, nullptr, 0, &colour);
}

}  // namespace

std::string EncodePng(const TPngImage& image) {
  int channels = PngChannels(image.colorType);
  std::vector<std::vector<unsigned char>> rows;
  for (int y = 0; y < image.height; ++y) rows.push_back(PackRow(image, channels, y));
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  std::vector<png_color> palette;
  // Comparing i + 2 keeps an empty palette out of the loop and drops an incomplete last triple: 7
  // values give 2 colours.
  for (size_t i = 0; i + 2 < image.palette.size(); i += 3)
    palette.push_back(png_color{image.palette[i], image.palette[i + 1], image.palette[i + 2]});
  std::string out;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, and the result is then an empty string. The
  // vectors and out are built above this point, so the jump passes over none of their
  // constructors.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &out, AppendPngBytes, FlushPng);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  SetPngTransparency(png, info, image);
  if (image.gamma != 0) png_set_gAMA(png, info, image.gamma);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string EncodeJpeg(int width, int height, int components, const std::vector<unsigned char>& samples,
                       int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  // With a null buffer, jpeg_mem_dest allocates the output itself and leaves it to the caller to
  // free, hence the std::free below. Pointer and size are final only after jpeg_finish_compress.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&samples[size_t(cinfo.next_scanline) * width * components]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

namespace {

struct TJp2Sink {
  std::string bytes;
  size_t pos = 0;
};

// Writes at the position, over existing bytes if there are any, and grows the string only past its
// end: 8 bytes at position 4 of 10 make it 12.
OPJ_SIZE_T WriteJp2(void* data, OPJ_SIZE_T n, void* user) {
  TJp2Sink* sink = static_cast<TJp2Sink*>(user);
  if (sink->bytes.size() < sink->pos + n) sink->bytes.resize(sink->pos + n);
  std::memcpy(&sink->bytes[sink->pos], data, n);
  sink->pos += n;
  return n;
}

OPJ_OFF_T SkipJp2(OPJ_OFF_T n, void* user) {
  TJp2Sink* sink = static_cast<TJp2Sink*>(user);
  sink->pos += size_t(n);
  if (sink->bytes.size() < sink->pos) sink->bytes.resize(sink->pos);
  return n;
}

OPJ_BOOL SeekJp2(OPJ_OFF_T n, void* user) {
  static_cast<TJp2Sink*>(user)->pos = size_t(n);
  return OPJ_TRUE;
}

}  // namespace

std::string EncodeJp2(int width, int height, int components, const std::vector<unsigned>& samples, int precision,
                      bool codestream) {
  std::vector<opj_image_cmptparm_t> parameters(components);
  for (auto& p : parameters) {
    std::memset(&p, 0, sizeof p);
    p.dx = p.dy = 1;
    p.w = width;
    p.h = height;
    p.prec = precision;
  }
  OPJ_COLOR_SPACE space = components <= 2 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
  opj_image_t* image = opj_image_create(components, parameters.data(), space);
  if (!image) return std::string();
  image->x1 = width;
  image->y1 = height;
  // OpenJPEG keeps a separate plane per component, so the interleaved samples are split up: in
  // RGB, green of pixel 2 is samples[7].
  for (int c = 0; c < components; ++c)
    for (size_t i = 0; i < size_t(width) * height; ++i) image->comps[c].data[i] = int(samples[i * components + c]);
  if (components == 2 || components == 4) image->comps[components - 1].alpha = 1;

  opj_cparameters_t settings;
  opj_set_default_encoder_parameters(&settings);
  settings.tcp_numlayers = 1;
  // With one layer, rate 0 means no truncation, which keeps the result lossless.
  settings.tcp_rates[0] = 0;
  settings.cp_disto_alloc = 1;
  settings.tcp_mct = components >= 3 ? 1 : 0;
  // Each extra resolution halves the image, so small images allow fewer. From the default 6, a
  // smallest side of 4 stops at 3, as 1 << 2 is 4.
  int smallest = width < height ? width : height;
  while (settings.numresolution > 1 && (1 << (settings.numresolution - 1)) > smallest) --settings.numresolution;

  opj_codec_t* codec = opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  TJp2Sink sink;
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
  opj_stream_set_user_data(stream, &sink, nullptr);
  opj_stream_set_write_function(stream, WriteJp2);
  opj_stream_set_skip_function(stream, SkipJp2);
  opj_stream_set_seek_function(stream, SeekJp2);
  bool ok = opj_setup_encoder(codec, &settings, image) && opj_start_compress(codec, image, stream) &&
            opj_encode(codec, stream) && opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  return ok ? sink.bytes : std::string();
}

}  // namespace testsupport
