#pragma once
// The screen of the story-writing game: the shell of every story mini-game
// (MiniGameShell) around its WriteView. Its skip button calls
// WriteGameOnBtnSkipClick; a lost game's dialog text is
// "minigame_lose_write00"; the exit report WritingOrPersuasionPuzzleExit
// carries "HintsUsed" and "NumResets". The view writes "minigame_won"
// itself, and a view completing a confirmed skip goes straight to the next
// level. The level "swg_DuvazazsKillerPart1" completes without counting an
// activity. Main thread only.
#include "core/base/str.h"
#include "game/minigames/minigameshell.h"

class WriteGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(WriteGame, MiniGameShell)

 public:
  static constexpr const char* kNoActivityLevel = "swg_DuvazazsKillerPart1";

  // The rules for the level code being played.
  static Rules GameRules(const str& level);
  WriteGame();
};
