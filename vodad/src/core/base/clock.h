#pragma once
// A pausable millisecond clock over the platform timer. Created paused at 0;
// all arithmetic wraps modulo 2^32.
#include <cstdint>

class TClock {
public:
  TClock() = default;
  virtual ~TClock() = default;

  uint32_t GetTime() const;
  // Runs the clock. The very first start counts from 0 (discarding an
  // earlier SetTime); later starts resume at the time shown while paused.
  void Start();
  // Freezes the clock. Returns true when it was already paused.
  bool Pause();
  // Back to 0 and paused.
  void Reset();
  // Shows t from now on, counting on from t when running.
  void SetTime(uint32_t t);
  bool IsPaused() const { return mPaused; }

private:
  bool mPaused = true;
  bool mStarted = false;
  uint32_t mStart = 0;
  uint32_t mOffset = 0;
  uint32_t mPausedTime = 0;
  uint32_t mPausedTotal = 0;
};

// The time on `clock`, or the platform timer when it is null.
uint32_t ClockTime(const TClock* clock);
