/*
 * Runs the shared life of a mini-game screen around a MiniGameView, with the Rules given at
 * construction choosing the variations. The constructor resets the "minigame_" states, Init saves
 * the resume point and reads the level's flow entry, and PostChildrenInit finds the view and loads
 * it. OnTaskAnimate then drives the view until it is complete, and Complete stores the results and
 * opens the dialog or the next level. Much of the outcome travels through game state keys such as
 * "minigame_won" and "minigame_skip", which the steps read back as text.
 */
#include "game/core/minigameshell.h"

#include <algorithm>
#include <cmath>

#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/minigameview.h"
#include "game/core/settings.h"
#include "game/hud/gamehud.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(MiniGameShell)

namespace {

constexpr const char* kPlayTimeMetric = "StoryModePlayTime";

void Write(const char* key, const str& value) {
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}

// Numbers are stored as decimal text, which is why later checks compare with "1" or convert
// through to_int.
void Write(const char* key, int value) { Write(key, str::getFormatted("%d", value)); }

str Read(const char* key) {
  TGameState* state = TGameState::GetInstance();
  return state ? state->GetState(key) : str();
}

bool Is(const char* key, const char* value) { return Read(key) == str(value); }

str CurrentLevel() {
  LevelManager* levels = LevelManager::mInstance__;
  return levels ? levels->mCurrent : str();
}

}  // namespace

MiniGameShell::MiniGameShell(Rules rules) : mRules(std::move(rules)) {
  if (mRules.skipGlobal.length() > 0)
    BindLuaGlobal(mRules.skipGlobal.c_str(), &MiniGameShell::OnBtnSkipClick);
  mTimeSpent = 0;
  Write("minigame_won", 0);
  Write("minigame_skip", 0);
  Write("minigame_skip_bodytext", "minigame_skip_general");
  if (mRules.loseKey.length() > 0) Write("minigame_lose_bodytext", mRules.loseKey);
  Write("minigame_idletime", 0);
  Settings::SetMetricTimer(kPlayTimeMetric, true);
  // A resumed game skips the report setup below, so the venue, timer and counters from before
  // carry on instead of starting over.
  mResumed = mRules.resumeKey.length() > 0 && Read(mRules.resumeKey.c_str()).to_int() == 1;
  if (!HasReport() || mResumed) return;
  Write("Venue", CurrentLevel());
  Write("PlayTime", "restart");
  // This 2 stands until SaveScoreStates writes 0, so a screen left by skipping or closing reports
  // 2.
  Write("EndState", 2);
  for (const str& counter : mRules.reportCounters) Write(counter.c_str(), 0);
}

MiniGameShell::~MiniGameShell() {
  if (!HasReport()) Settings::SetMetricTimer(kPlayTimeMetric, false);
}

void MiniGameShell::Init(TWindowStyle& style) {
  BaseWindow::Init(style);
  if (Settings* settings = Settings::mInstance__) settings->mFreezeTime = false;
  if (CurProfile* profile = CurProfile::mInstance__) profile->Save();
  LevelManager* levels = LevelManager::mInstance__;
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  std::unique_ptr<TLuaTable> level = levels ? levels->ExtractLevelTable(flow.get()) : nullptr;
  // Has to come before any LaunchNext, which takes its target from the link set here.
  if (levels) levels->InitNextLink(flow.get());
  if (level) {
    mLevelTime = level->GetInt("time", 0);
    InitGameOverTexts(*level);
  }
  StartWindowAnimation(16, true, true, false);
}

void MiniGameShell::InitGameOverTexts(TLuaTable& level) {
  str text = level.GetString("skipbodytext", "");
  if (text.length() > 0) Write("minigame_skip_bodytext", text);
}

void MiniGameShell::PostChildrenInit(TWindowStyle& style) {
  BaseWindow::PostChildrenInit(style);
  LevelManager* levels = LevelManager::mInstance__;
  // The level table is fetched again because the one in Init was local to it, and the view can
  // only be looked up once the child windows exist.
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  std::unique_ptr<TLuaTable> level = levels ? levels->ExtractLevelTable(flow.get()) : nullptr;
  mView = TWindow::GetCast<MiniGameView>(GetChildWindow("view", -1));
  if (!mView) {
    WriteDbg("%s: the screen has no mini-game view", GetTypeName().c_str());
    return;
  }
  if (!level) {
    WriteDbg("%s: no flow entry for level %s", GetTypeName().c_str(), CurrentLevel().c_str());
    return;
  }
  mView->Load(*level);
  InitAudio(*level);
}

