// ctest-labels: game;display
// The pH pouring game: the canister's glide, colours and caption, the
// states of bottles, canister and labels, the bottles' cells, the labels
// stuck at the start, a pour that wins, pours that never do, and the hint.
#include "game/minigames/photopourview.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text/textsprite.h"
#include "game/hud/spritetree.h"
#include "game/minigames/photolabgames.h"
#include "game/minigames/photopourpieces.h"
#include "minigamestestsupport.h"

namespace {

std::string Text(const std::shared_ptr<TTextSprite>& text) { return text->GetText().c_str(); }

// Cuts the position to whole pixels, so it can be compared with TPoint and used directly as a
// place to click.
TPoint At(const TSprite& sprite) {
  const TVec2 at = hud::GetSpritePosition(sprite);
  return TPoint(int(at.x), int(at.y));
}

class PhotoPourTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("PhotoPourGame", PhotoPourGame::ClassId());
    mManager->AddWindowType("PhotoPourView", PhotoPourView::ClassId());
    Picture(PhotoPourBottle::kImage, 40, 100);
    Picture(PhotoPourBottle::kHighlightImage, 40, 100);
    // Large enough that a click at (240, 270) hits the canister, the point the tests use for
    // pouring.
    Picture(PhotoPourCanister::kImage, 120, 160);
    Picture(PhotoPourCanister::kHighlightImage, 120, 160);
    Picture("minigames/photo/pour/phstrip", 240, 20);
    Picture("minigames/photo/pour/bottlepouring", 10, 80);
    Picture(PhotoPourLabel::kImage, 40, 20);
    Picture(PhotoPourLabel::kHighlightImage, 40, 20);
  }
  PhotoPourView* Open(const std::string& level) {
    BuildScreen<PhotoPourGame>("PhotoPourGame", "PhotoPourView", level, "pd1_bath01");
    return ViewOf<PhotoPourView>();
  }
  // Hover and press, as the player does.
  void Click(PhotoPourView& view, TPoint at) {
    // The move has to come first: a press on a bottle that is not hovered is a hit but does not
    // pick it up.
    view.OnMouseMove(at);
    view.OnMouseDown(at);
    view.OnMouseUp(at);
  }
  // Picks bottle index up and pours it into the canister.
  void Pour(PhotoPourView& view, int index) {
    // The first click takes the bottle from wherever its cell is; the second carries it over the
    // canister and pours.
    Click(view, At(*view.GetBottle(index)));
    Click(view, TPoint(240, 270));
  }
};

// ChangeValue sets the real value at once, held within 0..14, while the shown value follows at 2 a
// second and stops on it without overshooting. From 5 by +2, one 100 ms frame shows 5.2 while the
// value is already 7. From 12 by +5 the value is 14, not 17. SetValue(20) puts the shown value at
// 20, and the limited value 14 then draws it down to 19.8 after 100 ms.
TEST_F(PhotoPourTest, TheShownValueGlidesAtTwoPerSecondAndLandsExactly) {
  auto canister = PhotoPourCanister::Create(0);
  struct Case {
    int from, delta, frameMs, frames;
    float shown;
    int value;
  } const kCases[] = {
      {5, 2, 100, 1, 5.2f, 7}, {5, 2, 100, 10, 7, 7}, {5, 2, 1000, 1, 7, 7},  {7, -3, 250, 2, 6, 4},
      {12, 5, 1000, 3, 14, 14}, {1, -3, 1000, 1, 0, 0}, {20, 0, 100, 1, 19.8f, 14},
  };
  for (const Case& c : kCases) {
    canister->SetValue(c.from);
    canister->ChangeValue(c.delta);
    for (int i = 0; i < c.frames; ++i) {
      Step(uint32_t(c.frameMs));
      canister->EvolveIndications();
    }
    EXPECT_EQ(canister->GetValue(), c.value) << c.from << " + " << c.delta;
    EXPECT_NEAR(canister->GetDisplayValue(), c.shown, 1e-5) << c.from << " + " << c.delta;
  }
}

