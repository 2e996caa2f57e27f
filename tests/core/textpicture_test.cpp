// ctest-labels: windows;display
// Texts that hold still are drawn from the picture of their last draw: the
// same pixels as their glyph spans, under every blend mode that allows it,
// and a new picture whenever anything the text shows changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/text/textsprite.h"
#include "core/text_display_fixture.h"

namespace {

// Compares whole frames pixel by pixel: a reference drawn with pictures switched off, then the
// same drawing with them switched on. A picture is built on the second unchanged draw, so the
// tests draw twice to obtain one and a third time to see it reused. Each frame starts from the
// same clear colour and background, which leaves the text as the one thing that can differ. The
// switch and the build counter are static in TTextPicture, so the switch must be put back and the
// counter is compared with an earlier reading.
const char* kMarkedUp =
    "<center><font size='24' color='ffcc44'>Morning <b>Gazette</b></font></center>"
    "<outline color='3366ff' size='2'>Odette</outline> <i>crumpled</i> a <b>telegram</b>, "
    "<u>noon</u> <a id='more' color='00ffff'>more...</a> fi ff Wa";

class TextPictureTest : public TextDisplayFixture {
 protected:
  // The switch outlives the test object, so it is turned on again here in case a test ended while
  // it was off.
  void TearDown() override {
    TTextPicture::SetEnabled(true);
    TextDisplayFixture::TearDown();
  }

  // A background of stripes and patches, so that blending shows.
  void Background() {
    for (int x = 0; x < kWidth; x += 16)
      mRenderer->FillRect(TURect(x, 0, x + 8, kHeight), TColor(0.2f, 0.5f, 0.3f, 1), nullptr);
    mRenderer->FillRect(TURect(0, 100, kWidth, 160), TColor(0.9f, 0.9f, 0.8f, 1), nullptr);
  }

  // One frame: the background, then the drawing under the blend mode.
  std::vector<TColor32> Frame(const std::function<void()>& draw, TRenderer::EBlendMode blend = TRenderer::kBlendNormal) {
    BeginFrame(TColor(0.1f, 0.1f, 0.2f, 1));
    Background();
    // Set after the background, so the mode under test applies to the drawing and not to this
    // frame's stripes.
    mRenderer->SetBlendMode(blend);
    draw();
    EndFrame();
    return mHandler->ReadFrame(TRect(0, 0, kWidth, kHeight));
  }
  // The frame as glyph spans alone draw it.
  std::vector<TColor32> SpansFrame(const std::function<void()>& draw,
                                   TRenderer::EBlendMode blend = TRenderer::kBlendNormal) {
    TTextPicture::SetEnabled(false);
    std::vector<TColor32> frame = Frame(draw, blend);
    TTextPicture::SetEnabled(true);
    return frame;
  }
  // Counts unequal pixels and adds the difference in length, so a short or empty frame cannot pass
  // for a full one. Lengths of 10 and 8 with equal shared pixels give 2.
  static size_t Differing(const std::vector<TColor32>& a, const std::vector<TColor32>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += uint32_t(a[i]) != uint32_t(b[i]);
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }
};

TEST_F(TextPictureTest, APictureLeavesTheSamePixelsAsTheSpansUnderEachBlendModeThatAllowsIt) {
  TTextGraphic* text = TTextGraphic::Create(kMarkedUp, 300, 200, 0, nullptr, 18, TColor(1, 1, 1, 1));
  // Searches for a point on the link by asking Pick at each position. A negative x means not found
  // yet, and both loops stop at the first hit.
  TPoint over{-1, -1};
  for (int y = 0; y < 200 && over.x < 0; ++y)
    for (int x = 0; x < 300 && over.x < 0; ++x)
      if (text->Pick(TPoint{x, y}, 0) == str("more")) over = TPoint{x, y};
  ASSERT_GE(over.x, 0);
  struct Case {
    const char* name;
    TRenderer::EBlendMode blend;
    float alpha, scale;
  } cases[] = {{"normal", TRenderer::kBlendNormal, 1.0f, 1.0f},
               {"faded and scaled", TRenderer::kBlendNormal, 0.6f, 1.25f},
               {"additive", TRenderer::kBlendAdditiveAlpha, 0.8f, 1.0f},
               {"subtractive", TRenderer::kBlendSubtractive, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool hovered : {false, true}) {
      // Hovering changes how the link is drawn, so the picture from the pass before no longer fits
      // and each pass has to build its own.
      text->Rollover(hovered ? &over : nullptr, 0);
      ASSERT_EQ(text->GetRolloverId(), str(hovered ? "more" : ""));
      auto draw = [&] { text->Draw(TVec2(7.25f, 12.5f), kHeight, c.scale, 2, c.alpha, nullptr); };
      const std::vector<TColor32> spans = SpansFrame(draw, c.blend);
      // Read after the reference frame, so the difference covers just the three draws below.
      const unsigned long builds = TTextPicture::GetBuildCount();
      // The first draw shows the spans, the second builds the picture, the
      // third draws it as it is.
      for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Differing(Frame(draw, c.blend), spans), 0u) << frame;
      // One build for three draws: the third draw must reuse the picture of the second.
      EXPECT_EQ(TTextPicture::GetBuildCount(), builds + 1);
      ASSERT_TRUE(text->GetPicture().HasPicture());
      // Outlines, bold and neighbouring glyphs share pixels.
      EXPECT_GE(text->GetPicture().GetLayerCount(), 2);
    }
  }
  TTextGraphic::Destroy(text);
}

