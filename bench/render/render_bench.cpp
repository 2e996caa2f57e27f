// Frame time of many textured, rotated, alpha-blended sprites of 64 x 64 and
// of 8 x 8 pixels drawn through the renderer, beside a plain OpenGL floor that
// draws the same quads from one vertex array in one call. Run in a release
// build under an X display: bench_render [frames at 2,000 sprites [pixels
// [sprites]]] (fewer sprites draw more frames, more sprites fewer). Engine and floor frames are
// drawn in turn; each figure is the median frame.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/floor_frame.h"
#include "core/files/asset.h"
#include "core/render/drawspec.h"
#include "core/base/random.h"
#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/gltexturedata.h"

namespace {

// Compares drawing sprites through TRenderer with drawing the same quads by bare OpenGL.
// Placements and MakeSpriteTexture make the input; EngineFrame and FloorFrame prepare their data
// once and return closures that each draw one frame, which MedianFrames times. Both closures use
// the same window, context and texture, so the floor frame sets the OpenGL state it needs itself.
constexpr int kWidth = 800, kHeight = 600;

struct TPlacement {
  float x, y, angle;
};

std::vector<TPlacement> Placements(int count) {
  TRandom random;
  // The fixed seed gives both sprite sizes and repeated runs the same placements for a given
  // count.
  random.Seed(12345);
  std::vector<TPlacement> out(static_cast<size_t>(count));
  for (TPlacement& p : out) {
    p.x = float(random.Rand32() % kWidth);
    p.y = float(random.Rand32() % kHeight);
    // An angle in radians, in thousandths, up to about a full turn: 3141 becomes 3.141, roughly
    // half a turn.
    p.angle = float(random.Rand32() % 6283) / 1000.0f;
  }
  return out;
}

// A disc in a square of side pixels.
std::shared_ptr<TTexture> MakeSpriteTexture(int side) {
  auto texture = TTexture::Create(unsigned(side), unsigned(side), true);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  texture->Lock(&pixels, &pitch);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int dx = x - side / 2, dy = y - side / 2;
      // For side 8 the limit is 16: the pixel at (4, 0) has dx 0 and dy -4, and 16 < 16 fails, so
      // it is transparent.
      unsigned char a = dx * dx + dy * dy < (side / 2) * (side / 2) ? 255 : 0;
      // Rows lie pitch pixels apart, which need not equal side.
      pixels[size_t(y) * pitch + x] = TColor32(uint8_t(x * 256 / side), uint8_t(y * 256 / side), 128, a);
    }
  texture->Unlock();
  return texture;
}

using TFrame = std::function<void()>;

// A frame drawing the sprites through the renderer.
TFrame EngineFrame(TRenderer* renderer, const std::shared_ptr<TTexture>& texture,
                   const std::vector<TPlacement>& placements) {
  auto root = TSprite::Create(0);
  for (const TPlacement& p : placements) {
    auto sprite = TSprite::Create(0, texture);
    sprite->mSpec = TDrawSpec(TVec2(p.x, p.y), 0.7f);
    sprite->mSpec.mMatrix.Rotate(p.angle);
    root->AddChild(sprite);
  }
  // The closure holds root, so the tree is built once, outside the timing, and outlives this
  // function.
  return [renderer, root] {
    renderer->BeginDraw(false);
    renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), nullptr);
    root->Draw(TDrawSpec(), -1);
    renderer->End2d();
    renderer->EndDraw(true);
    // Waits for OpenGL to complete the frame, so the time covers the drawing and not just the
    // queueing of commands; EndFloorFrame does the same.
    glFinish();
  };
}

struct TFloorVertex {
  float x, y, z;
  unsigned char rgba[4];
  float u, v;
};

