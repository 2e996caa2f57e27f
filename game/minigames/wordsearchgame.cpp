#include "game/minigames/wordsearchgame.h"

#include "game/core/levelmanager.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(WordSearchGame)

MiniGameShell::Rules WordSearchGame::GameRules() {
  Rules rules;
  rules.skipGlobal = "WordSearchGameOnBtnQuitClick";
  rules.reportName = "WordSearchPuzzleExit";
  rules.reportCounters = {"HintsUsed", "NumWords"};
  rules.completion = kCompletionWon;
  return rules;
}

WordSearchGame::WordSearchGame() : DressedMiniGame(GameRules()) {
  minigame::SetState("wordsearch_found", 0);
  minigame::SetState("wordsearch_hintused", 0);
}

void WordSearchGame::OnPop() {
  LevelManager* levels = LevelManager::mInstance__;
  const str current = levels ? levels->mCurrent : str();
  // Relaunching this level reports nothing; leaving it unfinished names
  // the words left before the exit report.
  if (!(minigame::GetState("Venue") == current) && minigame::StateIs("minigame_won", "0")) {
    minigame::SetState("HintSkip", "S");
    minigame::SetState("begin-status", kLeftReport);
    minigame::SetState("add-state", "Venue");
    minigame::SetState("add-state", "HintSkip");
    minigame::SetState("add-state", "UnfoundWord");
    minigame::SetState("end-status", kLeftReport);
  }
  DressedMiniGame::OnPop();
}
