/*
 * Measures elapsed milliseconds as steady time minus a stored origin, unless a replacement source
 * is installed, which then answers instead.
 */
#include "core/base/timer.h"

#include <atomic>
#include <chrono>
#include <utility>

namespace vodad {
namespace {

using TSteadyClock = std::chrono::steady_clock;

int64_t SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             TSteadyClock::now().time_since_epoch())
      .count();
}

// A function-local static is set on first use, so static initialization order does not matter.
std::atomic<int64_t>& Origin() {
  static std::atomic<int64_t> sOrigin{SteadyNowMs()};
  return sOrigin;
}

TTimerSource& TestSource() {
  static TTimerSource sSource;
  return sSource;
}

}  // namespace

uint32_t PlatformTimer() {
  if (const TTimerSource& source = TestSource())
    return source();
  // The difference is taken in 64 bits and then cut to 32: 4294967301 ms elapsed reads as 5.
  return static_cast<uint32_t>(SteadyNowMs() - Origin().load());
}

void ResetPlatformTimerOrigin() { Origin().store(SteadyNowMs()); }

void SetPlatformTimerSourceForTesting(TTimerSource source) {
  TestSource() = std::move(source);
}

TFakePlatformTimer::TFakePlatformTimer(uint32_t start) : mNow(start) {
  // The source holds a pointer to this object, so the destructor has to uninstall it.
  SetPlatformTimerSourceForTesting([this] { return mNow; });
}

TFakePlatformTimer::~TFakePlatformTimer() { SetPlatformTimerSourceForTesting({}); }

}  // namespace vodad
