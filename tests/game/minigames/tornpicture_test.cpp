// ctest-labels: game;display
// The torn-photo jigsaw: the start poses, the snap closer than 30 pixels,
// the loose pieces' layers and their wrap, the pick of the top piece, the
// popup that ends the game, the hint, the skip, and a level without pieces.
#include "game/minigames/tornpictureview.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/basewindow.h"
#include "game/hud/spritetree.h"
#include "game/minigames/photolabgames.h"
#include "minigamestestsupport.h"

namespace {

// Drives the jigsaw as a player would, by presses, moves and releases on the view, and reads back
// where each piece lies, its layer and its tilt. Open builds the screen and by default spreads the
// pieces to fixed places, because their start poses are random. Move goes through one pick-up and
// put-down, and both presses count as clicks. Once the last piece is placed the popup takes over,
// and only its closing ends the game, so the later tests tick the screen until it has gone.
TVec2 At(const TSprite& sprite) { return hud::GetSpritePosition(sprite); }

// Two pieces with homes at (300, 300) and (500, 300).
const char* const kTwoPieces =
    "{ folder = 'torn/', objects = { { type = 'scenery', image = 'frame', imageX = 400, imageY = 300 },\n"
    "    { type = 'item', whole = 'piece', wholeX = 300, wholeY = 300 },\n"
    "    { type = 'note', whole = 'piece' },\n"
    "    { type = 'item', whole = 'piece', wholeX = 500, wholeY = 300 } },\n"
    "  triggers = { { bg = 'torn/frame', x = 400, y = 300 } } }";

// Pieces are counted from 0 among the level's items only, so piece 1 is the fourth object of the
// level table.
class TornPictureTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("TornPictureGame", TornPictureGame::ClassId());
    mManager->AddWindowType("TornPictureView", TornPictureView::ClassId());
    Picture("torn/piece", 60, 60);
    Picture("torn/frame", 100, 100);
    Picture(TornPictureView::kBackgroundImage, 800, 600);
  }
  // The pieces spread apart from where chance put them.
  TornPictureView* Open(const std::string& level = kTwoPieces, bool spread = true) {
    // The spread puts piece 0 at (150, 150) and piece 1 at (650, 450). At 60 x 60 they cannot
    // overlap there, so a press at one centre cannot pick the other.
    BuildScreen<TornPictureGame>("TornPictureGame", "TornPictureView", level, "tpg_photo01");
    TornPictureView* view = ViewOf<TornPictureView>();
    if (view && spread)
      for (int i = 0; i < view->GetNumPieces(); ++i)
        hud::SetSpritePosition(*view->GetPiece(i).mSprite, 150.0f + 500 * i, 150.0f + 300 * i);
    // The view can be null, and the spread is skipped then; the tests assert it.
    return view;
  }
  // Picks piece index up at its place and puts it down at the point.
  bool Move(TornPictureView& view, int index, TPoint to) {
    // The place is read fresh because an earlier move may have changed it.
    const TVec2 from = At(*view.GetPiece(index).mSprite);
    EXPECT_TRUE(view.OnMouseDown(TPoint(int(from.x), int(from.y))));
    view.OnMouseMove(to);
    // The put-down uses the place of the last move, so the move to the point has to come first.
    // The result is that of the second press: true if the piece snapped in, false if it stayed
    // loose.
    return view.OnMouseDown(to);
  }
  // The first matrix entry is the cosine of the tilt, which is exactly 1 only for an upright
  // piece.
  bool Upright(const TornPictureView::Piece& piece) { return piece.mSprite->mSpec.mMatrix[0][0] == 1; }
};

