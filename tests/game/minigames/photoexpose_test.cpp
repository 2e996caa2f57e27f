// ctest-labels: game;display
// The exposure game: where the first picture starts, the pad's targets,
// moving and sizing with the mirrored second picture, the one-second hold
// before the snap, the hint's order, the expose button, the skip that
// solves the puzzle, and a picture without width.
#include "game/minigames/photoexposeview.h"

#include <gtest/gtest.h>

#include "game/hud/hudbutton.h"
#include "game/hud/spritetree.h"
#include "game/minigames/photolabgames.h"
#include "minigamestestsupport.h"

namespace {

TVec2 At(const TSprite& sprite) { return hud::GetSpritePosition(sprite); }
// Reads the x scale alone. That is enough here because Place writes the same value to both
// diagonal cells and the tests expect the view to size uniformly.
float ScaleOf(const TSprite& sprite) { return sprite.mSpec.mMatrix[0][0]; }

class PhotoExposeTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    // A skip raised in the base SetUp returns from that function only, so without this check the
    // code below would run on a fixture that was never fully set up.
    if (IsSkipped()) return;
    mManager->AddWindowType("PhotoExposeGame", PhotoExposeGame::ClassId());
    mManager->AddWindowType("PhotoExposeView", PhotoExposeView::ClassId());
    Picture("print/one", 400, 300);
    Picture("print/two", 400, 300);
    Picture("pop/picture", 200, 150);
    // Five buttons with three looks each, all 40 by 40, so a press at a button's own position
    // lands on it.
    for (const char* name : {"exposebutton_up", "exposebutton_down", "exposebutton_over", "zoomup_up", "zoomup_down",
                             "zoomup_over", "scaledown_up", "scaledown_down", "scaledown_over", "drbutton_up",
                             "drbutton_down", "drbutton_over", "arbutton_up", "arbutton_down", "arbutton_over"})
      Picture(std::string("minigames/photo/exposures/") + name, 40, 40);
  }
  // Extra text goes inside the level table after both pictures. Passing an argument replaces the
  // default trigger, so such a level has no popup unless it names one. A key repeated in extra is
  // meant to take over from the earlier entry, which is how the last test swaps picture1.
  PhotoExposeView* Open(const std::string& extra = ", triggers = { { bg = 'pop/picture', x = 400, y = 300 } }") {
    BuildScreen<PhotoExposeGame>("PhotoExposeGame", "PhotoExposeView",
                                 "{ picture1 = 'print/one', picture2 = 'print/two'" + extra + " }", "pd3_print01");
    return ViewOf<PhotoExposeView>();
  }
  // The first picture at (x, y) and scale, the second as its mirror.
  void Place(PhotoExposeView& view, float x, float y, float scale) {
    for (TSprite* picture : {view.GetPicture1().get(), view.GetPicture2().get()}) {
      picture->mSpec.mMatrix[0][0] = scale;
      picture->mSpec.mMatrix[1][1] = scale;
    }
    hud::SetSpritePosition(*view.GetPicture1(), x, y);
    // The two positions add up to (728, 624), twice the meeting point (364, 312). With the first
    // picture at x = 100 the second stands at 628, and they coincide only when both are at 364,
    // 312.
    hud::SetSpritePosition(*view.GetPicture2(), 728 - x, 624 - y);
  }
  // Moves before pressing and sends no release, so the button stays held over the following ticks
  // until the test calls OnMouseUp itself.
  void Hold(HudButton& button, PhotoExposeView& view) {
    const TPoint at = button.GetPosition();
    view.OnMouseMove(at);
    view.OnMouseDown(at);
  }
};

// The first two random numbers spread the offset over -300..300 and -150..150, the third the scale
// over 0.5..1.5. A start too near the solution is replaced: 0.5 and 0.502 give an x offset of 0 or
// 1 and fall back to (150, 75), while 0.504 gives 2 and stays. The scale falls back to 0.7 when it
// would equal 320 / width: 0.8 for width 400 with 0.3, 1.0 for width 320 with 0.5. Width 0 has no
// such solution, so 1.0 is kept.
TEST(PhotoExposeStart, OffsetAndScaleWithTheirFallbacks) {
  struct Case {
    int width;
    double r1, r2, r3;
    TPoint offset;
    float scale;
  } const kCases[] = {
      {400, 0, 0, 0, TPoint(-300, -150), 0.5f},        {400, 0.9999, 0.9999, 0.9999, TPoint(300, 150), 1.5f},
      {400, 0.5, 0.5, 0.5, TPoint(150, 75), 1.0f},      {400, 0.502, 0.5, 0.5, TPoint(150, 75), 1.0f}, {400, 0.504, 0.5, 0.5, TPoint(2, 0), 1.0f},
      {400, 0.1, 0.1, 0.1, TPoint(-240, -120), 0.6f},   {400, 0.1, 0.1, 0.3, TPoint(-240, -120), 0.7f},
      {320, 0.1, 0.1, 0.5, TPoint(-240, -120), 0.7f},   {0, 0.1, 0.1, 0.5, TPoint(-240, -120), 1.0f},
  };
  for (const Case& c : kCases) {
    const PhotoExposeView::Placement start = PhotoExposeView::StartPlacement(c.width, c.r1, c.r2, c.r3);
    EXPECT_EQ(start.mOffset, c.offset) << c.width << " " << c.r1 << " " << c.r2 << " " << c.r3;
    EXPECT_NEAR(start.mScale, c.scale, 1e-5) << c.width << " " << c.r3;
  }
}

