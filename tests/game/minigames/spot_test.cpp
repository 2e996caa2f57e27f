// ctest-labels: game;display
// The spot-the-difference prototype: its display's digits, the two
// pictures meeting at the middle line, pairs marked from either side,
// misses that cost 10 seconds, the clock that stops at 0 and the end.
#include "game/minigames/spotgame.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "game/hud/spritetree.h"
#include "game/minigames/spotpieces.h"
#include "minigamestestsupport.h"

namespace {

std::string Text(const std::shared_ptr<TTextSprite>& text) { return text->GetText().c_str(); }

// Pictures of 300 x 200; the pairs at x 200 (left) and 500 (right), y 250
// and 350.
const char* const kScreen =
    "SpotGame{ name = 'spot', x = 0, y = 0, w = 800, h = 600,\n"
    "  level = { backgroundbw = 'spot/bw', background = 'spot/colour',\n"
    "    original = { { image = 'spot/thing', layer = 2, x = 200, y = 250 },\n"
    "                 { image = 'spot/thing', layer = 2, x = 200, y = 350 } },\n"
    "    alternate = { { image = 'spot/thing', layer = 2, x = 500, y = 250 },\n"
    "                  { image = 'spot/thing', layer = 2, x = 500, y = 350 } } },\n"
    "  SpotView{ name = 'view', x = 0, y = 0, w = 800, h = 600 },\n"
    "}()";

class SpotTest : public minigametest::MiniGameFixture {
 protected:
  // The window types have to be registered and the pictures made before Open runs the screen
  // script that names them.
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("SpotGame", SpotGame::ClassId());
    mManager->AddWindowType("SpotView", SpotView::ClassId());
    Picture("spot/bw", 300, 200);
    Picture("spot/colour", 300, 200);
    Picture("spot/thing", 20, 20);
    // The script adds one to a global each time it runs, so a test can tell "never opened" (nil)
    // from "opened once" (1) and from "opened twice".
    Put("scripts/talkgameover.lua", "talkOpened = (talkOpened or 0) + 1");
  }
  // The result is null if the window is missing or of another type. Frame uses the remembered
  // pointer unchecked, so a test asserts Open first.
  SpotGame* Open() {
    Build(kScreen);
    mGame = TWindow::GetCast<SpotGame>(mManager->GetTopModalWindow()->GetChildWindow("spot", -1));
    return mGame;
  }
  // The timer moves before the animation step, so the step sees these milliseconds as elapsed.
  void Frame(uint32_t ms = 16) {
    mTimer.Advance(ms);
    mGame->OnTaskAnimate();
  }

  SpotGame* mGame = nullptr;
};

