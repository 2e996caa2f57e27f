/*
 * Calls a global Lua function by name, through the state's script host if it has one, else by a
 * plain protected call.
 */
#include "core/script/luacall.h"

#include "core/script/script.h"

namespace luabind {

bool PushGlobalFunction(lua_State* L, const char* name) {
  LuaGetGlobal(L, name);
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  WriteDbg("ERROR: the Lua function %s is not defined", name);
  return false;
}

bool CallPushed(lua_State* L, int nargs) {
  if (TScript* host = TScript::FromState(L)) return host->RunFunction(nargs, 0) == 0;
  int status = lua_pcall(L, nargs, 0, 0);
  // The error value stays on the stack here; LuaCallGlobal's guard drops it.
  if (status != 0) WriteDbg("Lua error: %s", lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a string)");
  return status == 0;
}

}  // namespace luabind
