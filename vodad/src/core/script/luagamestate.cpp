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

template <class Function>
void SetGlobalFunction(lua_State* L, const char* name, Function function) {
  lua_pushstring(L, name);
  lua_pushdirectclosure(L, function, 0);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

}  // namespace

void RegisterGameStateGlobals(lua_State* L) {
  SetGlobalFunction(L, "GetState", &LuaGetState);
  SetGlobalFunction(L, "_SetState", &LuaSetState);
  SetGlobalFunction(L, "QueryMuteGame", &LuaQueryMuteGame);
  SetGlobalFunction(L, "QueryRestartMode", &LuaQueryRestartMode);
  SetGlobalFunction(L, "QueryJumpToMenu", &LuaQueryJumpToMenu);
}
