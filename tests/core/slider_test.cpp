// ctest-labels: windows;display
#include "core/ui/slider.h"

#include "core/ui/imagewindow.h"
#include "core/render/texture.h"
#include "core/render/vertex.h"
#include "widgettestsupport.h"

using namespace widgettest;
using Lines = std::vector<std::string>;

namespace {

// Drives a slider inside a live widget tree and checks its value, thumb position, mouse handling,
// messages and rail drawing. Most tests build the slider from a style string under a logging
// panel, act on it directly or send mouse events, then compare the logged lines. TakeLog hands
// over the log and empties it, so a test calls it just before the action whose messages it wants
// to see alone. The rail tests check vertices and rendered pixels instead, and the last test
// checks the quad builder without any widget.
class SliderTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // A skip in the base SetUp only leaves that function, so without this check the panel would be
    // added to a fixture that was never completed.
    if (IsSkipped()) return;
    mPanel = Add(mLayer, "panel", 0, 0, 800, 600);
    mPanel->mHandleMessages = true;
    // The thumb is 20 by 10, so on a slider 200 wide it can travel 200 - 20 = 180 pixels. The
    // expected positions in the tests rest on this.
    mThumbName = Png("thumb.png", 20, 10);
    TakeLog();
  }
  TSlider* MakeSlider(const std::string& extra) {
    // The extra text lands inside the braces, so it must begin with a comma, as in ", value =
    // 0.5".
    return Make<TSlider>(mPanel, "{ name = 'vol', x = 100, y = 100, w = 200, h = 30, sliderimage = '" + mThumbName +
                                     "'" + extra + " }");
  }
  TProbe* mPanel = nullptr;
  std::string mThumbName;
};

TEST_F(SliderTest, SetValueClampsAndReportsUnlessSilent) {
  TSlider* slider = MakeSlider("");
  slider->SetValue(1.5f, false);
  EXPECT_EQ(slider->GetValue(), 1.0f);
  EXPECT_EQ(TakeLog(), Lines{"panel:message 9 vol"});
  slider->SetValue(-2, true);
  EXPECT_EQ(slider->GetValue(), 0.0f);
  EXPECT_TRUE(TakeLog().empty());
  // Sent even when nothing changed.
  slider->SetValue(0, false);
  EXPECT_EQ(TakeLog(), Lines{"panel:message 9 vol"});
}

TEST_F(SliderTest, ThumbSitsAtTheValueAndTheOffsetWidensTheSlider) {
  TSlider* slider = MakeSlider(", value = 0.5");
  EXPECT_TRUE(slider->IsHorizontal());
  EXPECT_EQ(slider->GetThumb()->GetParent(), slider);
  // Value 0.5 of the 180 pixels of travel puts the left edge at 90.
  EXPECT_EQ(slider->GetThumb()->GetRect().left, 90);
  EXPECT_EQ(slider->GetThumb()->GetRect().top, 0);
  EXPECT_EQ(slider->GetValue(), 0.5f);
  EXPECT_TRUE(TakeLog().empty()) << "the style's value is set silently";

  TSlider* offset = MakeSlider(", value = 0.5, yoffset = -4");
  EXPECT_EQ(offset->GetThumb()->GetRect().top, -4);
  // A thumb 10 high that is moved up by 4 needs at least 14 pixels across.
  EXPECT_GE(offset->GetThickness(), 10 + 4);
}

TEST_F(SliderTest, OrientationFollowsHSliderElseTheShape) {
  struct Case {
    const char* style;
    bool horizontal;
  } cases[] = {
      {"{ w = 200, h = 30 }", true},
      {"{ w = 30, h = 200 }", false},
      {"{ w = 200, h = 30, hslider = false }", false},
      {"{ w = 30, h = 200, hslider = 1 }", true},
      {"{ w = 30, h = 200, hslider = -1 }", false},
  };
  // The first two styles leave hslider out, so the longer side decides. The next two set it
  // against the shape, and the setting wins.
  for (const Case& c : cases) EXPECT_EQ(Make<TSlider>(mPanel, c.style)->IsHorizontal(), c.horizontal) << c.style;
}

