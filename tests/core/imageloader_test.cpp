// ctest-labels: render
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/render/imageloader.h"
#include "support/image_files.h"
#include "support/test_support.h"

using testsupport::EncodeJp2;
using testsupport::EncodeJpeg;
using testsupport::EncodePng;
using testsupport::TPngImage;

namespace {

enum class EFormat { kPng, kJpeg, kJp2 };

// One decode with its outputs, the buffer freed by the format's own function.
struct TDecoded {
  int ok = 0;
  unsigned char* pixels = nullptr;
  int width = -1, height = -1, side = -1, hasAlpha = -1;
  EFormat format = EFormat::kPng;
  std::string log;

  TDecoded() = default;
  // The destructor frees pixels, so a copy would free the same buffer twice.
  TDecoded(const TDecoded&) = delete;
  TDecoded& operator=(const TDecoded&) = delete;
  // Decode records the format before it loads, so the matching function is chosen here even when
  // the load was refused and pixels is still null.
  ~TDecoded() {
    if (format == EFormat::kPng) EzPngFreeImage(pixels);
    if (format == EFormat::kJpeg) EzJpegFreeImage(pixels);
    if (format == EFormat::kJp2) EzJp2FreeImage(pixels);
  }
  // Bytes blue, green, red, alpha of a pixel of the square buffer.
  std::vector<int> At(int x, int y) const {
    // Rows are side pixels apart, not width. With side 4, pixel (2, 1) is number 1 * 4 + 2 = 6 and
    // starts at byte 24.
    const unsigned char* p = pixels + (size_t(y) * side + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  int LogLines() const {
    int n = 0;
    for (char c : log) n += c == '\n';
    return n;
  }
};

// Runs the loader for the format and keeps what it wrote to stderr. The outputs start at -1, so a
// value the loader never sets stays visible; the JPEG loader has no alpha output, which leaves
// hasAlpha at -1. GoogleTest allows one stderr capture at a time, so each capture ends here before
// another can start.
void Decode(EFormat format, const std::string& bytes, TDecoded* out) {
  out->format = format;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  testing::internal::CaptureStderr();
  if (format == EFormat::kPng)
    out->ok = EzPngLoadImageFromMemory(data, bytes.size(), "test.png", &out->pixels, &out->width, &out->height,
                                       &out->side, &out->hasAlpha);
  if (format == EFormat::kJpeg)
    out->ok =
        EzJpegLoadImageFromMemory(data, bytes.size(), "test.jpg", &out->pixels, &out->width, &out->height, &out->side);
  if (format == EFormat::kJp2)
    out->ok = EzJp2LoadImageFromMemory(data, bytes.size(), "test.jp2", &out->pixels, &out->width, &out->height,
                                       &out->side, &out->hasAlpha);
  out->log = testing::internal::GetCapturedStderr();
}

// The colour type uses the PNG standard's numbers: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
// RGB with alpha. Samples run pixel by pixel from the top row, one entry per channel, so a 2 x 1
// image of type 6 needs eight.
TPngImage Png(int width, int height, int colorType, int bitDepth, std::vector<unsigned> samples) {
  TPngImage image;
  image.width = width;
  image.height = height;
  image.colorType = colorType;
  image.bitDepth = bitDepth;
  image.samples = std::move(samples);
  return image;
}

// A 300 x 200 RGB gradient: red = x, green = y, blue = (x + y) & 255.
TPngImage Gradient(int width, int height) {
  // Works for any size. The mask wraps values past 255, so x = 299 gives red 43.
  std::vector<unsigned> samples;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      samples.push_back(x & 255);
      samples.push_back(y & 255);
      samples.push_back((x + y) & 255);
    }
  return Png(width, height, 2, 8, samples);
}

// A damaged input gives no buffer and exactly one line that starts with prefix
// and holds message.
void ExpectRefused(EFormat format, const std::string& bytes, const std::string& prefix, const std::string& message,
                   const char* what) {
  // Searching for the prefix from position 0 backwards can match only at the start of the log. An
  // empty message matches any text, for cases where the wording is not pinned down.
  TDecoded d;
  Decode(format, bytes, &d);
  EXPECT_EQ(d.ok, 0) << what;
  EXPECT_EQ(d.pixels, nullptr) << what;
  EXPECT_EQ(d.LogLines(), 1) << what << ": " << d.log;
  EXPECT_EQ(d.log.rfind(prefix, 0), 0u) << what << ": " << d.log;
  EXPECT_NE(d.log.find(message), std::string::npos) << what << ": " << d.log;
}

// Wider than the memory budget lets one image be.
constexpr int kTooWide = 8193;

// Checks just the padding to the right of and below the image; the image's own pixels may hold
// anything.
bool AllZeroOutside(const TDecoded& d) {
  for (int y = 0; y < d.side; ++y)
    for (int x = 0; x < d.side; ++x)
      if ((x >= d.width || y >= d.height) && d.At(x, y) != std::vector<int>{0, 0, 0, 0}) return false;
  return true;
}

}  // namespace

TEST(ImageBufferSide, IsTheSmallestPowerOfTwoCoveringBothSides) {
  // The longer side decides, so 3 x 200 gives 256, and an exact power of two such as 1024 is kept.
  // A result of 0 means refusal: for a zero side, or for a square that is too large. 8192 is the
  // last side accepted, since 8192 * 8192 * 4 bytes is exactly 256 MiB, while 8193 would need a
  // 16384 square of 1 GiB.
  struct {
    size_t w, h, side;
  } cases[] = {{1, 1, 1},       {2, 3, 4},         {300, 200, 512}, {3, 200, 256},       {1024, 1024, 1024},
               {4097, 1, 8192}, {5000, 2, 8192},   {8192, 8, 8192}, {8193, 1, 0},        {1, 100000, 0},
               {0, 5, 0},       {size_t(1) << 40, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(ImageBufferSide(c.w, c.h), c.side) << c.w << "x" << c.h;
}

// No fixed side limit: the card's largest texture and the memory of one
// square buffer bound it, and the refusal says which.
TEST(ImageBufferSide, IsBoundByTheLargestTextureAndTheMemoryBudget) {
  std::string why;
  EXPECT_EQ(ImageBufferSide(10000, 1, &why), 0u);
  EXPECT_NE(why.find("(10000x1): its 16384-pixel square exceeds the 256 MiB for one image"), std::string::npos) << why;
  // This limit is shared by later calls. With 4096 set, an image of exactly that side passes,
  // while 5000 needs 8192 and is refused for the texture size although it fits the memory budget.
  SetMaxTextureSide(4096);
  EXPECT_EQ(ImageBufferSide(4096, 4096), 4096u);
  EXPECT_EQ(ImageBufferSide(5000, 2, &why), 0u);
  EXPECT_NE(why.find("(5000x2): its 8192-pixel square exceeds the largest texture, 4096 pixels"), std::string::npos)
      << why;
  // Zero lifts the texture limit again. Without this, the 5000-pixel PNG test would fail when run
  // later in the same process.
  SetMaxTextureSide(0);
  EXPECT_EQ(ImageBufferSide(5000, 2), 8192u);
}

TEST(PngLoader, LoadsAnImageWiderThanFourThousandPixels) {
  TDecoded d;
  Decode(EFormat::kPng, EncodePng(Gradient(5000, 2)), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.side, 8192);
  // The last pixel shows that long rows are not cut or shifted: blue is 5000 & 255 = 136, green 1
  // and red 4999 & 255 = 135.
  EXPECT_EQ(d.At(4999, 1), (std::vector<int>{(4999 + 1) & 255, 1, 4999 & 255, 255}));
}

TEST(PngLoader, PlacesTheImageTopLeftInABlueGreenRedAlphaSquare) {
  TDecoded d;
  Decode(EFormat::kPng, EncodePng(Gradient(300, 200)), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.width, 300);
  EXPECT_EQ(d.height, 200);
  EXPECT_EQ(d.side, 512);
  EXPECT_EQ(d.hasAlpha, 0);
  EXPECT_EQ(d.At(0, 0), (std::vector<int>{0, 0, 0, 255}));
  // The gradient gives each channel its own value here, so swapped channels or swapped axes would
  // show: red 10, green 20, blue 30, stored blue first.
  EXPECT_EQ(d.At(10, 20), (std::vector<int>{30, 20, 10, 255}));
  EXPECT_EQ(d.At(299, 199), (std::vector<int>{(299 + 199) & 255, 199, 299 & 255, 255}));
  EXPECT_TRUE(AllZeroOutside(d));
  EXPECT_EQ(d.log, "");
}

TEST(PngLoader, InterlacedAndSinglePixelImagesDecode) {
  // Neither side is a multiple of eight, the block size of PNG interlacing, so the passes end in
  // partial blocks. The corner pixel (36, 22) must still arrive, with blue 36 + 22 = 58.
  TPngImage interlaced = Gradient(37, 23);
  interlaced.interlaced = true;
  TDecoded d;
  Decode(EFormat::kPng, EncodePng(interlaced), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.side, 64);
  EXPECT_EQ(d.At(36, 22), (std::vector<int>{58, 22, 36, 255}));

  TDecoded one;
  Decode(EFormat::kPng, EncodePng(Png(1, 1, 2, 8, {1, 2, 3})), &one);
  ASSERT_EQ(one.ok, 1) << one.log;
  EXPECT_EQ(one.side, 1);
  EXPECT_EQ(one.At(0, 0), (std::vector<int>{3, 2, 1, 255}));
}

TEST(PngLoader, ConvertsEveryColourTypeToFourBytes) {
  // Low depths are stretched to the full range, so the 2-bit value 1 becomes 1 * 255 / 3 = 85. Of
  // 16-bit samples the high byte is kept, 0xab12 giving 0xab. A pixel with alpha 0 keeps its
  // colour, as the 9 in the grey and alpha case shows; colours are not multiplied by alpha.
  struct {
    const char* what;
    TPngImage image;
    std::vector<int> first, second;  // pixels (0,0) and (1,0)
    int hasAlpha;
  } cases[] = {
      {"grey", Png(2, 1, 0, 8, {7, 200}), {7, 7, 7, 255}, {200, 200, 200, 255}, 0},
      {"grey 2-bit", Png(2, 1, 0, 2, {1, 3}), {85, 85, 85, 255}, {255, 255, 255, 255}, 0},
      {"grey+alpha", Png(2, 1, 4, 8, {9, 0, 10, 128}), {9, 9, 9, 0}, {10, 10, 10, 128}, 1},
      {"rgba", Png(2, 1, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8}), {3, 2, 1, 4}, {7, 6, 5, 8}, 1},
      {"rgb 16-bit", Png(2, 1, 2, 16, {0xab12, 0xcd34, 0xef56, 0xffff, 0, 0x80ff}), {0xef, 0xcd, 0xab, 255},
       {0x80, 0, 0xff, 255}, 0},
  };
  for (auto& c : cases) {
    TDecoded d;
    Decode(EFormat::kPng, EncodePng(c.image), &d);
    ASSERT_EQ(d.ok, 1) << c.what << ": " << d.log;
    EXPECT_EQ(d.At(0, 0), c.first) << c.what;
    EXPECT_EQ(d.At(1, 0), c.second) << c.what;
    EXPECT_EQ(d.hasAlpha, c.hasAlpha) << c.what;
  }
}

TEST(PngLoader, TransparencyChunkSetsAlphaOnlyForPaletteImages) {
  // Samples are palette indices here. Index 1 selects the second triple, 40, 50, 60, which comes
  // out as 60, 50, 40.
  TPngImage palette = Png(2, 1, 3, 8, {0, 1});
  palette.palette = {10, 20, 30, 40, 50, 60};
  TDecoded opaque;
  Decode(EFormat::kPng, EncodePng(palette), &opaque);
  ASSERT_EQ(opaque.ok, 1) << opaque.log;
  EXPECT_EQ(opaque.hasAlpha, 0);
  EXPECT_EQ(opaque.At(1, 0), (std::vector<int>{60, 50, 40, 255}));

  // For a palette image the chunk lists one alpha per palette entry, so index 0 becomes fully
  // transparent and index 1 gets 99.
  palette.transparency = {0, 99};
  TDecoded keyed;
  Decode(EFormat::kPng, EncodePng(palette), &keyed);
  ASSERT_EQ(keyed.ok, 1) << keyed.log;
  EXPECT_EQ(keyed.hasAlpha, 1);
  EXPECT_EQ(keyed.At(0, 0), (std::vector<int>{30, 20, 10, 0}));
  EXPECT_EQ(keyed.At(1, 0), (std::vector<int>{60, 50, 40, 99}));

  // An RGB image keyed by a transparency chunk carries the alpha in its
  // pixels but does not report an alpha channel.
  TPngImage rgb = Png(2, 1, 2, 8, {1, 2, 3, 4, 5, 6});
  // For RGB the chunk names a single colour instead. The first pixel matches 1, 2, 3 and gets
  // alpha 0; the second stays at 255.
  rgb.transparency = {1, 2, 3};
  TDecoded d;
  Decode(EFormat::kPng, EncodePng(rgb), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.hasAlpha, 0);
  EXPECT_EQ(d.At(0, 0), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(d.At(1, 0), (std::vector<int>{6, 5, 4, 255}));
}

TEST(PngLoader, DamagedFilesFailWithOneErrorLine) {
  std::string good = EncodePng(Gradient(40, 30));
  std::string badCrc = good;
  // Changes one byte in the middle of the file, leaving the length and the signature intact, so
  // the damage has to be found while decoding.
  badCrc[good.size() / 2] ^= 0x55;
  // The cuts stop at successive stages: 8 bytes are just the PNG signature, and 20 bytes end
  // inside the header chunk. The last file is well formed and is refused for its width alone.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a png", "GIF89a and some more bytes"},
      {"signature only", good.substr(0, 8)},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the data", good.substr(0, good.size() / 2)},
      {"corrupted data", badCrc},
      {"too wide", EncodePng(Png(kTooWide, 1, 0, 8, std::vector<unsigned>(kTooWide, 0)))},
  };
  for (auto& c : cases) ExpectRefused(EFormat::kPng, c.bytes, "ERROR: PNG test.png: ", "", c.what);
}

TEST(PngLoader, LoadsFromAPathAndReportsAMissingFile) {
  std::string dir = testsupport::MakeTempDir("pngload");
  ASSERT_TRUE(testsupport::WriteFile(dir + "/ok.png", EncodePng(Png(3, 2, 0, 8, {1, 2, 3, 4, 5, 6}))));
  std::string path = "::" + dir + "/ok.png";
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, side = 0, hasAlpha = -1;
  unsigned long background = 0;
  ASSERT_EQ(EzPngLoadImage(path.c_str(), &pixels, &width, &height, &side, &background, &hasAlpha), 1);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(side, 4);
  // The blue byte of pixel (2, 1), the last of the 3 x 2 image. Its row starts 4 pixels in because
  // the square's side is 4; grey 6 appears in each colour byte.
  EXPECT_EQ(pixels[(1 * 4 + 2) * 4], 6);
  EzPngFreeImage(pixels);

  testing::internal::CaptureStderr();
  std::string missing = "::" + dir + "/missing.png";
  EXPECT_EQ(EzPngLoadImage(missing.c_str(), &pixels, &width, &height, &side, &background, &hasAlpha), 0);
  // The pointer still held the address of the buffer freed above, so this shows that a failed load
  // resets it to null.
  EXPECT_EQ(pixels, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: PNG " + missing), std::string::npos);
  testsupport::RemoveTree(dir);
}

TEST(JpegLoader, GreyImageGivesEqualColourBytesAndOpaqueAlpha) {
  TDecoded d;
  Decode(EFormat::kJpeg, EncodeJpeg(100, 100, 1, std::vector<unsigned char>(100 * 100, 77)), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.width, 100);
  EXPECT_EQ(d.height, 100);
  EXPECT_EQ(d.side, 128);
  // A flat grey image comes through JPEG compression unchanged, which allows an exact comparison
  // here.
  for (auto [x, y] : {std::pair{0, 0}, {50, 50}, {99, 99}}) EXPECT_EQ(d.At(x, y), (std::vector<int>{77, 77, 77, 255}));
  EXPECT_TRUE(AllZeroOutside(d));
  EXPECT_EQ(d.log, "");
}

TEST(JpegLoader, ColourImageComesOutBlueGreenRed) {
  std::vector<unsigned char> samples;
  for (int i = 0; i < 16 * 8; ++i) samples.insert(samples.end(), {200, 100, 40});
  TDecoded d;
  Decode(EFormat::kJpeg, EncodeJpeg(16, 8, 3, samples), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.side, 16);
  std::vector<int> p = d.At(5, 5);
  // JPEG is lossy and converts between colour spaces, so the colours may be off by up to 3. The
  // input 200, 100, 40 is far enough apart for a swap of red and blue to fail anyway.
  EXPECT_NEAR(p[0], 40, 3);
  EXPECT_NEAR(p[1], 100, 3);
  EXPECT_NEAR(p[2], 200, 3);
  EXPECT_EQ(p[3], 255);
  // The image is 8 rows high in a 16-pixel square, so this is the first padding row, left at zero.
  EXPECT_EQ(d.At(0, 8), (std::vector<int>{0, 0, 0, 0}));
}

TEST(JpegLoader, TruncatedFileDecodesWithAWarning) {
  std::vector<unsigned char> samples(64 * 64, 150);
  std::string bytes = EncodeJpeg(64, 64, 1, samples);
  TDecoded d;
  // Cutting 40 bytes removes the end of the stream but leaves the header. The library treats this
  // as a warning, so the load succeeds and the logged line has no "ERROR: " in front, unlike a
  // refusal.
  Decode(EFormat::kJpeg, bytes.substr(0, bytes.size() - 40), &d);
  ASSERT_EQ(d.ok, 1) << d.log;
  EXPECT_EQ(d.side, 64);
  EXPECT_EQ(d.log, "JPEG test.jpg: Premature end of JPEG file\n");
}

TEST(JpegLoader, DamagedFilesFailWithOneErrorLine) {
  std::string good = EncodeJpeg(32, 32, 3, std::vector<unsigned char>(32 * 32 * 3, 90));
  // The first two bytes of a JPEG are just its start marker, so "header only" has no image
  // description to read. Its message is left empty, which accepts any wording.
  struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "Empty input file"},
      {"not a jpeg", "\x89PNG\r\n\x1a\n more", "Not a JPEG file"},
      {"header only", good.substr(0, 2), ""},
      {"too wide", EncodeJpeg(kTooWide, 8, 1, std::vector<unsigned char>(kTooWide * 8, 1)), "image too large"},
  };
  for (auto& c : cases) ExpectRefused(EFormat::kJpeg, c.bytes, "ERROR: JPEG test.jpg: ", c.message, c.what);
}

TEST(Jp2Loader, ContinuesRowsRightAndTheLastRowDown) {
  // 3 x 2 RGB: pixel (x, y) has red 10x + y, green 100 + x, blue 200 + y.
  std::vector<unsigned> samples;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) samples.insert(samples.end(), {unsigned(10 * x + y), unsigned(100 + x), unsigned(200 + y)});
  // The same picture is decoded once in the JP2 container and once as a bare codestream, and both
  // must give the same pixels.
  for (bool codestream : {false, true}) {
    TDecoded d;
    Decode(EFormat::kJp2, EncodeJp2(3, 2, 3, samples, 8, codestream), &d);
    ASSERT_EQ(d.ok, 1) << d.log;
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.side, 4);
    EXPECT_EQ(d.hasAlpha, 0);
    EXPECT_EQ(d.At(1, 0), (std::vector<int>{200, 101, 10, 255}));
    EXPECT_EQ(d.At(2, 1), (std::vector<int>{201, 102, 21, 255}));
    // Padding differs from the PNG and JPEG loaders, which leave zeros: column 3 repeats column 2
    // in each image row, and rows 2 and 3 repeat the whole of row 1, its padding included.
    EXPECT_EQ(d.At(3, 0), d.At(2, 0));
    EXPECT_EQ(d.At(3, 1), d.At(2, 1));
    for (int y : {2, 3})
      for (int x = 0; x < 4; ++x) EXPECT_EQ(d.At(x, y), d.At(x, 1)) << x << "," << y;
  }
}

