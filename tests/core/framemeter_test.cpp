// ctest-labels: foundation
// The frame-rate meter: rounds of fifteen frames, and "fps:" lines at most
// once a second.
#include <gtest/gtest.h>

#include <string>

#include "core/base/framemeter.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

TEST(FrameRateMeter, MeasuresRoundsOfFifteenFrames) {
  TFrameRateMeter meter;
  // The first 14 frames, at 1000 to 1130, do not complete a round, and the span stays 0 until one
  // is complete.
  for (uint32_t frame = 0; frame < 14; ++frame) EXPECT_FALSE(meter.AddFrame(1000 + 10 * frame));
  EXPECT_EQ(meter.GetSpan(), 0u);
  EXPECT_TRUE(meter.AddFrame(1140));
  // Fifteen frames have fourteen gaps: 1140 - 1000 = 140.
  EXPECT_EQ(meter.GetSpan(), 140u);
  EXPECT_FALSE(meter.AddFrame(2000)) << "a new round starts";
}

TEST(FrameRateMeter, LogsAtTheEndOfARoundAtMostOnceASecond) {
  TFrameRateMeter meter;
  auto round = [&meter](uint32_t start, uint32_t step) {
    CaptureStderr();
    for (uint32_t frame = 0; frame < TFrameRateMeter::kFrames; ++frame) meter.LogFrame(start + step * frame);
    return GetCapturedStderr();
  };
  // The rate is the 15 frames over the span of 140 ms, so 15000 / 140 = 107.142857.
  EXPECT_EQ(round(2000, 10), "fps: 107.142857\n");
  EXPECT_EQ(round(2200, 10), "") << "within a second of the last line";
  // A span of zero has no rate; the line is left out, which avoids a division by zero.
  EXPECT_EQ(round(4000, 0), "") << "a round that took no time";
  // The span is 14 * 20 = 280 ms, and 15000 / 280 = 53.571429.
  EXPECT_EQ(round(6000, 20), "fps: 53.571429\n");
}

}  // namespace