TEST_F(SliderTest, DraggingTheThumbFollowsThePointerEvenOutside) {
  TSlider* slider = MakeSlider("");
  // Thumb at slider x 0..20, y 0..10; the slider's origin is (100, 100).
  Send(MakeEvent(TEvent::kMouseDown, 105, 105));
  EXPECT_TRUE(slider->IsDragging());
  TakeLog();
  // The press gripped the thumb 5 pixels from its left edge. Pointer 150 is slider x 50, so the
  // edge moves to 45, and 45 / 180 = 0.25.
  Send(MakeEvent(TEvent::kMouseMove, 150, 105));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  // Slider x -30 less the grip of 5 gives -35, which clamps to 0. The point is outside the slider
  // on both axes, yet the move still arrives during the drag.
  Send(MakeEvent(TEvent::kMouseMove, 70, 400));
  EXPECT_EQ(slider->GetValue(), 0.0f);
  Send(MakeEvent(TEvent::kMouseUp, 70, 400));
  EXPECT_FALSE(slider->IsDragging());
  // Each move sends message 9, and the release sends message 10 without another 9.
  EXPECT_EQ(TakeLog(), (Lines{"panel:message 9 vol", "panel:message 9 vol", "panel:message 10 vol"}));
  EXPECT_FALSE(mManager->IsMouseListener(slider));
}

TEST_F(SliderTest, PressOnTheRailPagesWithoutMoving) {
  TSlider* slider = MakeSlider(", value = 0.5");  // thumb at 90..110
  // Slider x 50 lies before the thumb and gives message 11; the press at slider x 150 lies after
  // it and gives message 12.
  Send(MakeEvent(TEvent::kMouseDown, 150, 105));
  Send(MakeEvent(TEvent::kMouseUp, 150, 105));
  Send(MakeEvent(TEvent::kMouseDown, 250, 105));
  Send(MakeEvent(TEvent::kMouseDown, 210, 105));  // the thumb's right edge is after it
  std::vector<std::string> messages;
  // Keeps only the panel's message lines, so other logged events cannot upset the comparison.
  for (const std::string& line : TakeLog())
    if (line.find("panel:message") == 0) messages.push_back(line);
  EXPECT_EQ(messages, (Lines{"panel:message 11 vol", "panel:message 12 vol", "panel:message 12 vol"}));
  EXPECT_EQ(slider->GetValue(), 0.5f);
  TPoint p{150, 5};
  EXPECT_FALSE(slider->OnMouseUp(p)) << "no drag to end";
}

TEST_F(SliderTest, RailPiecesFollowEachOtherAlongAVerticalSlider) {
  TSlider* slider = Make<TSlider>(mPanel, "{ w = 20, h = 300 }");
  auto end = mRender.MakeTexture(8, 10, std::vector<uint32_t>(80, 0xffffffff));
  auto mid = mRender.MakeTexture(8, 4, std::vector<uint32_t>(32, 0xffffffff));
  ASSERT_TRUE(end && mid);
  slider->SetRailTexture(end, mid, end);
  slider->SetWindowSize(20, 300);
  TTransformedLitVert v[6];
  // The return value is the length used along the slider, and the sum so far is the offset of the
  // next piece. The stretched middle gets what the ends leave: 300 - 10 - 10 = 280.
  const int a = slider->BuildTexture(end, 0, v, false);
  EXPECT_EQ(a, 10);
  const int b = slider->BuildTexture(mid, a, v, true);
  EXPECT_EQ(b, 280);
  EXPECT_EQ(v[0].mPosition.y, 10.0f);
  EXPECT_EQ(v[0].mPosition.x, 6.0f);  // centred: (20 - 8) / 2
  // Vertex 4 is the corner diagonally opposite vertex 0, so its y is the end of the piece: 10 +
  // 280.
  EXPECT_EQ(v[4].mPosition.y, 290.0f);
  slider->BuildTexture(end, a + b, v, false);
  EXPECT_EQ(v[0].mPosition.y, 290.0f);
  EXPECT_EQ(slider->BuildTexture(nullptr, 0, v, false), 0);
}

