#pragma once
// The end of a floor frame of the renderer benchmarks: plain OpenGL drawn
// with client arrays, shown and waited for.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>

inline void EndFloorFrame(SDL_Window* window) {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  SDL_GL_SwapWindow(window);
  glFinish();
  glEnable(GL_SCISSOR_TEST);  // as the renderer keeps it
}
