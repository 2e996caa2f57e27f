// ctest-labels: game;display
// The story popups of the photo puzzles: what a trigger holds, the popup
// it opens (at most four buttons, the thought), and when a press closes it.
#include "game/hud/triggerpopups.h"

#include <gtest/gtest.h>

#include "game/hud/feedback.h"
#include "game/hud/hudpopup.h"
#include "game/minigames/minigamestestsupport.h"

namespace {

// Reads a small Lua trigger table, opens its popups by index and follows them frame by frame until
// they close. The fixture hangs a Feedback and the popups on one root sprite, and CloseTime plays
// a popup through from trigger to end. Time only moves when Step advances the clock, and Evolve
// must follow for the popup to notice.
const char* const kTriggers =
    "{ triggers = { { type = 'popup', object = 'print', bg = 'pop/picture', speech = 'thought_print',\n"
    "    subtitle = 'sub_print', x = 400, y = 250, xbutton = { 'pop/x', 'pop/xd', 'pop/xo' },\n"
    "    xbuttonX = 600, xbuttonY = 100,\n"
    "    buttons = { { up = 'pop/b', x = 10, y = 20 }, { up = 'pop/b' }, { up = 'pop/b' }, { up = 'pop/b' },\n"
    "                { up = 'pop/b' } } },\n"
    "  { bg = 'pop/picture' } } }";

class TriggerPopupsTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    Picture("pop/picture", 200, 150);
    mRoot = TSprite::Create(0);
    mFeedback = Feedback::Create(100);
    mFeedback->Init(0, false);
    mRoot->AddChild(mFeedback);
    mPopups = std::make_unique<TriggerPopups>(*mRoot, 100);
    mPopups->InitPopup(*Table(kTriggers));
  }
  void TearDown() override {
    // Built on *mRoot, so the popups go before the sprite they refer to.
    mPopups.reset();
    mFeedback.reset();
    mRoot.reset();
    MiniGameFixture::TearDown();
  }
  // Frames of 100 ms until the popup has closed; the time they took.
  int CloseTime(int pressAt) {
    mPopups->TriggerEvent(0, mFeedback.get());
    int elapsed = 0;
    // The cap makes a popup that never closes return 10000 instead of hanging the test.
    while (mPopups->IsShown() && elapsed < 10000) {
      // Compared with whole frames, so pressAt must be a multiple of 100; 0 presses before the
      // first frame.
      if (elapsed == pressAt) { EXPECT_TRUE(mPopups->OnMouseDown(TPoint(400, 250))); }
      if (elapsed > pressAt) { EXPECT_FALSE(mPopups->OnMouseDown(TPoint(400, 250))) << "later presses do nothing"; }
      Step(100);
      mPopups->Evolve(mFeedback.get());
      elapsed += 100;
    }
    return elapsed;
  }

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<Feedback> mFeedback;
  std::unique_ptr<TriggerPopups> mPopups;
};

TEST_F(TriggerPopupsTest, TriggersAreReadWithTheirButtons) {
  ASSERT_EQ(mPopups->GetNumTriggers(), 2);
  const TriggerPopups::Trigger& first = mPopups->GetTrigger(0);
  EXPECT_EQ(std::string(first.mObject.c_str()), "print");
  EXPECT_EQ(std::string(first.mCloseButton.mOver.c_str()), "pop/xo");
  EXPECT_EQ(std::string(first.mCloseButton.mDisabled.c_str()), "");
  EXPECT_EQ(first.mCloseButton.mPosition.x, 600);
  // The trigger keeps all five buttons; the limit only applies when a popup is opened.
  ASSERT_EQ(first.mButtons.size(), 5u);
  EXPECT_EQ(first.mButtons[0].mPosition.y, 20);
  EXPECT_TRUE(mPopups->GetTrigger(1).mButtons.empty());
}

TEST_F(TriggerPopupsTest, APopupHoldsTheCloseButtonAndThreeMoreAndTheThought) {
  // Two triggers give the valid indices 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(mPopups->TriggerEvent(2, mFeedback.get()));
  EXPECT_FALSE(mPopups->TriggerEvent(-1, mFeedback.get()));
  EXPECT_FALSE(mPopups->IsShown());
  ASSERT_TRUE(mPopups->TriggerEvent(0, mFeedback.get()));
  ASSERT_TRUE(mPopups->GetPopup());
  EXPECT_EQ(mPopups->GetPopup()->GetButtonCount(), HudPopup::kMaxButtons);
  EXPECT_EQ(mPopups->GetPopup()->GetParent(), mRoot.get());
  EXPECT_EQ(mPopups->GetPopup()->GetLayer(), 100);
  EXPECT_EQ(std::string(mFeedback->GetCurrentThoughtKey().c_str()), "thought_print");
}

TEST_F(TriggerPopupsTest, APopupStaysTwoSecondsOrHalfASecondAfterALatePress) {
  // A press before 2000 ms waits for that mark; from then on it closes 500 ms later. So 1900 gives
  // 2000, not 2400, while 2000 gives 2500.
  struct Case {
    int pressAt, closesAt;
  } const kCases[] = {{0, 2000}, {500, 2000}, {1900, 2000}, {2000, 2500}, {3000, 3500}};
  for (const Case& c : kCases) {
    EXPECT_EQ(CloseTime(c.pressAt), c.closesAt) << "press at " << c.pressAt;
    // The closed popup is still held, only detached, so GetPopup can be dereferenced here.
    EXPECT_FALSE(mPopups->GetPopup()->GetParent()) << "off the tree";
    EXPECT_EQ(mPopups->GetShownTime(), 0);
  }
}

TEST_F(TriggerPopupsTest, APausedClockHoldsThePopup) {
  mPopups->TriggerEvent(1, mFeedback.get());
  // The press makes the popup due to close, so only the frozen clock can keep it open.
  mPopups->OnMouseDown(TPoint(0, 0));
  Prefs().mFreezeTime = true;
  for (int i = 0; i < 50; ++i) {
    Step(100);
    EXPECT_FALSE(mPopups->Evolve(mFeedback.get()));
  }
  EXPECT_TRUE(mPopups->IsShown());
  // Fifty frames of 100 ms are 5000 ms, more than enough to close it, yet none of them is taken
  // off the timer.
  EXPECT_EQ(mPopups->GetCloseTimer(), 2000);
}

}  // namespace
