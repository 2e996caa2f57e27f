#pragma once
// The one main window and its OpenGL context, on SDL2. Kept apart from the
// platform layer so that the renderer's display handler can take it over.
#include <SDL.h>

#include <cstdint>

class TSdlDisplay {
 public:
  TSdlDisplay() = default;
  // Leaves full screen, releases the context and closes the window.
  ~TSdlDisplay();
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  // Creates the window and context on the first call (returns true then);
  // later calls only resize the content and switch the mode.
  bool SetDisplay(unsigned width, unsigned height, bool fullscreen, const char* title);
  // Full screen at the current size, or back to a centred window.
  void BeginFullscreen();
  void EndFullscreen();

  bool HasWindow() const { return mWindow != nullptr; }
  SDL_Window* Window() const { return mWindow; }
  uint32_t WindowId() const;
  unsigned Width() const { return mWidth; }
  unsigned Height() const { return mHeight; }
  // Whether the display runs in the game's mode right now.
  bool InFullscreenMode() const { return mInFullscreenMode; }
  // Whether the window is full screen as SDL sees it: a request the system
  // refused, or a window manager that took the window out of full screen,
  // leaves a window.
  bool IsWindowFullscreen() const;
  // Bits per pixel of the chosen pixel format (0 before the first display).
  int PixelDepth() const { return mPixelDepth; }
  int DepthBits() const { return mDepthBits; }
  // The refresh rate of the display the window is on, in Hz; 60 when the
  // display does not say (read at each SetDisplay).
  int RefreshRateHz() const { return mRefreshHz; }
  static constexpr int kDefaultRefreshHz = 60;

  void SetTitle(const char* utf8);
  void Show();
  void Hide();
  void Minimize();
  void Raise();
  bool MakeCurrent();
  void SwapBuffers();
  // Fills the frame with transparent black and presents it.
  void DrawBlankFrame();
  // Pointer position inside the content, and whether it lies inside.
  bool IsMouseInContent() const;
  void WarpPointer(int x, int y);

  // Height of the main screen in pixels (0 without video).
  static int MainDisplayHeight();
  // Whether windows of the video driver in use reach a user. SDL falls back
  // to its offscreen driver when no display answers, and a game nobody can
  // see must not run; that driver and the dummy one count only when
  // requested names them (SDL_VIDEODRIVER, as tests set it).
  static bool DriverShowsWindows(const char* driver, const char* requested);
  // Ends the process with status 1 and one line when SDL's video could not
  // start (started false) or its driver shows no window.
  static void RequireVisibleDriver(bool started);

 private:
  bool CreateWindow(unsigned width, unsigned height, const char* title);
  void CreateContext();
  void Centre();
  void ReadRefreshRate();
  [[noreturn]] static void FailGL(const char* file, int line);

  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  bool mInFullscreenMode = false;
  int mPixelDepth = 0;
  int mDepthBits = 0;
  int mRefreshHz = kDefaultRefreshHz;
};
