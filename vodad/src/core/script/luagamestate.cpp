/*
 * Forwards a few script globals to the game-state store. The readers fetch the instance and test
 * it for null themselves, while the setter hands both texts to the free function SetState.
 */
#include "core/script/luagamestate.h"

#include "core/base/gamestate.h"
#include "core/script/luabind.h"

namespace {

str LuaGetState(str key) {
  TGameState* store = TGameState::GetInstance();
  return store ? store->GetState(key) : str();
}

void LuaSetState(str key, str value) { SetState(key, value); }

bool LuaQueryMuteGame() {
  TGameState* store = TGameState::GetInstance();
  return store && store->QueryMuteGame();
}

bool LuaQueryRestartMode() {
  TGameState* store = TGameState::GetInstance();
  return store && store->QueryRestartMode();
}

bool LuaQueryJumpToMenu() {
  TGameState* store = TGameState::GetInstance();
  return store && store->QueryJumpToMenu();
}

}  // namespace

// The functions are bound without an object, so this can run before the store exists.
void RegisterGameStateGlobals(lua_State* L) {
  LuaBindGlobal(L, "GetState", &LuaGetState);
  LuaBindGlobal(L, "_SetState", &LuaSetState);
  LuaBindGlobal(L, "QueryMuteGame", &LuaQueryMuteGame);
  LuaBindGlobal(L, "QueryRestartMode", &LuaQueryRestartMode);
  LuaBindGlobal(L, "QueryJumpToMenu", &LuaQueryJumpToMenu);
}
