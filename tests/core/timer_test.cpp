// ctest-labels: foundation
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/timer.h"

TEST(PlatformTimer, CountsFromTheOriginAndNeverGoesBack) {
  vodad::ResetPlatformTimerOrigin();
  const uint32_t first = vodad::PlatformTimer();
  EXPECT_LT(first, 50u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const uint32_t later = vodad::PlatformTimer();
  EXPECT_GE(later, first + 20);
  vodad::ResetPlatformTimerOrigin();
  EXPECT_LT(vodad::PlatformTimer(), later);
}

TEST(PlatformTimer, FakeSourceReplacesTheClockWhileItLives) {
  {
    vodad::TFakePlatformTimer fake(0xFFFFFFF0u);
    EXPECT_EQ(vodad::PlatformTimer(), 0xFFFFFFF0u);
    fake.Advance(0x20);
    EXPECT_EQ(vodad::PlatformTimer(), 0x10u);
  }
  vodad::ResetPlatformTimerOrigin();
  EXPECT_LT(vodad::PlatformTimer(), 50u);
}
