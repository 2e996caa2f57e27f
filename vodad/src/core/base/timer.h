#pragma once
// The engine's millisecond timer (TPlatform::Timer): unsigned 32-bit
// milliseconds since the platform layer was built, on a monotonic clock so
// that wall-clock changes never move it. Clocks and timed tasks read time
// only through PlatformTimer, which lets tests drive them with a fake source.
#include <cstdint>
#include <functional>

namespace vodad {

using TTimerSource = std::function<uint32_t()>;

// Milliseconds since the last ResetPlatformTimerOrigin (or since first use).
// Wraps modulo 2^32 after about 49.7 days; every user compares times by
// wrapping differences.
uint32_t PlatformTimer();

// Makes "now" time 0. The platform layer calls this when it is constructed.
void ResetPlatformTimerOrigin();

// Replaces the monotonic clock by `source`; an empty function restores it.
void SetPlatformTimerSourceForTesting(TTimerSource source);

// A hand-driven timer for tests: installed while the object lives.
class TFakePlatformTimer {
public:
  explicit TFakePlatformTimer(uint32_t start = 0);
  ~TFakePlatformTimer();
  TFakePlatformTimer(const TFakePlatformTimer&) = delete;
  TFakePlatformTimer& operator=(const TFakePlatformTimer&) = delete;

  void Set(uint32_t now) { mNow = now; }
  void Advance(uint32_t ms) { mNow += ms; }
  uint32_t Now() const { return mNow; }

private:
  uint32_t mNow;
};

}  // namespace vodad
