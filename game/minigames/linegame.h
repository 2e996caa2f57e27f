#pragma once
// The screen of the persuasion-lines game (window type "LineGame", level
// codes "plg_"): the mini-game shell around its LineView, in front of a
// furnished room (SceneDressing). Its skip button calls
// LineGameOnBtnSkipClick; its exit report is "WritingOrPersuasionPuzzleExit"
// with "HintsUsed" and "NumResets"; its lost message
// "minigame_lose_line00". The view marks the win; a completion saves the
// scores and launches the next level, or opens the result dialog after a
// skip or a loss. When the view restarts the level after a wrong pick
// ("plg_reset" 1), the new screen keeps the report's keys and takes over
// the play time "plg_timespent", so that the report and the chapter time
// count every attempt; the "StoryModePlayTime" metric starts again.
#include "game/minigames/scenedressing.h"

class LineGame : public DressedMiniGame {
  VODAD_WINDOW_CLASS(LineGame, DressedMiniGame)

 public:
  static Rules GameRules();
  LineGame();
};
