/*
 * Works out when the next frame is due by taking the last frame's lateness off the next wait.
 */
#include "core/base/framepacer.h"

int64_t TFramePacer::UsFromLastUntilDue() const {
  const int64_t wait = int64_t(mPeriodUs) - mLateUs;
  return wait > 0 ? wait : 0;
}

int32_t TFramePacer::MsUntilDue(uint32_t nowMs) const {
  if (!mAnyFrame) return 0;
  const int64_t elapsedUs = int64_t(uint32_t(nowMs - mLastMs)) * 1000;
  const int64_t leftUs = UsFromLastUntilDue() - elapsedUs;
  if (leftUs <= 0) return 0;
  // Rounds up, so that waiting this long does not end early: 16334 us gives 17 ms.
  return int32_t((leftUs + 999) / 1000);
}

void TFramePacer::FrameBegun(uint32_t nowMs) {
  int64_t late = 0;
  if (mAnyFrame) {
    // With a period of 16667 us, a frame 17 ms after a punctual one is 333 us late, so the next
    // wait is 16334 us.
    late = int64_t(uint32_t(nowMs - mLastMs)) * 1000 - UsFromLastUntilDue();
    if (late < 0 || late >= int64_t(mPeriodUs)) late = 0;
  }
  mAnyFrame = true;
  mLastMs = nowMs;
  mLateUs = late;
}
