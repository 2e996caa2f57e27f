// ctest-labels: game;display
// The mini-game result dialog: its three modes and what each button does
// in them, the skip's record, the texts it fills and the medals.
#include "game/hud/minigameover.h"

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/imagewindow.h"
#include "core/ui/textwindow.h"
#include "game/core/transitionmanager.h"
#include "screentestsupport.h"

namespace {

// The seven required children, the optional scores and the medals.
const char* const kDialog =
    "local function Label(name) return Text{ name = name, x = 0, y = 0, w = 200, h = 20, label = '' } end\n"
    "MiniGameOver{ name = 'minigameover', x = 100, y = 100, w = 600, h = 400,\n"
    "  Bitmap{ name = 'backgroundimage', x = 0, y = 0, w = 600, h = 400, alpha = 0 },\n"
    "  Label('header'), Label('bodytext'), Label('timelabel'), Label('hintlabel'), Label('totallabel'),\n"
    "  Label('timeinfo'), Label('timescore'), Label('hintinfo'), Label('hintscore'), Label('totalscore'),\n"
    "  Window{ name = 'bronze', x = 0, y = 0, w = 10, h = 10 },\n"
    "  Window{ name = 'silver', x = 0, y = 0, w = 10, h = 10 },\n"
    "  Window{ name = 'gold', x = 0, y = 0, w = 10, h = 10 },\n"
    "  Button{ name = 'buttonleft', x = 100, y = 300, w = 160, h = 40, Label('label') },\n"
    "  Button{ name = 'buttonright', x = 340, y = 300, w = 160, h = 40, Label('label') },\n"
    "}()";

// Opens the result dialog from Lua over an empty layer and checks what its mode, its buttons and
// SaveSkip do to the game. Open writes the current level and the won and skip flags into the
// shared services first, then builds the dialog, because the mode follows from that state. The
// tests then call the button handlers or the dialog itself and read the outcome from the level
// manager, the game state, the player's profile and the number of modal layers. A player and a
// current chapter are set up beforehand, since skips are recorded in the profile by chapter.
class MiniGameOverTest : public hudtest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("MiniGameOver", MiniGameOver::ClassId());
    AddPlayer("Ann");
    Profile().SetCurChapter(1);
    // A stand-alone script that counts its own runs in a Lua global, so a test can tell that the
    // journal was opened, and opened once.
    Put("scripts/recap.lua", "recapOpened = (recapOpened or 0) + 1");
    // The level that moving on must lead to. The cases expect this name wherever a skip goes
    // forward.
    Levels().mNext = "map_city";
  }
  // The game state a screen leaves, then the dialog over it.
  MiniGameOver* Open(const char* won, const char* skip, const char* level) {
    Levels().mCurrent = level;
    State().SetState("minigame_won", won);
    State().SetState("minigame_skip", skip);
    Build("");  // the screen's layer
    // Measured with the screen's layer in place but before the dialog's, so the depth returns to
    // this value exactly when the dialog's layer has been popped.
    mDepth = Depth();
    Build(kDialog);
    // Searched from the top modal window, so after a second Open the pointer refers to the new
    // dialog and not to the one still lying beneath it.
    mDialog = TWindow::GetCast<MiniGameOver>(mManager->GetTopModalWindow()->GetChildWindow("minigameover", -1));
    EXPECT_TRUE(mDialog);
    return mDialog;
  }
  TText* TextOf(const char* name) { return TWindow::GetCast<TText>(mDialog->GetChildWindow(name, -1)); }
  // Both buttons have a child named 'label', so the button is looked up first and the label inside
  // it.
  std::string LabelOf(const char* button) {
    TWindow* label = mDialog->GetChildWindow(button, -1)->GetChildWindow("label", -1);
    return windowtest::Text(TWindow::GetCast<TText>(label)->GetText());
  }
  bool Shown(const char* name) { return mDialog->GetChildWindow(name, -1)->HasFlag(TWindow::kWindowVisible); }
  // A level launch is seen as a running transition. The launch need not finish for the test to
  // notice it.
  bool Launching() { return TransitionManager::mInstance__->IsRunning(); }

  MiniGameOver* mDialog = nullptr;
  int mDepth = 0;
};

// One row of the button test: the state before the dialog opens, the button to click, and from
// current onwards what must hold after the click.
struct ButtonCase {
  const char* name;
  const char* won;
  const char* skip;
  const char* level;
  const char* bodyText;  // "minigame_skip_bodytext", or null
  bool continueButton;
  // After the click:
  const char* current;  // the level manager's current level
  bool launching;
  const char* skipAfter;
  bool closed;    // the dialog's layer is gone
  bool journal;   // "scripts/recap.lua" opened
  const char* endState;
};

