/*
 * Replaces the engine's timer with a counter that moves only when Step is called, while
 * MsUntilStep paces the caller by the real clock. The installed source captures this object, so
 * the destructor has to take it out again.
 */
#include "sdl/steppedclock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/base/timer.h"

namespace vodad {

namespace {

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void TSteppedClock::InstallFromEnvironment() {
  const char* mode = std::getenv("ODETTE_TEST_CLOCK");
  if (!mode || std::strcmp(mode, "step") != 0) return;
  mOn = true;
  mNow = 0;
  mNextStepRealMs = RealMs() + kStepMs;
  SetPlatformTimerSourceForTesting([this] { return mNow; });
}

TSteppedClock::~TSteppedClock() {
  if (mOn) SetPlatformTimerSourceForTesting({});
}

int32_t TSteppedClock::MsUntilStep() const {
  int64_t left = mNextStepRealMs - RealMs();
  return left > 0 ? int32_t(left) : 0;
}

void TSteppedClock::Step() {
  mNow += kStepMs;
  // Counted from now, not from the missed due time, so late steps are never caught up: due at 1016
  // but taken at 1040, the next is due at 1056.
  mNextStepRealMs = RealMs() + kStepMs;
}

}  // namespace vodad