// Only the last two digits count: 105 gives "0" and "5", 1234 gives "3" and "4".
TEST(SpotHudDigits, DigitsCountAndTime) {
  struct Case {
    unsigned value;
    const char* deca;
    const char* unit;
  } const kCases[] = {{0, "0", "0"}, {7, "0", "7"}, {12, "1", "2"}, {99, "9", "9"}, {105, "0", "5"}, {1234, "3", "4"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(std::string(SpotHud::GetDecaDigit(c.value).c_str()), c.deca) << c.value;
    EXPECT_EQ(std::string(SpotHud::GetUnitDigit(c.value).c_str()), c.unit) << c.value;
  }
  // A digit above 9 is held at 9; taking the remainder would give "5" here.
  EXPECT_EQ(std::string(SpotHud::DigitToString(15).c_str()), "9");
  EXPECT_EQ(std::string(SpotHud::DigitToString(8).c_str()), "8");
}

TEST_F(SpotTest, TheDisplayShowsTheCountAndTheTimeLeft) {
  auto hud = SpotHud::Create(0);
  EXPECT_EQ(Text(hud->GetTimeText()), "00:00");
  // The count reads 3 before any number has been set.
  EXPECT_EQ(Text(hud->GetCountText()), "3");
  hud->SetNumRemaining(12);
  // Unlike the time, the count has no leading zero: 12 takes two characters and 7 just one.
  EXPECT_EQ(Text(hud->GetCountText()), "12");
  hud->SetNumRemaining(7);
  EXPECT_EQ(Text(hud->GetCountText()), "7");
  hud->SetTimeRemaining(59990);
  // The time is shown as seconds and hundredths: 59990 ms is 59 s and 99 hundredths, and 1230 ms
  // is 01:23.
  EXPECT_EQ(Text(hud->GetTimeText()), "59:99");
  hud->SetTimeRemaining(1230);
  EXPECT_EQ(Text(hud->GetTimeText()), "01:23");
  hud->SetTimeRemaining(0);
  EXPECT_EQ(Text(hud->GetTimeText()), "00:00") << "the time is up";
}

TEST_F(SpotTest, PairsAreMarkedFromEitherSideAndMissesCostTenSeconds) {
  ASSERT_TRUE(Open());
  SpotView* view = mGame->GetView();
  ASSERT_TRUE(view);
  // The position is the centre of a picture 300 wide: 250 + 150 = 400, half of the screen's 800.
  // The other one starts there, at 550 - 150.
  EXPECT_EQ(hud::GetSpritePosition(*view->GetPictureBw()).x, 250) << "ends at the middle line";
  EXPECT_EQ(hud::GetSpritePosition(*view->GetPicture()).x, 550);
  ASSERT_EQ(view->GetNumPairs(), 2);
  EXPECT_EQ(Text(view->GetSpotHud()->GetCountText()), "2");

  EXPECT_FALSE(view->OnMouseDown(TPoint(50, 50))) << "off the pictures: free";
  EXPECT_EQ(view->GetPenalty(), 0);
  // The press is 5 pixels off the centre of the right-hand thing, within its 20 x 20 picture, and
  // marks the left-hand partner too.
  EXPECT_TRUE(view->OnMouseDown(TPoint(505, 255)));
  EXPECT_TRUE(view->GetOriginal(0)->IsMarked());
  EXPECT_TRUE(view->GetAlternate(0)->IsMarked());
  EXPECT_EQ(view->GetNumRemaining(), 1);
  EXPECT_TRUE(view->OnMouseDown(TPoint(200, 250))) << "a found pair is a miss";
  EXPECT_EQ(view->GetPenalty(), SpotView::kPenaltyMs);
  Frame(1000);
  // One second played and one penalty of ten seconds leave 60000 - 1000 - 10000.
  EXPECT_EQ(view->GetTimeRemaining(), 49000);
  // One pair is still open, so the closing script must not have run.
  EXPECT_EQ(Global("talkOpened"), "nil");
  EXPECT_TRUE(view->OnMouseDown(TPoint(200, 350)));
  Frame();
  EXPECT_EQ(Global("talkOpened"), "1") << "all found";
}

TEST_F(SpotTest, TheClockStopsAtZeroAndTheGameGoesOn) {
  ASSERT_TRUE(Open());
  SpotView* view = mGame->GetView();
  Frame(1000);
  EXPECT_EQ(Text(view->GetSpotHud()->GetTimeText()), "59:00");
  // Six misses after the first second: the time runs out between frames.
  for (int i = 0; i < 6; ++i) view->OnMouseDown(TPoint(250, 210));
  // The misses cost 60000 ms with only 59000 left, so the time would fall below zero; it has to be
  // held at 0.
  Frame(100);
  EXPECT_EQ(view->GetTimeRemaining(), 0);
  EXPECT_EQ(Text(view->GetSpotHud()->GetTimeText()), "00:00");
  EXPECT_TRUE(view->GetClock().IsPaused());
  // Running out of time is not the end: the pairs can still be marked, one from the left picture
  // and one from the right.
  EXPECT_FALSE(view->IsComplete());
  view->OnMouseDown(TPoint(200, 250));
  view->OnMouseDown(TPoint(500, 350));
  EXPECT_TRUE(view->IsComplete());
}

// The copy stands 300 pixels away, the distance between the picture centres 250 and 550: from 600
// it goes left to 300, from 200 right to 500. Off both pictures it is hidden.
TEST_F(SpotTest, TheSecondCursorFollowsOnTheOtherPicture) {
  ASSERT_TRUE(Open());
  SpotView* view = mGame->GetView();
  EXPECT_FALSE(view->OnMouseMove(TPoint(600, 300)));
  EXPECT_TRUE(view->GetCursorCopy()->IsVisible());
  EXPECT_EQ(hud::GetSpritePosition(*view->GetCursorCopy()), TVec2(300, 300));
  view->OnMouseMove(TPoint(200, 280));
  EXPECT_EQ(hud::GetSpritePosition(*view->GetCursorCopy()), TVec2(500, 280));
  view->OnMouseMove(TPoint(20, 20));
  EXPECT_FALSE(view->GetCursorCopy()->IsVisible());
}

}  // namespace