// The same quads as triangles in one array, one draw call per frame.
TFrame FloorFrame(SDL_Window* window, const std::shared_ptr<TTexture>& texture,
                  const std::vector<TPlacement>& placements) {
  auto* data = static_cast<TGLTextureData*>(texture->GetTextureData());
  const float side = float(texture->GetWidth()), half = side / 2;
  // The stored texture may be larger than the picture, so the coordinates stop at the used part:
  // 64 pixels in a width of 128 would give 0.5.
  float iu = side / float(data->mInternalWidth), iv = side / float(data->mInternalHeight);
  auto vertices = std::make_shared<std::vector<TFloorVertex>>();
  vertices->reserve(placements.size() * 6);
  const float corner[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  const float uv[4][2] = {{0, 0}, {iu, 0}, {iu, iv}, {0, iv}};
  for (const TPlacement& p : placements) {
    float c = std::cos(p.angle), s = std::sin(p.angle);
    TFloorVertex quad[4];
    for (int i = 0; i < 4; ++i) {
      // Rotates the corner about the centre, then moves it. With side 64, angle 0 and p at (100,
      // 50), corner 0 lands at (68, 18). The alpha 178 is 0.7 of 255, matching the 0.7 given to
      // TDrawSpec in EngineFrame.
      quad[i] = {corner[i][0] * c - corner[i][1] * s + p.x, corner[i][0] * s + corner[i][1] * c + p.y, 0.1f,
                 {255, 255, 255, 178}, uv[i][0], uv[i][1]};
    }
    // Two triangles share the diagonal from corner 0 to corner 2, hence six vertices per sprite.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices->push_back(quad[i]);
  }
  GLuint name = GLuint(data->GetGLName());
  // Only the texture's OpenGL name is captured, so the caller must keep the texture alive while
  // the frame is in use.
  return [window, vertices, name] {
    const std::vector<TFloorVertex>& v = *vertices;
    glViewport(0, 0, kWidth, kHeight);
    // glClear is limited by the scissor rectangle, so the test goes off first; EndFloorFrame turns
    // it on again.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is kHeight and top is 0, so y grows downwards and one unit is one pixel.
    glOrtho(0, kWidth, kHeight, 0, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(TFloorVertex), &v[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TFloorVertex), v[0].rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TFloorVertex), &v[0].u);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
    EndFloorFrame(window);
  };
}

double Milliseconds(const TFrame& frame) {
  auto start = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; eight
// values give the mean of the sorted fourth and fifth.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median milliseconds per frame of the two, drawn in turn so that a change
// in the machine's speed falls on both alike.
std::pair<double, double> MedianFrames(const TFrame& a, const TFrame& b, int frames) {
  // One untimed frame of each keeps first-use costs out of the figures.
  a();
  b();
  std::vector<double> ta, tb;
  for (int i = 0; i < frames; ++i) {
    ta.push_back(Milliseconds(a));
    tb.push_back(Milliseconds(b));
  }
  return {Median(ta), Median(tb)};
}

}  // namespace

int main(int argc, char** argv) {
  int framesAt2000 = argc > 1 ? std::atoi(argv[1]) : 40;
  // Optionally one sprite size and one count only, for profiling.
  int onlySide = argc > 2 ? std::atoi(argv[2]) : 0, onlyCount = argc > 3 ? std::atoi(argv[3]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  // These attributes take effect only if set before the window is created.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
    return 1;
  }
  // With no wait for the display's refresh, a swap does not round the frame time up to it.
  SDL_GL_SetSwapInterval(0);
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  {
    // The block ends before the context is deleted, so what it holds is released while OpenGL is
    // still available.
    TAssetManager assets;
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->GetDisplayHandler()->SetDisplay(kWidth, kHeight, false, false, false, false);
    renderer->SetOption("texture_rectangle", "1");
    renderer->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
    std::printf("%6s %8s %12s %12s %8s %14s\n", "pixels", "sprites", "engine ms", "floor ms", "ratio",
                "engine us/spr");
    for (int side : {64, 8}) {
      // Zero means no filter; a size other than 64 or 8 leaves only the table's heading.
      if (onlySide && side != onlySide) continue;
      auto texture = MakeSpriteTexture(side);
      for (int count : {500, 2000, 8000, 32000}) {
        if (onlyCount && count != onlyCount) continue;
        // Keeps the total of sprites drawn about even: with 40, a count of 500 gets 160 frames,
        // 8000 gets 10, and 32000 would get 2 but is raised to 8.
        int frames = std::max(8, framesAt2000 * 2000 / count);
        std::vector<TPlacement> placements = Placements(count);
        auto [engine, floor] =
            MedianFrames(EngineFrame(renderer, texture, placements), FloorFrame(window, texture, placements), frames);
        std::printf("%6d %8d %12.3f %12.3f %8.2f %14.3f\n", side, count, engine, floor, engine / floor,
                    engine * 1000.0 / count);
        std::fflush(stdout);
      }
    }
    TRenderer::ShutDown();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
