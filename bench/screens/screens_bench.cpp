// Frame cost of the game's own screens - the main menu, the city map and a
// hidden-object scene of the sample data - drawn again and again through the
// window manager as the game draws them, beside a floor that draws the same
// pictures (every textured quad, text picture, line and fill the screen sent
// to the renderer in one recorded frame) with one plain OpenGL call each,
// after one glClear. Engine and floor frames are drawn in turn and each ends
// with the buffer swap and glFinish; each figure is the median of the frames,
// with the first and third quartiles beside it, in wall milliseconds, CPU
// milliseconds of the process (OpenGL's own threads included) and of the
// main thread alone.
//
// Run in a release build under an X display:
//   bench_screens [frames [first-screen-seconds]] [--spans] [--shots DIR]
// frames per screen default to 200; the game's files go to XDG_DATA_HOME (set
// it to a scratch folder). --spans times the engine with every text drawn as
// glyph spans (the floor is recorded with text pictures all the same).
// --shots writes each screen's engine and floor frames as PPM pictures, to
// see what was measured.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/floor_frame.h"
#include "core/base/event.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/platform/resourcefolder.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/text/textpicture.h"
#include "core/ui/windowhost.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/cursors.h"
#include "game/core/gameservices.h"
#include "game/core/levelmanager.h"
#include "game/core/registerwindows.h"
#include "game/core/service.h"
#include "game/core/venturn.h"
#include "gl/gltexturedata.h"

namespace {

int sFrames = 200;
double sFirstScreenSeconds = 4;
std::string sShots;
bool sSpans = false;

// ---- the floor: one recorded frame, replayed with plain OpenGL ------------------------

struct TPicture {
  GLenum primitive = GL_TRIANGLE_FAN;
  std::vector<TTransformedLitVert> vertices;  // in the frame's pixels
  std::vector<unsigned short> indices;
  std::shared_ptr<TTexture> texture;  // kept alive for the replay
  GLuint name = 0;                    // 0: untextured
  int blend = TRenderer::kBlendNormal;
};

GLenum PrimitiveOf(TRenderer::EDrawType type) {
  switch (type) {
    case TRenderer::kDrawLines: return GL_LINES;
    case TRenderer::kDrawLineStrip: return GL_LINE_STRIP;
    case TRenderer::kDrawTriangles: return GL_TRIANGLES;
    case TRenderer::kDrawTriangleStrip: return GL_TRIANGLE_STRIP;
    case TRenderer::kDrawTriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_POINTS;
  }
}

class TFrameRecorder : public TDrawRecorder {
 public:
  void OnDraw(TRenderer::EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count,
              const std::shared_ptr<TTexture>& texture, TRenderer::EBlendMode blend, const TRect& viewport) override {
    TPicture picture;
    picture.primitive = PrimitiveOf(type);
    const auto* vertices = static_cast<const TTransformedLitVert*>(set.GetVertices());
    picture.vertices.assign(vertices, vertices + set.GetCount());
    // Viewport pixels become frame pixels; prescaled ones already are.
    if (set.GetKind() == TVertexSet::kTransformedLit)
      for (TTransformedLitVert& v : picture.vertices) {
        v.mPosition.x += float(viewport.left);
        v.mPosition.y += float(viewport.top);
      }
    if (indices) picture.indices.assign(indices, indices + count);
    const bool untextured = type == TRenderer::kDrawPointsUntextured || type == TRenderer::kDrawLines ||
                            type == TRenderer::kDrawLineStrip;
    if (texture && !untextured && texture->GetTextureData()) {
      picture.texture = texture;
      int name = static_cast<TGLTextureData*>(texture->GetTextureData())->GetGLName();
      picture.name = name > 0 ? GLuint(name) : 0;
    }
    picture.blend = blend;
    mPictures.push_back(std::move(picture));
  }
  void OnFill(const TRect& rect, const TColor& colour) override {
    // The screen's first fill of the whole frame is the floor's glClear.
    if (mPictures.empty() && !mCleared && rect.left <= 0 && rect.top <= 0 && rect.right >= mWidth &&
        rect.bottom >= mHeight) {
      mCleared = true;
      mClearColour = colour;
      return;
    }
    TPicture fill;
    fill.blend = TRenderer::kBlendOpaque;
    const float corners[4][2] = {{float(rect.left), float(rect.top)},
                                 {float(rect.right), float(rect.top)},
                                 {float(rect.right), float(rect.bottom)},
                                 {float(rect.left), float(rect.bottom)}};
    for (const auto& c : corners) {
      TTransformedLitVert v;
      v.mPosition = TVec3(c[0], c[1], 0.1f);
      v.mDiffuse = TColor32(colour);
      fill.vertices.push_back(v);
    }
    mPictures.push_back(std::move(fill));
  }

