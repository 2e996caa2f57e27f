/*
 * Owns one SDL window with its OpenGL context and moves it between windowed and full-screen
 * display. SetDisplay is the main entry: it creates the window on first use, then applies size and
 * mode, shows it and makes the context current. The requested size in mWidth and mHeight drives
 * mode choice, pointer tests and the return from full screen, so it is stored before those run.
 * Failure to create or bind the context ends the process, while a refused full-screen mode or
 * vertical sync is only logged.
 */
#include "sdl/display.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <SDL_opengl.h>

#include "core/base/debug.h"
#include "sdl/gldriverpin.h"

namespace {

// SDL reads these attributes when the window and context are created, so they must be set before
// each attempt; later changes do not affect an existing window.
void RequestPixelFormat(int depthBits) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
  // A legacy (compatibility) context: the renderer draws with OpenGL 1.x calls.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

}  // namespace

// Full screen is left while the window still exists, and the context is released before it is
// deleted; the window goes last.
TSdlDisplay::~TSdlDisplay() {
  if (mWindow == nullptr) return;
  if (mInFullscreenMode) EndFullscreen();
  if (mContext != nullptr) {
    vodad::KeepGLDriverLoaded();
    if (SDL_GL_MakeCurrent(mWindow, nullptr) != 0) FailGL(__FILE__, __LINE__);
    SDL_GL_DeleteContext(mContext);
  }
  SDL_DestroyWindow(mWindow);
}

// Does not return, so callers need no recovery path after it. A status of -2 is seen by a Linux
// shell as 254.
void TSdlDisplay::FailGL(const char* file, int line) {
  std::fprintf(stderr, "aglGetError %s in file %s at line %d\n", SDL_GetError(), file, line);
  std::exit(-2);
}

uint32_t TSdlDisplay::WindowId() const { return mWindow ? SDL_GetWindowID(mWindow) : 0; }

bool TSdlDisplay::CreateWindow(unsigned width, unsigned height, const char* title) {
  // Hidden at first, so that SetDisplay can size and place the window before it is seen.
  const int flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  // 32-bit depth buffers are rare on Linux; 24 is the usual fallback.
  for (int depthBits : {32, 24}) {
    RequestPixelFormat(depthBits);
    mWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(width), static_cast<int>(height), flags);
    if (mWindow == nullptr) continue;
    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext != nullptr) break;
    // The pixel format belongs to the window, so another depth needs a new one. Clearing the
    // pointer also makes a null mWindow after the loop mean that no depth worked.
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
  }
  if (mWindow == nullptr) FailGL(__FILE__, __LINE__);
  vodad::KeepGLDriverLoaded();
  CreateContext();
  return true;
}

void TSdlDisplay::CreateContext() {
  // The attribute queries and the swap interval below act on the current context, so this comes
  // first.
  if (SDL_GL_MakeCurrent(mWindow, mContext) != 0) FailGL(__FILE__, __LINE__);
  int red = 0, green = 0, blue = 0, alpha = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &mDepthBits);
  // Counts the bits the driver granted, not those requested: 8+8+8+8 gives 32, and 5+6+5+0 gives
  // 16.
  mPixelDepth = red + green + blue + alpha;
  // Software and virtual displays often refuse to wait for the refresh.
  if (SDL_GL_SetSwapInterval(1) != 0)
    WriteDbg("Display: vertical sync refused (%s); presenting without it", SDL_GetError());
}

// Returns true only when this call made the window and its context; later changes of size or mode
// keep both.
bool TSdlDisplay::SetDisplay(unsigned width, unsigned height, bool fullscreen, const char* title) {
  bool created = false;
  if (mWindow == nullptr) {
    CreateWindow(width, height, title);
    created = true;
  }
  // Full screen is left with the old size still stored; the new size is applied to an ordinary
  // window afterwards.
  if (mInFullscreenMode) EndFullscreen();
  if (width != mWidth || height != mHeight)
    SDL_SetWindowSize(mWindow, static_cast<int>(width), static_cast<int>(height));
  // Stored before BeginFullscreen, which looks for a display mode of this size.
  mWidth = width;
  mHeight = height;
  if (fullscreen)
    BeginFullscreen();
  else
    Centre();
  SDL_ShowWindow(mWindow);
  if (created) SDL_RaiseWindow(mWindow);
  if (!MakeCurrent()) FailGL(__FILE__, __LINE__);
  WarpPointer(static_cast<int>(width / 2), static_cast<int>(height / 2));
  // Read last, since full screen may have switched the display to a mode with another rate.
  ReadRefreshRate();
  return created;
}

void TSdlDisplay::ReadRefreshRate() {
  SDL_DisplayMode mode = {};
  // The default stands when the query fails or SDL reports 0, its value for an unknown rate.
  mRefreshHz = kDefaultRefreshHz;
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    mRefreshHz = mode.refresh_rate;
}

