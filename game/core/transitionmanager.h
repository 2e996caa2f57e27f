#pragma once
// The transition service: runs one screen transition at a time as a task of
// the platform's task list, on a clock of its own, and puts the cursors back
// when it ends. A second transition asked for while one runs is dropped.
// Main thread only.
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
  bool IsRunning() const { return mRunning; }
  TransitionWindow* GetWindow() const { return mWindow.get(); }

 private:
  TransitionManager();
  void Finish();

  std::unique_ptr<TransitionWindow> mWindow;
  TClock mClock;
  uint32_t mLastTime = 0;
  bool mRunning = false;
};
