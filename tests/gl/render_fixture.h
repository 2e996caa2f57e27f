#pragma once
// A renderer over the shared test context, drawing into a hidden window of
// its own size, with an asset manager for the texture cache. Pixels are read
// from the back buffer before any swap.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/asset.h"
#include "core/render/drawspec.h"
#include "core/render/texturedata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "gl/gldisplayhandler.h"
#include "support/gl_test_context.h"

class RenderFixture : public testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    std::string why;
    if (!testsupport::MakeTestGLContext(&why)) GTEST_SKIP() << "no OpenGL context: " << why;
    static SDL_Window* sWindow =
        SDL_CreateWindow("render tests", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sWindow, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(sWindow, SDL_GL_GetCurrentContext()), 0) << SDL_GetError();
    mAssets = std::make_unique<TAssetManager>();
    mRenderer = TRenderer::GetInstance();
    mHandler = static_cast<TGLDisplayHandler*>(mRenderer->GetDisplayHandler());
    mHandler->SetDisplay(kWidth, kHeight, false, false, false, false);
    mRenderer->SetOption("texture_rectangle", "1");
    mRenderer->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
  }

  void TearDown() override {
    mRenderer = nullptr;
    TRenderer::ShutDown();
    mAssets.reset();
  }

  // Starts a frame cleared to opaque colour and opens a 2D block.
  void BeginFrame(const TColor& background = TColor(0, 0, 0, 1)) {
    ASSERT_TRUE(mRenderer->BeginDraw(false));
    ASSERT_TRUE(mRenderer->Begin2d());
    mRenderer->FillRect(TURect(0, 0, kWidth, kHeight), background, nullptr);
  }
  void EndFrame() {
    mRenderer->End2d();
    mRenderer->EndDraw(false);
  }

  uint32_t Pixel(int x, int y) const { return uint32_t(mHandler->ReadFrame(TRect(x, y, x + 1, y + 1))[0]); }

  static uint32_t TexturePixel(const std::shared_ptr<TTexture>& texture, int x, int y) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture->Lock(&pixels, &pitch)) return 0xdeadbeef;
    uint32_t value = pixels[size_t(y) * pitch + x];
    texture->Unlock();
    return value;
  }

  // A texture made of the given pixels (rows of width), drawn as a sprite.
  static std::shared_ptr<TTexture> MakeTexture(int width, int height, const std::vector<uint32_t>& pixels,
                                               bool alpha = true) {
    auto texture = TTexture::Create(unsigned(width), unsigned(height), alpha);
    if (!texture) return texture;
    TColor32* out = nullptr;
    unsigned pitch = 0;
    if (!texture->Lock(&out, &pitch)) return nullptr;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out[size_t(y) * pitch + x] = pixels[size_t(y) * width + x];
    texture->Unlock();
    return texture;
  }

  std::unique_ptr<TAssetManager> mAssets;
  TRenderer* mRenderer = nullptr;
  TGLDisplayHandler* mHandler = nullptr;
};

// Compares packed colours channel by channel within a tolerance.
inline testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (a - e > tolerance || e - a > tolerance)
      return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return testing::AssertionSuccess();
}
