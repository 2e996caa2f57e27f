#pragma once
// The test clock of end-to-end runs: with ODETTE_TEST_CLOCK=step the engine's
// timer no longer follows the real clock but advances by exactly 16 ms at
// each idle pass of the event loop (a frame, when something is to be drawn),
// so that every frame of a test run lands on the same milliseconds. A step
// never comes sooner than 16 real milliseconds after the one before (the
// game never runs ahead of real time, and sound, which plays on the real
// clock, stays close); a slow frame only delays the next step.
#include <cstdint>

namespace vodad {

class TSteppedClock {
 public:
  static constexpr uint32_t kStepMs = 16;

  // On when ODETTE_TEST_CLOCK is "step": installs itself as the engine's
  // timer source, at 0. Any other value, or none, leaves the real clock.
  void InstallFromEnvironment();
  // Gives the real clock back.
  ~TSteppedClock();

  bool IsOn() const { return mOn; }
  // Real milliseconds until the next step is due; 0 when it is.
  int32_t MsUntilStep() const;
  // Advances the engine's timer by one step.
  void Step();

 private:
  bool mOn = false;
  uint32_t mNow = 0;
  int64_t mNextStepRealMs = 0;
};

}  // namespace vodad