// Targets lie 50 pixels from the centre. On a diagonal that is 35.36 an axis, so direction 0 gives
// 664.64 and 294.64, cut to 664 and 294, and direction 7 gives 735.36, cut to 735. Directions
// outside 0..7 clear the target to (-1, -1).
TEST_F(PhotoExposeTest, PadTargetsAreTruncatedTowardZero) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  view->SetPadCentre(TPoint(700, 330));
  struct Case {
    int direction;
    TPoint target;
  } const kCases[] = {{0, TPoint(664, 294)}, {1, TPoint(700, 280)}, {4, TPoint(750, 330)},
                      {7, TPoint(735, 365)}, {8, TPoint(-1, -1)},  {-1, TPoint(-1, -1)}};
  for (const Case& c : kCases) {
    view->UpdateEightPointsDirection(c.direction);
    EXPECT_EQ(view->GetPadTarget(), c.target) << c.direction;
  }
}

TEST_F(PhotoExposeTest, HoldingAnArrowMovesTheFirstPictureAndMirrorsTheSecond) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  Place(*view, 100, 312, 1);
  Hold(*view->GetPadButton(4), *view);
  ASSERT_EQ(view->GetPadTarget().x - view->GetPadCentre().x, 50) << "right";
  Ticks(60, 16);
  // At 0.075 pixels a millisecond, 60 frames of 16 ms move the picture 72 pixels, from 100 to 172,
  // and the mirrored one to 556.
  EXPECT_NEAR(At(*view->GetPicture1()).x, 100 + 60 * 16 * 0.075f, 0.01f);
  EXPECT_NEAR(At(*view->GetPicture2()).x, 728 - At(*view->GetPicture1()).x, 0.01f);
  // The counter rises once a frame while the arrow is held, not once a press.
  EXPECT_EQ(Get("FocuserClicks"), "60");
  view->OnMouseUp(view->GetPadButton(4)->GetPosition());
  EXPECT_EQ(view->GetPadTarget(), TPoint(-1, -1));
  Ticks(5);
  EXPECT_EQ(Get("FocuserClicks"), "60") << "released";

  // At the same speed 30 frames would carry the picture 36 pixels left, from 10 to -26. It must
  // stop at exactly 0, with its mirror at 728.
  Place(*view, 10, 312, 1);
  Hold(*view->GetPadButton(3), *view);
  Ticks(30, 16);
  EXPECT_EQ(At(*view->GetPicture1()).x, 0) << "held at the edge";
  EXPECT_EQ(At(*view->GetPicture2()).x, 728);
}

// Both holds run well past the time needed, so the exact limits 1.5 and 0.2 are what is compared.
// The button is released in between, since a second one is pressed next.
TEST_F(PhotoExposeTest, ZoomStopsAtItsLimits) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  Place(*view, 100, 100, 1);
  Hold(*view->GetZoomButton(0), *view);
  Ticks(250, 16);
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture1()), 1.5f);
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture2()), 1.5f);
  view->OnMouseUp(view->GetZoomButton(0)->GetPosition());
  Hold(*view->GetZoomButton(1), *view);
  Ticks(400, 16);
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture1()), 0.2f);
  // 650 frames were held in all, so the bound requires nearly all of them to be counted, including
  // frames spent at a limit.
  EXPECT_GT(Int("SizingClicks"), 600);
}

TEST_F(PhotoExposeTest, TheSnapNeedsTheAlignmentHeldForASecond) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  // One pixel off in y still counts as aligned, and 0.8 is the matching scale, 320 / 400.
  Place(*view, 364, 313, 0.8f);
  for (int i = 0; i < 3; ++i) {
    Step(333);
    EXPECT_FALSE(view->HandlePictureSnap());
  }
  // Three steps of 333 ms leave 1 of the 1000 ms.
  EXPECT_EQ(view->GetSnapHold(), 1);
  // Six pixels off in x is too far, which refills the hold to 1000 instead of pausing it at 1.
  Place(*view, 370, 313, 0.8f);
  Step(16);
  EXPECT_FALSE(view->HandlePictureSnap());
  EXPECT_EQ(view->GetSnapHold(), 1000) << "the hold starts again";
  EXPECT_FLOAT_EQ(view->GetPicture1()->mSpec.mAlpha, 0.2f);
  Place(*view, 364, 313, 0.8f);
  // Two steps of 500 ms use the hold up exactly, yet the snap comes on the next frame, so the
  // expose button is still disabled after this loop.
  for (int i = 0; i < 2; ++i) {
    Step(500);
    EXPECT_FALSE(view->HandlePictureSnap());
  }
  EXPECT_EQ(view->GetExposeButton()->GetState(), HudButton::kDisabled);
  Step(16);
  EXPECT_TRUE(view->HandlePictureSnap());
  // The snap removes the tolerated error: y goes from 313 to the exact 312.
  EXPECT_EQ(At(*view->GetPicture1()).y, 312);
  EXPECT_FLOAT_EQ(view->GetPicture2()->mSpec.mAlpha, 0.4f);
  EXPECT_EQ(Get("photoexpose_won"), "1");
  EXPECT_EQ(view->GetExposeButton()->GetState(), HudButton::kUp);
  // After the snap the picture can no longer be moved or sized, so the solution cannot be undone
  // while the expose button waits.
  EXPECT_EQ(view->GetPadButton(0)->GetState(), HudButton::kDisabled);
  EXPECT_EQ(view->GetZoomButton(1)->GetState(), HudButton::kDisabled);
}

