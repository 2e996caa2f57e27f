// ctest-labels: render;display
#include <GL/gl.h>

#include "gl/render_fixture.h"

namespace {

using RendererTest = RenderFixture;

std::string Captured(const std::function<void()>& action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

TEST_F(RendererTest, ClearsAFrameAndReadsItBack) {
  BeginFrame(TColor(1, 0, 0, 1));
  mRenderer->FillRect(TURect(10, 20, 30, 40), TColor(0, 1, 0, 1), nullptr);
  EndFrame();
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(10, 20), 0xFF00FF00u);
  EXPECT_EQ(Pixel(29, 39), 0xFF00FF00u);
  EXPECT_EQ(Pixel(30, 39), 0xFFFF0000u);
  EXPECT_EQ(Pixel(29, 40), 0xFFFF0000u);
}
}  // namespace