// Colour blends linearly between neighbours: 5.5 is half red and half green, 8.25 a quarter of the
// way from green to blue, and values beyond the ends keep pure red or blue. The number is cut, not
// rounded, so 6.9 reads 6.
TEST_F(PhotoPourTest, CaptionShowsTheWholeValueInItsMixedColour) {
  auto canister = PhotoPourCanister::Create(0);
  struct Case {
    float shown;
    TColor colour;
    const char* whole;
  } const kCases[] = {
      {5, TColor(1, 0, 0, 1), " 5"},       {5.5f, TColor(0.5f, 0.5f, 0, 1), " 5"}, {6.9f, TColor(0, 1, 0, 1), " 6"},
      {8.25f, TColor(0, 0.75f, 0.25f, 1), " 8"}, {14, TColor(0, 0, 1, 1), " 14"},    {-2, TColor(1, 0, 0, 1), " -2"},
  };
  for (const Case& c : kCases) {
    canister->UpdateIndications(c.shown);
    const TColor colour = canister->GetPHCaption()->GetColor();
    EXPECT_NEAR(colour.r, c.colour.r, 1e-5) << c.shown;
    EXPECT_NEAR(colour.g, c.colour.g, 1e-5) << c.shown;
    EXPECT_NEAR(colour.b, c.colour.b, 1e-5) << c.shown;
    const std::string caption = Text(canister->GetPHCaption());
    // Compares the end of the caption only, whatever text precedes it. The leading space in the
    // expected value keeps a 15 from passing as a 5.
    EXPECT_EQ(caption.substr(caption.size() - std::string(c.whole).size()), c.whole) << c.shown;
    // The strip's 14 units span 230 pixels starting at -101, so 7 stands at 14 and 14 at 129.
    EXPECT_NEAR(hud::GetSpritePosition(*canister->GetIndicator()).x, c.shown * 230 / 14 - 101, 1e-3);
  }
}

TEST_F(PhotoPourTest, BottleRestsIsHoveredCarriedAndPours) {
  auto bottle = PhotoPourBottle::Create(0, TVec2(300, 300));
  EXPECT_FALSE(bottle->OnMouseDown(TPoint(500, 500)));
  // A press without a hover first reports a hit, yet the bottle stays at rest.
  EXPECT_TRUE(bottle->OnMouseDown(TPoint(300, 300))) << "a hit, but not hovered: home";
  EXPECT_EQ(bottle->GetState(), PhotoPourBottle::kAtRest);
  EXPECT_TRUE(bottle->OnMouseMove(TPoint(300, 300)));
  EXPECT_EQ(bottle->GetState(), PhotoPourBottle::kHovered);
  EXPECT_EQ(bottle->GetImage()->GetTexture()->GetName(), TTexture::Get(PhotoPourBottle::kHighlightImage, 0)->GetName());
  EXPECT_TRUE(bottle->OnMouseDown(TPoint(305, 310)));
  EXPECT_EQ(bottle->GetState(), PhotoPourBottle::kCarried);
  // While carried, the bottle takes moves anywhere, and the last one is remembered as the place to
  // return to after pouring.
  EXPECT_TRUE(bottle->OnMouseMove(TPoint(500, 200)));
  bottle->SetState(PhotoPourBottle::kPouring);
  // Pouring puts the bottle at a fixed spot above the canister, whatever the pointer's position.
  EXPECT_EQ(At(*bottle), TPoint(300, 60));
  EXPECT_NEAR(bottle->mSpec.mMatrix[0][0], std::cos(PhotoPourBottle::kPourAngle), 1e-5) << "tilted";
  Step(1000);
  bottle->Evolve();
  EXPECT_EQ(bottle->GetState(), PhotoPourBottle::kPouring);
  // 1000 + 500 ms use up the pouring time, and the bottle is back in the same frame. The canister,
  // tested next, takes one frame more.
  Step(500);
  bottle->Evolve();
  EXPECT_EQ(bottle->GetState(), PhotoPourBottle::kCarried);
  EXPECT_EQ(At(*bottle), TPoint(500, 200)) << "carried again at the last pointer";
  EXPECT_EQ(bottle->mSpec.mMatrix[0][0], 1) << "upright";
}

TEST_F(PhotoPourTest, CanisterPoursForItsTimeAndAFrameThenGoesBack) {
  auto canister = PhotoPourCanister::Create(0);
  // The state before pouring is the one restored afterwards, so it is set to highlighted first to
  // tell it from a plain default.
  canister->SetState(PhotoPourCanister::kHighlighted);
  canister->SetState(PhotoPourCanister::kPouring);
  EXPECT_TRUE(canister->GetPouring()->IsVisible());
  // Three frames of 500 ms spend the 1500 ms, but the state is left on the frame after, here the
  // 16 ms one.
  for (int frame = 0; frame < 3; ++frame) {
    Step(500);
    canister->Evolve();
  }
  EXPECT_EQ(canister->GetState(), PhotoPourCanister::kPouring) << "1500 ms spent, one frame to go";
  Step(16);
  canister->Evolve();
  EXPECT_EQ(canister->GetState(), PhotoPourCanister::kHighlighted);
  EXPECT_FALSE(canister->GetPouring()->IsVisible());
}

