// ctest-labels: hud;display
#include "game/hud/popup.h"

#include "core/text/textsprite.h"
#include "game/hud/hudbutton.h"
#include "game/hud/speechbubble.h"
#include "widgetstestsupport.h"

namespace {

// Checks the popup's tile layout, fade, mouse answers and added children. SetUp writes the bubble
// tiles and button pictures to the scratch folder before a popup is created, because the popup
// takes its tile size from the middle image. Make then places a popup of known size, so positions
// can be worked out by hand, and Step with Evolve moves the fade on.
class PopupTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    if (IsSkipped()) return;
    PutBubbleTiles("tutbubble", 32);
    for (const char* name : {"buttonup", "buttondown", "buttonrollover"})
      PutPng(std::string("ui/common/buttons/") + name + ".png", 60, 20);
  }
  // A 400 x 160 popup at (400, 300): 12 x 5 tiles, its centre area
  // 208..591 by 220..379.
  std::shared_ptr<Popup> Make() {
    auto popup = Popup::Create(400, 160, 0);
    popup->SetPosition(400, 300);
    return popup;
  }
};

TEST_F(PopupTest, APopupIsWholeTilesOfItsMiddleImageAndStartsTransparent) {
  auto popup = Make();
  EXPECT_EQ(popup->GetTileSize(), 32);
  // Part tiles are dropped: 400 / 32 is 12.5 and gives 12 columns, while 160 / 32 is exactly 5
  // rows.
  EXPECT_EQ(popup->GetTileWidth(), 12);
  EXPECT_EQ(popup->GetTileHeight(), 5);
  EXPECT_EQ(popup->GetBubble()->GetColumns(), 12);
  EXPECT_EQ(popup->GetBubble()->GetRows(), 5);
  EXPECT_EQ(popup->GetBubble()->GetParent(), popup.get());
  EXPECT_EQ(popup->mSpec.mAlpha, 0.0f);
  EXPECT_TRUE(popup->IsFadingIn());
  for (int i = 0; i < Popup::kButtons; ++i) {
    const auto& button = popup->GetButton(i);
    EXPECT_FALSE(button->IsVisible()) << i;
    EXPECT_EQ(button->GetPosition().y, 70) << "half a button above the bottom edge";
    EXPECT_EQ(widgetstest::Text(button->GetLabel()->GetText()), "#####") << "no string table here";
  }
  // The buttons are 60 pixels wide, so centres at -30 and 30 make them meet at the popup's middle.
  EXPECT_EQ(popup->GetButton(0)->GetPosition().x, -30);
  EXPECT_EQ(popup->GetButton(1)->GetPosition().x, 30);
}

TEST_F(PopupTest, AMissingTileImageLaysThePopupOutIn16PixelTiles) {
  testing::internal::CaptureStderr();
  // Replaces the good tile from SetUp with bytes that do not decode, so the file exists but yields
  // no image.
  Put("ui/common/bubbles/tutbubble_middle.png", "not a picture");
  auto popup = Popup::Create(400, 160, 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Popup: tile image ui/common/bubbles/tutbubble_middle missing"), std::string::npos) << log;
  EXPECT_EQ(popup->GetTileSize(), 16);
  // 400 / 16 gives 25 columns. The popup keeps that count although its bubble stops at 16.
  EXPECT_EQ(popup->GetTileWidth(), 25);
  EXPECT_EQ(popup->GetTileHeight(), 10);
  EXPECT_EQ(popup->GetBubble()->GetColumns(), 16) << "the bubble's own limit";
}

TEST_F(PopupTest, FadesStartFromTheFarEndAndTakeOneFrameOfInterfaceTime) {
  auto popup = Make();
  // A value between the ends shows that BeginFade sets its own starting alpha and does not go on
  // from the present one.
  popup->mSpec.mAlpha = 0.3f;
  popup->BeginFade(false);
  EXPECT_EQ(popup->mSpec.mAlpha, 1.0f);
  popup->mSpec.mAlpha = 0.3f;
  popup->BeginFade(true);
  EXPECT_EQ(popup->mSpec.mAlpha, 0.0f);

  Prefs().mFreezeTime = true;
  Step(0);
  popup->Evolve();
  EXPECT_EQ(popup->mSpec.mAlpha, 0.0f) << "a frame without time";
  Step(16);
  popup->Evolve();
  EXPECT_EQ(popup->mSpec.mAlpha, 1.0f) << "frozen play time does not hold the fade";
  popup->BeginFade(false);
  Step(16);
  popup->Evolve();
  EXPECT_EQ(popup->mSpec.mAlpha, 0.0f);
}

TEST_F(PopupTest, TheBubbleAnswersZeroAndOnlyTwoButtonsExist) {
  auto popup = Make();
  // Makes the popup opaque by hand instead of running the fade.
  popup->mSpec.mAlpha = 1;
  EXPECT_EQ(popup->OnMouseDown(TPoint(300, 260)), 0) << "on the bubble, away from the buttons";
  EXPECT_EQ(popup->OnMouseUp(TPoint(300, 260)), 0);
  EXPECT_EQ(popup->OnMouseDown(TPoint(10, 10)), -1);
  EXPECT_EQ(popup->OnMouseMove(TPoint(10, 10)), -1);
  EXPECT_EQ(popup->OnMouseMove(TPoint(300, 260)), 0);

  // Indexes 2 and -1 lie outside the two buttons and must change nothing. Index 1 then shows that
  // a valid one still works.
  popup->ShowButton(2, true);
  popup->ShowButton(-1, true);
  EXPECT_FALSE(popup->GetButton(0)->IsVisible());
  EXPECT_FALSE(popup->GetButton(1)->IsVisible());
  popup->ShowButton(1, true);
  EXPECT_TRUE(popup->GetButton(1)->IsVisible());
}

TEST_F(PopupTest, ImagesAndTextsAreMovedByTheirOffset) {
  auto popup = Make();
  auto image = TSprite::Create(0, nullptr);
  image->mSpec.mMatrix[2] = TVec3(5, 6, 1);
  popup->AddImage(image, TPoint(10, -20));
  // The offset is added to the place the sprite already had: 5 + 10 is 15 and 6 - 20 is -14.
  EXPECT_EQ(image->mSpec.mMatrix[2].x, 15.0f);
  EXPECT_EQ(image->mSpec.mMatrix[2].y, -14.0f);
  EXPECT_EQ(image->GetParent(), popup.get());
  auto text = TTextSprite::Create(100, 20, 5, "", 12, TColor(0, 0, 0, 1), 0);
  popup->AddText(text, TPoint(-3, 4));
  EXPECT_EQ(text->mSpec.mMatrix[2].x, -3.0f);
  EXPECT_EQ(text->GetParent(), popup.get());
}

}  // namespace
