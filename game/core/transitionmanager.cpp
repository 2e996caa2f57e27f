#include "game/core/transitionmanager.h"

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/texture.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/cursors.h"

TransitionManager* TransitionManager::mInstance__ = nullptr;

namespace {

// A frame of the screens' animation.
constexpr uint32_t kFrameMs = 16;
// Longer than any first frame should take: a frame that never comes must
// not hold the effect, and every later launch, for ever.
constexpr uint32_t kFirstFrameWaitMs = 1000;

// Before the first screen, only the bottom screen is on the modal stack.
bool NothingShown() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return false;
  TModalWindow* top = manager->GetTopModalWindow();
  return !top || !top->GetParent();
}

unsigned FramesPresented() {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->GetFramesPresented() : 0;
}

}  // namespace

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
  mOverNothing = NothingShown();
  mWindow->FadeTo(target, data);
  mWindow->SetTexture(TTexture::Get("ui/common/bg/fade", 0), 1);
  mWindow->SetAlpha(mWindow->GetCover());
  // Ready on every pass: the effect moves on each frame.
  SetDelay(0, true, true, false);
  // Over nothing, the first step may come in the draw pass, just before the
  // first frame, so that no frame is drawn before the target is loaded.
  SetDrawPass(mOverNothing);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(this);
  mClock.Reset();
  mClock.Start();
  mLastTime = mClock.GetTime();
  mRunning = true;
  mFramesBefore = FramesPresented();
  mFirstFrameSeen = false;
  mTimeRuns = false;
  // The first step is due at once.
  mStepDueAt = TPlatform::Timer();
  // Tests time the effect from this line.
  WriteDbg("TransitionManager: fading to %s at %u ms", LogSafe(target ? target : "").c_str(),
           unsigned(TPlatform::Timer()));
}

bool TransitionManager::Animate() {
  if (mOverNothing) {
    mOverNothing = false;
    SetDrawPass(false);
    // Loaded on this first step (as at full cover, after the launch has
    // done its part), the target is drawn under the cover in the effect's
    // first frame: frames before showed nothing of it.
    if (mWindow->LoadAtFullCover()) mFramesBefore = FramesPresented();
  }
  if (!mTimeRuns && !EffectTimeRuns()) {
    mStepDueAt = mFirstFrameSeen ? mFirstFrameAt + kFrameMs : TPlatform::Timer() + kFrameMs;
    return true;
  }
  mStepDueAt = TPlatform::Timer() + kFrameMs;
  uint32_t now = mClock.GetTime();
  if (!mWindow->Update(float(now - mLastTime))) Finish();
  mLastTime = now;
  return true;
}

int32_t TransitionManager::MsUntilReady() const {
  const int32_t left = int32_t(mStepDueAt - TPlatform::Timer());
  return left > 0 ? left : 0;
}

// A slow first frame (textures uploaded, glyphs drawn) would otherwise use
// up the effect's first steps before anyone saw them. The first step comes
// a frame after that frame: a smaller one would show nothing.
bool TransitionManager::EffectTimeRuns() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager || !manager->CanPresentFrames() || (!mFirstFrameSeen && mClock.GetTime() >= kFirstFrameWaitMs)) {
    mTimeRuns = true;
    return true;
  }
  if (!mFirstFrameSeen) {
    if (manager->GetFramesPresented() == mFramesBefore) return false;
    // Frames drawn on passes without tasks (window notices at start-up) may
    // have followed it.
    mFirstFrameSeen = true;
    mFirstFrameAt = manager->GetFrameTime(mFramesBefore + 1);
    if (mFirstFrameAt == 0) mFirstFrameAt = manager->GetFrameTime(manager->GetFramesPresented());
  }
  const uint32_t sinceFrame = TPlatform::Timer() - mFirstFrameAt;
  if (sinceFrame < kFrameMs) return false;
  mTimeRuns = true;
  mClock.Reset();
  mClock.Start();
  mClock.SetTime(sinceFrame);
  mLastTime = 0;
  // Tests time the effect from this line.
  WriteDbg("TransitionManager: %s runs from its first frame, at %u ms", LogSafe(mWindow->GetTarget().c_str()).c_str(),
           unsigned(mFirstFrameAt));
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
