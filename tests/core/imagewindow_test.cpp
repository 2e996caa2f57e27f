// ctest-labels: windows;display
#include "core/ui/imagewindow.h"

#include "core/render/drawspec.h"
#include "core/render/texture.h"
#include "widgettestsupport.h"

using namespace widgettest;

namespace {

// Builds TImage windows on mLayer from style strings that name PNG files written by the test.
// Size, draw flags and opacity are then read back from the window, mostly without drawing a frame.
class ImageTest : public WidgetFixture {
 protected:
  // The size is part of the file name, so Picture(100, 50) writes p100x50.png and pictures of
  // different sizes in one test do not overwrite one another.
  std::string Picture(int w, int h) { return Png("p" + std::to_string(w) + "x" + std::to_string(h) + ".png", w, h, {10, 20, 30}); }
  TImage* MakeImage(const std::string& style) { return Make<TImage>(mLayer, style); }
  static std::pair<int, int> Size(TWindow* w) { return {int(w->GetWindowWidth()), int(w->GetWindowHeight())}; }
};

// 100 by 50 at scale 1.5 is 150 by 75, and rotation swaps the sides to 75 by 150.
TEST_F(ImageTest, SizeFollowsScaleAndRotation) {
  TImage* image = MakeImage("{ image = '" + Picture(100, 50) + "', scale = 1.5 }");
  EXPECT_EQ(Size(image), std::make_pair(150, 75));
  TImage* turned = MakeImage("{ image = '" + Picture(100, 50) + "', scale = 1.5, rotate = true }");
  EXPECT_EQ(Size(turned), std::make_pair(75, 150));
  turned->SetRotate(false);
  EXPECT_EQ(Size(turned), std::make_pair(150, 75));
  mManager->DrawStack();  // clears the redraw request
  ASSERT_FALSE(mManager->IsInvalid());
  // Setting the value it already has must not ask for a redraw. The assertion before this line is
  // needed, because a request left from the earlier change would hide the result.
  turned->SetRotate(false);
  EXPECT_FALSE(mManager->IsInvalid());

  // Half pixels round up: 50.5 gives 51 and 25.5 gives 26.
  TImage* odd = MakeImage("{ image = '" + Picture(101, 51) + "', scale = 0.5 }");
  EXPECT_EQ(Size(odd), std::make_pair(51, 26));
  // Layout keeps a size the window already has.
  TImage* sized = MakeImage("{ image = '" + Picture(100, 50) + "', w = 10, h = 10 }");
  EXPECT_EQ(Size(sized), std::make_pair(100, 50));
  // The style's 10 by 10 does not turn into a scale of 0.1 either.
  EXPECT_EQ(sized->GetScale(), 1.0f);
}

// 600/300 enlarges, so 2 is taken. 600/1200 does not, so the width ratio 800/1600 gives 0.5. A
// zero height falls through to the width, and two zeros give 1.
TEST(ImageAutoScaleTest, HeightRatioWhenItEnlargesElseWidthRatio) {
  EXPECT_EQ(TImage::AutoScale(800, 600, 400, 300), 2.0f);
  EXPECT_EQ(TImage::AutoScale(800, 600, 1600, 1200), 0.5f);
  EXPECT_EQ(TImage::AutoScale(800, 600, 1600, 0), 0.5f);
  EXPECT_EQ(TImage::AutoScale(800, 600, 0, 0), 1.0f);
}

TEST_F(ImageTest, MaskWithoutImageGivesNoTexture) {
  // The size comes from w and h, not from the 10 by 10 mask.
  TImage* image = MakeImage("{ mask = '" + Picture(10, 10) + "', w = 30, h = 40 }");
  EXPECT_EQ(image->GetTexture(), nullptr);
  EXPECT_EQ(Size(image), std::make_pair(30, 40));
  image->Draw();  // draws nothing, and does not need a frame
}

TEST_F(ImageTest, OpacityFollowsAlphaAndTheTexture) {
  const unsigned opaque = TWindow::kWindowOpaque;
  const std::string solid = Picture(8, 8);
  const std::string clear = Png("clear.png", 8, 8, {1, 2, 3, 128});
  TImage* image = MakeImage("{ image = '" + solid + "' }");
  EXPECT_TRUE(image->HasFlag(opaque));
  image->SetAlpha(0.5f);
  EXPECT_FALSE(image->HasFlag(opaque));
  image->SetAlpha(1.0f);
  EXPECT_TRUE(image->HasFlag(opaque));
  // The alpha style keeps the flag off even though the picture is solid.
  EXPECT_FALSE(MakeImage("{ image = '" + solid + "', alpha = true }")->HasFlag(opaque));

  TImage* seeThrough = MakeImage("{ image = '" + clear + "', alpha = true }");
  // Without a texture the flag would be off for another reason, the one the empty image below
  // covers.
  ASSERT_TRUE(seeThrough->GetTexture());
  seeThrough->SetAlpha(1.0f);
  EXPECT_FALSE(seeThrough->HasFlag(opaque)) << "the texture has an alpha channel";
  TImage* empty = MakeImage("{ w = 5, h = 5 }");
  empty->SetAlpha(1.0f);
  EXPECT_FALSE(empty->HasFlag(opaque));
}

TEST_F(ImageTest, FlipsAreDrawFlagsOnly) {
  TImage* image = MakeImage("{ image = '" + Picture(30, 20) + "', hflip = true, vflip = true }");
  EXPECT_EQ(image->GetDrawFlags(), unsigned(kDrawMirrorX | kDrawMirrorY));
  EXPECT_EQ(Size(image), std::make_pair(30, 20));
}

TEST_F(ImageTest, ScreenCoveringImageHidesTheLayersBelow) {
  TImage* image = MakeImage("{ image = '" + Picture(8, 8) + "' }");
  image->SetTexture(image->GetTexture(), 100);  // 800 by 800 covers the layer
  // The layer counts a child as hiding what is below when it covers the screen and is opaque, so
  // lowering alpha alone ends it.
  image->SetWindowSize(800, 600);
  EXPECT_TRUE(mLayer->HasOpaqueChild(image));
  image->SetAlpha(0.5f);
  EXPECT_FALSE(mLayer->HasOpaqueChild(image));
}

}  // namespace