// Both buttons in the skip, lost and won modes, with two more skips that differ by level. The hlg
// level keeps its place and its skip flag, and the dia level with the story text leaves EndState
// at 2 where the other skips that continue set it to 3.
const ButtonCase kButtonCases[] = {
    {"SkipContinueMovesOn", "0", "1", "mag_probe01", nullptr, true, "map_city", true, "0", true, false, "3"},
    {"SkipContinueOfASolvingLevelStays", "0", "1", "hlg_probe01", nullptr, true, "hlg_probe01", false, "1", true, false,
     "3"},
    {"StorySkipContinueCompletesTheScene", "0", "1", "dia_probe01", "skip_story_confirmation", true, "map_city", true,
     "0", true, false, "2"},
    {"SkipResetGoesBackToTheGame", "0", "1", "mag_probe01", nullptr, false, "mag_probe01", false, "0", false, false,
     "2"},
    {"LostContinueReplays", "0", "0", "mag_probe01", nullptr, true, "mag_probe01", true, "0", true, false, "2"},
    {"LostResetGoesToTheMainMenu", "0", "0", "mag_probe01", nullptr, false, "scripts/mainmenu.lua", true, "0", false,
     false, "2"},
    {"WonContinueOpensTheJournal", "1", "0", "mag_probe01", nullptr, true, "mag_probe01", false, "0", false, true, "2"},
    {"WonResetReplays", "1", "0", "mag_probe01", nullptr, false, "mag_probe01", true, "0", false, false, "2"},
};