TEST_F(TextPictureTest, ARotatedAndScaledTextSpriteKeepsItsPixels) {
  auto sprite = TTextSprite::Create(220, 60, 1 | 4, nullptr, 20, TColor(1, 0.8f, 0.2f, 1), 0);
  sprite->SetText("<b>Front page</b> <i>by noon</i>");
  sprite->mSpec.mMatrix.Rotate(0.4f);
  sprite->mSpec.mMatrix.Scale(1.5f, 1.5f);
  // Row 2 holds the translation. Assigning it last puts the sprite at exactly (160, 120), whatever
  // the rotation and scaling did to that row.
  sprite->mSpec.mMatrix[2] = TVec3(160, 120, 1);
  sprite->mSpec.mAlpha = 0.9f;
  auto draw = [&] { sprite->Draw(TDrawSpec(), -1); };
  const std::vector<TColor32> spans = SpansFrame(draw);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Differing(Frame(draw), spans), 0u) << frame;
  EXPECT_TRUE(sprite->GetTextGraphic()->GetPicture().HasPicture());
}

// Each change to the text, or to how it is drawn, shows at once: the frame
// after it is the frame a fresh text with the change draws.
TEST_F(TextPictureTest, AChangedTextIsDrawnAnewAndNotFromItsOldPicture) {
  // Holds the text together with the arguments of its Draw call, so a case can change either. The
  // draw lambda below captures it by reference and picks up the change on its next call.
  struct TDrawn {
    TTextGraphic* text;
    TVec2 at{10, 20};
    float scale = 1, alpha = 1;
    int gap = 0;
  };
  struct Case {
    const char* name;
    std::function<void(TDrawn&)> change;
  } cases[] = {
      {"text", [](TDrawn& d) { d.text->SetText("Other words entirely"); }},
      {"mark-up", [](TDrawn& d) { d.text->SetText("Odette <b>Hollis</b> files her story"); }},
      {"font", [](TDrawn& d) { d.text->SetFont(texttest::kFont); }},
      {"colour", [](TDrawn& d) { d.text->SetColor(TColor(1, 0.3f, 0.3f, 1)); }},
      {"size", [](TDrawn& d) { d.text->SetLineHeight(26); }},
      {"wrap", [](TDrawn& d) { d.text->SetTextRect(90, 200); }},
      {"alignment", [](TDrawn& d) { d.text->SetFlags(2); }},
      {"rotation", [](TDrawn& d) { d.text->SetRotation(20, 30, 10); }},
      {"scroll", [](TDrawn& d) { d.text->mScroll = 1.0f; }},
      {"scale", [](TDrawn& d) { d.scale = 1.5f; }},
      {"alpha", [](TDrawn& d) { d.alpha = 0.5f; }},
      {"place", [](TDrawn& d) { d.at = TVec2(31.5f, 44); }},
      {"line gap", [](TDrawn& d) { d.gap = 6; }},
  };
  const char* original = "Odette Hollis files her story at noon; the editor nods";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawn drawn{TTextGraphic::Create(original, 160, 200, 0, nullptr, 18, TColor(1, 1, 1, 1))};
    auto draw = [&] { drawn.text->Draw(drawn.at, kHeight, drawn.scale, drawn.gap, drawn.alpha, nullptr); };
    const std::vector<TColor32> before = Frame(draw);
    EXPECT_EQ(Differing(Frame(draw), before), 0u);
    // Without a picture at this point there would be nothing stale to draw, and the checks after
    // the change would prove nothing.
    ASSERT_TRUE(drawn.text->GetPicture().HasPicture());

    c.change(drawn);
    const std::vector<TColor32> expected = SpansFrame(draw);
    // Guards the case itself: a change that altered no pixel would let an outdated picture pass
    // the comparison below.
    EXPECT_GT(Differing(expected, before), 0u);
    // The first frame must already show the change. The other two cover the building of the new
    // picture and its reuse.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Differing(Frame(draw), expected), 0u) << frame;
    TTextGraphic::Destroy(drawn.text);
  }
}

