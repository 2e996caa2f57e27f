#include "game/hud/hudservices.h"

#include "core/files/stringtable.h"
#include "core/platform/platform.h"
#include "game/core/settings.h"

namespace hud {

int FrameTime(bool interface) {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetTimeElapsed(interface) : 0;
}

void PlaySound(const str& path) {
  if (path.length() == 0 || path == "mute") return;
  if (Settings* settings = Settings::mInstance__) settings->PlaySfx(path);
}

str Text(const str& id) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(id) : str("#####");
}

}  // namespace hud
