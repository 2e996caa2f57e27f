#include "game/minigames/linegame.h"

#include "game/minigames/minigamestate.h"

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
  if (IsResumed()) mTimeSpent = minigame::GetStateInt("plg_timespent");
  minigame::SetState("plg_timespent", 0);
  minigame::SetState("plg_reset", 0);
}
