// ctest-labels: windows;display
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/base/event.h"
#include "core/ui/modalwindow.h"
#include "core/ui/screenwindow.h"
#include "core/base/timer.h"
#include "core/ui/windowmanager.h"
#include "gl/render_fixture.h"
#include "windowtestsupport.h"

namespace {

// A window that paints its whole client area in one colour.
class TColourPanel : public TWindow {
 public:
  explicit TColourPanel(const TColor& colour) : mColour(colour) {}
  void Draw() override {
    TRenderer* renderer = TRenderer::GetInstance();
    bool began = renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, int(GetWindowWidth()), int(GetWindowHeight())), mColour, nullptr);
    if (began) renderer->End2d();
  }

 private:
  TColor mColour;
};

class WindowDisplayTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    TWindowPlatformLink::SetCurrent(&mLink);
  }
  void TearDown() override {
    TWindowPlatformLink::SetCurrent(nullptr);
    RenderFixture::TearDown();
  }
  TColourPanel* AddPanel(TWindow* parent, const TColor& colour, int left, int top, int width, int height) {
    auto* panel = new TColourPanel(colour);
    parent->AdoptChild(panel, true);
    panel->SetWindowPos(left, top);
    panel->SetWindowSize(unsigned(width), unsigned(height));
    return panel;
  }
  // Draws one frame through the window manager and returns it as a texture.
  std::shared_ptr<TTexture> Screenshot(TWindowManager& manager) {
    auto shot = TTexture::Create(kWidth, kHeight, false);
    mRenderer->SetCaptureTexture(shot);
    mTimer.Advance(20);
    TEvent idle;
    idle.type = TEvent::kIdle;
    manager.HandleEvent(&idle);
    return shot;
  }
  // With ODETTE_WINDOW_SHOT set, the frame is also written there as a PPM
  // image for a person to look at.
  static void SaveForViewing(const std::shared_ptr<TTexture>& shot) {
    const char* path = std::getenv("ODETTE_WINDOW_SHOT");
    if (!path) return;
    FILE* out = std::fopen(path, "wb");
    if (!out) return;
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t p = TexturePixel(shot, x, y);
        unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(rgb, 1, 3, out);
      }
    std::fclose(out);
  }
  vodad::TFakePlatformTimer mTimer{1000};
  // The real renderer, with a platform that is in front and ready.
  windowtest::TFakePlatformLink mLink;
};

TEST_F(WindowDisplayTest, FrameShowsTwoLayers) {
  TWindowManager manager;
  manager.SetScreen(new TScreen());
  ASSERT_EQ(manager.GetScreen()->GetRect(), TRect(0, 0, kWidth, kHeight));
  auto* game = new TModalWindow();
  manager.PushModal(game);
  AddPanel(game, TColor(1, 0, 0, 1), 0, 0, kWidth, kHeight);
  auto* dialog = new TModalWindow();
  manager.PushModal(dialog);
  TColourPanel* box = AddPanel(dialog, TColor(0, 0, 1, 1), 100, 80, 120, 80);
  AddPanel(box, TColor(0, 1, 0, 1), 10, 10, 20, 20);

  auto shot = Screenshot(manager);
  SaveForViewing(shot);
  EXPECT_TRUE(Near(TexturePixel(shot, 5, 5), 0xFFFF0000u));      // the game layer
  EXPECT_TRUE(Near(TexturePixel(shot, 300, 230), 0xFFFF0000u));
  EXPECT_TRUE(Near(TexturePixel(shot, 150, 150), 0xFF0000FFu));  // the dialog above it
  EXPECT_TRUE(Near(TexturePixel(shot, 115, 95), 0xFF00FF00u));   // its child, in its coordinates
  EXPECT_TRUE(Near(TexturePixel(shot, 219, 159), 0xFF0000FFu));
  EXPECT_TRUE(Near(TexturePixel(shot, 220, 160), 0xFFFF0000u));  // right and bottom edges outside

  // Popping the dialog leaves only the game layer.
  manager.PopModal(dialog->GetIdText());
  shot = Screenshot(manager);
  EXPECT_TRUE(Near(TexturePixel(shot, 150, 150), 0xFFFF0000u));
}

}  // namespace
