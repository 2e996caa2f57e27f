/*
 * Times frames in rounds of fifteen and, on request, logs the rate with more than a second between
 * lines.
 */
#include "core/base/framemeter.h"

#include <cstdlib>

#include "core/base/debug.h"

bool TFrameRateMeter::AddFrame(uint32_t now) {
  mTimes[mNext] = now;
  mNext = (mNext + 1) % kFrames;
  if (mNext != 0) return false;
  // Slot 0 holds the round's first frame; unsigned subtraction stays right across one clock wrap.
  mSpan = now - mTimes[0];
  return true;
}

bool TFrameRateMeter::IsLogRequested() {
  static const bool sRequested = std::getenv("VENTURN_SHOWFPS") != nullptr;
  return sRequested;
}

void TFrameRateMeter::LogFrame(uint32_t now) {
  if (!AddFrame(now) || now - mLastLog <= 1000 || mSpan == 0) return;
  WriteDbg("fps: %f", 15000.0 / double(mSpan));
  mLastLog = now;
}
