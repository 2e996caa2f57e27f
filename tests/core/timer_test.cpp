// ctest-labels: foundation
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/base/timer.h"

// Bounds on readings taken right after a reset leave room for the test being
// descheduled on a busy machine; the sleep is longer than that room, so a
// reset that does not move the origin still fails.
constexpr uint32_t kScheduleRoomMs = 200;

TEST(PlatformTimer, CountsFromTheOriginAndNeverGoesBack) {
  vodad::ResetPlatformTimerOrigin();
  const uint32_t first = vodad::PlatformTimer();
  EXPECT_LT(first, kScheduleRoomMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kScheduleRoomMs));
  const uint32_t later = vodad::PlatformTimer();
  EXPECT_GE(later, first + 2 * kScheduleRoomMs);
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
  EXPECT_LT(vodad::PlatformTimer(), kScheduleRoomMs);
}
