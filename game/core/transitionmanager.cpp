#include "game/core/transitionmanager.h"

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/texture.h"
#include "game/core/cursors.h"

TransitionManager* TransitionManager::mInstance__ = nullptr;

void TransitionManager::CreateInstance() { mInstance__ = new TransitionManager(); }

TransitionManager::TransitionManager()
    : Service("TransitionManager"), TAnimTask(nullptr), mWindow(std::make_unique<TransitionWindow>()) {}

TransitionManager::~TransitionManager() { ForgetInstance(mInstance__, this); }

void TransitionManager::UnInit() {
  TPlatform* platform = TPlatform::GetInstance();
  if (platform) platform->OrphanTask(this);
}

void TransitionManager::FadeTo(const char* target, TransitionWindow::TransitionData data) {
  if (mRunning) return;
  mWindow->FadeTo(target, data);
  mWindow->SetTexture(TTexture::Get("ui/common/bg/fade", 0), 1);
  mWindow->SetAlpha(mWindow->GetCover());
  // Every pass: the effect moves on each frame.
  SetDelay(0, true, true, false);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(this);
  mClock.Reset();
  mClock.Start();
  mLastTime = mClock.GetTime();
  mRunning = true;
  // Tests time the effect from this line.
  WriteDbg("TransitionManager: fading to %s at %u ms", LogSafe(target ? target : "").c_str(),
           unsigned(TPlatform::Timer()));
}

bool TransitionManager::Animate() {
  uint32_t now = mClock.GetTime();
  if (!mWindow->Update(float(now - mLastTime))) Finish();
  mLastTime = now;
  return true;
}

void TransitionManager::Finish() {
  // Tests wait on this line for the new screen.
  WriteDbg("TransitionManager: %s shown at %u ms", LogSafe(mWindow->GetTarget().c_str()).c_str(),
           unsigned(TPlatform::Timer()));
  if (TPlatform* platform = TPlatform::GetInstance()) {
    platform->OrphanTask(this);
    platform->ShowCursor(true);
    SetGameCursors(platform);
  }
  mRunning = false;
}
