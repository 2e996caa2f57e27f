/*
 * Supplies the shell with the keys and names of the lines game, and moves a restarted attempt's
 * play time into the new screen.
 */
#include "game/minigames/linegame.h"

#include "game/core/statekeys.h"

VODAD_IMPLEMENT_WINDOW(LineGame)

MiniGameShell::Rules LineGame::GameRules() {
  Rules rules;
  rules.skipGlobal = "LineGameOnBtnSkipClick";
  rules.loseKey = "minigame_lose_line00";
  rules.reportName = "WritingOrPersuasionPuzzleExit";
  rules.reportCounters = {"HintsUsed", "NumResets"};
  rules.completion = kCompletionLostTime;
  rules.timeKey = "plg_timespent";
  rules.dialogWhenLost = true;
  rules.resumeKey = "plg_reset";
  return rules;
}

LineGame::LineGame() : DressedMiniGame(GameRules()) {
  // The saved time must be taken over before the next line sets its key to 0.
  if (IsResumed()) mTimeSpent = gamestate::GetInt("plg_timespent");
  gamestate::Set("plg_timespent", 0);
  gamestate::Set("plg_reset", 0);
}