TEST_F(PhotoPourTest, LabelValuesAndStates) {
  EXPECT_EQ(std::string(PhotoPourLabel::ValueText(3).c_str()), "+3");
  EXPECT_EQ(std::string(PhotoPourLabel::ValueText(0).c_str()), "0");
  EXPECT_EQ(std::string(PhotoPourLabel::ValueText(-2).c_str()), "-2");
  auto label = PhotoPourLabel::Create(0, TVec2(700, 100));
  // This local type hides the fixture's Step() for the rest of the test, which therefore cannot
  // advance time here.
  struct Step {
    bool move;
    TPoint at;
    bool result;
    int state;
  } const kSteps[] = {
      {true, TPoint(700, 100), true, PhotoPourLabel::kHoveredAtHome},
      {true, TPoint(700, 100), false, PhotoPourLabel::kHoveredAtHome},
      {true, TPoint(10, 10), false, PhotoPourLabel::kAtHome},
      {false, TPoint(700, 100), false, PhotoPourLabel::kAtHome},
      {true, TPoint(700, 100), true, PhotoPourLabel::kHoveredAtHome},
      {false, TPoint(700, 100), true, PhotoPourLabel::kCarried},
      {true, TPoint(400, 400), true, PhotoPourLabel::kCarried},
      {false, TPoint(400, 400), false, PhotoPourLabel::kAtHome},
  };
  // The rows form one sequence, each starting from the state the row before left. A move returns
  // true when the hover begins or the label is carried, but false when it changes nothing or ends
  // the hover. A press picks up a hovered label only, and a press while carrying it sends it home
  // and returns false.
  for (const Step& step : kSteps) {
    const bool result = step.move ? label->OnMouseMove(step.at) : label->OnMouseDown(step.at);
    EXPECT_EQ(result, step.result) << (step.move ? "move " : "press ") << step.at.x;
    EXPECT_EQ(label->GetState(), step.state) << (step.move ? "move " : "press ") << step.at.x;
  }
  EXPECT_EQ(At(*label), TPoint(700, 100)) << "a carried label clicked away goes home";
}

TEST_F(PhotoPourTest, OnePourOfTwoFromFiveWins) {
  PhotoPourView* view = Open("{ initialvalue = 5, bottles = { 2 } }");
  ASSERT_TRUE(view);
  ASSERT_EQ(view->GetNumBottles(), 1);
  EXPECT_EQ(At(*view->GetBottle(0)), TPoint(465, 210)) << "the first cell";
  EXPECT_EQ(At(*view->GetLabel(0)), TPoint(761, 73));
  EXPECT_EQ(Text(view->GetLabel(0)->GetText()), "+2");
  // Empties the recorded sounds, so the list below starts with the pour itself.
  TakeSounds();
  Pour(*view, 0);
  EXPECT_EQ(view->GetBottle(0)->GetState(), PhotoPourBottle::kPouring);
  EXPECT_EQ(Get("NumPours"), "1");
  // The order follows the two clicks: hovering the bottle, picking it up, then pouring.
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{PhotoPourView::kOverSound, PhotoPourView::kPickBottleSound,
                                                    PhotoPourView::kPourSound2}));
  int ms = 0;
  // The limit of 3000 ms keeps a pour that fails to win from looping forever.
  while (!view->IsOver() && ms < 3000) {
    Tick();
    ms += 16;
  }
  EXPECT_TRUE(view->IsOver());
  // The real value is 7 at once, but the win waits for the shown one: (7 - 5) / 2 = 1 s. With 16
  // ms frames that is frame 63, at 1008 ms, hence the tolerance of one frame.
  EXPECT_NEAR(ms, 1000, 16) << "2 pH at 2 a second";
  EXPECT_EQ(Get("photopour_won"), "1");
}

// One pour goes up from 5 to 9, the other down from 9 to 5. The frame length is chosen so that the
// shown value stands on 7 for a frame, which must not win because the real value lies elsewhere.
TEST_F(PhotoPourTest, PoursThatPassSevenNeverWin) {
  for (const char* level : {"{ initialvalue = 5, bottles = { 4 } }", "{ initialvalue = 9, bottles = { -4 } }"}) {
    SCOPED_TRACE(level);
    PhotoPourView* view = Open(level);
    ASSERT_TRUE(view);
    Pour(*view, 0);
    // Half a second a frame: the shown value steps 5, 6, 7.0, 8, 9.
    for (int frame = 0; frame < 8; ++frame) Tick(500);
    EXPECT_FALSE(view->IsOver());
    EXPECT_NE(Get("photopour_won"), "1");
  }
}

