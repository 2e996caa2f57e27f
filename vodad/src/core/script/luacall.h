#pragma once
// Calls a Lua global function of the engine's state with values, so that
// engine and game code hand data (player names, account data) to scripts as
// Lua values, never as source text:
//
//   LuaCallGlobal(L, "UpdatePlayerChoices", current, count, names);
//
// Arguments are pushed as results are (numbers, text, truth values); a
// std::vector<str> becomes an array table of its texts from index 1. The
// call is protected and runs through the state's script host, which logs an
// error like any script error.
#include <vector>

#include "core/base/str.h"
#include "core/script/luabind.h"

namespace luabind {

inline void PushArgument(lua_State* L, const std::vector<str>& texts) {
  lua_newtable(L);
  double index = 1;
  for (const str& text : texts) {
    lua_pushnumber(L, index++);
    lua_pushlstring(L, text.c_str(), text.length());
    lua_rawset(L, -3);
  }
}

template <class Value>
void PushArgument(lua_State* L, const Value& value) {
  PushResult(L, value);
}

// Pushes the global `name`, read raw; false, with a log line, when it is
// not a function (nothing is left pushed then).
bool PushGlobalFunction(lua_State* L, const char* name);
// Calls the function below the nargs arguments on top; false on an error.
bool CallPushed(lua_State* L, int nargs);

}  // namespace luabind

// True when the function ran without error. The stack is left as found.
template <class... Args>
bool LuaCallGlobal(lua_State* L, const char* name, const Args&... args) {
  if (!L) return false;
  TLuaStackGuard guard(L);
  if (!luabind::PushGlobalFunction(L, name)) return false;
  (luabind::PushArgument(L, args), ...);
  return luabind::CallPushed(L, static_cast<int>(sizeof...(Args)));
}
