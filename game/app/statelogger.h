#pragma once
// The game-state logger of test runs: with the configuration key "statelog"
// enabled, every write to the game-state store is written to the debug log
// as "STATE key=value" (after a "++" increment, the counter's name and new
// value), so that end-to-end tests can wait on the game's progress. It only
// watches: no write is reported handled, so the store keeps every value.
#include "core/base/gamestate.h"

class TGameStateLogger : public TGameStateHandler {
 public:
  // The configuration key that turns the logger on.
  static const char* const kConfigKey;

  // Attaches a logger to the store when the key is enabled; true when it did.
  static bool AttachWhenEnabled(TGameState* store);

  bool OnSetState(char const* key, char const* value) override;
  str OnGetState(char const* key, char const* value) override { return value; }
  bool QueryRestartMode() override { return false; }
  bool QueryJumpToMenu() override { return false; }
  bool QueryMuteGame() override { return false; }
};
