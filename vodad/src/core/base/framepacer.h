#pragma once
// Paces frames on a millisecond clock to a period that need not be a whole
// number of milliseconds (a 60 Hz display's is 16 2/3 ms). Each frame is due
// one period after the one before was due, so that over any span no more
// frames begin than the span holds periods, and a frame that came a little
// late does not push every later one back; a frame later than a whole
// period starts the schedule again from its own time.
#include <cstdint>

class TFramePacer {
 public:
  // The shortest time between two frames, in microseconds. A change takes
  // effect for the frame that is due next.
  void SetPeriodUs(uint32_t periodUs) { mPeriodUs = periodUs; }
  uint32_t GetPeriodUs() const { return mPeriodUs; }

  // Milliseconds from nowMs until the next frame is due; 0 when it is.
  int32_t MsUntilDue(uint32_t nowMs) const;
  bool IsDue(uint32_t nowMs) const { return MsUntilDue(nowMs) == 0; }
  // A frame begins at nowMs: the next one is due a period after this one
  // was.
  void FrameBegun(uint32_t nowMs);

 private:
  // Microseconds from the last frame's time until the next is due.
  int64_t UsFromLastUntilDue() const;

  uint32_t mPeriodUs = 0;
  bool mAnyFrame = false;
  uint32_t mLastMs = 0;
  // How much later than its due time the last frame began (less than a
  // period): the next is due that much sooner after it.
  int64_t mLateUs = 0;
};