TEST_F(TextPictureTest, ATextSpriteShowsItsNewTextColourAndFontAtOnce) {
  auto sprite = TTextSprite::Create(200, 40, 0, nullptr, 18, TColor(1, 1, 1, 1), 0);
  sprite->SetText("Front page by noon");
  sprite->mSpec.mMatrix[2] = TVec3(20, 30, 1);
  auto draw = [&] { sprite->Draw(TDrawSpec(), -1); };
  // The changes pile up on one sprite: the new font, for example, is applied to the text and
  // colour set by the entries before it.
  const std::function<void()> changes[] = {[&] { sprite->SetText("Second edition"); },
                                           [&] { sprite->SetColor(TColor(0.2f, 1, 0.4f, 1)); },
                                           [&] { sprite->SetFont(texttest::kFont); },
                                           [&] { sprite->SetTextRect(60, 40); },
                                           [&] { sprite->mSpec.mMatrix[2] = TVec3(40, 50, 1); }};
  std::vector<TColor32> previous = Frame(draw);
  for (const auto& change : changes) {
    // Second draw of the unchanged sprite, after the one before the loop or at the end of the last
    // round. That gives it the chance to hold a picture when the change arrives.
    EXPECT_EQ(Differing(Frame(draw), previous), 0u);
    change();
    const std::vector<TColor32> expected = SpansFrame(draw);
    EXPECT_GT(Differing(expected, previous), 0u);
    EXPECT_EQ(Differing(Frame(draw), expected), 0u);
    previous = expected;
  }
}

TEST_F(TextPictureTest, SpansAreDrawnWhereAPictureCannotStandInForThem) {
  TTextGraphic* text = TTextGraphic::Create(kMarkedUp, 300, 200, 0, nullptr, 18, TColor(1, 1, 1, 1));
  auto draw = [&] { text->Draw(TVec2(5, 5), kHeight, 1.0f, 0, 1.0f, nullptr); };
  // Neither loop below may raise this count: the first uses modes that rule a picture out, the
  // second moves the text through x = 5, 6, 7 and 8, so no picture would fit the next frame.
  const unsigned long builds = TTextPicture::GetBuildCount();
  // Opaque and multiplicative modes would write the picture's empty pixels.
  for (TRenderer::EBlendMode blend : {TRenderer::kBlendOpaque, TRenderer::kBlendMultiplicative}) {
    const std::vector<TColor32> spans = SpansFrame(draw, blend);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Differing(Frame(draw, blend), spans), 0u);
  }
  // A text that moves on every frame never pays for a picture.
  for (int frame = 0; frame < 4; ++frame)
    Frame([&] { text->Draw(TVec2(5.0f + float(frame), 5), kHeight, 1.0f, 0, 1.0f, nullptr); });
  EXPECT_EQ(TTextPicture::GetBuildCount(), builds);
  EXPECT_FALSE(text->GetPicture().HasPicture());
  TTextGraphic::Destroy(text);
}

}  // namespace
