#pragma once
// An OpenGL context for tests of the OpenGL back end (a hidden SDL window,
// kept until the process ends so the driver's own allocations stay known to
// the leak checker), and a display-handler stand-in for texture data.
#include <string>
#include <vector>

#include "core/render/vertex.h"
#include "gl/gltexturehost.h"

namespace testsupport {

// True when a context is current; otherwise why tells the reason.
bool MakeTestGLContext(std::string* why);

class TTestTextureHost : public TGLTextureHost {
 public:
  unsigned GetDisplayWidth() const override { return mDisplayWidth; }
  unsigned GetDisplayHeight() const override { return mDisplayHeight; }
  bool IsSquareOnly() const override { return mSquareOnly; }
  int GetFrameBufferBits() const override { return 32; }
  bool IsRenderTargetActive() const override { return mRenderTarget; }
  TRect GetViewport() const override { return TRect(0, 0, int(mDisplayWidth), int(mDisplayHeight)); }
  void PushViewport(const TRect&) override {}
  void PopViewport() override {}
  void DrawTexturedQuad(TGLTextureData* texture, TTransformedLitVert* vertices) override {
    mDrawn = texture;
    mQuad.assign(vertices, vertices + 4);
  }
  void BeforeDirectGL() override {}

  unsigned mDisplayWidth = 800;
  unsigned mDisplayHeight = 600;
  bool mSquareOnly = false;
  bool mRenderTarget = false;
  TGLTextureData* mDrawn = nullptr;
  std::vector<TTransformedLitVert> mQuad;
};

}  // namespace testsupport