// The expected poses agree with these rules. The angle is -180 plus r1 * 361 cut to a whole
// number. A small r2 gives the right side, 600 plus r3 * 101, a large one the left, 200 minus it.
// r4 chooses in the same way between 300 plus and 300 minus r5 * 201. The last case gives -180 +
// 90, 200 - 10 and 300 + 60.
TEST(TornPictureStart, PosesLieOutsideTheMiddleBand) {
  struct Case {
    double r1, r2, r3, r4, r5;
    TVec2 at;
    float angle;
  } const kCases[] = {
      {0, 0, 0, 0, 0, TVec2(600, 300), -180},       {0.9999, 0.9999, 0.9999, 0.9999, 0.9999, TVec2(100, 100), 180},
      {0.5, 0.49, 0.5, 0.51, 0.5, TVec2(650, 200), 0}, {0.25, 0.6, 0.1, 0.2, 0.3, TVec2(190, 360), -90},
  };
  for (const Case& c : kCases) {
    const TornPictureView::Pose pose = TornPictureView::StartPose(c.r1, c.r2, c.r3, c.r4, c.r5);
    EXPECT_EQ(pose.mPosition, c.at) << c.r1 << " " << c.r2 << " " << c.r3 << " " << c.r4 << " " << c.r5;
    EXPECT_EQ(pose.mAngle, c.angle) << c.r1;
  }
}

TEST_F(TornPictureTest, PiecesStartTiltedOnTheirLayers) {
  // The spread is left out here, since the random start poses are what is tested.
  TornPictureView* view = Open(kTwoPieces, false);
  ASSERT_TRUE(view);
  // The scenery and the note are passed over, even though the note names a picture of the piece.
  ASSERT_EQ(view->GetNumPieces(), 2) << "only items are pieces";
  for (int i = 0; i < 2; ++i) {
    const TornPictureView::Piece& piece = view->GetPiece(i);
    EXPECT_EQ(piece.mSprite->GetLayer(), i + 1);
    const TVec2 at = At(*piece.mSprite);
    // The two side bands leave x from 200 to 600 free for the assembled photo. Chance chooses the
    // side, so either band is accepted.
    EXPECT_TRUE((at.x >= 100 && at.x <= 200) || (at.x >= 600 && at.x <= 700)) << at.x;
    EXPECT_TRUE(at.y >= 100 && at.y <= 500) << at.y;
    EXPECT_NEAR(piece.mSprite->mSpec.mMatrix[0][0], std::cos(piece.mAngle * TornPictureView::kDegreesToRadians),
                1e-5);
  }
  // The two pieces took layers 1 and 2, so the next one put down gets 3.
  EXPECT_EQ(view->GetNextLayer(), 3);
}

TEST_F(TornPictureTest, APieceSnapsCloserThanThirtyPixels) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  // Empties the list of sounds played so far, so that only those of the two moves are compared
  // below.
  TakeSounds();
  // The home is (300, 300). A distance of exactly 30 does not snap, and 29 does.
  EXPECT_FALSE(Move(*view, 0, TPoint(330, 300))) << "30 pixels away";
  const TornPictureView::Piece& piece = view->GetPiece(0);
  EXPECT_FALSE(piece.mPlaced);
  EXPECT_EQ(At(*piece.mSprite), TVec2(330, 300)) << "left where it was put";
  EXPECT_FALSE(Upright(piece)) << "tilted again";
  EXPECT_EQ(piece.mSprite->GetLayer(), 3) << "on top of the loose pieces";
  EXPECT_TRUE(Move(*view, 0, TPoint(329, 300)));
  EXPECT_TRUE(piece.mPlaced);
  EXPECT_EQ(At(*piece.mSprite), TVec2(300, 300));
  EXPECT_TRUE(Upright(piece));
  EXPECT_EQ(piece.mSprite->GetLayer(), TornPictureView::kPlacedLayer);
  // Each move plays the pick-up sound and then the sound of its outcome, first the reset and then
  // the placing.
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{TornPictureView::kPickupSound, TornPictureView::kResetSound,
                                                    TornPictureView::kPickupSound, TornPictureView::kPlaceSound}));
  // The two moves make four presses. Only the put-down away from home counts as not useful; both
  // picks and the snap are useful.
  EXPECT_EQ(Get("RegularClicksNotUseful"), "1");
  EXPECT_EQ(Get("RegularClicksUseful"), "3");
}

