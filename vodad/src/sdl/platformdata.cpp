#include "sdl/platformdata.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/audio/soundmanager.h"
#include "core/base/debug.h"
#include "core/base/framemeter.h"
#include "core/base/timer.h"
#include "core/base/version.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "core/platform/resourcefolder.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "sdl/browser.h"
#include "sdl/folders.h"
#include "sdl/stopsignals.h"

bool gbFlashPlaying = false;
float gyFlip = 0.0f;
bool gbTarquilUnicode = false;
bool gbVXUnicode = false;

namespace {

constexpr unsigned kBackgroundSleepStepMs = 10;
constexpr unsigned kBackgroundSleepMaxMs = 1000;
// The event wait sleeps until the next timed task or frame is due; this
// bounds it, as the background's longest sleep does, for work that polls on
// idle events without telling the wait.
constexpr int32_t kLongestIdleWaitMs = 1000;
// Tasks that are ready on every pass (polls, such as a screen script
// waiting for a message) run in the passes that come for other reasons, in
// a pass just after input arrived, and otherwise at this pace.
constexpr int32_t kPollPaceMs = 50;
// A stop signal is only noted by its handler, which cannot end SDL's wait:
// the wait looks for one this often.
constexpr int32_t kStopSignalCheckMs = 250;

str BaseName(const char* path) {
  if (path == nullptr || path[0] == '\0') return "vodad";
  const char* slash = strrchr(path, '/');
  return str(slash != nullptr ? slash + 1 : path);
}

int32_t CurrentModifiers() {
  SDL_Keymod mod = SDL_GetModState();
  int32_t bits = 0;
  if ((mod & KMOD_SHIFT) != 0) bits |= TEvent::kShiftKey;
  if ((mod & KMOD_CTRL) != 0) bits |= TEvent::kControlKey;
  if ((mod & KMOD_ALT) != 0) bits |= TEvent::kOptionKey;
  return bits;
}

bool SystemCursorVisible() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// The renderer's display handler, without making a renderer.
TDisplayHandler* DisplayHandler() {
  return TRenderer::HasInstance() ? TRenderer::GetInstance()->GetDisplayHandler() : nullptr;
}

void MoveToResourceFolder() {
  std::string folder = vodad::FindResourceFolder();
  if (folder.empty()) {
    WriteDbg("No data folder found; staying in the current folder");
    return;
  }
  if (chdir(folder.c_str()) != 0) WriteDbg("Cannot enter the data folder %s", folder.c_str());
}

}  // namespace

TSdlPlatformData::TSdlPlatformData(const char* programPath)
    : mBundleName(BaseName(programPath)),
      mEventScript(vodad::TEventScript::FromEnvironment()),
      mDisplay(new TSdlDisplay) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // A closed window raises a close request of its own; it must not also
  // arrive as a second one through SDL's quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL would turn SIGINT and SIGTERM into a close request, which asks first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  vodad::InstallStopSignals();
  TSdlDisplay::RequireVisibleDriver(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0);
  gyFlip = static_cast<float>(TSdlDisplay::MainDisplayHeight());
  SDL_SetEventFilter(&TSdlPlatformData::FilterCloseRequests, this);

  MoveToResourceFolder();
  // Only the working folder is mapped now: the user folders are not known yet.
  TFile::ScanForResources();
  mWindowManager = std::make_unique<TWindowManager>();
  mAssetManager = std::make_unique<TAssetManager>();
  mStringTable = std::make_unique<TStringTable>();
  vodad::ResetPlatformTimerOrigin();
  mSteppedClock.InstallFromEnvironment();
  DeriveFolders();
  ResetDbg(mUserFolder.c_str());
}

TSdlPlatformData::~TSdlPlatformData() {
  SDL_SetEventFilter(nullptr, nullptr);
  mDisplay.reset();  // leaves full screen and releases the context before SDL goes
  mTaskList.DestroyAll();
  SDL_Quit();
  vodad::RemoveStopSignals();
}

