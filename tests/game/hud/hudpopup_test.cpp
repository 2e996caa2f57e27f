// ctest-labels: hud;display
#include "game/hud/hudpopup.h"

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/config.h"
#include "core/text/textsprite.h"
#include "game/hud/hudbutton.h"
#include "widgetstestsupport.h"

namespace {

// Writes small pictures of known size, from which the expected positions below are worked out.
class HudPopupTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    if (IsSkipped()) return;
    PutPng("pics/evidence.png", 200, 100);
    PutPng("pics/short.png", 200, 20);
    PutPng("pics/frame.png", 220, 120);
    PutPng("ui/common/bg/fade.png", 8, 6, {0, 0, 0, 255});
    PutPng("ui/close.png", 40, 40);
  }
  void TearDown() override {
    // The configuration is shared by all tests, so a locale left set would decide whether later
    // popups get a subtitle.
    TConfig::SetConfig("locale", "");
    WidgetsFixture::TearDown();
  }
  // Returns the new button's index, or -1 when the popup has no room for it.
  int AddClose(HudPopup& popup, float x = 0, float y = 0) {
    return popup.AddButton(x, y, "ui/close", "ui/close", "ui/close", "ui/close");
  }
};

TEST_F(HudPopupTest, AtMostFourButtonsAndTheLowestIndexTakesAClick) {
  auto popup = HudPopup::Create(0, "pics/evidence", "pics/frame", "");
  popup->SetBgPos(400, 300);
  for (int expected : {0, 1, 2, 3}) EXPECT_EQ(AddClose(*popup, 400, 300), expected);
  const size_t children = popup->GetChildren().size();
  EXPECT_EQ(AddClose(*popup), -1);
  EXPECT_EQ(popup->GetChildren().size(), children) << "the fifth adds nothing";
  EXPECT_EQ(popup->GetButton(2)->GetLayer(), 1);

  // All four lie on top of each other.
  EXPECT_FALSE(popup->OnMouseMove(TPoint(400, 300)));
  // The popup returns false for the move and the press although its buttons react to both; only
  // the release reports anything.
  EXPECT_FALSE(popup->OnMouseDown(TPoint(400, 300)));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(popup->GetButton(i)->GetState(), HudButton::kDown) << i;
  // Every button gets the release even after the first has claimed the click, otherwise the other
  // three would stay down.
  EXPECT_EQ(popup->OnMouseUp(TPoint(400, 300)), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(popup->GetButton(i)->GetState(), HudButton::kUp) << "none stays down";
  // No button is down any more, so a release without a press is no click.
  EXPECT_EQ(popup->OnMouseUp(TPoint(400, 300)), -1);

  // The picture is 200 x 100 and centred on (400, 300), so it covers x 300 to 500 and y 250 to
  // 350.
  EXPECT_TRUE(popup->HitTest(TPoint(300, 260), TDrawSpec(), 1, -1)) << "on the picture";
  EXPECT_FALSE(popup->HitTest(TPoint(50, 50), TDrawSpec(), 1, -1));
}

TEST_F(HudPopupTest, TheSubtitleNeedsALocaleOtherThanEnglishAndAText) {
  struct Case {
    // An empty locale still gets a subtitle; only "en" turns it off. A text of "#####" counts as
    // no text. Strip and caption are made together or not at all.
    const char* locale;
    const char* subtitle;
    bool made;
  } cases[] = {{"", "A letter", true},  {"fr", "A letter", true}, {"en", "A letter", false},
               {"fr", "#####", false}, {"fr", "", false}};
  for (const Case& c : cases) {
    TConfig::SetConfig("locale", c.locale);
    auto popup = HudPopup::Create(0, "pics/evidence", "pics/frame", c.subtitle);
    EXPECT_EQ(bool(popup->GetSubtitle()), c.made) << c.locale << " " << c.subtitle;
    EXPECT_EQ(bool(popup->GetStrip()), c.made) << c.locale << " " << c.subtitle;
  }
}

TEST_F(HudPopupTest, TheStripHoldsTwoLinesAtLeastAndMeetsThePicturesTop) {
  auto popup = HudPopup::Create(0, "pics/evidence", "", "A letter");
  const auto& strip = popup->GetStrip();
  const auto& caption = popup->GetSubtitle();
  ASSERT_TRUE(strip && caption);
  // As a child of the picture, the strip is placed from the picture's centre and moves along with
  // it.
  EXPECT_EQ(strip->GetParent(), popup->GetPicture().get());
  // 2 x 14 + 8 = 36 pixels, the top edge at the picture's (-50).
  EXPECT_FLOAT_EQ(strip->mSpec.mMatrix[0].x, 200.0f / 800);
  EXPECT_FLOAT_EQ(strip->mSpec.mMatrix[1].y, 36.0f / 600);
  // The picture is 100 high, so its top is at -50, and half the strip's 36 pixels below that gives
  // a centre of -32.
  EXPECT_EQ(strip->mSpec.mMatrix[2].y, -32.0f);
  EXPECT_EQ(strip->mSpec.mAlpha, 0.75f);
  // The caption is 8 pixels smaller than the strip both ways: 200 - 8 = 192 and 36 - 8 = 28.
  EXPECT_EQ(caption->GetTextWidth(), 192u);
  EXPECT_EQ(caption->GetTextHeight(), 28u);
  EXPECT_EQ(caption->mSpec.mMatrix[2].y, -32.0f);
  EXPECT_EQ(caption->GetColor().r, 1.0f);

  // Taller than its picture, the strip still starts at the picture's top.
  auto tall = HudPopup::Create(0, "pics/short", "", "A long caption that takes four lines in a box this narrow");
  ASSERT_TRUE(tall->GetStrip());
  // Turns the strip's vertical scale back into pixels.
  const float stripHeight = tall->GetStrip()->mSpec.mMatrix[1].y * 600;
  // The check below means something only if the text really made the strip taller than the 20
  // pixel picture, whose top is at -10.
  ASSERT_GT(stripHeight, 20);
  EXPECT_FLOAT_EQ(tall->GetStrip()->mSpec.mMatrix[2].y - stripHeight / 2, -10.0f);
}

TEST_F(HudPopupTest, PicturesAreAnimationsOrStillImagesAndMayBeMissing) {
  auto still = HudPopup::Create(0, "pics/evidence", "pics/frame", "");
  // A still image has no animation source, only a texture; a moving one has a source and plays
  // from the start.
  EXPECT_EQ(still->GetPicture()->GetSource(), nullptr);
  ASSERT_TRUE(still->GetPicture()->TSprite::GetTexture());
  EXPECT_EQ(still->GetPicture()->TSprite::GetTexture()->GetWidth(), 200);

  Animation("pics/moving", 3, 32);
  auto moving = HudPopup::Create(0, "pics/moving", "", "");
  EXPECT_NE(moving->GetPicture()->GetSource(), nullptr);
  EXPECT_TRUE(moving->GetPicture()->IsPlaying(-1));

  testing::internal::CaptureStderr();
  auto missing = HudPopup::Create(0, "pics/none", "pics/frame", "A letter");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("HudPopup: picture pics/none missing"), std::string::npos) << log;
  // There is no picture to carry a subtitle, so none is made although a text is given. Buttons
  // still work.
  EXPECT_FALSE(missing->GetSubtitle());
  EXPECT_EQ(AddClose(*missing), 0);
}

TEST_F(HudPopupTest, PlacingShowingAndLettingGo) {
  auto popup = HudPopup::Create(0, "pics/evidence", "pics/frame", "");
  popup->SetBgPos(120, 80);
  EXPECT_EQ(popup->GetPicture()->mSpec.mMatrix[2].x, 120.0f);
  EXPECT_EQ(popup->GetFrame()->mSpec.mMatrix[2].y, 80.0f);
  popup->ShowFrame(false);
  EXPECT_FALSE(popup->GetFrame()->IsVisible());
  AddClose(*popup);
  const size_t children = popup->GetChildren().size();
  // The popup forgets its parts but leaves them in the sprite tree, so they are still drawn if
  // visible.
  popup->ResetChildren();
  EXPECT_EQ(popup->GetButtonCount(), 0);
  EXPECT_FALSE(popup->GetPicture());
  EXPECT_EQ(popup->GetChildren().size(), children) << "they stay children";
  // With the frame and picture forgotten, these calls must do nothing instead of following a null
  // pointer.
  popup->ShowFrame(true);
  popup->SetBgPos(0, 0);
  EXPECT_EQ(AddClose(*popup), 0) << "the count starts again";
}

}  // namespace
