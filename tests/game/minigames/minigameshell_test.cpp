// ctest-labels: game;display
// The screen base and the mini-game shell: the shared keys, the skip
// button, the completion 50 ms after the view reports it and what it
// saves, the result dialog after a skip, the exit report and Escape.
#include "game/minigames/minigameshell.h"

#include <gtest/gtest.h>

#include "core/base/gamestate.h"
#include "core/script/luaobject.h"
#include "game/core/minigameview.h"
#include "game/hud/gamehud.h"
#include "game/hud/screentestsupport.h"
#include "minigamestestsupport.h"

namespace {

// A view that completes when told and counts its frames.
class ProbeView : public MiniGameView {
  VODAD_WINDOW_CLASS(ProbeView, MiniGameView)

 public:
  // Keeps the marker from the level table as proof of which flow entry the view was given. The HUD
  // gets the clock of the surrounding modal window, or null when there is none.
  void Load(TLuaTable& level) override {
    mMarker = level.GetString("marker", "").c_str();
    TModalWindow* modal = FindParentModal();
    mHud = GameHud::Create(1, modal ? modal->GetClock() : nullptr);
  }
  void Evolve() override {
    ++mFrames;
    // There is no HUD until Load has run.
    if (mHud) mHud->Evolve();
  }
  bool IsComplete() override { return mComplete; }
  GameHud* GetHud() override { return mHud.get(); }

  std::shared_ptr<GameHud> mHud;
  std::string mMarker;
  int mFrames = 0;
  bool mComplete = false;
};
VODAD_IMPLEMENT_WINDOW(ProbeView)

class ProbeGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(ProbeGame, MiniGameShell)

 public:
  // The rules are built before the base class exists, so the function that makes them has to be
  // static and cannot use the object.
  ProbeGame() : MiniGameShell(ProbeRules()) {}

 private:
  static Rules ProbeRules() {
    Rules rules;
    // The name of the script function that the skip test calls by hand.
    rules.skipGlobal = "ProbeGameOnBtnSkipClick";
    rules.loseKey = "probe_lost";
    rules.reportName = "ProbeExit";
    // These keys are reset to 0 when a screen starts, and the exit report lists them after its
    // fixed entries in this order.
    rules.reportCounters = {"HintsUsed", "NumResets"};
    return rules;
  }
};
VODAD_IMPLEMENT_WINDOW(ProbeGame)

using minigametest::StateRecorder;

// Builds on the plain screen fixture with its own BuildScreen, in which the skip window is a child
// of the screen and not of the view.
class MiniGameShellTest : public hudtest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("ProbeGame", ProbeGame::ClassId());
    mManager->AddWindowType("ProbeView", ProbeView::ClassId());
    AddPlayer("Ann");
    Profile().SetCurChapter(1);
    // The stub counts its runs. A global that was never set reads as nil, which is how a test sees
    // that no dialog opened.
    Put("scripts/minigameover.lua", "dialogOpened = (dialogOpened or 0) + 1");
    Run("function DoModal(file) lastModal = file end");
    // Has to match an entry of gFlow below, since that is how the screen finds its level table.
    Levels().mCurrent = "mag_probe01";
  }

  // The screen as its script makes it: a skip button and the view.
  ProbeGame* BuildScreen(const std::string& level = "{ marker = 'seen', skipbodytext = 'probe_skip' }") {
    // The first entry is a decoy: the screen has to find its own by name, not take the first one.
    Build("gFlow = { { name = 'mag_other', table = {} },\n"
          "          { name = 'mag_probe01', table = " + level + ", next = 'map_city' } }\n"
          "ProbeGame{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, flow = gFlow,\n"
          "  ProbeView{ name = 'view', x = 0, y = 0, w = 800, h = 600 },\n"
          "  Window{ name = 'skip', x = 700, y = 10, w = 80, h = 30 },\n"
          "}()");
    TWindow* found = mManager->GetTopModalWindow()->GetChildWindow("basewindow", -1);
    mGame = TWindow::GetCast<ProbeGame>(found);
    EXPECT_TRUE(mGame) << "the screen script made no ProbeGame";
    // Stays null when the screen was not made. Tests assert the returned screen before using
    // either pointer.
    mView = mGame ? TWindow::GetCast<ProbeView>(mGame->GetView()) : nullptr;
    return mGame;
  }
  // The screen reads the frame clock itself.
  void Tick(uint32_t ms = 16) {
    // The clock has to move first, since the screen takes its elapsed time from it.
    mTimer.Advance(ms);
    mGame->OnTaskAnimate();
  }
  bool SkipShown() { return mGame->GetChildWindow("skip", -1)->HasFlag(TWindow::kWindowVisible); }

  ProbeGame* mGame = nullptr;
  ProbeView* mView = nullptr;
};

