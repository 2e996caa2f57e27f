/*
 * Configures the shared mini-game shell with its own skip handler and skip-aware win completion.
 */
#include "game/minigames/headlinegame.h"

VODAD_IMPLEMENT_WINDOW(HeadlineGame)

MiniGameShell::Rules HeadlineGame::GameRules() {
  Rules rules;
  rules.skipGlobal = "HeadlineGameOnBtnSkipClick";
  rules.completion = kCompletionSkipAwareWon;
  return rules;
}

HeadlineGame::HeadlineGame() : MiniGameShell(GameRules()) {}
