// ctest-labels: foundation
#include <gtest/gtest.h>

#include "core/base/clock.h"
#include "core/base/timer.h"

// Checks that a clock counts just the time it runs, holds its value while paused and can be set or
// reset. A fake platform timer, created before the clock and moved by hand, makes the expected
// times exact. Pause returns whether the clock was already paused.
TEST(TClock, IsCreatedPausedAtZeroAndReportsAnEarlierPause) {
  vodad::TFakePlatformTimer timer(700);
  TClock clock;
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_EQ(clock.GetTime(), 0u);
  EXPECT_TRUE(clock.Pause());
  clock.Start();
  EXPECT_FALSE(clock.Pause());
  EXPECT_TRUE(clock.Pause());
}

TEST(TClock, ResumesAtTheTimeShownWhilePaused) {
  vodad::TFakePlatformTimer timer(0);
  TClock clock;
  clock.Start();
  timer.Set(500);
  // Runs from 0 to 500, and the 1000 units spent paused are left out, so timer 1600 reads 600.
  clock.Pause();
  timer.Set(1500);
  EXPECT_EQ(clock.GetTime(), 500u);
  clock.Start();
  EXPECT_EQ(clock.GetTime(), 500u);
  timer.Set(1600);
  EXPECT_EQ(clock.GetTime(), 600u);
  // A second pause and resume keeps only the time it ran.
  clock.Pause();
  timer.Set(5000);
  clock.Start();
  timer.Set(5050);
  EXPECT_EQ(clock.GetTime(), 650u);
}

TEST(TClock, SetTimeAndReset) {
  vodad::TFakePlatformTimer timer(100);
  TClock clock;
  clock.SetTime(9000);
  EXPECT_EQ(clock.GetTime(), 9000u);
  clock.Start();  // the first start counts from 0
  EXPECT_EQ(clock.GetTime(), 0u);
  timer.Advance(30);
  // Replaces the 30 already counted; the clock runs on from 2000.
  clock.SetTime(2000);
  timer.Advance(40);
  EXPECT_EQ(clock.GetTime(), 2040u);
  EXPECT_FALSE(clock.IsPaused());

  clock.Pause();
  clock.SetTime(70);  // a paused clock shows t and resumes from it
  timer.Advance(1000);
  EXPECT_EQ(clock.GetTime(), 70u);
  clock.Start();
  timer.Advance(5);
  EXPECT_EQ(clock.GetTime(), 75u);

  clock.Reset();
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_EQ(clock.GetTime(), 0u);
  timer.Advance(300);
  clock.Start();
  timer.Advance(20);
  EXPECT_EQ(clock.GetTime(), 20u);
}

TEST(TClock, WrapsAroundTheTimer) {
  vodad::TFakePlatformTimer timer(0xFFFFFF00u);
  TClock clock;
  clock.Start();
  // The timer wraps to 0x100, but the unsigned difference from the start is still 0x200.
  timer.Advance(0x200);
  EXPECT_EQ(clock.GetTime(), 0x200u);
  // Without a clock the raw timer value is returned.
  EXPECT_EQ(ClockTime(nullptr), 0x100u);
  EXPECT_EQ(ClockTime(&clock), 0x200u);
}
