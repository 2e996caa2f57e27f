// ctest-labels: game;display
// The equipment game: the placement and near radii, carrying by clicks,
// the part that must go in first, the pick of overlapping parts, the hint's
// order, the useful and not useful clicks, and the end of the game.
#include "game/minigames/equipmentview.h"

#include <gtest/gtest.h>

#include "core/anim/animatedsprite.h"
#include "game/hud/feedback.h"
#include "game/hud/popup.h"
#include "game/minigames/equipmentpart.h"
#include "game/minigames/photolabgames.h"
#include "minigamestestsupport.h"

namespace {

// Parts of 40 x 40 waiting in a row at y 100; homes in a row at y 400.
std::string Part(int index, const std::string& extra = "") {
  // Index 1 gives x 200: the part waits at (200, 100) and belongs at (200, 400). Parts 40 wide and
  // 100 apart do not overlap, so a press meets one part. The extra text goes in before the closing
  // brace and must bring its own leading comma.
  const std::string x = std::to_string(100 + 100 * index);
  return "{ drag = 'eq/drag', ready = 'eq/ready', unready = 'eq/unready', unreadyX = " + x +
         ", unreadyY = 100, readyX = " + x + ", readyY = 400" + extra + " }";
}

// Lets the tests play through the view's own mouse handlers and then read back the sounds,
// thoughts and click counts that result.
class EquipmentTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    // A skip in the base SetUp leaves that call alone, so this one has to return as well before it
    // uses what the base may not have set up.
    if (IsSkipped()) return;
    mManager->AddWindowType("EquipmentGame", EquipmentGame::ClassId());
    mManager->AddWindowType("EquipmentView", EquipmentView::ClassId());
    for (const char* name : {"eq/drag", "eq/ready", "eq/unready"}) Picture(name, 40, 40);
    Animation(EquipmentView::kSparkleAnimation, 4, 16);
  }
  EquipmentView* Open(const std::string& parts, const std::string& extra = "") {
    BuildScreen<EquipmentGame>("EquipmentGame", "EquipmentView", "{ parts = { " + parts + " }" + extra + " }",
                               "mag_camera01");
    return ViewOf<EquipmentView>();
  }
  // A press and its release at the point, through the window's handlers.
  bool Press(EquipmentView& view, TPoint at) {
    // The move comes first so that a carried part is already at the point when the press drops it.
    // The result is that of the press alone; tests that check the release call the handlers
    // themselves.
    view.OnMouseMove(at);
    const bool handled = view.OnMouseDown(at);
    view.OnMouseUp(at);
    return handled;
  }
  static std::string Thought(EquipmentView& view) { return view.GetFeedback()->GetCurrentThoughtKey().c_str(); }
};

// Home is (300, 200) and the part is set straight below it, so the offset in y is the distance. A
// part is at home below tol and near below tol + 44: 20 and 64 by default, 10 and 54 with a tol of
// 10. A distance equal to the limit is already outside.
TEST(EquipmentPartRadius, PlacementAndNearRadiiAreStrict) {
  struct Case {
    float tol;  // 0: the defaults
    float distance;
    bool atHome, near;
  } const kCases[] = {
      {0, 19.9f, true, true},  {0, 20, false, true},   {0, 63.9f, false, true}, {0, 64, false, false},
      {10, 9.9f, true, true},  {10, 10, false, true},  {10, 53.9f, false, true}, {10, 54, false, false},
  };
  for (const Case& c : kCases) {
    auto part = EquipmentPart::Create(0, -1, "", 0, 0, "", 300, 200, "");
    if (c.tol > 0) part->SetTol(c.tol);
    part->SetPosition(300, 200 + c.distance);
    EXPECT_EQ(part->IsAtHome(), c.atHome) << "tol " << c.tol << " at " << c.distance;
    EXPECT_EQ(part->IsNearHome(), c.near) << "tol " << c.tol << " at " << c.distance;
  }
}

TEST_F(EquipmentTest, APartIsCarriedByClicksAndSnapsHome) {
  EquipmentView* view = Open(Part(0));
  ASSERT_TRUE(view);
  EquipmentPart& part = *view->GetPart(0);
  EXPECT_EQ(part.GetState(), EquipmentPart::kUnready);
  EXPECT_EQ(view->GetHud()->GetLayer(), 2) << "above the parts";
  // Empties the record, so that the later check sees just the pickup and the placing.
  TakeSounds();
  EXPECT_TRUE(Press(*view, TPoint(100, 100)));
  EXPECT_EQ(part.GetState(), EquipmentPart::kCarried);
  EXPECT_EQ(part.GetLayer(), EquipmentView::kCarriedLayer);
  // This point is 10 across and 5 up from home at (100, 400), about 11.2 away and so within the
  // default 20. The next press can therefore place the part, which then moves exactly home.
  view->OnMouseMove(TPoint(110, 395));
  EXPECT_EQ(part.GetPosition().x, 110) << "the part follows the pointer";
  EXPECT_TRUE(Press(*view, TPoint(110, 395)));
  EXPECT_EQ(part.GetState(), EquipmentPart::kReady);
  EXPECT_EQ(part.GetPosition().x, 100) << "snapped home";
  EXPECT_EQ(part.GetLayer(), EquipmentView::kLetGoLayer);
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{EquipmentView::kPickupSound, EquipmentView::kPlaceSound}));
  EXPECT_EQ(Thought(*view), EquipmentView::kFitThought);
  EXPECT_TRUE(view->GetSparkle()->IsVisible());
  EXPECT_EQ(Get("RegularClicksUseful"), "2");
  Tick();
  EXPECT_TRUE(view->IsOver());
}

