// Frame time of many textured, rotated, alpha-blended 64 x 64 sprites drawn
// through the renderer, beside a plain OpenGL floor that draws the same quads
// from one vertex array in one call. Run in a release build under an X
// display: bench_render [frames]
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/files/asset.h"
#include "core/render/drawspec.h"
#include "core/base/random.h"
#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/gltexturedata.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kSide = 64;

struct TPlacement {
  float x, y, angle;
};

std::vector<TPlacement> Placements(int count) {
  TRandom random;
  random.Seed(12345);
  std::vector<TPlacement> out(static_cast<size_t>(count));
  for (TPlacement& p : out) {
    p.x = float(random.Rand32() % kWidth);
    p.y = float(random.Rand32() % kHeight);
    p.angle = float(random.Rand32() % 6283) / 1000.0f;
  }
  return out;
}

std::shared_ptr<TTexture> MakeSpriteTexture() {
  auto texture = TTexture::Create(kSide, kSide, true);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  texture->Lock(&pixels, &pitch);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      int dx = x - kSide / 2, dy = y - kSide / 2;
      unsigned char a = dx * dx + dy * dy < (kSide / 2) * (kSide / 2) ? 255 : 0;
      pixels[size_t(y) * pitch + x] = TColor32(uint8_t(x * 4), uint8_t(y * 4), 128, a);
    }
  texture->Unlock();
  return texture;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Milliseconds per frame drawing the sprites through the renderer.
double EngineFrame(TRenderer* renderer, const std::shared_ptr<TTexture>& texture,
                   const std::vector<TPlacement>& placements, int frames) {
  auto root = TSprite::Create(0);
  for (const TPlacement& p : placements) {
    auto sprite = TSprite::Create(0, texture);
    sprite->mSpec = TDrawSpec(TVec2(p.x, p.y), 0.7f);
    sprite->mSpec.mMatrix.Rotate(p.angle);
    root->AddChild(sprite);
  }
  auto frame = [&] {
    renderer->BeginDraw(false);
    renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), nullptr);
    root->Draw(TDrawSpec(), -1);
    renderer->End2d();
    renderer->EndDraw(true);
    glFinish();
  };
  frame();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  return Seconds(start) * 1000.0 / frames;
}

struct TFloorVertex {
  float x, y, z;
  unsigned char rgba[4];
  float u, v;
};

// The same quads as triangles in one array, one draw call per frame.
double FloorFrame(SDL_Window* window, const std::shared_ptr<TTexture>& texture,
                  const std::vector<TPlacement>& placements, int frames) {
  auto* data = static_cast<TGLTextureData*>(texture->GetTextureData());
  float iu = float(kSide) / float(data->mInternalWidth), iv = float(kSide) / float(data->mInternalHeight);
  std::vector<TFloorVertex> vertices;
  vertices.reserve(placements.size() * 6);
  const float corner[4][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
  const float uv[4][2] = {{0, 0}, {iu, 0}, {iu, iv}, {0, iv}};
  for (const TPlacement& p : placements) {
    float c = std::cos(p.angle), s = std::sin(p.angle);
    TFloorVertex quad[4];
    for (int i = 0; i < 4; ++i) {
      quad[i] = {corner[i][0] * c - corner[i][1] * s + p.x, corner[i][0] * s + corner[i][1] * c + p.y, 0.1f,
                 {255, 255, 255, 178}, uv[i][0], uv[i][1]};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(quad[i]);
  }
  auto frame = [&] {
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(data->GetGLName()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(TFloorVertex), &vertices[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TFloorVertex), vertices[0].rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TFloorVertex), &vertices[0].u);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    SDL_GL_SwapWindow(window);
    glFinish();
  };
  frame();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  glEnable(GL_SCISSOR_TEST);
  return Seconds(start) * 1000.0 / frames;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 40;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  {
    TAssetManager assets;
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->GetDisplayHandler()->SetDisplay(kWidth, kHeight, false, false, false, false);
    renderer->SetOption("texture_rectangle", "1");
    renderer->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
    auto texture = MakeSpriteTexture();
    std::printf("%8s %12s %12s %8s %14s\n", "sprites", "engine ms", "floor ms", "ratio", "engine us/spr");
    for (int count : {500, 2000, 8000}) {
      std::vector<TPlacement> placements = Placements(count);
      double engine = EngineFrame(renderer, texture, placements, frames);
      double floor = FloorFrame(window, texture, placements, frames);
      std::printf("%8d %12.3f %12.3f %8.2f %14.3f\n", count, engine, floor, engine / floor, engine * 1000.0 / count);
    }
    texture.reset();
    TRenderer::ShutDown();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
