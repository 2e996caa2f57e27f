#pragma once
// The Linux platform layer over SDL2: window and OpenGL context (through
// TSdlDisplay), the event queue and fetch, folders, cursor, timer and browser.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <vector>

#include "core/base/event.h"
#include "core/base/framemeter.h"
#include "core/base/str.h"
#include "core/platform/platformdata.h"
#include "core/text/minivecdraw.h"
#include "sdl/display.h"
#include "sdl/eventscript.h"
#include "sdl/eventtranslate.h"
#include "sdl/steppedclock.h"

// Set by the movie host while its window is shown: keeps the game window
// hidden across display-mode swaps and blocks the full-screen key.
extern bool gbFlashPlaying;
// The main display's height, for tools that flip y to a bottom-left origin.
extern float gyFlip;
// Text input modes chosen at start-up: 8-bit characters, Unicode characters.
extern bool gbTarquilUnicode;
extern bool gbVXUnicode;

class TSdlPlatformData : public TPlatformData {
 public:
  // programPath is argv[0]; its file name is the application's name.
  explicit TSdlPlatformData(const char* programPath);
  ~TSdlPlatformData() override;

  // Events.
  void GetEvent(TEvent* event) override;
  // Translates one SDL event onto the end of the queue.
  void QueueEvent(const SDL_Event& event);
  void AppendEvent(const TEvent& event) override { mEventQueue.push_back(event); }
  void Exit() override { mExit = true; }
  void RequestClose() { mCloseRequest = true; }
  // Ends a running event wait soon; safe from any thread.
  static void WakeEventWait();

  // Display.
  void SetDisplay(unsigned width, unsigned height, bool fullscreen) override;
  bool SetFullscreen(bool fullscreen) override;
  // Leaves the game's mode for the desktop's, or returns to it, while
  // flagged full screen.
  void SwapDisplayMode();
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const override;
  // Full screen as asked for and as the window really is: the options show
  // what the player sees, and a toggle from a refused full screen asks again.
  bool IsFullscreen() const override { return mFullscreen && mDisplay->IsWindowFullscreen(); }
  bool IsForeground() const override { return mForeground; }
  // The display's refresh period; none on the test clock, whose steps pace
  // the frames themselves.
  uint32_t GetFramePeriodUs() const override;
  bool GetViewPortScale(float* scale) const override;
  bool BeginDraw(bool copyFront) override;
  void EndDraw(bool flag) override;
  void SwapBuffers() override;
  int GetPixelDepth() const override { return mDisplay->PixelDepth(); }
  TVxMiniVecDraw* GetGlyphRasteriser() const override { return mGlyphRasteriser.get(); }
  void DestroyGlyphRasteriser() override { mGlyphRasteriser.reset(); }
  TSdlDisplay* GetSdlDisplay() { return mDisplay.get(); }
  void SetWindowTitle(const char* utf8) override;
  const str& GetWindowTitle() const { return mWindowTitle; }

  // Cursor.
  bool IsMouseInContent() const override { return mDisplay->IsMouseInContent(); }
  void SetCursorPos(int x, int y) override { mDisplay->WarpPointer(x, y); }
  void ShowCursor(bool show) override;
  void SetCursor(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool hardware) override;
  bool IsCursorShown() const override { return mCursorShown; }
  int GetCursorMode() const override { return mPointerMode; }

  // Identity and folders.
  str GetProductName() const override;
  str GetVersion() const override { return mVersion; }
  const str& GetUserFolder() const override { return mUserFolder; }
  const str& GetCommonFolder() const override { return mCommonFolder; }
  const str& GetDesktopFolder() const override { return mDesktopFolder; }
  void OpenBrowser(const char* url) override;

 private:
  static int SDLCALL FilterCloseRequests(void* self, SDL_Event* event);
  void DeriveFolders();
  void FetchEvent(TEvent* event);
  void ReturnIdle(TEvent* event);
  // How long the event wait may sleep: until the next task or frame is due
  // (with the test clock: until its next step).
  int32_t IdleWaitMs() const;
  // Waits that long for an SDL event (or only looks, when nothing may be
  // waited for); true when one came. A stop signal ends the wait early.
  bool WaitForEvent(SDL_Event* os);
  void WaitedIdle();
  void ApplyActions(unsigned actions);
  TInputState CurrentInputState() const;
  void HideSystemCursorInContent();
  void ShowSystemCursorOutside();
  void NoteFramePresented();

  // The test clock of ODETTE_TEST_CLOCK; off otherwise. First, so that it
  // gives the real clock back only after every other member is gone.
  vodad::TSteppedClock mSteppedClock;
  str mBundleName;
  bool mExit = false;
  bool mQuitSent = false;
  bool mForeground = true;
  std::atomic<bool> mCloseRequest{false};  // also raised from SDL's event filter
  str mUserFolder;
  str mCommonFolder;
  str mDesktopFolder;
  str mVersion;
  str mWindowTitle;
  std::vector<TEvent> mEventQueue;
  TEventTranslator mTranslator;
  // Scripted input of end-to-end tests (ODETTE_TEST_EVENTS); empty otherwise.
  vodad::TEventScript mEventScript;
  TEvent mLastFetched;
  bool mFetchedAny = false;
  std::unique_ptr<TSdlDisplay> mDisplay;
  std::unique_ptr<TVxMiniVecDraw> mGlyphRasteriser;
  bool mCursorShown = true;
  bool mFullscreen = false;
  bool mFirstFrameDrawn = false;
  int mPointerMode = 0;
  unsigned mSleepMs = 0;
  // An event arrived since the last quiet pass: polls are due at once.
  bool mInputSincePass = false;
  // The frame rate of VENTURN_SHOWFPS.
  TFrameRateMeter mFrameRate;
  // With ODETTE_FRAME_LOG set, each presented frame writes a line
  // "frame N presented at T ms".
  unsigned mFramesPresented = 0;
};