// When the pointer moves between press and release, the release drops the part; in a click, where
// both fall on one point, the part stays carried. (300, 300) is some 224 from home, past the near
// radius of 64, hence the no-fit thought. The release counts as handled even then.
TEST_F(EquipmentTest, ADraggedPartIsDroppedWhereItIsLetGo) {
  EquipmentView* view = Open(Part(0));
  ASSERT_TRUE(view);
  EquipmentPart& part = *view->GetPart(0);
  // Let go away from home: back to its waiting place, the carry over.
  view->OnMouseMove(TPoint(100, 100));
  ASSERT_TRUE(view->OnMouseDown(TPoint(100, 100)));
  view->OnMouseMove(TPoint(300, 300));
  EXPECT_TRUE(view->OnMouseUp(TPoint(300, 300)));
  EXPECT_EQ(view->GetDragPart(), -1);
  EXPECT_EQ(part.GetState(), EquipmentPart::kUnready);
  EXPECT_EQ(Thought(*view), EquipmentView::kNoFitThought);
  // Press, drag home, let go: it goes in.
  ASSERT_TRUE(view->OnMouseDown(TPoint(100, 100)));
  view->OnMouseMove(TPoint(105, 250));
  view->OnMouseMove(TPoint(110, 395));
  EXPECT_TRUE(view->OnMouseUp(TPoint(110, 395)));
  EXPECT_EQ(part.GetState(), EquipmentPart::kReady);
  EXPECT_EQ(view->GetDragPart(), -1);
}

TEST_F(EquipmentTest, ThePressThatClosesATutorialPopupMovesNothing) {
  EquipmentView* view = Open(Part(0));
  ASSERT_TRUE(view);
  view->GetFeedback()->AddCurrentPopup(Popup::Create(200, 100, 0));
  ASSERT_TRUE(view->GetFeedback()->IsPopup());
  EXPECT_TRUE(Press(*view, TPoint(100, 100))) << "taken by the prompt";
  EXPECT_FALSE(view->GetFeedback()->IsPopup());
  EXPECT_EQ(view->GetDragPart(), -1) << "the part under it stays";
  EXPECT_TRUE(Press(*view, TPoint(100, 100)));
  EXPECT_EQ(view->GetDragPart(), 0) << "the next press picks it";
}

TEST_F(EquipmentTest, DropsAwayFromHomeSendThePartBack) {
  EquipmentView* view = Open(Part(0, ", tol = 10"));
  ASSERT_TRUE(view);
  EquipmentPart& part = *view->GetPart(0);
  Press(*view, TPoint(100, 100));
  // This is 40 from home: outside the tol of 10 but inside the near radius of 54, so the part goes
  // back without the no-fit thought.
  view->OnMouseMove(TPoint(100, 440));
  EXPECT_FALSE(Press(*view, TPoint(100, 440))) << "near home";
  EXPECT_EQ(part.GetState(), EquipmentPart::kUnready);
  EXPECT_EQ(part.GetPosition().y, 100);
  EXPECT_NE(Thought(*view), EquipmentView::kNoFitThought) << "no thought near home";
  Press(*view, TPoint(100, 100));
  view->OnMouseMove(TPoint(300, 300));
  EXPECT_FALSE(Press(*view, TPoint(300, 300)));
  EXPECT_EQ(Thought(*view), EquipmentView::kNoFitThought);
  EXPECT_FALSE(Press(*view, TPoint(600, 250))) << "an empty table";
  // The three are the two failed drops and the press on the empty table.
  EXPECT_EQ(Get("RegularClicksNotUseful"), "3");
  EXPECT_EQ(Get("RegularClicksUseful"), "2") << "the two picks";
}

TEST_F(EquipmentTest, APartThatNeedsAnotherWaitsForIt) {
  EquipmentView* view = Open(Part(0, ", require = 1") + ", " + Part(1, ", require = 1"));
  ASSERT_TRUE(view);
  // require counts from 1 in the game's table and from 0 in the part. The first part is told to
  // wait for number 1, which is itself, and that becomes -1, no requirement.
  EXPECT_EQ(view->GetPart(0)->GetRequire(), -1) << "the first part needs none";
  EXPECT_EQ(view->GetPart(1)->GetRequire(), 0);
  Press(*view, TPoint(200, 100));
  view->OnMouseMove(TPoint(200, 400));
  EXPECT_TRUE(Press(*view, TPoint(200, 400))) << "at home, refused: still useful";
  EXPECT_EQ(view->GetPart(1)->GetState(), EquipmentPart::kUnready);
  EXPECT_EQ(Thought(*view), EquipmentView::kNeedAnotherThought);
  Press(*view, TPoint(100, 100));
  view->OnMouseMove(TPoint(100, 400));
  Press(*view, TPoint(100, 400));
  Press(*view, TPoint(200, 100));
  view->OnMouseMove(TPoint(200, 400));
  Press(*view, TPoint(200, 400));
  EXPECT_TRUE(view->IsPuzzleSolved());
}

