/*
 * Hands the shared mini-game shell its rules, worked out from the level that is current when the
 * screen is constructed.
 */
#include "game/minigames/writegame.h"

#include "game/core/levelmanager.h"

VODAD_IMPLEMENT_WINDOW(WriteGame)

namespace {

str CurrentLevel() {
  LevelManager* levels = LevelManager::mInstance__;
  return levels ? levels->mCurrent : str();
}

}  // namespace

MiniGameShell::Rules WriteGame::GameRules(const str& level) {
  Rules rules;
  rules.skipGlobal = "WriteGameOnBtnSkipClick";
  rules.loseKey = "minigame_lose_write00";
  rules.reportName = "WritingOrPersuasionPuzzleExit";
  rules.reportCounters = {"HintsUsed", "NumResets"};
  rules.completion = kCompletionSkipAwareView;
  rules.countsActivity = !(level == str(kNoActivityLevel));
  return rules;
}

// The base is constructed first, so the rules can come only from static or free functions, not
// from members.
WriteGame::WriteGame() : MiniGameShell(GameRules(CurrentLevel())) {}
