#pragma once
// The frame-rate meter: the times of the last kFrames frames in a ring. The
// renderer keeps one for its figure (TRenderer::GetFps); the platform layer
// and the display handler each keep one for their "fps:" lines, written when
// the environment variable VENTURN_SHOWFPS is set.
#include <cstdint>

class TFrameRateMeter {
 public:
  static constexpr unsigned kFrames = 15;

  // Notes a frame drawn at now (ms); true when it completes a round of
  // kFrames frames.
  bool AddFrame(uint32_t now);
  // Milliseconds from the first frame of the last round to its last; 0
  // before the first round.
  uint32_t GetSpan() const { return mSpan; }

  // Whether VENTURN_SHOWFPS asks for "fps:" lines.
  static bool IsLogRequested();
  // Adds the frame and writes "fps: %f" over the round it completes, when
  // that round took time and no line was written in the last second.
  void LogFrame(uint32_t now);

 private:
  uint32_t mTimes[kFrames] = {};
  unsigned mNext = 0;
  uint32_t mSpan = 0;
  uint32_t mLastLog = 0;
};