TEST_F(EquipmentTest, ThePickTakesTheLaterWaitingPart) {
  // The second part waits on top of the first; the third, placed, lies over both.
  EquipmentView* view =
      Open("{ ready = 'eq/ready', unready = 'eq/unready', drag = 'eq/drag', unreadyX = 100, unreadyY = 100 }, "
           "{ ready = 'eq/ready', unready = 'eq/unready', drag = 'eq/drag', unreadyX = 110, unreadyY = 100 }, "
           "{ ready = 'eq/ready', unready = 'eq/unready', drag = 'eq/drag', readyX = 105, readyY = 100 }");
  ASSERT_TRUE(view);
  view->GetPart(2)->SetState(EquipmentPart::kReady);
  // The point lies on all three parts. The one already in is passed over, and of the two still
  // waiting the later one is taken, index 1.
  EXPECT_TRUE(view->PickPart(TPoint(105, 100)));
  EXPECT_EQ(view->GetDragPart(), 1);
}

TEST_F(EquipmentTest, HintsPutInTheLastPartThatCanGoIn) {
  EquipmentView* view = Open(Part(0) + ", " + Part(1) + ", " + Part(2, ", require = 1"));
  ASSERT_TRUE(view);
  const int expected[] = {1, 2, 0};
  for (int hint = 0; hint < 3; ++hint) {
    view->ActivateHint();
    for (int i = 0; i < 3; ++i) {
      bool in = false;
      // Hints add up: after each one, the parts named so far must be in and the others still out.
      for (int j = 0; j <= hint; ++j) in = in || expected[j] == i;
      EXPECT_EQ(view->GetPart(i)->GetState() == EquipmentPart::kReady, in) << "hint " << hint << " part " << i;
    }
  }
  EXPECT_EQ(view->GetDragPart(), -1);
  TakeSounds();
  // With nothing left to put in, the hint still plays its sound and takes HintsUsed from 3 to 4.
  view->ActivateHint();
  EXPECT_EQ(Get("HintsUsed"), "4") << "a hint with all parts in still counts";
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{MiniGameFrame::kHintSound});
}

TEST_F(EquipmentTest, LeavingTheViewSendsTheCarriedPartBack) {
  EquipmentView* view = Open(Part(0));
  ASSERT_TRUE(view);
  Press(*view, TPoint(100, 100));
  view->OnMouseMove(TPoint(300, 300));
  TakeSounds();
  // The carrying view listens to the mouse, so the window manager tells it
  // when the pointer leaves the window.
  ASSERT_TRUE(mManager->IsMouseListener(view));
  TEvent left;
  left.type = TEvent::kMouseLeave;
  // The event goes through the manager instead of straight to OnMouseLeave, so the listening is
  // tested too: the view listens while it carries a part and stops once the part is back.
  mManager->HandleEvent(&left);
  EXPECT_FALSE(mManager->IsMouseListener(view));
  EXPECT_EQ(view->GetPart(0)->GetState(), EquipmentPart::kUnready);
  EXPECT_EQ(view->GetPart(0)->GetPosition().x, 100);
  EXPECT_EQ(view->GetDragPart(), -1);
  EXPECT_TRUE(TakeSounds().empty()) << "without a sound";
  EXPECT_FALSE(view->OnMouseLeave());
}

TEST_F(EquipmentTest, NoPartsIsSolvedAtOnceAndMoreThanTwentyAreCut) {
  EquipmentView* empty = Open("", "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetNumParts(), 0);
  // With no part to wait for, the puzzle counts as solved, and the tick ends the game without a
  // press.
  Tick();
  EXPECT_TRUE(empty->IsOver());

  std::string parts;
  // i % 5 keeps the 22 parts at x 100 to 500. Many share a place, which does not matter here, as
  // just their number is checked.
  for (int i = 0; i < 22; ++i) parts += (i ? ", " : "") + Part(i % 5);
  testing::internal::CaptureStderr();
  EquipmentView* many = Open(parts);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(many);
  EXPECT_EQ(many->GetNumParts(), EquipmentView::kMaxParts);
  EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
}

TEST_F(EquipmentTest, APressInTheOverStateIsNotUseful) {
  EquipmentView* view = Open("");
  ASSERT_TRUE(view);
  Tick();
  ASSERT_TRUE(view->IsOver());
  // The game ended without a press, so both counts were still 0 and this press is the single one
  // recorded.
  EXPECT_FALSE(view->OnMouseDown(TPoint(400, 300)));
  EXPECT_EQ(Get("RegularClicksNotUseful"), "1");
  EXPECT_EQ(Get("RegularClicksUseful"), "0");
}

}  // namespace
