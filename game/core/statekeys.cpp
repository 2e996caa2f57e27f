/*
 * Spares its callers the check for a missing game-state store: reads and writes all funnel through
 * the text forms of Get and Set, with numbers going out as decimal text.
 */
#include "game/core/statekeys.h"

#include "core/base/gamestate.h"

namespace gamestate {

str Get(const char* key) {
  TGameState* store = TGameState::GetInstance();
  return store ? store->GetState(key) : str();
}

int GetInt(const char* key) { return Get(key).to_int(); }

bool Is(const char* key, const char* value) { return Get(key) == str(value); }

void Set(const char* key, const str& value) {
  if (TGameState* store = TGameState::GetInstance()) store->SetState(key, value);
}

void Set(const char* key, int value) { Set(key, str::getFormatted("%d", value)); }

void Count(const char* key) { Set((str("++") + key).c_str(), ""); }

}  // namespace gamestate