void TSdlDisplay::BeginFullscreen() {
  if (mWindow == nullptr) return;
  SDL_DisplayMode wanted = {};
  wanted.w = static_cast<int>(mWidth);
  wanted.h = static_cast<int>(mHeight);
  SDL_DisplayMode closest;
  int display = SDL_GetWindowDisplayIndex(mWindow);
  // SDL returns null when no mode is large enough; the window then keeps the display mode it had.
  // The mode has to be chosen before the switch to full screen below.
  if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) != nullptr)
    SDL_SetWindowDisplayMode(mWindow, &closest);
  SDL_SetWindowPosition(mWindow, 0, 0);
  if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) != 0)
    WriteDbg("Display: full screen refused (%s)", SDL_GetError());
  // Set even when SDL refused, so that EndFullscreen still runs and restores size and position.
  // IsWindowFullscreen asks SDL for the actual state.
  mInFullscreenMode = true;
}

bool TSdlDisplay::IsWindowFullscreen() const {
  return mWindow != nullptr && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void TSdlDisplay::EndFullscreen() {
  if (mWindow == nullptr) return;
  SDL_SetWindowFullscreen(mWindow, 0);
  mInFullscreenMode = false;
  // The display may have had no mode of the game's size: the window took
  // the screen's, so it gets its own size back.
  SDL_SetWindowSize(mWindow, static_cast<int>(mWidth), static_cast<int>(mHeight));
  Centre();
}

void TSdlDisplay::Centre() {
  SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void TSdlDisplay::SetTitle(const char* utf8) {
  if (mWindow != nullptr) SDL_SetWindowTitle(mWindow, utf8);
}

void TSdlDisplay::Show() {
  if (mWindow != nullptr) SDL_ShowWindow(mWindow);
}

void TSdlDisplay::Hide() {
  if (mWindow != nullptr) SDL_HideWindow(mWindow);
}

void TSdlDisplay::Minimize() {
  if (mWindow != nullptr) SDL_MinimizeWindow(mWindow);
}

void TSdlDisplay::Raise() {
  // Called on every quiet poll in full screen: only ask when needed.
  if (mWindow != nullptr && SDL_GetKeyboardFocus() != mWindow) SDL_RaiseWindow(mWindow);
}

// False without a window as well as on an SDL error, so callers can test this alone.
bool TSdlDisplay::MakeCurrent() {
  return mWindow != nullptr && SDL_GL_MakeCurrent(mWindow, mContext) == 0;
}

void TSdlDisplay::SwapBuffers() {
  if (mWindow != nullptr) SDL_GL_SwapWindow(mWindow);
}

// Leaves the viewport on the whole window and the clear colour at zero for whatever draws next.
void TSdlDisplay::DrawBlankFrame() {
  if (!MakeCurrent()) return;
  glViewport(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight));
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapBuffers();
}

bool TSdlDisplay::IsMouseInContent() const {
  // Mouse coordinates are relative to the window with mouse focus, so they mean something here
  // only when that window is this one.
  if (mWindow == nullptr || SDL_GetMouseFocus() != mWindow) return false;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  // The far edges are exclusive: at a width of 800, x of 799 is inside and 800 is not.
  return x >= 0 && y >= 0 && x < static_cast<int>(mWidth) && y < static_cast<int>(mHeight);
}

void TSdlDisplay::WarpPointer(int x, int y) {
  if (mWindow != nullptr) SDL_WarpMouseInWindow(mWindow, x, y);
}

// Gives 0 when video is not initialised or the query fails, so callers must treat 0 as unknown.
int TSdlDisplay::MainDisplayHeight() {
  SDL_Rect bounds;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(0, &bounds) != 0) return 0;
  return bounds.h;
}

// The offscreen and dummy drivers show nothing, so they pass only if the request names them:
// "x11,dummy" accepts dummy, while a null request accepts neither.
bool TSdlDisplay::DriverShowsWindows(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  if (strcasecmp(driver, "offscreen") != 0 && strcasecmp(driver, "dummy") != 0) return true;
  // The request may be a comma-separated list of drivers to try.
  std::string list = requested != nullptr ? requested : "";
  // After the last entry, end is the list's size and start becomes one more, which ends the loop.
  // An empty list is compared once, as an empty name.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Returns only when a usable driver is running; otherwise it logs the reason and exits the
// process.
void TSdlDisplay::RequireVisibleDriver(bool started) {
  const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
  if (started && DriverShowsWindows(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) return;
  const char* display = std::getenv("DISPLAY");
  std::string place = display != nullptr && display[0] != '\0' ? std::string("DISPLAY=") + display : "DISPLAY is not set";
  // The error text is copied before SDL_Quit shuts SDL down.
  std::string why = started ? std::string("only SDL's ") + driver + " driver started" : SDL_GetError();
  WriteDbg("No display found (%s; %s): the game needs an X display to show its window", place.c_str(), why.c_str());
  SDL_Quit();
  std::exit(EXIT_FAILURE);
}
