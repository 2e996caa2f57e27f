/*
 * Makes one hidden SDL window and OpenGL context on the first call and gives later calls the same
 * result.
 */
#include "support/gl_test_context.h"

#include <SDL2/SDL.h>

#include "sdl/gldriverpin.h"

namespace testsupport {

bool MakeTestGLContext(std::string* why) {
  static SDL_GLContext sContext = nullptr;
  static std::string sWhy;
  static bool sTried = false;
  // A failed first attempt is not repeated; its SDL error answers every later call.
  if (!sTried) {
    sTried = true;
    SDL_Window* window = nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
      window = SDL_CreateWindow("gl tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) sContext = SDL_GL_CreateContext(window);
    if (sContext) vodad::KeepGLDriverLoaded();
    if (!sContext) sWhy = SDL_GetError();
  }
  if (why) *why = sWhy;
  return sContext != nullptr;
}

}  // namespace testsupport