// Each row runs as a test of its own with a fresh fixture, so the profile, the Lua globals and the
// layers of one case cannot reach the next.
class MiniGameOverButtons : public MiniGameOverTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(MiniGameOverButtons, ModeAndButton) {
  const ButtonCase& c = GetParam();
  // Starts from 2 so that a row expecting 3 proves the skip wrote it, and a row expecting 2 proves
  // the click left it alone.
  State().SetState("EndState", 2);
  if (c.bodyText) State().SetState("minigame_skip_bodytext", c.bodyText);
  ASSERT_TRUE(Open(c.won, c.skip, c.level));
  // The click is made by calling the Lua function for the button, so no mouse position or hit test
  // is involved.
  Run(c.continueButton ? "MiniGameOverOnBtnContinueClick()" : "MiniGameOverOnBtnResetClick()");
  // Messages are delivered before the checks, so that whatever the click posted has taken effect.
  mManager->DispatchMessages();
  EXPECT_EQ(windowtest::Text(Levels().mCurrent), c.current);
  EXPECT_EQ(Launching(), c.launching);
  EXPECT_EQ(Get("minigame_skip"), c.skipAfter);
  EXPECT_EQ(Depth() == mDepth, c.closed) << "depth " << Depth() << " over " << mDepth;
  EXPECT_EQ(Global("recapOpened") == "1", c.journal);
  EXPECT_EQ(Get("EndState"), c.endState);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGameOverButtons, testing::ValuesIn(kButtonCases),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(MiniGameOverTest, SkipIsRecordedOnceAndAStorySkipCompletesTheScene) {
  ASSERT_TRUE(Open("0", "1", "mag_probe01"));
  mDialog->SaveSkip();
  EXPECT_EQ(Profile().GetChapterSkipped(1), 1);
  EXPECT_EQ(Profile().GetPuzzleSkipped(), 1);
  EXPECT_EQ(Profile().GetActivityCompleted(), 1);
  EXPECT_TRUE(Profile().IsLevelCompleted("mag_probe01"));
  // Filled by the call below through its reference parameters. A skipped level is stored with a
  // total of -1, which sets it apart from a level played for 0 points.
  int total, hints, timeLeft, timeSpent;
  Profile().GetMiniGameLevelScores("mag_probe01", total, hints, timeLeft, timeSpent);
  EXPECT_EQ(total, -1);
  mDialog->SaveSkip();
  EXPECT_EQ(Profile().GetChapterSkipped(1), 1) << "a completed level counts nothing again";
  EXPECT_EQ(Profile().GetPuzzleSkipped(), 1);
  EXPECT_EQ(Profile().GetActivityCompleted(), 1);
  EXPECT_EQ(Get("EndState"), "3");

  // The level changes while the dialog stays open, so SaveSkip has to read the current level when
  // it is called. This new level raises the chapter's skips from 1 to 2.
  Levels().mCurrent = "pd1_probe01";
  mDialog->SaveSkip();
  EXPECT_EQ(Profile().GetChapterSkipped(1), 2);
  EXPECT_EQ(Profile().GetActivityCompleted(), 1) << "the pouring game is no activity";

  State().SetState("minigame_skip_bodytext", "skip_story_confirmation");
  Levels().mCurrent = "dia_probe01";
  Run("MiniGameOverOnBtnContinueClick()");
  EXPECT_EQ(Profile().GetInt("dialog_skipped"), 1);
  EXPECT_TRUE(Profile().IsLevelCompleted("dia_probe01"));
}

TEST_F(MiniGameOverTest, WonShowsTheScoresAndTheMedal) {
  State().SetState("MinigameTime", "01:15");
  State().SetState("MinigameTimeScore", "1500");
  State().SetState("MinigameHintUsed", "2");
  State().SetState("MinigameHintBonus", "500");
  // At least 25000 and below 40000, so the silver medal is the one shown.
  State().SetState("MinigameTotal", "30000");
  ASSERT_TRUE(Open("1", "0", "mag_probe01"));
  EXPECT_EQ(TextOf("bodytext")->GetAlpha(), 0.0f);
  EXPECT_EQ(windowtest::Text(TextOf("timeinfo")->GetText()), "01:15");
  EXPECT_EQ(windowtest::Text(TextOf("hintscore")->GetText()), "500");
  EXPECT_EQ(windowtest::Text(TextOf("totalscore")->GetText()), "30000");
  EXPECT_EQ(LabelOf("buttonleft"), "CONTINUE");
  EXPECT_EQ(LabelOf("buttonright"), "REPLAY");
  EXPECT_FALSE(Shown("bronze"));
  EXPECT_TRUE(Shown("silver"));
  EXPECT_FALSE(Shown("gold"));
  EXPECT_EQ(TextOf("header")->GetAlpha(), 1.0f);
}

TEST_F(MiniGameOverTest, SkipAndLostHideTheCaptionsAndLostOffersOneButton) {
  ASSERT_TRUE(Open("0", "1", "mag_probe01"));
  // The captions are hidden by an alpha of 0, while medals and buttons are hidden by their visible
  // flag. That is why the two groups are checked differently.
  for (const char* name : {"header", "timelabel", "hintlabel", "totallabel"})
    EXPECT_EQ(TextOf(name)->GetAlpha(), 0.0f) << name;
  EXPECT_TRUE(Shown("buttonright"));
  for (const char* medal : {"bronze", "silver", "gold"}) EXPECT_FALSE(Shown(medal)) << medal;

  ASSERT_TRUE(Open("0", "0", "mag_probe01"));
  EXPECT_EQ(TextOf("header")->GetAlpha(), 0.0f);
  EXPECT_FALSE(Shown("buttonright")) << "the lost dialog has only its left button";
  EXPECT_EQ(LabelOf("buttonright"), "MAYBE LATER");
}

TEST_F(MiniGameOverTest, MedalThresholds) {
  struct Case {
    int total;
    const char* medal;
  } const cases[] = {{24999, "bronze"}, {25000, "silver"}, {39999, "silver"}, {40000, "gold"}, {0, "bronze"},
                     {-5, "bronze"}};
  // Each threshold belongs to the higher medal: 24999 is bronze and 25000 silver, 39999 silver and
  // 40000 gold. The comparison is by characters, not by pointer.
  for (const Case& c : cases) EXPECT_STREQ(MiniGameOver::MedalFor(c.total), c.medal) << c.total;
  State().SetState("MinigameTotal", "");
  ASSERT_TRUE(Open("1", "0", "mag_probe01"));
  EXPECT_TRUE(Shown("bronze")) << "an empty total counts as 0";
}

TEST_F(MiniGameOverTest, BackgroundFadesInWithinOneAndAHalfSeconds) {
  ASSERT_TRUE(Open("0", "1", "mag_probe01"));
  auto* background = TWindow::GetCast<TImage>(mDialog->GetChildWindow("backgroundimage", -1));
  ASSERT_TRUE(background);
  // Starts the fade from a known point, so the alpha checked below comes from the ticks of this
  // test.
  background->SetAlpha(0);
  for (int i = 0; i < 75; ++i) {
    mTimer.Advance(10);
    mDialog->OnTaskAnimate();
  }
  // 75 ticks of 10 ms are 750 ms, half of the 1500 ms fade. The tolerance of 0.01 is 15 ms of
  // fade, a little more than one tick.
  EXPECT_NEAR(background->GetAlpha(), 0.5f, 0.01f);
  for (int i = 0; i < 80; ++i) {
    mTimer.Advance(10);
    mDialog->OnTaskAnimate();
  }
  // The further 800 ms bring the total to 1550, past the end of the fade, so this also checks that
  // the alpha stops at 1.
  EXPECT_EQ(background->GetAlpha(), 1.0f);
}

}  // namespace
