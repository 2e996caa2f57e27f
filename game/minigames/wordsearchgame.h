#pragma once
// The word-search screen: the shell of every story mini-game with a
// furnished room behind its playfield (DressedMiniGame), around its child
// window "view" (a WordSearchView). Its quit button calls the Lua global
// WordSearchGameOnBtnQuitClick, which opens the result dialog in skip mode.
// It starts "wordsearch_found" and "wordsearch_hintused" at 0, marks the
// game won when the view completes, and reports WordSearchPuzzleExit
// (HintsUsed, NumWords). A player who leaves before finishing is reported
// first: "HintSkip" S, then
//   begin-status WordSearchWordsLeft, add-state Venue, add-state HintSkip,
//   add-state UnfoundWord, end-status WordSearchWordsLeft.
// Main thread only.
#include "game/minigames/scenedressing.h"

class WordSearchGame : public DressedMiniGame {
  VODAD_WINDOW_CLASS(WordSearchGame, DressedMiniGame)

 public:
  static constexpr const char* kLeftReport = "WordSearchWordsLeft";

  static Rules GameRules();
  WordSearchGame();

  void OnPop() override;
};
