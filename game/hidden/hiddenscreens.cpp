#include "game/hidden/hiddenscreens.h"

#include "core/base/gamestate.h"
#include "core/platform/platform.h"

namespace hidden {

void ShowSystemCursor(bool show) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(show);
}

str GetStateText(const char* key) {
  TGameState* store = TGameState::GetInstance();
  return store ? store->GetState(key) : str();
}

int GetStateInt(const char* key) { return GetStateText(key).to_int(); }

void SetStateText(const char* key, const str& value) {
  if (TGameState* store = TGameState::GetInstance()) store->SetState(key, value);
}

void SetStateInt(const char* key, int value) {
  if (TGameState* store = TGameState::GetInstance()) store->SetState(key, value);
}

}  // namespace hidden