TEST_F(MiniGameShellTest, ConstructionAndInitResetTheSharedKeysAndReadTheFlow) {
  // Stale values from an earlier game, set before the build so that the resets have something to
  // clear.
  State().SetState("minigame_won", "1");
  State().SetState("HintsUsed", "7");
  Prefs().mFreezeTime = true;
  ASSERT_TRUE(BuildScreen());
  const std::pair<const char*, const char*> keys[] = {
      {"minigame_won", "0"},        {"minigame_skip", "0"},      {"minigame_skip_bodytext", "probe_skip"},
      {"minigame_lose_bodytext", "probe_lost"}, {"minigame_idletime", "0"}, {"StoryModePlayTime", "1"},
      {"Venue", "mag_probe01"},     {"PlayTime", "restart"},     {"EndState", "2"},
      {"HintsUsed", "0"},           {"NumResets", "0"}};
  for (const auto& key : keys) EXPECT_EQ(Get(key.first), key.second) << key.first;
  EXPECT_FALSE(Prefs().mFreezeTime);
  EXPECT_EQ(std::string(Levels().mNext.c_str()), "map_city");
  ASSERT_TRUE(mView);
  EXPECT_EQ(mView->mMarker, "seen") << "the view got its level table";
  EXPECT_FALSE(SkipShown());
}

TEST_F(MiniGameShellTest, CompletionRuns50msAfterTheViewReportsIt) {
  ASSERT_TRUE(BuildScreen());
  // With the half second below this makes 12,500 ms of play before the view reports, so the saved
  // time shows how part seconds are handled.
  for (int i = 0; i < 12; ++i) Tick(1000);
  Tick(500);
  mView->mHud->SetPowerReserveTarget(2.7f);
  // Target and current value are set alike, so the reserve has nowhere to move while the HUD
  // evolves during the ticks.
  mView->mHud->mPowerReserve = 2.7f;
  mView->mHud->SetBatteryUnit(3);
  mView->mComplete = true;
  // Four ticks are 64 ms, more than the 50 ms delay, and still nothing is saved. The tick that
  // first sees the report only starts the countdown, the next three take 48 ms, and the fifth
  // passes 50.
  for (int tick = 0; tick < 4; ++tick) {
    Tick();
    EXPECT_EQ(Get("minigame_won"), "0") << "still counting down after tick " << tick;
  }
  int depth = Depth();
  Tick();
  EXPECT_EQ(Get("minigame_won"), "1");
  EXPECT_EQ(Get("EndState"), "0");
  EXPECT_EQ(Get("NumPuzzlesCompleted"), "1");
  EXPECT_EQ(Profile().GetActivityCompleted(), 1);
  EXPECT_EQ(Profile().GetInt("time_chapter_1"), 12000) << "12,564 ms in whole seconds";
  // A cell counts as 1,000 and the fraction is dropped: 2.7 becomes 2 cells, so 2,000.
  EXPECT_EQ(Profile().GetNumReserve(), 2000) << "2.7 cells save whole cells";
  EXPECT_EQ(Profile().GetNumBattery(), 3);
  EXPECT_TRUE(Profile().IsLevelCompleted("mag_probe01"));
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city") << "the next level launched";
  EXPECT_EQ(Depth(), depth + 1) << "a modal layer covers the finished screen";
  // The result dialog belongs to a skip. A win goes straight to the next level.
  EXPECT_EQ(Global("dialogOpened"), "nil");
  // After completing, the countdown is set to a full second again, so it can run out a second time
  // on a screen that keeps ticking.
  EXPECT_EQ(mGame->GetCompletionDelay(), 1000);
}

TEST_F(MiniGameShellTest, CompletionRunsOncePerScreen) {
  ASSERT_TRUE(BuildScreen());
  mView->mComplete = true;
  for (int tick = 0; tick < 5; ++tick) Tick();
  ASSERT_TRUE(mGame->IsCompleted());
  ASSERT_EQ(Get("NumPuzzlesCompleted"), "1");
  int depth = Depth();
  // A screen that keeps animating under its cover: the countdown runs out again.
  for (int tick = 0; tick < 3; ++tick) Tick(1000);
  EXPECT_EQ(Get("NumPuzzlesCompleted"), "1") << "saved once";
  EXPECT_EQ(Depth(), depth) << "no second layer or launch";
}

TEST_F(MiniGameShellTest, SkipButtonShowsOnceTenSecondsHavePassed) {
  ASSERT_TRUE(BuildScreen());
  // Nine seconds and 999 ms make 9,999 ms, the last moment at which the button is still hidden.
  for (int i = 0; i < 9; ++i) Tick(1000);
  Tick(999);
  EXPECT_EQ(mGame->mTimeSpent, 9999);
  EXPECT_FALSE(SkipShown());
  Tick(1);
  EXPECT_TRUE(SkipShown()) << "on the first tick past 9,999 ms";

  State().SetState("minigame_skip", "1");
  Tick();
  EXPECT_FALSE(SkipShown());
  // The time is still past the limit here, so a check of the time alone would show the button
  // again. It is shown once only.
  State().SetState("minigame_skip", "0");
  Tick();
  EXPECT_FALSE(SkipShown()) << "it never comes back by itself";
}