  int mWidth = 800, mHeight = 600;
  std::vector<TPicture> mPictures;
  bool mCleared = false;
  TColor mClearColour = TColor(0, 0, 0, 1);
};

void ApplyBlend(int mode) {
  switch (mode) {
    case TRenderer::kBlendOpaque: glDisable(GL_BLEND); return;
    case TRenderer::kBlendAdditiveAlpha: glEnable(GL_BLEND); glBlendFunc(GL_SRC_ALPHA, GL_ONE); return;
    case TRenderer::kBlendSubtractive: glEnable(GL_BLEND); glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); return;
    case TRenderer::kBlendMultiplicative: glEnable(GL_BLEND); glBlendFunc(GL_ZERO, GL_SRC_COLOR); return;
    default: glEnable(GL_BLEND); glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); return;
  }
}

void FloorFrame(const TFrameRecorder& frame, SDL_Window* window) {
  glViewport(0, 0, frame.mWidth, frame.mHeight);
  glDisable(GL_SCISSOR_TEST);
  const TColor& c = frame.mClearColour;
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, frame.mWidth, frame.mHeight, 0, 1, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  int blend = -2;
  GLuint bound = ~0u;
  for (const TPicture& p : frame.mPictures) {
    if (p.blend != blend) ApplyBlend(blend = p.blend);
    if (p.name != bound) {
      if (p.name) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, p.name);
      } else {
        glDisable(GL_TEXTURE_2D);
      }
      bound = p.name;
    }
    const TTransformedLitVert* v = p.vertices.data();
    glVertexPointer(3, GL_FLOAT, sizeof *v, &v->mPosition);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof *v, &v->mDiffuse);
    glTexCoordPointer(2, GL_FLOAT, sizeof *v, &v->mUV);
    if (p.indices.empty())
      glDrawArrays(p.primitive, 0, GLsizei(p.vertices.size()));
    else
      glDrawElements(p.primitive, GLsizei(p.indices.size()), GL_UNSIGNED_SHORT, p.indices.data());
  }
  EndFloorFrame(window);
}

// ---- the engine: the screen drawn by the window manager ------------------------------

void EngineFrame(TWindowManager* manager) {
  TWindowPainter* painter = TWindowPainter::Current();
  if (painter->BeginDraw()) {
    manager->DrawLayer(TWindow::kDrawNormal);
    painter->EndDraw();
  }
  glFinish();
}

// ---- timing ----------------------------------------------------------------------------

struct TCost {
  double wall, cpu, main;
};

double CpuMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

TCost Time(const std::function<void()>& frame) {
  const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  const auto start = std::chrono::steady_clock::now();
  frame();
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {wall, CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu, CpuMs(CLOCK_THREAD_CPUTIME_ID) - main};
}

struct TSeries {
  std::vector<double> engine, floor, ratio;
  void Add(double e, double f) {
    engine.push_back(e);
    floor.push_back(f);
    ratio.push_back(f > 0 ? e / f : 0);
  }
};

// Median, first and third quartile.
struct TSpread {
  double q1, median, q3;
};

TSpread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  auto at = [&](double f) { return values[size_t(f * double(values.size() - 1) + 0.5)]; };
  return {at(0.25), at(0.5), at(0.75)};
}

void Print(const char* screen, const char* what, const TSeries& series) {
  TSpread e = SpreadOf(series.engine), f = SpreadOf(series.floor), r = SpreadOf(series.ratio);
  std::printf("%-20s %-4s engine %7.2f ms (%.2f-%.2f)  floor %7.2f ms (%.2f-%.2f)  ratio %5.2f (%.2f-%.2f)\n", screen,
              what, e.median, e.q1, e.q3, f.median, f.q1, f.q3, r.median, r.q1, r.q3);
}

