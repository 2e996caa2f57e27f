// ctest-labels: game;display
// The caught and result screens' buttons: Replay and Reset start the level
// again without its mid-scene save, Quit goes to the main menu, Continue
// opens the journal above the result screen; the caught screen's sound.
#include "game/hidden/hiddencaught.h"

#include <gtest/gtest.h>

#include "game/core/transitionmanager.h"
#include "game/hidden/hiddengameover.h"
#include "hiddentestsupport.h"

namespace {

class HiddenCaughtTest : public hiddentest::HiddenFixture {
 protected:
  void SetUp() override {
    HiddenFixture::SetUp();
    // A skip in the base SetUp only leaves that function, so without this return the lines below
    // would run on a fixture that was never set up.
    if (IsSkipped()) return;
    // The Lua scenes name their windows by these strings, so the types must be registered before
    // the first Build.
    mManager->AddWindowType("HiddenCaught", HiddenCaught::ClassId());
    mManager->AddWindowType("HiddenGameOver", HiddenGameOver::ClassId());
    mManager->AddWindowType("HiddenGameOverView", HiddenGameOverView::ClassId());
    // Stands in for the journal and counts its openings: the global starts as nil, so the first
    // run makes it 1.
    Put("scripts/recap.lua", "recapOpened = (recapOpened or 0) + 1");
    State().SetState("hog_progress_level", kLevel);
    // Marks a saved mid-scene. A button that starts the level again turns this 1 into -1.
    Profile().SetInt(str(kLevel) + "_progress", 1, true);
  }
  // The script the current transition leads to, which tells where a button goes.
  std::string Target() { return TransitionManager::mInstance__->GetWindow()->GetTarget().c_str(); }
};

TEST_F(HiddenCaughtTest, ReplayAndQuit) {
  struct {
    const char* button;
    const char* target;
    int progress;
  } const cases[] = {{"HiddenCaughtOnBtnReplayClick", "scripts/hiddengame.lua", -1},
                     {"HiddenCaughtOnBtnQuitClick", "scripts/mainmenu.lua", 1}};
  for (const auto& c : cases) {
    RestartServices();  // ends the last case's transition
    Levels().mCurrent = kLevel;
    // The Replay case leaves -1 here, so the mark is set anew; otherwise the Quit case could not
    // show that it keeps the save.
    Profile().SetInt(str(kLevel) + "_progress", 1, true);
    // Drops the sounds heard so far, so that the check below sees only what building the screen
    // plays.
    TakeSounds();
    Build("HiddenCaught{ name = 'caught', x = 0, y = 0, w = 800, h = 600 }()");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{HiddenCaught::kCaughtSound});
    // Calls the button's script function by name, so no mouse position or button layout is
    // involved.
    Run(std::string(c.button) + "()");
    EXPECT_TRUE(TransitionManager::mInstance__->IsRunning()) << c.button;
    EXPECT_EQ(Target(), c.target) << c.button;
    EXPECT_EQ(Profile().GetInt(str(kLevel) + "_progress"), c.progress) << c.button;
  }
}

TEST_F(HiddenCaughtTest, ResultScreenResetsOrOpensTheJournal) {
  // Stored before the screen is built, because the silver window is checked right after the build.
  State().SetState("HiddenGameTotalScore", "30000");
  Build("HiddenGameOver{ name = 'result', x = 0, y = 0, w = 800, h = 600,\n"
        "  HiddenGameOverView{ name = 'view', x = 0, y = 0, w = 800, h = 600,\n"
        "    Window{ name = 'silver', x = 0, y = 0, w = 10, h = 10 } } }()");
  TWindow* silver = mManager->GetTopModalWindow()->GetChildWindow("silver", -1);
  ASSERT_TRUE(silver);
  EXPECT_TRUE(silver->HasFlag(TWindow::kWindowVisible));
  // The depth is measured, not assumed, so the check holds however many windows lie below.
  const int depth = int(mManager->GetModalStack().size());
  Run("HiddenGameOverOnBtnContinueClick()");
  EXPECT_EQ(Global("recapOpened"), "1");
  EXPECT_EQ(int(mManager->GetModalStack().size()), depth + 1);  // above the result screen
  // Runs while the journal's window is still on the stack: Reset must not depend on the result
  // screen being on top.
  Run("HiddenGameOverOnBtnResetClick()");
  EXPECT_EQ(Target(), "scripts/hiddengame.lua");
  EXPECT_EQ(Profile().GetInt(str(kLevel) + "_progress"), -1);
}

}  // namespace
