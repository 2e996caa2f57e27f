#include "game/screens/chooseplayer.h"

#include <vector>

#include "core/script/luabind.h"
#include "core/script/luacall.h"
#include "core/ui/button.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(ChoosePlayer)

namespace {

TWindowScript* Script() {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->GetWindowScript() : nullptr;
}

}  // namespace

ChoosePlayer::ChoosePlayer() {
  if (TWindowScript* script = Script()) {
    lua_State* L = script->GetState();
    LuaBindGlobal(L, "SetPlayerChoices", this, &ChoosePlayer::SetPlayerChoices);
    LuaBindGlobal(L, "GetCurrentSelectedUser", this, &ChoosePlayer::GetCurrentSelectedUser);
    LuaBindGlobal(L, "GetSelectedPlayerName", this, &ChoosePlayer::GetSelectedPlayerName);
  }
}

ChoosePlayer::~ChoosePlayer() = default;

void ChoosePlayer::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  SetPlayerChoices();
}

void ChoosePlayer::SetPlayerChoices() {
  Settings* settings = Settings::mInstance__;
  TWindowScript* script = Script();
  if (!settings || !script) return;
  int count = settings->GetNumUsers();
  std::vector<str> names;
  for (int i = 0; i < count && i < kMaxPlayers; ++i) names.push_back(settings->GetUserName(i));
  LuaCallGlobal(script->GetState(), kUpdateFunction, settings->GetCurrentUser(), count, names);
}

int ChoosePlayer::GetCurrentSelectedUser() {
  for (int i = 0; i < kMaxPlayers; ++i) {
    TButton* button = TWindow::GetCast<TButton>(GetChildWindow(str::getFormatted("button%d", i), -1));
    if (button && button->IsOn()) return i;
  }
  return 0;
}

str ChoosePlayer::GetSelectedPlayerName() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetUserName(GetCurrentSelectedUser()) : str();
}