void TSdlPlatformData::DeriveFolders() {
  vodad::TUserFolders folders =
      vodad::DeriveUserFolders(vodad::ChooseFolderNames(mBundleName.c_str()));
  vodad::CreateUserFolders(folders);
  mUserFolder = folders.user.c_str();
  mCommonFolder = folders.common.c_str();
  mDesktopFolder = folders.desktop.c_str();
  mVersion = vodad::ApplicationVersion();
  mWindowTitle = vodad::ChooseFolderNames(mBundleName.c_str()).application.c_str();
}

str TSdlPlatformData::GetProductName() const {
  str name = mBundleName;
  name.downcase();
  return name;
}

void TSdlPlatformData::OpenBrowser(const char* url) { vodad::OpenBrowserUrl(url); }

// ---- events -------------------------------------------------------------

int TSdlPlatformData::FilterCloseRequests(void* self, SDL_Event* event) {
  // Like the system's quit handler: the request only raises the flag, so
  // requests that pile up before the next fetch give one close-request event.
  auto* data = static_cast<TSdlPlatformData*>(self);
  bool quit = event->type == SDL_QUIT;
  bool close = event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE &&
               event->window.windowID == data->mDisplay->WindowId();
  if (!quit && !close) return 1;
  data->mCloseRequest = true;
  WakeEventWait();
  return 0;
}

