/*
 * Links the player list in the settings with a Lua-driven screen. Names and the current user go
 * out to a script function, once after the child windows are set up and again whenever the script
 * asks; the selection comes back by looking at which player button is on.
 */
#include "game/screens/chooseplayer.h"

#include <vector>

#include "core/script/luabind.h"
#include "core/script/luacall.h"
#include "core/ui/button.h"
#include "core/ui/windowmanager.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(ChoosePlayer)

ChoosePlayer::ChoosePlayer() {
  BindLuaGlobal("SetPlayerChoices", &ChoosePlayer::SetPlayerChoices);
  BindLuaGlobal("GetCurrentSelectedUser", &ChoosePlayer::GetCurrentSelectedUser);
  BindLuaGlobal("GetSelectedPlayerName", &ChoosePlayer::GetSelectedPlayerName);
}

ChoosePlayer::~ChoosePlayer() = default;

void ChoosePlayer::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  SetPlayerChoices();
}

void ChoosePlayer::SetPlayerChoices() {
  Settings* settings = Settings::mInstance__;
  lua_State* L = TWindowManager::GetScriptState();
  if (!settings || !L) return;
  int count = settings->GetNumUsers();
  std::vector<str> names;
  // The list stops at kMaxPlayers names, but the script still receives the full user count.
  for (int i = 0; i < count && i < kMaxPlayers; ++i) names.push_back(settings->GetUserName(i));
  LuaCallGlobal(L, kUpdateFunction, settings->GetCurrentUser(), count, names);
}

int ChoosePlayer::GetCurrentSelectedUser() {
  // The lowest button that is on wins; missing buttons are skipped, and with none on the result is
  // 0, the same as for button0.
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
