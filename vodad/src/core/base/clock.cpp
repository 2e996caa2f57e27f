/*
 * Derives the shown time from the platform timer by adding the offset and subtracting the start
 * and the time spent paused, so nothing needs to tick.
 */
#include "core/base/clock.h"

#include "core/base/timer.h"

uint32_t TClock::GetTime() const {
  if (mPaused)
    return mPausedTime;
  return vodad::PlatformTimer() + mOffset - mStart - mPausedTotal;
}

void TClock::Start() {
  if (!mPaused)
    return;
  mPaused = false;
  const uint32_t now = vodad::PlatformTimer();
  if (!mStarted) {
    mStarted = true;
    mStart = now;
    mOffset = mPausedTime = mPausedTotal = 0;
  } else {
    // Chosen so that GetTime continues at mPausedTime: started at 1000, paused at 1500 and resumed
    // at 1800, this gives 300 and the clock shows 500.
    mPausedTotal = now + mOffset - mStart - mPausedTime;
  }
}

bool TClock::Pause() {
  if (mPaused)
    return true;
  mPausedTime = GetTime();
  mPaused = true;
  return false;
}

void TClock::Reset() {
  // mStarted is left as it is, so once the clock has run, a SetTime after Reset survives the next
  // Start.
  mStart = vodad::PlatformTimer();
  mOffset = mPausedTime = mPausedTotal = 0;
  mPaused = true;
}

void TClock::SetTime(uint32_t t) {
  mStart = vodad::PlatformTimer();
  mOffset = t;
  mPausedTime = t;
  mPausedTotal = 0;
}

uint32_t ClockTime(const TClock* clock) {
  return clock ? clock->GetTime() : vodad::PlatformTimer();
}