TEST_F(PhotoPourTest, AClickOnTheCanisterWithNothingCarriedOnlySounds) {
  PhotoPourView* view = Open("{ initialvalue = 3, bottles = { 2, -1 } }");
  ASSERT_TRUE(view);
  TakeSounds();
  Click(*view, TPoint(240, 270));
  Click(*view, TPoint(240, 270));
  // The two pour sounds take turns, beginning with the second one.
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{PhotoPourView::kPourSound2, PhotoPourView::kPourSound1}));
  EXPECT_EQ(view->GetCanister()->GetValue(), 3);
  EXPECT_EQ(Get("NumPours"), "0");
}

TEST_F(PhotoPourTest, BottlesTakeTheFirstCellsAndAtMostFive) {
  PhotoPourView* three = Open("{ bottles = { 1, 2, 3 } }");
  ASSERT_TRUE(three);
  std::vector<int> columns;
  for (int i = 0; i < 3; ++i) {
    const TPoint at = At(*three->GetBottle(i));
    EXPECT_EQ(at.y, 210) << "the top row";
    // Cells are 103 pixels apart from x = 465, so 671 is column 2.
    columns.push_back((at.x - 465) / 103);
  }
  // Which bottle gets which of the first cells is left open, so the columns are sorted and
  // compared as a set.
  std::sort(columns.begin(), columns.end());
  EXPECT_EQ(columns, (std::vector<int>{0, 1, 2}));
  // Of six bottles in the level the sixth gets no place; an empty list is a valid level too and
  // opens without bottles.
  PhotoPourView* many = Open("{ bottles = { 1, 2, 3, 4, 5, 6 } }");
  ASSERT_TRUE(many);
  EXPECT_EQ(many->GetNumBottles(), 5);
  PhotoPourView* none = Open("{ bottles = { } }");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->GetNumBottles(), 0);
}

TEST_F(PhotoPourTest, LabelsStuckAtTheStartAndByTheHint) {
  // The entries of labeled are bottle indexes counted from 0, so 1 means the bottle of -1 and its
  // label. With three bottles, 3 and -1 fall outside 0..2 and are passed over.
  PhotoPourView* view = Open("{ initialvalue = 3, bottles = { 2, -1, 3 }, labeled = { 1, 3, -1 } }");
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->GetBottle(0)->GetLabel());
  EXPECT_EQ(view->GetBottle(1)->GetLabel(), view->GetLabel(1));
  EXPECT_EQ(view->GetLabel(1)->GetState(), PhotoPourLabel::kStuck);
  // A stuck label becomes positioned relative to its bottle, no longer to the screen.
  EXPECT_EQ(At(*view->GetLabel(1)), TPoint(0, 20)) << "in its bottle's frame";
  EXPECT_FALSE(view->GetBottle(2)->GetLabel()) << "3 and -1 are no bottles";

  // A wrong label on bottle 0 goes home before the right one sticks.
  ASSERT_TRUE(view->DropLabelOnBottles(2, At(*view->GetBottle(0))));
  view->ActivateHint();
  EXPECT_EQ(view->GetBottle(0)->GetLabel(), view->GetLabel(0));
  EXPECT_EQ(view->GetLabel(2)->GetState(), PhotoPourLabel::kAtHome);
  // Bottle 1 has carried its right label since the start, so the second hint passes it and serves
  // bottle 2.
  view->ActivateHint();
  EXPECT_EQ(view->GetBottle(2)->GetLabel(), view->GetLabel(2));
  view->ActivateHint();
  EXPECT_EQ(Get("HintsUsed"), "3") << "the last hint only counts";
  // A drop that hits no bottle reports false and leaves the label stuck where it was.
  EXPECT_FALSE(view->DropLabelOnBottles(0, TPoint(5, 5))) << "no bottle there";
  EXPECT_EQ(view->GetBottle(0)->GetLabel(), view->GetLabel(0));
}

TEST_F(PhotoPourTest, TheHintLeavesRightlyStuckLabelsWhereTheyAre) {
  // With two equal bottles a label is right on either. Bottle 1 starts with the first matching
  // label, index 0, so the hint for bottle 0 has to pass over that one, although its value fits,
  // and take label 1.
  PhotoPourView* view = Open("{ bottles = { 2, 2 }, labeled = { 1 } }");
  ASSERT_TRUE(view);
  ASSERT_EQ(view->GetBottle(1)->GetLabel(), view->GetLabel(0)) << "the first +2 label";
  view->ActivateHint();
  EXPECT_EQ(view->GetBottle(0)->GetLabel(), view->GetLabel(1)) << "the other +2 label";
  EXPECT_EQ(view->GetBottle(1)->GetLabel(), view->GetLabel(0)) << "kept";
}

}  // namespace
