#include "game/minigames/minigamestate.h"

#include "core/base/gamestate.h"
#include "game/core/intrange.h"

namespace minigame {

namespace {

constexpr const char* kIdleTime = "minigame_idletime";

}  // namespace

str GetState(const char* key) {
  TGameState* state = TGameState::GetInstance();
  return state ? state->GetState(key) : str();
}

int GetStateInt(const char* key) { return GetState(key).to_int(); }

bool StateIs(const char* key, const char* value) { return GetState(key) == str(value); }

void SetState(const char* key, const str& value) {
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}

void SetState(const char* key, int value) { SetState(key, str::getFormatted("%d", value)); }

void Count(const char* key) { SetState((str("++") + key).c_str(), ""); }

void AddIdleTime(int ms) { SetState(kIdleTime, AddClamped(GetStateInt(kIdleTime), ms)); }

void ResetIdleTime() { SetState(kIdleTime, 0); }

}  // namespace minigame
