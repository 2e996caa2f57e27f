/*
 * Gives the shell the word search's exit rules, zeroes its two counters when the screen is built,
 * and sends an extra report when the player leaves the level without having won.
 */
#include "game/minigames/wordsearchgame.h"

#include "game/core/levelmanager.h"
#include "game/core/statekeys.h"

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
  gamestate::Set("wordsearch_found", 0);
  gamestate::Set("wordsearch_hintused", 0);
}

void WordSearchGame::OnPop() {
  LevelManager* levels = LevelManager::mInstance__;
  const str current = levels ? levels->mCurrent : str();
  // Relaunching this level reports nothing; leaving it unfinished names
  // the words left before the exit report.
  if (!(gamestate::Get("Venue") == current) && gamestate::Is("minigame_won", "0")) {
    gamestate::Set("HintSkip", "S");
    gamestate::Set("begin-status", kLeftReport);
    gamestate::Set("add-state", "Venue");
    gamestate::Set("add-state", "HintSkip");
    // WordSearchView::IsPuzzleSolved writes this key on each check that finds an open word, and it
    // holds just the first such word in the list.
    gamestate::Set("add-state", "UnfoundWord");
    gamestate::Set("end-status", kLeftReport);
  }
  DressedMiniGame::OnPop();
}
