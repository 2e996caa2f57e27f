#pragma once
// The Linux platform layer: window and OpenGL context (through TSdlDisplay),
// the event queue and fetch, folders, cursor, timer and browser.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <vector>

#include "core/event.h"
#include "core/minivecdraw.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/str.h"
#include "core/task.h"
#include "sdl/display.h"
#include "sdl/eventtranslate.h"

class TAssetManager;
class TSoundManager;
class TStringTable;
class TWindowManager;

// Set by the movie host while its window is shown: keeps the game window
// hidden across display-mode swaps and blocks the full-screen key.
extern bool gbFlashPlaying;
// The main display's height, for tools that flip y to a bottom-left origin.
extern float gyFlip;
// Text input modes chosen at start-up: 8-bit characters, Unicode characters.
extern bool gbTarquilUnicode;
extern bool gbVXUnicode;

class TPlatformData {
 public:
  // programPath is argv[0]; its file name is the application's name.
  explicit TPlatformData(const char* programPath);
  ~TPlatformData();
  TPlatformData(const TPlatformData&) = delete;
  TPlatformData& operator=(const TPlatformData&) = delete;

  // Events.
  void GetEvent(TEvent* event);
  // Translates one SDL event onto the end of the queue.
  void QueueEvent(const SDL_Event& event);
  void AppendEvent(const TEvent& event) { mEventQueue.push_back(event); }
  void Exit() { mExit = true; }
  void RequestClose() { mCloseRequest = true; }
  // Ends a running event wait soon; safe from any thread.
  static void WakeEventWait();

  // Display.
  void SetDisplay(unsigned width, unsigned height, bool fullscreen);
  bool SetFullscreen(bool fullscreen);
  // Leaves the game's mode for the desktop's, or returns to it, while
  // flagged full screen.
  void SwapDisplayMode();
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
  bool IsFullscreen() const { return mFullscreen; }
  bool IsForeground() const { return mForeground; }
  bool GetDisplayReady() const { return true; }
  bool GetViewPortScale(float* scale) const;
  bool BeginDraw(bool copyFront);
  void EndDraw(bool flag);
  void SwapBuffers() { mDisplay->SwapBuffers(); }
  int GetPixelDepth() const { return mDisplay->PixelDepth(); }
  // The glyph rasteriser, made by the first SetDisplay; null before.
  TVxMiniVecDraw* GetGlyphRasteriser() const { return mGlyphRasteriser.get(); }
  void DestroyGlyphRasteriser() { mGlyphRasteriser.reset(); }
  TSdlDisplay* GetSdlDisplay() { return mDisplay.get(); }
  void SetWindowTitle(const char* utf8);
  const str& GetWindowTitle() const { return mWindowTitle; }

  // Cursor.
  bool IsMouseInContent() const { return mDisplay->IsMouseInContent(); }
  void SetCursorPos(int x, int y) { mDisplay->WarpPointer(x, y); }
  void ShowCursor(bool show);
  void SetCursor(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool hardware);
  bool IsCursorShown() const { return mCursorShown; }
  int GetCursorMode() const { return mPointerMode; }

  // Identity and folders.
  str GetProductName() const;
  str GetVersion() const { return mVersion; }
  const str& GetUserFolder() const { return mUserFolder; }
  const str& GetCommonFolder() const { return mCommonFolder; }
  const str& GetDesktopFolder() const { return mDesktopFolder; }
  void OpenBrowser(const char* url);

  TRandom mRandom;
  TTaskList mTaskList;
  // Owned here, deleted by the facade in its teardown order.
  std::unique_ptr<TWindowManager> mWindowManager;
  std::unique_ptr<TAssetManager> mAssetManager;
  std::unique_ptr<TStringTable> mStringTable;
  std::unique_ptr<TSoundManager> mSoundManager;
  TMainFunction mMainFunction = nullptr;
  str mCommandLine;

 private:
  static int SDLCALL FilterCloseRequests(void* self, SDL_Event* event);
  void DeriveFolders();
  void ReturnIdle(TEvent* event);
  // How long the event wait may sleep: until the next task or frame is due.
  int32_t IdleWaitMs() const;
  // Waits that long for an SDL event; true when one came. A stop signal
  // ends the wait early.
  bool WaitForEvent(SDL_Event* os);
  void WaitedIdle();
  void ApplyActions(unsigned actions);
  TInputState CurrentInputState() const;
  void HideSystemCursorInContent();
  void ShowSystemCursorOutside();
  void FrameRateLog();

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
  std::unique_ptr<TSdlDisplay> mDisplay;
  std::unique_ptr<TVxMiniVecDraw> mGlyphRasteriser;
  bool mCursorShown = true;
  bool mFullscreen = false;
  bool mFirstFrameDrawn = false;
  int mPointerMode = 0;
  unsigned mSleepMs = 0;
  // An event arrived since the last quiet pass: polls are due at once.
  bool mInputSincePass = false;
};