void WriteShot(const std::string& name) {
  if (sShots.empty()) return;
  TDisplayHandler* display = TRenderer::GetInstance()->GetDisplayHandler();
  unsigned width = 0, height = 0;
  display->GetDisplaySize(&width, &height);
  std::vector<TColor32> pixels = display->ReadFrame(TRect(0, 0, int(width), int(height)));
  std::string path = sShots + "/" + name + ".ppm";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P6\n%u %u\n255\n", width, height);
  for (TColor32 c : pixels) {
    const unsigned char rgb[3] = {c.Red(), c.Green(), c.Blue()};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

// Lets the game run (scripts, transitions, fades, loading) for a while.
void Run(TPlatform* platform, TWindowManager* manager, double seconds) {
  const uint32_t until = TPlatform::Timer() + uint32_t(seconds * 1000);
  TEvent event;
  while (TPlatform::Timer() < until) {
    platform->GetEvent(&event);
    if (event.type == TEvent::kQuit) return;
    manager->HandleEvent(&event);
  }
}

void Measure(const char* screen, const char* shot, TWindowManager* manager) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  TFrameRecorder recorder;
  unsigned width = 800, height = 600;
  TRenderer::GetInstance()->GetDisplayHandler()->GetDisplaySize(&width, &height);
  recorder.mWidth = int(width);
  recorder.mHeight = int(height);
  // Texts build their pictures on their second still frame: record the third.
  for (int i = 0; i < 2; ++i) EngineFrame(manager);
  TRenderer::SetDrawRecorder(&recorder);
  EngineFrame(manager);
  TRenderer::SetDrawRecorder(nullptr);
  WriteShot(std::string(shot) + "-engine");
  FloorFrame(recorder, window);
  WriteShot(std::string(shot) + "-floor");
  if (sSpans) TTextPicture::SetEnabled(false);

  TSeries wall, cpu, main;
  for (int i = 0; i < sFrames; ++i) {
    TCost e = Time([&] { EngineFrame(manager); });
    TCost f = Time([&] { FloorFrame(recorder, window); });
    wall.Add(e.wall, f.wall);
    cpu.Add(e.cpu, f.cpu);
    main.Add(e.main, f.main);
  }
  TTextPicture::SetEnabled(true);
  std::printf("%-20s %zu pictures%s\n", screen, recorder.mPictures.size(), sSpans ? ", texts as spans" : "");
  Print(screen, "wall", wall);
  Print(screen, "cpu", cpu);
  Print(screen, "main", main);
  std::fflush(stdout);
}

void BenchMain(TPlatform* platform, const char*) {
  TRenderer* renderer = TRenderer::GetInstance();
  for (const char* option : {"new_subtractive", "new_render_blend", "mac_use_hw_cursors", "texture_rectangle"})
    renderer->SetOption(option, "1");
  CreateGameServices();
  SetGameCursors(platform);
  RegisterWindows();
  TWindowManager* manager = platform->GetWindowManager();
  TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
  if (!script || !script->RunScript("Scripts/MainLoop.lua")) {
    std::fprintf(stderr, "the game's first script does not run\n");
    platform->Exit(1);
    return;
  }
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  Run(platform, manager, sFirstScreenSeconds);
  Measure("main menu", "mainmenu", manager);
  struct TScreenLevel {
    const char *name, *shot, *code;
  } levels[] = {{"city map", "map", "map_city"}, {"hidden-object scene", "hiddenscene", "hog_sample01"}};
  for (const TScreenLevel& level : levels) {
    if (!LevelManager::mInstance__ || !LevelManager::mInstance__->LaunchGame(level.code)) {
      std::fprintf(stderr, "%s does not start\n", level.code);
      continue;
    }
    Run(platform, manager, 4);
    Measure(level.name, level.shot, manager);
  }
  Core::UnInitServices();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> engineArgs = {argv[0]};
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--spans") == 0) {
      sSpans = true;
    } else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
      sShots = argv[++i];
    } else if (positional == 0) {
      sFrames = std::max(1, std::atoi(argv[i]));
      ++positional;
    } else if (positional == 1) {
      sFirstScreenSeconds = std::atof(argv[i]);
      ++positional;
    }
  }
  vodad::SetResourceSearch("ODETTE_DATA", {ODETTE_SOURCE_DATA});
  if (vodad::FindResourceFolder().empty()) {
    std::fprintf(stderr, "No data folder: %s\n", vodad::DescribeResourceSearch().c_str());
    return EXIT_FAILURE;
  }
  TFile::mAssetFolders.push_back(ODETTE_BUILD_ASSETS);
  VenturnInit();
  int count = int(engineArgs.size());
  QuorlanExec(count, engineArgs.data(), BenchMain, false);
  return 0;
}
