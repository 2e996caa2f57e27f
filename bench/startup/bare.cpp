// The yardstick of the start-up bench: what any SDL2 + OpenGL + OpenAL game
// must do before its first frame (the video subsystem, a window with a
// double-buffered context, the sound device and context), then one cleared
// frame, presented. It writes "frame 1 presented" on stderr once the frame
// is swapped and waits to be stopped, as the game does.
//   startup_bare [--fullscreen]
// With --fullscreen it opens its window full screen at 800 by 600, the way
// the game does on its first start: on X a full-screen window waits for the
// window manager to take it.
#include <SDL.h>
#include <SDL_opengl.h>
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <cstring>

namespace {

void GoFullscreen(SDL_Window* window) {
  SDL_DisplayMode wanted = {};
  wanted.w = 800;
  wanted.h = 600;
  SDL_DisplayMode closest;
  if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) SDL_SetWindowDisplayMode(window, &closest);
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
}

}  // namespace

int main(int argc, char** argv) {
  const bool fullscreen = argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                        SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_HIDDEN : 0));
  if (window == nullptr) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 1;
  SDL_GL_SetSwapInterval(1);
  if (fullscreen) {
    GoFullscreen(window);
    SDL_ShowWindow(window);
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* sound = device ? alcCreateContext(device, nullptr) : nullptr;
  if (sound) alcMakeContextCurrent(sound);
  glViewport(0, 0, 800, 600);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::fprintf(stderr, "frame 1 presented\n");
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  if (sound) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(sound);
  }
  if (device) alcCloseDevice(device);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
