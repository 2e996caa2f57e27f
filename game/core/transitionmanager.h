#pragma once
// The transition service: runs one screen transition at a time as a task of
// the platform's task list, on a clock of its own, and puts the cursors back
// when it ends. A second transition asked for while one runs is dropped.
// The effect's time runs from its first frame on screen (from the request
// where no frame can be shown), and the effect steps on every frame; a fade
// asked for before any screen was shown begins at full cover. Main thread
// only.
#include <memory>

#include "core/base/clock.h"
#include "core/base/task.h"
#include "game/core/service.h"
#include "game/core/transitionwindow.h"

class TransitionManager : public Service, public TAnimTask {
 public:
  static void CreateInstance();
  static TransitionManager* mInstance__;

  ~TransitionManager() override;
  void UnInit() override;

  // Starts a transition to the screen script target unless one is running.
  void FadeTo(const char* target, TransitionWindow::TransitionData data);
  bool Animate() override;
  // A step on every pass; without passes for other reasons, one comes a
  // frame after the last step.
  int32_t MsUntilReady() const override;
  bool IsRunning() const { return mRunning; }
  TransitionWindow* GetWindow() const { return mWindow.get(); }

 private:
  TransitionManager();
  // Whether the effect's time runs; starts it a frame after the effect's
  // first frame on screen.
  bool EffectTimeRuns();
  void Finish();

  std::unique_ptr<TransitionWindow> mWindow;
  TClock mClock;
  uint32_t mLastTime = 0;
  bool mRunning = false;
  // Nothing was shown when the transition was asked for.
  bool mOverNothing = false;
  bool mTimeRuns = false;
  // Frames presented before the request; whether the effect's first frame
  // has been, and when.
  unsigned mFramesBefore = 0;
  bool mFirstFrameSeen = false;
  uint32_t mFirstFrameAt = 0;
  // When the event wait should bring the next step: a frame after the last
  // step, or after the effect's first frame.
  uint32_t mStepDueAt = 0;
};
