#pragma once
// Encoders for the image-loader tests: small PNG, JPEG and JPEG 2000 files
// made at test time from sample values, returned as the file's bytes.
#include <string>
#include <vector>

namespace testsupport {

struct TPngImage {
  int width = 1;
  int height = 1;
  int colorType = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  int bitDepth = 8;
  // Row-major samples in file channel order (palette indices for colour type 3).
  std::vector<unsigned> samples;
  std::vector<unsigned char> palette;  // RGB triples
  // Palette alphas, or the transparent grey value / RGB triple.
  std::vector<unsigned> transparency;
  double gamma = 0;  // written as a gAMA chunk when not 0
  bool interlaced = false;
};

std::string EncodePng(const TPngImage& image);

// components 1 (grey) or 3 (RGB); samples row-major, interleaved.
std::string EncodeJpeg(int width, int height, int components, const std::vector<unsigned char>& samples,
                       int quality = 100);

// Lossless JPEG 2000 with components 1 to 4 (grey, grey+alpha, RGB, RGBA);
// samples row-major, interleaved, of the given precision. codestream: a bare
// J2K codestream instead of a JP2 file. Empty on failure.
std::string EncodeJp2(int width, int height, int components, const std::vector<unsigned>& samples,
                      int precision = 8, bool codestream = false);

}  // namespace testsupport