TEST(Jp2Loader, GreyAlphaAndPrecisionVariants) {
  // Low precision is shifted up, not stretched as for PNG: the 4-bit values 1 and 15 become 16 and
  // 240, so the brightest 4-bit grey does not reach 255.
  struct {
    const char* what;
    int components, precision;
    std::vector<unsigned> samples;  // 2 x 1
    std::vector<int> first, second;
    int hasAlpha;
  } cases[] = {
      {"grey", 1, 8, {5, 250}, {5, 5, 5, 255}, {250, 250, 250, 255}, 0},
      {"grey+alpha", 2, 8, {5, 0, 250, 128}, {5, 5, 5, 0}, {250, 250, 250, 128}, 1},
      {"rgba", 4, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4}, {7, 6, 5, 8}, 1},
      {"4-bit grey", 1, 4, {1, 15}, {16, 16, 16, 255}, {240, 240, 240, 255}, 0},
  };
  for (auto& c : cases) {
    TDecoded d;
    Decode(EFormat::kJp2, EncodeJp2(2, 1, c.components, c.samples, c.precision), &d);
    ASSERT_EQ(d.ok, 1) << c.what << ": " << d.log;
    EXPECT_EQ(d.side, 2) << c.what;
    EXPECT_EQ(d.At(0, 0), c.first) << c.what;
    EXPECT_EQ(d.At(1, 0), c.second) << c.what;
    // Row 1 lies below the one-row image, so it must repeat the pixel above it, alpha included.
    EXPECT_EQ(d.At(1, 1), c.second) << c.what;
    EXPECT_EQ(d.hasAlpha, c.hasAlpha) << c.what;
  }
}

