#include "game/app/statelogger.h"

#include "core/base/config.h"
#include "core/base/debug.h"

const char* const TGameStateLogger::kConfigKey = "statelog";

bool TGameStateLogger::AttachWhenEnabled(TGameState* store) {
  if (!store || !TConfig::IsEnabled(kConfigKey)) return false;
  store->AddHandler(new TGameStateLogger);
  return true;
}

bool TGameStateLogger::OnSetState(char const* key, char const* value) {
  // Values may be a player's name: kept to one line of plain text.
  WriteDbg("STATE %s=%s", LogSafe(key).c_str(), LogSafe(value).c_str());
  return false;
}