void TSdlPlatformData::WakeEventWait() {
  // The request itself is dropped, so the wait would not end on it: an
  // event of no meaning ends it, and the next fetch hands out the request.
  SDL_Event wake = {};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

int32_t TSdlPlatformData::IdleWaitMs() const {
  // The test clock stands still while the wait sleeps: whatever is due
  // comes with its next step.
  if (mSteppedClock.IsOn()) return mSteppedClock.MsUntilStep();
  const int32_t pollPace = mInputSincePass ? 0 : kPollPaceMs;
  int32_t wait = mTaskList.MsUntilReady(pollPace);
  if (mWindowManager) wait = SoonerWait(wait, mWindowManager->MsUntilIdleWork(pollPace));
  if (wait < 0 || wait >= kLongestIdleWaitMs) return kLongestIdleWaitMs;
  // SDL's clock and the engine's timer count whole milliseconds from
  // different starts: a wait of exactly the time left may end just before
  // the task is due. Work due now still waits a moment for input, as the
  // poll always did.
  return wait + 1;
}

bool TSdlPlatformData::WaitForEvent(SDL_Event* os) {
  int32_t left = IdleWaitMs();
  if (left <= 0) return SDL_PollEvent(os) == 1;
  while (left > 0) {
    const int32_t slice = std::min(left, kStopSignalCheckMs);
    if (SDL_WaitEventTimeout(os, slice) == 1) return true;
    left -= slice;
    if (vodad::StopSignalPending()) break;
  }
  return false;
}

TInputState TSdlPlatformData::CurrentInputState() const {
  TInputState state;
  state.modifiers = CurrentModifiers();
  SDL_GetMouseState(&state.mouseX, &state.mouseY);
  state.vxUnicode = gbVXUnicode;
  state.tarquilUnicode = gbTarquilUnicode;
  state.flashPlaying = gbFlashPlaying;
  state.mainWindowId = mDisplay->WindowId();
  return state;
}

void TSdlPlatformData::ReturnIdle(TEvent* event) {
  *event = TEvent();
  event->modifiers = CurrentModifiers();
}

void TSdlPlatformData::GetEvent(TEvent* event) {
  // The caller has handled the event fetched last (drawn the frame, when it
  // was idle): the end-to-end input script may take its next step.
  if (mFetchedAny) mEventScript.AfterEvent(mLastFetched);
  else mEventScript.Start();
  FetchEvent(event);
  mLastFetched = *event;
  mFetchedAny = true;
}

void TSdlPlatformData::FetchEvent(TEvent* event) {
  if (int signal = vodad::TakeStopSignal()) {
    WriteDbg("Signal %d (%s): leaving without asking", signal, strsignal(signal));
    mExit = true;
  }
  if (mExit && !mQuitSent) {
    mQuitSent = true;
    *event = TEvent();
    event->type = TEvent::kQuit;
    return;
  }
  if (mCloseRequest) {
    mCloseRequest = false;
    if (mWindowManager) {
      if (TWindowScript* script = mWindowManager->GetWindowScript()) script->CloseRequested();
    }
    *event = TEvent();
    event->type = TEvent::kCloseRequest;
    return;
  }
  if (!mEventQueue.empty()) {
    *event = mEventQueue.back();
    mEventQueue.pop_back();
    return;
  }
  SDL_Event os;
  if (WaitForEvent(&os)) {
    mInputSincePass = true;
    QueueEvent(os);
    // A text notice that only opened a surrogate pair leaves nothing.
    if (mEventQueue.empty()) {
      ReturnIdle(event);
    } else {
      *event = mEventQueue.back();
      mEventQueue.pop_back();
    }
  } else {
    WaitedIdle();
    ReturnIdle(event);
  }
  if (mSoundManager) mSoundManager->HandleNotifications();
}

void TSdlPlatformData::WaitedIdle() {
  if (mSteppedClock.IsOn()) mSteppedClock.Step();
  if (mForeground) {
    mSleepMs = 0;
  } else {
    mSleepMs = std::min(mSleepMs + kBackgroundSleepStepMs, kBackgroundSleepMaxMs);
    SDL_Delay(mSleepMs);
  }
  if (mFullscreen && mForeground) mDisplay->Raise();
  mInputSincePass = false;
  mTaskList.DoAll(TTask::kEventPass);
}

void TSdlPlatformData::QueueEvent(const SDL_Event& event) {
  TTranslation translation = mTranslator.Translate(event, CurrentInputState());
  ApplyActions(translation.actions);
  mEventQueue.insert(mEventQueue.end(), translation.events.begin(), translation.events.end());
}

void TSdlPlatformData::ApplyActions(unsigned actions) {
  if (actions & kActionToggleFullscreen) SetFullscreen(!mFullscreen);
  if (actions & kActionToggleHUD) TRenderer::GetInstance()->ToggleHUD();
  if (actions & kActionCloseRequest) mCloseRequest = true;
  if (actions & (kActionActivate | kActionExpand)) {
    mForeground = true;
    if (mSoundManager) mSoundManager->AppActivate(true);
    if ((actions & kActionActivate) && mFullscreen) HideSystemCursorInContent();
  }
  if (actions & (kActionDeactivate | kActionCollapse)) {
    mForeground = false;
    if (mSoundManager) mSoundManager->AppActivate(false);
    if ((actions & kActionDeactivate) && mFullscreen) mDisplay->Minimize();
    if (actions & kActionCollapse) ShowSystemCursorOutside();
  }
  if ((actions & kActionInvalidateScreen) && mWindowManager) mWindowManager->InvalidateScreen();
  if (actions & kActionMouseEntered) HideSystemCursorInContent();
  if (actions & kActionMouseExited) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    ShowSystemCursorOutside();
  }
  // kActionRebuildDisplay: the display handler rebuilds, once it exists.
}

// ---- display --------------------------------------------------------------

void TSdlPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen) {
  if (!mDisplay->HasWindow()) HideSystemCursorInContent();
  // No display fades on this platform: the switch happens at once.
  // Typed text reaches the game as text notices.
  if (mDisplay->SetDisplay(width, height, fullscreen, mWindowTitle.c_str())) SDL_StartTextInput();
  mFullscreen = fullscreen;
  if (TDisplayHandler* handler = DisplayHandler())
    handler->SetDisplay(width, height, fullscreen, false, false, false);
  if (!mFirstFrameDrawn) {
    mFirstFrameDrawn = true;
    ShowCursor(false);
    mDisplay->DrawBlankFrame();
    NoteFramePresented();
    ShowCursor(true);
    SetCursor(TTexture::GetSimple("__systemcursor__.png"), 1, 1, false);
  }
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->PopClippingRectangle();
  renderer->SetClippingRectangle(TURect(0, 0, width, height));
  if (!mGlyphRasteriser) {
    mGlyphRasteriser = std::make_unique<TVxMiniVecDraw>();
    mGlyphRasteriser->Calibrate();
  }
}

