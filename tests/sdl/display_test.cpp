// ctest-labels: foundation;display
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/event.h"
#include "sdl/platformdata.h"
#include "support/test_support.h"

namespace {

// The window, context and modes of the platform layer on a real X display.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    mHome = testsupport::MakeTempDir("display");
    setenv("XDG_DATA_HOME", mHome.c_str(), 1);
    mPlatform = std::make_unique<TSdlPlatformData>("display-test");
  }
  void TearDown() override {
    mPlatform.reset();
    testsupport::RemoveTree(mHome);
  }
  SDL_Window* Window() { return mPlatform->GetSdlDisplay()->Window(); }
  void Size(int* w, int* h) { SDL_GetWindowSize(Window(), w, h); }
  // Pushes the event and then a marker move; fetches up to the marker and
  // tells whether an event of the type came before it. (Bounded by the
  // marker, not by a count: in the background every quiet poll sleeps.)
  bool PushedEventYields(const SDL_Event& event, int32_t type) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
    SDL_Event marker = {};
    marker.type = SDL_MOUSEMOTION;
    marker.motion.windowID = SDL_GetWindowID(Window());
    marker.motion.x = 123;
    marker.motion.y = 45;
    SDL_PushEvent(&marker);
    bool seen = false;
    TEvent e;
    for (int i = 0; i < 10000; ++i) {
      mPlatform->GetEvent(&e);
      if (e.type == type) seen = true;
      if (e.type == TEvent::kMouseMove && e.x == 123 && e.y == 45) break;
    }
    return seen;
  }

  std::string mHome;
  std::unique_ptr<TSdlPlatformData> mPlatform;
};

TEST_F(DisplayTest, LaterSetDisplayReusesWindowAndContext) {
  mPlatform->SetDisplay(640, 480, false);
  SDL_Window* window = Window();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(mPlatform->GetPixelDepth(), 32);
  EXPECT_GE(mPlatform->GetSdlDisplay()->DepthBits(), 24);
  TVxMiniVecDraw* rasteriser = mPlatform->GetGlyphRasteriser();
  EXPECT_NE(rasteriser, nullptr);

  mPlatform->SetDisplay(640, 480, false);
  EXPECT_EQ(Window(), window);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
  EXPECT_EQ(mPlatform->GetGlyphRasteriser(), rasteriser);

  mPlatform->SetDisplay(800, 600, false);
  EXPECT_EQ(Window(), window);
  int w = 0, h = 0;
  Size(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  unsigned dw = 0, dh = 0;
  bool fs = true;
  mPlatform->GetDisplay(&dw, &dh, &fs);
  EXPECT_EQ(dw, 800u);
  EXPECT_EQ(dh, 600u);
  EXPECT_FALSE(fs);
}

TEST_F(DisplayTest, TitleGoesToTheWindow) {
  EXPECT_STREQ(mPlatform->GetWindowTitle().c_str(), "display-test");
  mPlatform->SetDisplay(320, 200, false);
  EXPECT_STREQ(SDL_GetWindowTitle(Window()), "display-test");
  mPlatform->SetWindowTitle("Odette \xE2\x80\x93 Hollis");
  EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Odette \xE2\x80\x93 Hollis");
}

TEST_F(DisplayTest, FullScreenSwitchesAndASecondRequestChangesNothing) {
  mPlatform->SetDisplay(800, 600, false);
  EXPECT_TRUE(mPlatform->SetFullscreen(true));
  EXPECT_TRUE(mPlatform->IsFullscreen());
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  SDL_Window* window = Window();
  EXPECT_TRUE(mPlatform->SetFullscreen(true));
  EXPECT_EQ(Window(), window);
  EXPECT_TRUE(mPlatform->IsFullscreen());

  EXPECT_TRUE(mPlatform->SetFullscreen(false));
  EXPECT_FALSE(mPlatform->IsFullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  int w = 0, h = 0;
  Size(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

TEST_F(DisplayTest, FullScreenIsWhatTheWindowIsNotWhatWasAsked) {
  // Full screen asked for, and the window left as a window behind the
  // game's back (a refused request, or the window manager's own key).
  mPlatform->SetDisplay(800, 600, true);
  ASSERT_TRUE(mPlatform->IsFullscreen());
  SDL_SetWindowFullscreen(Window(), 0);
  EXPECT_FALSE(mPlatform->IsFullscreen());
  bool fs = true;
  mPlatform->GetDisplay(nullptr, nullptr, &fs);
  EXPECT_FALSE(fs);
  // Asking for full screen again is not taken for a request already met.
  EXPECT_TRUE(mPlatform->SetFullscreen(true));
  EXPECT_TRUE(mPlatform->IsFullscreen());
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(DisplayTest, OptionReturnTogglesFullScreen) {
  mPlatform->SetDisplay(800, 600, false);
  SDL_SetModState(KMOD_LALT);
  SDL_Event key = {};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  EXPECT_TRUE(PushedEventYields(key, TEvent::kDisplayModeChanged));
  EXPECT_TRUE(mPlatform->IsFullscreen());

  // Not while a movie plays.
  gbFlashPlaying = true;
  EXPECT_FALSE(PushedEventYields(key, TEvent::kDisplayModeChanged));
  EXPECT_TRUE(mPlatform->IsFullscreen());
  gbFlashPlaying = false;
  SDL_SetModState(KMOD_NONE);
}

TEST_F(DisplayTest, CursorPositionIsInContentCoordinates) {
  mPlatform->SetDisplay(400, 300, false);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(Window(), &wx, &wy);
  mPlatform->SetCursorPos(10, 20);
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  EXPECT_EQ(gx - wx, 10);
  EXPECT_EQ(gy - wy, 20);
}

}  // namespace
