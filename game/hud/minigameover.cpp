/*
 * Shows how a mini-game ended and carries out the player's answer. The outcome is not stored in
 * the dialog: the texts and both button handlers read it from the game state each time they need
 * it. Once the child windows exist, the medals are hidden and UpdateText fills in the windows for
 * the mode, while the animation task fades the background in. A click then drives the level
 * manager, and a confirmed skip is also recorded in the profile or the game state.
 */
#include "game/hud/minigameover.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/ui/button.h"
#include "core/ui/imagewindow.h"
#include "core/ui/modalwindow.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/basewindow.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"

VODAD_IMPLEMENT_WINDOW(MiniGameOver)

namespace {

// A full fade from 0 to 1 takes 1500 ms; a frame of 30 ms adds 0.02.
constexpr float kFadeInPerMs = 0.00066666666f;
const char* const kMedals[] = {"bronze", "silver", "gold"};
const char* const kCaptions[] = {"timelabel", "hintlabel", "totallabel"};

str Read(const char* key) {
  // Without a game state every key reads as empty, so Is matches neither "1" nor "0".
  TGameState* state = TGameState::GetInstance();
  return state ? state->GetState(key) : str();
}

void Write(const char* key, int value) {
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}

bool Is(const char* key, const char* value) { return Read(key) == str(value); }

str CurrentLevel() {
  LevelManager* levels = LevelManager::mInstance__;
  return levels ? levels->mCurrent : str();
}

}  // namespace

MiniGameOver::MiniGameOver() {
  // The script calls its buttons' handlers by these global names, so a rename must be made in both
  // places.
  BindLuaGlobal("MiniGameOverOnBtnContinueClick", &MiniGameOver::OnBtnContinueClick);
  BindLuaGlobal("MiniGameOverOnBtnResetClick", &MiniGameOver::OnBtnResetClick);
}

MiniGameOver::~MiniGameOver() = default;

void MiniGameOver::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void MiniGameOver::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  // This must come before UpdateText: InitMedal shows one medal and never hides the others.
  HideMedal();
  // Indexed by EMode, so the order must follow the enum.
  static const char* const kModeNames[] = {"won", "skip", "lost"};
  EMode mode = CurrentMode();
  str text = mode == kModeSkip   ? Read("minigame_skip_bodytext")
             : mode == kModeLost ? Read("minigame_lose_bodytext")
                                 : str();
  WriteDbg("MiniGameOver: %s mode, text %s", kModeNames[mode], LogSafe(text.c_str()).c_str());
  UpdateText();
}

bool MiniGameOver::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  // Settings is updated before the fade, which takes its step from the elapsed time Settings
  // reports.
  if (Settings* settings = Settings::mInstance__) settings->Update();
  HandleFadeIn();
  return true;
}

MiniGameOver::EMode MiniGameOver::CurrentMode() {
  // A win is tested first and so beats a skip flag set at the same time. Lost is whatever remains,
  // including a missing game state.
  if (Is("minigame_won", "1")) return kModeWon;
  if (Is("minigame_skip", "1")) return kModeSkip;
  return kModeLost;
}

const char* MiniGameOver::MedalFor(int total) {
  // 24999 gives bronze, 25000 and 39999 silver, 40000 gold. The answer is also the name of the
  // medal's child window.
  if (total >= kGoldTotal) return "gold";
  return total < kSilverTotal ? "bronze" : "silver";
}

void MiniGameOver::HideMedal() {
  for (const char* medal : kMedals) ShowWindow(GetChildWindow(medal, -1), false);
}

void MiniGameOver::InitMedal(int total) { ShowWindow(GetChildWindow(MedalFor(total), -1), true); }

void MiniGameOver::PrepScores() {
  // Pairs each child window with the state key whose text it shows; a window the script did not
  // create is passed over.
  struct Score {
    const char* window;
    const char* key;
  } const scores[] = {{"timeinfo", "MinigameTime"},
                      {"timescore", "MinigameTimeScore"},
                      {"hintinfo", "MinigameHintUsed"},
                      {"hintscore", "MinigameHintBonus"},
                      {"totalscore", "MinigameTotal"}};
  for (const Score& score : scores)
    if (TText* text = TWindow::GetCast<TText>(GetChildWindow(score.window, -1))) text->SetText(Read(score.key));
  InitMedal(Read("MinigameTotal").to_int());
}

void MiniGameOver::HandleFadeIn() {
  TImage* background = TWindow::GetCast<TImage>(GetChildWindow("backgroundimage", -1));
  if (!background || background->GetAlpha() >= 1) return;
  // This is play time, so the fade stands still while the game clock is frozen. The min below
  // stops it at exactly 1: 0.99 plus 0.02 gives 1.
  float step = float(hud::FrameTime()) * kFadeInPerMs;
  background->SetAlpha(std::min(background->GetAlpha() + step, 1.0f));
}