TEST_F(TornPictureTest, TheSnapTakesWhereThePointerLastMovedThePiece) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  const TVec2 from = At(*view->GetPiece(0).mSprite);
  view->OnMouseDown(TPoint(int(from.x), int(from.y)));
  // This point is 5 pixels from home, while the press that follows is hundreds of pixels off; the
  // piece still snaps.
  view->OnMouseMove(TPoint(305, 300));
  EXPECT_TRUE(view->OnMouseDown(TPoint(700, 100))) << "the click's own point does not count";
  EXPECT_TRUE(view->GetPiece(0).mPlaced);
  const TVec2 second = At(*view->GetPiece(1).mSprite);
  EXPECT_TRUE(view->OnMouseDown(TPoint(int(second.x), int(second.y))));
  view->OnMouseMove(TPoint(100, 100));
  // Leaving ignores the last move to (100, 100). The centre is 100 pixels from the home at (500,
  // 300), so the piece stays loose.
  EXPECT_TRUE(view->OnMouseLeave());
  EXPECT_EQ(At(*view->GetPiece(1).mSprite), TVec2(400, 300)) << "left the playfield: put down at the centre";
}

TEST_F(TornPictureTest, ADraggedPieceIsPutDownWhereItIsLetGo) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  const TVec2 from = At(*view->GetPiece(0).mSprite);
  const TPoint press(int(from.x), int(from.y));
  // A click with a wobble still carries the piece.
  ASSERT_TRUE(view->OnMouseDown(press));
  // Only a few pixels lie between press and release, so this counts as a click and not as a drag,
  // and the release must not drop the piece.
  view->OnMouseMove(TPoint(press.x + 3, press.y + 2));
  view->OnMouseUp(TPoint(press.x + 3, press.y + 2));
  EXPECT_EQ(view->GetDragPiece(), 0) << "a click carries";
  EXPECT_FALSE(view->OnMouseDown(TPoint(press.x + 3, press.y + 2))) << "away from home";
  EXPECT_EQ(view->GetDragPiece(), -1) << "the second click puts down";
  // Press, drag, let go near home: it snaps in.
  const TVec2 loose = At(*view->GetPiece(0).mSprite);
  ASSERT_TRUE(view->OnMouseDown(TPoint(int(loose.x), int(loose.y))));
  // A move well away from the press makes this a drag, so the release itself puts the piece down.
  view->OnMouseMove(TPoint(250, 280));
  view->OnMouseMove(TPoint(305, 300));
  EXPECT_TRUE(view->OnMouseUp(TPoint(305, 300)));
  EXPECT_EQ(view->GetDragPiece(), -1);
  EXPECT_TRUE(view->GetPiece(0).mPlaced);
  // Let go away from home: it lies there, tilted, and the next press picks.
  const TVec2 second = At(*view->GetPiece(1).mSprite);
  ASSERT_TRUE(view->OnMouseDown(TPoint(int(second.x), int(second.y))));
  // The home (500, 300) is about 156 pixels away, far outside the snap distance.
  view->OnMouseMove(TPoint(620, 200));
  view->OnMouseUp(TPoint(620, 200));
  EXPECT_EQ(view->GetDragPiece(), -1);
  EXPECT_FALSE(view->GetPiece(1).mPlaced);
  EXPECT_EQ(At(*view->GetPiece(1).mSprite), TVec2(620, 200));
}

TEST_F(TornPictureTest, LooseLayersWrapBeforeThePopupsLayer) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  // The next layer is set to the last one below the popup, so a single put-down reaches the wrap.
  view->SetNextLayer(TornPictureView::kPopupLayer - 1);
  view->SetDrag(0);
  EXPECT_EQ(view->GetPiece(0).mSprite->GetLayer(), TornPictureView::kCarriedLayer);
  view->SetDrag(-1);
  EXPECT_EQ(view->GetPiece(0).mSprite->GetLayer(), TornPictureView::kPopupLayer - 1);
  // Counting on would give the popup's own layer and let a loose piece lie over it; the count
  // starts again at 1 instead.
  EXPECT_EQ(view->GetNextLayer(), 1);
}