TEST_F(MiniGameShellTest, SkipButtonStaysAsItIsOnceWon) {
  ASSERT_TRUE(BuildScreen());
  State().SetState("minigame_won", "1");
  Tick(1000);
  // With the tick above this makes 11,000 ms, well past the point where the button would appear in
  // an unsolved game.
  for (int i = 0; i < 10; ++i) Tick(1000);
  EXPECT_FALSE(SkipShown());
}

TEST_F(MiniGameShellTest, TimeSpentStopsAtTwentyDays) {
  ASSERT_TRUE(BuildScreen());
  // One below the limit, so a 16 ms tick would overshoot it by 15. The time has to stop on the
  // limit exactly.
  mGame->mTimeSpent = BaseWindow::kLongestTimeMs - 1;
  Tick();
  EXPECT_EQ(mGame->mTimeSpent, BaseWindow::kLongestTimeMs);
  Tick();
  EXPECT_EQ(mGame->mTimeSpent, BaseWindow::kLongestTimeMs);
  Prefs().mFreezeTime = true;
  // A small value, so that only the freeze can be what holds the time still, not the limit.
  mGame->mTimeSpent = 5;
  Tick();
  EXPECT_EQ(mGame->mTimeSpent, 5) << "frozen time is not spent";
}

TEST_F(MiniGameShellTest, SkipOpensTheResultDialogInANewLayer) {
  ASSERT_TRUE(BuildScreen());
  int depth = Depth();
  // Runs the global named in ProbeRules, just as a click on the button in the script would.
  Run("ProbeGameOnBtnSkipClick()");
  EXPECT_EQ(Get("minigame_skip"), "1");
  EXPECT_EQ(Global("dialogOpened"), "1");
  EXPECT_EQ(Depth(), depth + 1);
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "mag_probe01") << "nothing launched";
}

TEST_F(MiniGameShellTest, ExitReportOnlyWhenAnotherLevelFollows) {
  auto* recording = new StateRecorder();  // the game state owns its handlers
  State().AddHandler(recording);
  StateRecorder& recorder = *recording;
  ASSERT_TRUE(BuildScreen());
  // Drops the writes made while building, so only those of OnPop are left to compare.
  recorder.mWrites.clear();
  mGame->OnPop();
  // The play timer is stopped on every exit, even when no report follows.
  EXPECT_EQ(recorder.mWrites, (std::vector<std::string>{"StoryModePlayTime_started=0", "StoryModePlayTime=0"}))
      << "relaunching the same level sends nothing";

  // The first OnPop stopped this timer, so it is started again to give the second exit the same
  // starting point.
  Settings::SetMetricTimer("StoryModePlayTime", true);
  recorder.mWrites.clear();
  Levels().mCurrent = "map_city";
  mGame->OnPop();
  // Skips the two timer writes already checked above and leaves the report itself.
  std::vector<std::string> report(recorder.mWrites.begin() + 2, recorder.mWrites.end());
  // The order is part of the check: the status opens, the fixed entries come next, then the
  // counters in the order of the rules, and the same status closes.
  EXPECT_EQ(report, (std::vector<std::string>{"begin-status=ProbeExit", "add-state=Venue", "add-timer=PlayTime",
                                              "add-state=EndState", "add-state=HintsUsed", "add-state=NumResets",
                                              "end-status=ProbeExit"}));
}

TEST_F(MiniGameShellTest, EscapeOpensThePauseScreen) {
  ASSERT_TRUE(BuildScreen());
  EXPECT_FALSE(mGame->OnChar('a'));
  EXPECT_EQ(Global("lastModal"), "nil");
  // 27 is the character code of Escape. Other keys, such as the letter above, are returned as not
  // handled.
  EXPECT_TRUE(mGame->OnChar(27));
  EXPECT_EQ(Global("lastModal"), "scripts/pause.lua");
  EXPECT_EQ(mGame->FindParentModal()->GetDefaultFocus(), mGame) << "keys reach the screen";
}

TEST_F(MiniGameShellTest, LevelAudioStopsAndKeepsTheSubAmbient) {
  // Music has to be playing already, or the empty path after 'stop' would prove nothing.
  Prefs().PlayMusic("audio/music/theme.ogg");
  ASSERT_TRUE(BuildScreen("{ bgm = 'stop', ambient_sub = 'audio/ambient/sub.ogg' }"));
  EXPECT_EQ(std::string(Prefs().mMusicPath.c_str()), "");
  ASSERT_TRUE(BuildScreen("{ bgm = 'audio/music/theme.ogg', sfx = 'audio/sound/open.ogg' }"));
  EXPECT_EQ(std::string(Prefs().mMusicPath.c_str()), "audio/music/theme.ogg");
  // The list may also hold sounds from building the screens, so only the last one is compared.
  std::vector<std::string> sounds = TakeSounds();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), "audio/sound/open.ogg");
}

}  // namespace