// Each hint repairs the first thing still wrong, in the order x, y, scale, and leaves the rest
// alone. The mirror follows at once: x 364 gives 728 - 364 = 364. A hint on an aligned picture
// changes nothing but is still counted.
TEST_F(PhotoExposeTest, HintsFixXThenYThenTheSize) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  Place(*view, 200, 400, 1.2f);
  view->ActivateHint();
  EXPECT_EQ(At(*view->GetPicture1()).x, 364);
  EXPECT_EQ(At(*view->GetPicture1()).y, 400);
  EXPECT_EQ(At(*view->GetPicture2()).x, 364);
  view->ActivateHint();
  EXPECT_EQ(At(*view->GetPicture1()).y, 312);
  EXPECT_EQ(At(*view->GetPicture2()).y, 312);
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture1()), 1.2f);
  view->ActivateHint();
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture1()), 0.8f) << "320 / 400";
  EXPECT_TRUE(view->IsAligned());
  view->ActivateHint();
  EXPECT_EQ(Get("HintsUsed"), "4");
  EXPECT_FALSE(view->IsSnapped()) << "the snap still needs its hold";
}

TEST_F(PhotoExposeTest, TheExposeButtonOpensThePopupAndItsCloseEndsTheGame) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  const TPoint expose = view->GetExposeButton()->GetPosition();
  view->OnMouseMove(expose);
  view->OnMouseDown(expose);
  EXPECT_FALSE(view->IsExposed()) << "disabled before the snap";
  Place(*view, 364, 312, 0.8f);
  // 70 frames of 16 ms are 1120 ms, enough for the one-second hold and the frame after it.
  Ticks(70);
  ASSERT_TRUE(view->IsSnapped());
  view->OnMouseMove(expose);
  EXPECT_TRUE(view->OnMouseDown(expose));
  EXPECT_TRUE(view->IsExposed());
  EXPECT_TRUE(view->GetPopups().IsShown());
  EXPECT_TRUE(view->OnMouseDown(TPoint(400, 300))) << "the first press arms the close";
  Ticks(130);
  EXPECT_FALSE(view->GetPopups().IsShown());
  // The view notices the closed popup on the following frame, hence one more tick before it is
  // over.
  Tick();
  EXPECT_TRUE(view->IsOver());
  EXPECT_GT(view->GetOverTimer(), MiniGameFrame::kShortOverMs) << "the player's win: the full form";
}

TEST_F(PhotoExposeTest, ASkipSolvesThePuzzleAndShowsThePopupFirst) {
  PhotoExposeView* view = Open();
  ASSERT_TRUE(view);
  State().SetState("minigame_skip", "1");
  // One frame is enough: a skip aligns and snaps the pictures without the one-second hold and
  // opens the popup itself.
  Tick();
  EXPECT_TRUE(view->IsSnapped());
  EXPECT_EQ(At(*view->GetPicture1()).x, 364);
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture2()), 0.8f);
  EXPECT_TRUE(view->GetPopups().IsShown());
  Ticks(200);
  EXPECT_FALSE(view->IsOver()) << "the popup waits for a press";
  EXPECT_TRUE(view->OnMouseDown(TPoint(10, 10)));
  // The cap ends the loop if the view never gets over. Stopping on the first frame that is over
  // matters too, as the timer is compared with its full starting value.
  int frames = 0;
  while (!view->IsOver() && frames++ < 100) Tick();
  ASSERT_TRUE(view->IsOver());
  EXPECT_EQ(view->GetOverTimer(), MiniGameFrame::kShortOverMs) << "the short form";
}

TEST_F(PhotoExposeTest, APictureWithoutWidthIsLoggedAndNeverRescaled) {
  // The capture has to surround Open, because the missing picture is reported while the level
  // loads.
  testing::internal::CaptureStderr();
  PhotoExposeView* view = Open(", picture1 = 'print/none'");
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(view);
  EXPECT_NE(log.find("ERROR: "), std::string::npos);
  // With width 0 there is no 320 / width to aim for, so a scale of 1.3 must pass as aligned and
  // the hint must leave it alone.
  Place(*view, 364, 312, 1.3f);
  EXPECT_TRUE(view->IsAligned()) << "its size counts as aligned";
  view->ActivateHint();
  EXPECT_FLOAT_EQ(ScaleOf(*view->GetPicture1()), 1.3f);
}

}  // namespace