TEST_F(TornPictureTest, ThePickTakesTheHighestLayer) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  // Both pieces lie on the same spot, so only their layers can decide the pick.
  for (int i = 0; i < 2; ++i) hud::SetSpritePosition(*view->GetPiece(i).mSprite, 150, 150);
  EXPECT_EQ(view->PickPiece(TPoint(150, 150)), 1) << "layer 2 over layer 1";
  view->GetPiece(0).mSprite->SetLayer(5);
  EXPECT_EQ(view->PickPiece(TPoint(150, 150)), 0);
  view->GetPiece(1).mSprite->SetLayer(5);
  EXPECT_EQ(view->PickPiece(TPoint(150, 150)), 0) << "the first of a layer";
  EXPECT_EQ(view->PickPiece(TPoint(400, 550)), -1);
}

TEST_F(TornPictureTest, TheLastPieceOpensThePopupAndItsCloseWins) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  // The skip button is shown first, so that its being hidden later proves something.
  ShowWindow(mScreen->GetChildWindow("skip", -1), true);
  // A hint places one piece, the lowest index still loose: first piece 0, then piece 1.
  view->ActivateHint();
  EXPECT_TRUE(view->GetPiece(0).mPlaced);
  EXPECT_FALSE(view->GetPiece(1).mPlaced);
  view->ActivateHint();
  EXPECT_TRUE(view->IsSolved());
  EXPECT_TRUE(view->GetPopups().IsShown());
  EXPECT_FALSE(SkipShown());
  // Nothing is left to place, yet this hint is counted as the third.
  view->ActivateHint();
  EXPECT_EQ(Get("HintsUsed"), "3");
  Ticks(10);
  EXPECT_FALSE(view->IsOver()) << "the popup holds the game";
  EXPECT_EQ(Get("minigame_won"), "0");
  EXPECT_TRUE(view->OnMouseDown(TPoint(10, 10))) << "arms the close";
  EXPECT_FALSE(view->OnMouseDown(TPoint(10, 10))) << "a press while closing is not useful";
  // The popup needs some time to close, and the win is written only once it has gone.
  Ticks(130);
  EXPECT_TRUE(view->IsOver());
  EXPECT_EQ(Get("minigame_won"), "1");
}

TEST_F(TornPictureTest, ASkipPlacesEveryPiece) {
  TornPictureView* view = Open();
  ASSERT_TRUE(view);
  State().SetState("minigame_skip", "1");
  // The press falls on piece 0, which must not be picked up while the skip waits for the next
  // tick.
  EXPECT_TRUE(view->OnMouseDown(TPoint(150, 150))) << "taken and ignored";
  Tick();
  EXPECT_TRUE(view->GetPiece(0).mPlaced);
  EXPECT_TRUE(view->GetPiece(1).mPlaced);
  EXPECT_TRUE(view->GetPopups().IsShown());
}

TEST_F(TornPictureTest, ALevelWithoutPiecesIsSolvedAtOnce) {
  TornPictureView* view = Open("{ triggers = { { bg = 'torn/frame' } } }");
  ASSERT_TRUE(view);
  // Nothing will ever be put down here, so the tick has to notice that the level is solved.
  Tick();
  EXPECT_TRUE(view->GetPopups().IsShown()) << "popup 0 first";
  view->OnMouseDown(TPoint(10, 10));
  Ticks(130);
  EXPECT_TRUE(view->IsOver());
  // This opens a second screen; the test uses only the new view from here on. The level has no
  // triggers, so there is no popup to wait for.
  TornPictureView* bare = Open("{ folder = 'torn/' }");
  ASSERT_TRUE(bare);
  Tick();
  EXPECT_TRUE(bare->IsOver()) << "without a popup, over at once";
}

}  // namespace