TEST(Jp2Loader, DamagedFilesFailWithOneErrorLine) {
  std::vector<unsigned> samples(16 * 16 * 3, 77);
  std::string good = EncodeJp2(16, 16, 3, samples);
  // If encoding failed, the shortened copies below would be empty too and would merely repeat the
  // "empty" case.
  ASSERT_FALSE(good.empty());
  // Twelve bytes are the JP2 signature box alone; sixty go further but still stop short of a
  // complete header.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not jpeg 2000", "not an image at all, just text"},
      {"signature only", good.substr(0, 12)},
      {"cut in the header", good.substr(0, 60)},
      {"too wide", EncodeJp2(kTooWide, 1, 1, std::vector<unsigned>(kTooWide, 3))},
  };
  for (auto& c : cases) ExpectRefused(EFormat::kJp2, c.bytes, "ERROR: JPEG 2000 test.jp2: ", "", c.what);
}

TEST(MergeImageMask, CopiesTheMaskRedIntoAlphaOnlyForEqualSides) {
  // Two 2 x 2 images. Red is the third byte of a pixel, so the mask supplies 40, 0, 255 and 128.
  // Its other bytes, alpha among them, are set to differing values to show that they have no
  // influence.
  std::vector<unsigned char> image = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  std::vector<unsigned char> mask = {0, 0, 40, 255, 9, 9, 0, 255, 0, 0, 255, 0, 1, 1, 128, 1};
  std::vector<unsigned char> before = image;
  // With unequal sides the call returns false and must leave the image untouched, not merge part
  // of it.
  EXPECT_FALSE(MergeImageMask(image.data(), 2, mask.data(), 1));
  EXPECT_EQ(image, before);
  EXPECT_TRUE(MergeImageMask(image.data(), 2, mask.data(), 2));
  EXPECT_EQ(image, (std::vector<unsigned char>{1, 2, 3, 40, 4, 5, 6, 0, 7, 8, 9, 255, 10, 11, 12, 128}));
}