bool MiniGameShell::OnTaskAnimate() {
  BaseWindow::OnTaskAnimate();
  if (!mView) return true;
  mView->Evolve();
  if (!mView->IsComplete()) return true;
  // A completed view first waits out the delay, reduced each tick by the elapsed time; completion
  // goes ahead once less than 1 ms is left.
  if (mCompletionDelay >= 1) {
    Settings* settings = Settings::mInstance__;
    mCompletionDelay -= settings ? settings->GetTimeElapsed(false) : 0;
    return true;
  }
  mCompletionDelay = kLaterCompletionDelayMs;
  // Once per screen: a screen left running under its dialog or transition
  // must not save or launch a second time.
  if (mCompleted) return true;
  mCompleted = true;
  Complete();
  return true;
}

void MiniGameShell::Complete() {
  switch (mRules.completion) {
    case kCompletionSkipAwareWon:
    case kCompletionSkipAwareView:
      // A skip goes straight to the next level and returns, so no time, battery or completed level
      // is saved. The flag is cleared for the next mini-game.
      if (Is("minigame_skip", "1")) {
        if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchNext();
        Write("minigame_skip", 0);
        return;
      }
      if (mRules.completion == kCompletionSkipAwareWon) Write("minigame_won", 1);
      break;
    case kCompletionWon:
      Write("minigame_won", 1);
      break;
    case kCompletionLostTime:
      // Only a game not won records its time, and only when the rules name a key for it.
      if (Is("minigame_won", "0") && mRules.timeKey.length() > 0) Write(mRules.timeKey.c_str(), mTimeSpent);
      break;
    case kCompletionView:
      break;
  }
  SaveScoreStates();
  LaunchPopup();
}

void MiniGameShell::OnBtnSkipClick() {
  Write("minigame_skip", 1);
  LaunchPopup();
}

void MiniGameShell::LaunchPopup() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return;
  // The dialog opens for a skip, or for a loss when the rules ask for it; otherwise the next level
  // is launched.
  bool dialog = Read("minigame_skip").to_int() == 1 || (mRules.dialogWhenLost && Is("minigame_won", "0"));
  auto* modal = new TModalWindow();
  manager->PushModal(modal);
  if (dialog) {
    manager->RunScript(modal, kResultDialog);
  } else if (LevelManager* levels = LevelManager::mInstance__) {
    levels->LaunchNext();
  }
}

void MiniGameShell::SaveScoreStates() {
  CurProfile* profile = CurProfile::mInstance__;
  str level = CurrentLevel();
  if (profile) {
    if (mRules.countsActivity) profile->AddActivityCompleted(level);
    profile->AddChapterTimeSpent(profile->GetCurChapter(), mTimeSpent);
    if (GameHud* hud = mView ? mView->GetHud() : nullptr) {
      profile->SetNumBattery(hud->GetBatteryUnit());
      // Whole cells only: the hidden-object scenes keep thousandths.
      profile->SetNumReserve(static_cast<int>(std::trunc(hud->mPowerReserve)) * 1000);
    }
    profile->CompleteLevel(level);
  }
  Write("++NumPuzzlesCompleted", "");
  Write("EndState", 0);
}

void MiniGameShell::OnPop() {
  // Without a report the destructor stops the metric.
  if (!HasReport()) return;
  Settings::SetMetricTimer(kPlayTimeMetric, false);
  // If the level is still current, as after a relaunch, no report goes out. Once a launch has
  // moved mCurrent on, "Venue" differs and the report is sent.
  if (Read("Venue") == CurrentLevel()) return;
  // The fields belong between "begin-status" and "end-status", both carrying the same report name.
  Write("begin-status", mRules.reportName);
  Write("add-state", "Venue");
  Write("add-timer", "PlayTime");
  Write("add-state", "EndState");
  for (const str& counter : mRules.reportCounters) Write("add-state", counter);
  Write("end-status", mRules.reportName);
}