TEST_F(SliderTest, DrawsTheRailPiecesAndSkipsAMissingOne) {
  TSlider* slider = Make<TSlider>(mPanel, "{ w = 20, h = 100 }");
  auto solid = [&](int h, uint32_t argb) { return mRender.MakeTexture(8, h, std::vector<uint32_t>(size_t(8 * h), argb), false); };
  auto top = solid(10, 0xffff0000u), mid = solid(4, 0xff00ff00u), bottom = solid(10, 0xff0000ffu);
  ASSERT_TRUE(top && mid && bottom);
  for (bool withMiddle : {true, false}) {
    slider->SetRailTexture(top, withMiddle ? mid : nullptr, bottom);
    slider->SetWindowSize(20, 100);
    mRender.BeginFrame();
    slider->Draw();
    // The rail is 8 wide and centred in 20, so it covers x 6 to 14: x 10 hits it and x 2 misses.
    // With a middle piece the bottom one covers y 90 to 100; without it, y 95 stays black.
    const uint32_t up = mRender.Pixel(10, 5), middle = mRender.Pixel(10, 50), down = mRender.Pixel(10, 95),
                   beside = mRender.Pixel(2, 50);
    mRender.EndFrame();
    EXPECT_EQ(up & 0xffffffu, 0xff0000u);
    EXPECT_EQ(middle & 0xffffffu, withMiddle ? 0x00ff00u : 0u);
    EXPECT_EQ(down & 0xffffffu, withMiddle ? 0x0000ffu : 0u) << "the bottom piece follows the middle one";
    EXPECT_EQ(beside & 0xffffffu, 0u);
  }
}

TEST_F(SliderTest, SecondInitOnlyLaysOutAgain) {
  TSlider* slider = MakeSlider(", value = 0.5");
  // Neither the new value 0.1 nor a second thumb may appear: the old value and the single child
  // remain.
  slider->Init(Style("{ name = 'other', x = 5, y = 6, w = 200, h = 30, value = 0.1 }"));
  EXPECT_EQ(slider->GetValue(), 0.5f);
  EXPECT_EQ(slider->GetChildren().size(), 1u);
  EXPECT_EQ(slider->GetThumb()->GetRect().left, 90);
}

TEST(MakeQuad2dTest, WritesTwoTrianglesStraightOrTransposed) {
  TTransformedLitVert v[6];
  EXPECT_EQ(MakeQuad2d(v, TVec2(5, 7), TVec2(10, 20), TVec2(0, 0), TVec2(1, 1), false, 1.0f), v + 6);
  // Both triangles share the diagonal from (15, 7) to (5, 27), so those two corners appear twice.
  const float straight[6][2] = {{5, 7}, {15, 7}, {5, 27}, {15, 7}, {15, 27}, {5, 27}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].mPosition.x, straight[i][0]) << i;
    EXPECT_EQ(v[i].mPosition.y, straight[i][1]) << i;
  }
  EXPECT_EQ(uint32_t(v[0].mDiffuse), 0xffffffffu);
  EXPECT_EQ(v[4].mUV.x, 1.0f);
  MakeQuad2d(v, TVec2(5, 7), TVec2(10, 20), TVec2(0, 0), TVec2(2, 4), true, 0.5f);
  // Transposing swaps the size: the 10 now runs down and the 20 across, from the same corner (5,
  // 7).
  const float transposed[6][2] = {{5, 7}, {5, 17}, {25, 7}, {5, 17}, {25, 17}, {25, 7}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].mPosition.x, transposed[i][0]) << i;
    EXPECT_EQ(v[i].mPosition.y, transposed[i][1]) << i;
  }
  // Opacity 0.5 gives 127.5, which is cut to 127 and not rounded up.
  EXPECT_EQ(v[0].mDiffuse.Alpha(), 127);
  EXPECT_EQ(v[4].mUV.x, 0.5f);
  EXPECT_EQ(v[4].mUV.y, 0.25f);
}

}  // namespace
