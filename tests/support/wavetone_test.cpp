// ctest-labels: tooling
// The sound reader's tone measures: one frequency's share of the sound,
// apart from other tones a few hundred hertz away, and how often it sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/test_support.h"
#include "support/wave_file.h"

namespace {

using testsupport::TWaveFile;

void Put(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(char((value >> (8 * i)) & 0xFF));
}

// One second of 32-bit float stereo at 44100 Hz: 1500 Hz at 0.3 from 0.1 to
// 0.2 s and from 0.5 to 0.62 s, 1250 Hz at 0.5 from 0.3 to 0.4 s and over
// the last 0.1 s.
std::string TwoTones() {
  const int rate = 44100;
  std::string samples;
  for (int i = 0; i < rate; ++i) {
    double t = double(i) / rate, value = 0;
    if ((t >= 0.1 && t < 0.2) || (t >= 0.5 && t < 0.62)) value = 0.3 * std::sin(2 * M_PI * 1500 * t);
    if ((t >= 0.3 && t < 0.4) || t >= 0.9) value = 0.5 * std::sin(2 * M_PI * 1250 * t);
    float f = float(value);
    uint32_t raw;
    std::memcpy(&raw, &f, 4);
    Put(&samples, raw, 4);
    Put(&samples, raw, 4);
  }
  std::string file = "RIFF";
  Put(&file, uint32_t(4 + 8 + 16 + 8 + samples.size()), 4);
  file += "WAVEfmt ";
  Put(&file, 16, 4);
  Put(&file, 3, 2);
  Put(&file, 2, 2);
  Put(&file, rate, 4);
  Put(&file, rate * 8, 4);
  Put(&file, 8, 2);
  Put(&file, 32, 2);
  file += "data";
  Put(&file, uint32_t(samples.size()), 4);
  return file + samples;
}

TEST(WaveToneTest, ToneRmsMeasuresOneFrequencyAndCountToneItsTimes) {
  std::string dir = testsupport::MakeTempDir("wavetone");
  ASSERT_TRUE(testsupport::WriteFile(dir + "/tones.wav", TwoTones()));
  TWaveFile wave = TWaveFile::Read(dir + "/tones.wav");
  testsupport::RemoveTree(dir);
  ASSERT_TRUE(wave.Ok());

  EXPECT_NEAR(wave.ToneRms(1500, 0.12, 0.18), 0.3 / std::sqrt(2.0), 0.01);
  EXPECT_LT(wave.ToneRms(1500, 0.32, 0.38), TWaveFile::kAudible) << "the 1250 Hz tone does not leak in";
  EXPECT_NEAR(wave.ToneRms(1250, 0.32, 0.38), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_LT(wave.ToneRms(1500, 0.7, 0.9), 1e-6);
  EXPECT_EQ(wave.ToneRms(1500, 0.5, 0.5), 0);

  // The loudest window: a 0.1 s one fits inside the 0.12 s tone; the
  // tones' abrupt edges splash far from their frequency, thinner in a
  // longer window.
  EXPECT_NEAR(wave.LoudestTone(1500, 0.45, 0.7), 0.3 / std::sqrt(2.0), 0.01);
  const double splash = wave.LoudestTone(150, 0.25, 0.45), thinner = wave.LoudestTone(150, 0.2, 0.5, 0.3);
  EXPECT_GT(splash, 2 * thinner) << splash << " " << thinner;
  EXPECT_EQ(wave.LoudestTone(1500, 0, 1, 0), 0);

  EXPECT_EQ(wave.CountTone(1500, 0, 1), 2);
  EXPECT_EQ(wave.CountTone(1500, 0, 0.3), 1);
  EXPECT_EQ(wave.CountTone(1250, 0, 1), 2);
  EXPECT_EQ(wave.CountTone(1000, 0, 1), 0);
  EXPECT_EQ(wave.CountTone(1500, 0.905, 2), 0) << "the last few samples are no window";
}

}  // namespace
