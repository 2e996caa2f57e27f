// ctest-labels: game;display
// The journal window: the mode its script chose, what Continue and Restart
// do in each, and "recap" while any journal lives.
#include "game/journal/recap.h"

#include <gtest/gtest.h>

#include "core/ui/modalwindow.h"
#include "game/core/levelmanager.h"
#include "game/journal/recapview.h"
#include "journaltestsupport.h"

namespace {

// Opens the journal over a game screen or as a level of its own and checks what its two buttons do
// in each case. The base fixture's Open picks the mode through the "pause" state, and mGame lies
// below on the modal stack so a test can see what comes back to the top. The state key "recap"
// must be 1 while at least one journal window exists, and it changes when windows are destroyed,
// not when they are popped.
class RecapTest : public journaltest::RecapFixture {
 protected:
  void SetUp() override {
    RecapFixture::SetUp();
    if (IsSkipped()) return;
    AddPlayer("Ann");
    // A game screen under the journal.
    mGame = new TModalWindow();
    mGame->SetName("game");
    mManager->PushModal(mGame);
  }
  int RecapState() { return State().GetState("recap").to_int(); }
  bool OnStack(TModalWindow* modal) const {
    for (TModalWindow* m : mManager->GetModalStack())
      if (m == modal) return true;
    return false;
  }

  TModalWindow* mGame = nullptr;
};

TEST_F(RecapTest, OverAGameContinueAndRestartCloseTheJournal) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "continue");
    Open(true);
    EXPECT_EQ(RecapState(), 1);
    EXPECT_FALSE(ButtonShown("restart"));
    EXPECT_TRUE(mView->GetFeedback()) << "the prompt is made in either mode";
    // Paused by hand, so that closing the journal has something to resume.
    mGame->GetClock()->Pause();
    if (restart) {
      mRecap->OnBtnRestartClick();
    } else {
      mRecap->OnBtnContinueClick();
    }
    EXPECT_EQ(mManager->GetTopModalWindow(), mGame);
    EXPECT_FALSE(mGame->GetClock()->IsPaused()) << "the game's clock runs again";
    // Popped windows still exist until this runs, so "recap" can only drop to 0 afterwards.
    mManager->ClearDestroyedWindows();
    EXPECT_EQ(RecapState(), 0);
    EXPECT_EQ(Levels().mCurrent, str()) << "no level launched";
  }
}

TEST_F(RecapTest, WithoutAModalNamedRecapTheJournalStays) {
  Open(true);
  // The journal finds the modal to close by its name, so renaming it leaves Continue with nothing
  // to pop.
  mModal->SetName("other");
  mRecap->OnBtnContinueClick();
  EXPECT_TRUE(OnStack(mModal));
  EXPECT_EQ(RecapState(), 1);
}

TEST_F(RecapTest, AsALevelContinueLaunchesTheNextAndRestartTheSame) {
  const std::string flow =
      "{ flow = { { name = 'ode_chapter01', table = {} }, { name = 'hog_archiveroom01', table = {} } } }";
  // Set before Open, which looks up the current level in the flow to find the one after it.
  Levels().mCurrent = "ode_chapter01";
  Open(false, flow);
  EXPECT_TRUE(ButtonShown("restart"));
  EXPECT_TRUE(mView->GetFeedback());
  EXPECT_EQ(Levels().mNext, str("hog_archiveroom01"));
  mRecap->OnBtnContinueClick();
  EXPECT_EQ(Levels().mCurrent, str("hog_archiveroom01"));
  EXPECT_TRUE(OnStack(mModal)) << "the transition pops it later";

  RestartServices();  // ends the transition
  Levels().mCurrent = "ode_chapter01";
  Open(false, flow);
  mRecap->OnBtnRestartClick();
  EXPECT_EQ(Levels().mCurrent, str("ode_chapter01"));
  EXPECT_EQ(Levels().mPrevious, str("ode_chapter01"));
}

TEST_F(RecapTest, RecapStaysOneWhileAnyJournalLives) {
  Open(true);
  // Kept aside, because the second Open overwrites mRecap and mModal.
  Recap* first = mRecap;
  TModalWindow* firstModal = mModal;
  Open(true);
  EXPECT_EQ(Recap::GetLiveCount(), 2);
  Close(mModal);
  EXPECT_EQ(RecapState(), 1) << "the first journal is still there";
  EXPECT_EQ(first->GetView()->GetChapter(), -1);
  Close(firstModal);
  EXPECT_EQ(RecapState(), 0);
  EXPECT_EQ(Recap::GetLiveCount(), 0);
}

TEST_F(RecapTest, AJournalWithoutAViewSaysSoAndStaysEmpty) {
  State().SetState("pause", "1");
  // Made directly in the game's modal with no view beside it, so completing it finds nothing to
  // drive.
  Recap* recap = Make<Recap>(mGame, "{}");
  testing::internal::CaptureStderr();
  Complete(recap);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no window \"view\""), std::string::npos);
  EXPECT_TRUE(recap->OnTaskAnimate());
  // No modal is called "Recap" here, so this closes nothing and the window is still there for
  // Close.
  recap->OnBtnContinueClick();
  Close(recap);
}

}  // namespace
