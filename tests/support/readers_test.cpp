// ctest-labels: tooling
// The harness's readers of what the program wrote: frames (PPM) and sound
// captures (WAVE), on small files made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/frame.h"
#include "support/test_support.h"
#include "support/wave_file.h"

namespace {

using testsupport::Bright;
using testsupport::TFrame;
using testsupport::TRgb;
using testsupport::TWaveFile;

// Appends the lowest byte first, as WAVE stores numbers: 0x1234 in 2 bytes becomes 34 12.
void Put(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(char((value >> (8 * i)) & 0xFF));
}

// One second of mono sound at 1000 Hz: silence with a full-scale tone from
// 0.5 to 0.6 s, in the format given; sizes 0 as a writer cut short leaves them.
std::string Wave(uint16_t format, int bits, bool extensible, bool cutShort) {
  const int rate = 1000;
  std::string samples;
  for (int i = 0; i < rate; ++i) {
    // The tone flips between -0.5 and 0.5 on every sample, so its RMS is exactly 0.5, the figure
    // the test expects.
    double value = i >= 500 && i < 600 ? (i % 2 ? 0.5 : -0.5) : 0.0;
    if (format == 3) {
      float f = float(value);
      uint32_t raw;
      std::memcpy(&raw, &f, 4);
      Put(&samples, raw, 4);
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128: 0.5 becomes 128 + 63 = 191, which reads back as 63
      // / 128 = 0.492, within the test's 0.01.
      samples.push_back(char(uint8_t(128 + int(value * 127))));
    } else {
      // Wider samples are signed: at 16 bits 0.5 * 32767 rounds to 16384, which reads back as 0.5.
      Put(&samples, uint32_t(int32_t(std::lround(value * ((1u << (bits - 1)) - 1)))), bits / 8);
    }
  }
  std::string fmt;
  Put(&fmt, extensible ? 0xFFFE : format, 2);
  Put(&fmt, 1, 2);
  Put(&fmt, rate, 4);
  Put(&fmt, rate * bits / 8, 4);
  Put(&fmt, bits / 8, 2);
  Put(&fmt, bits, 2);
  // The extension adds 24 bytes to the 16 above. Its own length, 22, leaves out the 2 bytes that
  // hold it, and the plain format number lands at offset 24, where the reader looks for it.
  if (extensible) {
    Put(&fmt, 22, 2);
    Put(&fmt, bits, 2);
    Put(&fmt, 4, 4);
    Put(&fmt, format, 2);
    // The length is given because the literal holds zero bytes, which would end it early.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string file = "RIFF";
  // The size counts everything after itself: for plain 16-bit sound 4 + 8 + 16 + 8 + 2000 = 2036,
  // in a file of 2044 bytes.
  Put(&file, cutShort ? 0 : uint32_t(4 + 8 + fmt.size() + 8 + samples.size()), 4);
  file += "WAVEfmt ";
  Put(&file, uint32_t(fmt.size()), 4);
  file += fmt + "data";
  Put(&file, cutShort ? 0 : uint32_t(samples.size()), 4);
  return file + samples;
}

TEST(WaveFileTest, FindsTheSoundInEveryFormatTheWriterMayUse) {
  std::string dir = testsupport::MakeTempDir("wave");
  struct Case {
    uint16_t format;
    int bits;
    bool extensible, cutShort;
  } const cases[] = {
      {1, 16, false, false}, {1, 16, true, false}, {1, 16, true, true}, {1, 8, false, false},
      {1, 24, false, false}, {1, 32, true, false}, {3, 32, false, false}, {3, 32, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + "/" + std::to_string(c.bits) + (c.extensible ? " extensible" : "") +
                 (c.cutShort ? " cut short" : ""));
    ASSERT_TRUE(testsupport::WriteFile(dir + "/a.wav", Wave(c.format, c.bits, c.extensible, c.cutShort)));
    TWaveFile wave = TWaveFile::Read(dir + "/a.wav");
    ASSERT_TRUE(wave.Ok());
    EXPECT_EQ(wave.Rate(), 1000);
    EXPECT_DOUBLE_EQ(wave.Seconds(), 1.0);
    EXPECT_NEAR(wave.Rms(0.5, 0.6), 0.5, 0.01);
    // Silence is stored as an exact zero level in every format, so this can be compared without a
    // tolerance.
    EXPECT_EQ(wave.Rms(0, 0.5), 0);
    EXPECT_FALSE(wave.HasSound(0, 0.5));
    EXPECT_TRUE(wave.HasSound(0.45, 0.55));
    // FirstSound answers with the start of a window, which may lie slightly before the tone
    // itself.
    EXPECT_NEAR(wave.FirstSound(0.2), 0.5, 0.011);
    EXPECT_LT(wave.FirstSound(0.6), 0);
  }
  // In turn: a header with no chunks, a format number the reader does not take, and an empty file.
  for (const std::string& bad : {std::string("RIFF\0\0\0\0WAVE", 12), Wave(2, 16, false, false), std::string()}) {
    testsupport::WriteFile(dir + "/bad.wav", bad);
    EXPECT_FALSE(TWaveFile::Read(dir + "/bad.wav").Ok());
  }
  testsupport::RemoveTree(dir);
}

TEST(FrameTest, ReadsPixelsAndMeasuresAreas) {
  std::string dir = testsupport::MakeTempDir("frame");
  // 4 x 2: a white pixel at (1, 0) and (2, 1) on dark red.
  std::string pixels;
  // Pixels run row by row, so index y * 4 + x puts (1, 0) at 1 and (2, 1) at 6.
  for (int i = 0; i < 8; ++i) pixels += i == 1 || i == 6 ? std::string("\xFF\xFF\xFF", 3) : std::string("\x40\x00\x00", 3);
  ASSERT_TRUE(testsupport::WriteFile(dir + "/a.ppm", "P6\n4 2\n255\n" + pixels));
  TFrame frame = TFrame::Read(dir + "/a.ppm");
  ASSERT_TRUE(frame.Ok());
  EXPECT_EQ(frame.Width(), 4);
  EXPECT_EQ(frame.At(1, 0), (TRgb{255, 255, 255}));
  EXPECT_EQ(frame.At(0, 1), (TRgb{64, 0, 0}));
  EXPECT_EQ(frame.At(9, 9), TRgb());
  EXPECT_EQ(frame.Count(TRect(0, 0, 4, 2), Bright(200)), 2);
  // Areas are held to the frame.
  EXPECT_EQ(frame.Count(TRect(-5, -5, 50, 50), Bright(200)), 2);
  // The right and bottom edges are exclusive: bright pixels in columns 1 to 2 and rows 0 to 1 give
  // 3 and 2.
  EXPECT_EQ(frame.Extent(TRect(0, 0, 4, 2), Bright(200)), TRect(1, 0, 3, 2));
  // Column 3 holds no bright pixel, and an empty result is the zero rectangle.
  EXPECT_EQ(frame.Extent(TRect(3, 0, 4, 2), Bright(200)), TRect(0, 0, 0, 0));
  // The mean is rounded to nearest: red (64 + 255) / 2 = 159.5 gives 160, the others 127.5 give
  // 128.
  EXPECT_EQ(frame.Average(TRect(0, 0, 2, 1)), (TRgb{160, 128, 128}));
  // The first has 5 bytes where 4 * 2 * 3 = 24 are needed; the second is the text form of the
  // format.
  for (const std::string& bad : {std::string("P6\n4 2\n255\n") + "short", std::string("P3\n1 1\n255\n0 0 0")}) {
    testsupport::WriteFile(dir + "/bad.ppm", bad);
    EXPECT_FALSE(TFrame::Read(dir + "/bad.ppm").Ok());
  }
  testsupport::RemoveTree(dir);
}

}  // namespace