void MiniGameOver::UpdateText() {
  TText* body = TWindow::GetCast<TText>(GetChildWindow("bodytext", -1));
  TButton* left = TWindow::GetCast<TButton>(GetChildWindow("buttonleft", -1));
  TButton* right = TWindow::GetCast<TButton>(GetChildWindow("buttonright", -1));
  TText* header = TWindow::GetCast<TText>(GetChildWindow("header", -1));
  TText* captions[3];
  for (int i = 0; i < 3; ++i) captions[i] = TWindow::GetCast<TText>(GetChildWindow(kCaptions[i], -1));
  // All seven windows are required in every mode; if one is missing, nothing is changed, so the
  // code below can use them unchecked.
  if (!body || !left || !right || !header || !captions[0] || !captions[1] || !captions[2]) return;
  auto hideCaptions = [&captions] {
    for (TText* caption : captions) caption->SetAlpha(0);
  };

  switch (CurrentMode()) {
    case kModeWon: {
      CurProfile* profile = CurProfile::mInstance__;
      // Without a profile the type is -1, which leads to the scores. Types 1 and 2 show a
      // congratulation in the body instead, and the buttons keep the labels they had.
      int type = profile ? profile->GetInt("minigame_pd_type") : -1;
      if (type == 1 || type == 2) {
        header->SetAlpha(0);
        body->SetText(hud::Text(type == 1 ? "minigame_over_pd1_congratulations" : "minigame_over_pd2_congratulations"));
        hideCaptions();
      } else {
        body->SetAlpha(0);
        PrepScores();
        left->SetLabel("CONTINUE");
        right->SetLabel("REPLAY");
      }
      break;
    }
    case kModeSkip:
      header->SetAlpha(0);
      // Two lookups: the game state holds the id of the text, and the string table turns that id
      // into the words shown.
      body->SetText(hud::Text(Read("minigame_skip_bodytext")));
      left->SetLabel(hud::Text("minigame_skip_yes"));
      right->SetLabel(hud::Text("minigame_skip_no"));
      hideCaptions();
      break;
    case kModeLost:
      header->SetAlpha(0);
      body->SetText(hud::Text(Read("minigame_lose_bodytext")));
      left->SetLabel(hud::Text("minigame_lose_ok"));
      right->SetLabel("MAYBE LATER");
      // After a loss only the left button stays in view.
      ShowWindow(right, false);
      hideCaptions();
      break;
  }
}

void MiniGameOver::CloseDialog() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return;
  // The close message names the dialog's modal layer, which then pops.
  TWindow* modal = FindParentModal();
  // Without a modal ancestor the close message runs on the dialog itself.
  manager->DoLuaString(modal ? modal : this, "CloseWindow(1);");
}

void MiniGameOver::OnBtnContinueClick() {
  LevelManager* levels = LevelManager::mInstance__;
  CurProfile* profile = CurProfile::mInstance__;
  // Skip is tested before loss, and a win is what remains. After CloseDialog the code uses only
  // the game state, the profile and the level manager, so it does not depend on the dialog's
  // windows still being there.
  if (Is("minigame_skip", "1")) {
    CloseDialog();
    if (Is("minigame_skip_bodytext", "skip_story_confirmation")) {
      // A dialogue scene skipped counts as completed.
      if (profile) {
        // Both entries are written before any launch, because CurrentLevel reads the manager's
        // current level, which a launch can change.
        profile->SetInt("dialog_skipped", 1, true);
        profile->SetInt(CurrentLevel(), 1, true);
      }
      if (levels) levels->LaunchNextGame();
    } else {
      SaveSkip();
    }
    // A level that shows its solution first stays; its screen goes on.
    if (levels && !levels->NeedSkipCompletion()) {
      levels->LaunchNext();
      // The flag is cleared only on this path; when NeedSkipCompletion answers true it stays "1".
      Write("minigame_skip", 0);
    }
    return;
  }
  if (Is("minigame_won", "0")) {
    CloseDialog();
    if (levels) levels->LaunchAgain();
    return;
  }
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return;
  // After a win the dialog is not closed here: the journal gets a modal layer of its own, pushed
  // before its script runs in it.
  auto* journal = new TModalWindow();
  manager->PushModal(journal);
  manager->RunScript(journal, "scripts/recap.lua");
}

void MiniGameOver::OnBtnResetClick() {
  LevelManager* levels = LevelManager::mInstance__;
  if (Is("minigame_skip", "1")) {
    // Turning a skip down only clears the flag; no level is launched and nothing is recorded.
    Write("minigame_skip", 0);
  } else if (Is("minigame_won", "0")) {
    if (levels) levels->LaunchGame(LevelManager::kMainMenuScript);
  } else if (levels) {
    levels->LaunchAgain();
  }
}

void MiniGameOver::SaveSkip() {
  CurProfile* profile = CurProfile::mInstance__;
  str level = CurrentLevel();
  if (profile) {
    // A level completed earlier adds neither to the chapter's skips nor to the activities, but the
    // puzzle skip and the scores below are recorded either way.
    if (!profile->IsLevelCompleted(level)) {
      // The find test below is a prefix test: a level whose name starts with "pd1" is left out of
      // the activities, while one with "pd1" further on still counts.
      profile->AddChapterSkipped(profile->GetCurChapter(), 1);
      // The first pouring game and the killer's story never count as activities.
      if (!(level.find(str("pd1")) == 0) && !(level == str("swg_DuvazazsKillerPart1")))
        profile->AddActivityCompleted(level);
    }
    profile->AddPuzzleSkipped(level);
    profile->SetMiniGameLevelScores(level, -1, -1, -1, -1);
  }
  // Written even when there is no profile.
  Write("EndState", 3);
}