bool TSdlPlatformData::SetFullscreen(bool fullscreen) {
  gyFlip = static_cast<float>(TSdlDisplay::MainDisplayHeight());
  if (fullscreen == IsFullscreen()) return true;
  SetDisplay(mDisplay->Width(), mDisplay->Height(), fullscreen);
  return true;
}

void TSdlPlatformData::SwapDisplayMode() {
  if (!mFullscreen) return;
  if (mDisplay->InFullscreenMode()) {
    mDisplay->EndFullscreen();
    if (!gbFlashPlaying) mDisplay->Hide();
    return;
  }
  if (!gbFlashPlaying) mDisplay->Hide();
  mDisplay->BeginFullscreen();
  if (!gbFlashPlaying) mDisplay->Show();
  HideSystemCursorInContent();
}

void TSdlPlatformData::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
  if (width != nullptr) *width = mDisplay->Width();
  if (height != nullptr) *height = mDisplay->Height();
  if (fullscreen != nullptr) *fullscreen = IsFullscreen();
}

uint32_t TSdlPlatformData::GetFramePeriodUs() const {
  if (mSteppedClock.IsOn()) return 0;
  return uint32_t(1000000 / std::max(1, mDisplay->RefreshRateHz()));
}

bool TSdlPlatformData::GetViewPortScale(float* scale) const {
  if (scale != nullptr) *scale = 1.0f;
  return true;
}

void TSdlPlatformData::SetWindowTitle(const char* utf8) {
  mWindowTitle = utf8 != nullptr ? utf8 : "";
  mDisplay->SetTitle(mWindowTitle.c_str());
}

bool TSdlPlatformData::BeginDraw(bool copyFront) {
  if (!mDisplay->MakeCurrent()) return false;
  TDisplayHandler* handler = DisplayHandler();
  return handler != nullptr && handler->BeginDraw(copyFront);
}

void TSdlPlatformData::EndDraw(bool flag) {
  // The buffers are swapped by the display handler's PostEndDraw, through
  // SwapBuffers, so a frame is presented once.
  if (TDisplayHandler* handler = DisplayHandler()) {
    handler->CaptureFrame();
    handler->EndDraw(flag);
  }
  if (TFrameRateMeter::IsLogRequested()) mFrameRate.LogFrame(TPlatform::Timer());
}

void TSdlPlatformData::SwapBuffers() {
  mDisplay->SwapBuffers();
  // Once swapped: on a software renderer the swap draws much of the frame.
  NoteFramePresented();
}

void TSdlPlatformData::NoteFramePresented() {
  ++mFramesPresented;
  // Benchmarks time and count the frames by these lines.
  static const bool sLogFrames = std::getenv("ODETTE_FRAME_LOG") != nullptr;
  if (sLogFrames) WriteDbg("frame %u presented at %u ms", mFramesPresented, TPlatform::Timer());
}

// ---- cursor ----------------------------------------------------------------

void TSdlPlatformData::HideSystemCursorInContent() {
  if (SystemCursorVisible() && IsMouseInContent()) SDL_ShowCursor(SDL_DISABLE);
}

void TSdlPlatformData::ShowSystemCursorOutside() {
  if (!SystemCursorVisible() && !IsMouseInContent()) SDL_ShowCursor(SDL_ENABLE);
}

void TSdlPlatformData::ShowCursor(bool show) {
  mCursorShown = show;
  if (show)
    ShowSystemCursorOutside();
  else
    HideSystemCursorInContent();
}

void TSdlPlatformData::SetCursor(std::shared_ptr<TTexture> texture, int hotX, int hotY,
                              bool hardware) {
  // No hardware cursors until the display handler offers them.
  if (hardware || !texture) return;
  HideSystemCursorInContent();
  if (TDisplayHandler* handler = DisplayHandler())
    handler->SetCursor(std::move(texture), TPoint{hotX, hotY}, hardware);
}
