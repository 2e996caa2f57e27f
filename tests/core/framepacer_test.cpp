// ctest-labels: foundation
// The frame pacer: frames one period apart on average on a millisecond
// clock, a late frame pulling the next one in, a frame later than a whole
// period starting the schedule again, and a change of period.
#include "core/base/framepacer.h"

#include <gtest/gtest.h>

namespace {

// Frames begun when asked for every millisecond over a span.
int FramesIn(TFramePacer& pacer, uint32_t from, uint32_t spanMs) {
  int frames = 0;
  for (uint32_t now = from; now < from + spanMs; ++now) {
    if (!pacer.IsDue(now)) continue;
    pacer.FrameBegun(now);
    ++frames;
  }
  return frames;
}

TEST(FramePacerTest, FramesComeOnePeriodApartOnAverage) {
  struct Case {
    uint32_t periodUs;
    int framesInTenSeconds;
  } const cases[] = {{16667, 600}, {12000, 834}, {6944, 1440}, {200000, 50}, {0, 10000}};
  for (const Case& c : cases) {
    TFramePacer pacer;
    pacer.SetPeriodUs(c.periodUs);
    EXPECT_EQ(FramesIn(pacer, 5000, 10000), c.framesInTenSeconds) << c.periodUs;
  }
}

TEST(FramePacerTest, TheFirstFrameIsDueAtOnceAndTheWaitIsRoundedUp) {
  TFramePacer pacer;
  pacer.SetPeriodUs(16667);
  EXPECT_EQ(pacer.MsUntilDue(123), 0);
  pacer.FrameBegun(100);
  EXPECT_EQ(pacer.MsUntilDue(100), 17);
  EXPECT_EQ(pacer.MsUntilDue(116), 1);
  EXPECT_EQ(pacer.MsUntilDue(117), 0);
}

TEST(FramePacerTest, ALateFrameBringsTheNextOneInButNotAfterAWholePeriod) {
  TFramePacer pacer;
  pacer.SetPeriodUs(20000);
  pacer.FrameBegun(0);
  pacer.FrameBegun(25);  // 5 ms late: the next is due at 40
  EXPECT_EQ(pacer.MsUntilDue(25), 15);
  pacer.FrameBegun(40);
  pacer.FrameBegun(100);  // 40 ms late: a new schedule from 100
  EXPECT_EQ(pacer.MsUntilDue(100), 20);
}

TEST(FramePacerTest, ANewPeriodCountsFromTheLastFrame) {
  TFramePacer pacer;
  pacer.SetPeriodUs(200000);
  pacer.FrameBegun(1000);
  EXPECT_EQ(pacer.MsUntilDue(1010), 190);
  pacer.SetPeriodUs(12000);
  EXPECT_EQ(pacer.MsUntilDue(1010), 2);
  EXPECT_TRUE(pacer.IsDue(1012));
}

TEST(FramePacerTest, TheClockMayWrap) {
  TFramePacer pacer;
  pacer.SetPeriodUs(16667);
  pacer.FrameBegun(0xFFFFFFF0u);
  EXPECT_EQ(pacer.MsUntilDue(0xFFFFFFF8u), 9);
  EXPECT_TRUE(pacer.IsDue(0x00000001u));
}

}  // namespace
