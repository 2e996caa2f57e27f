#pragma once
// Small helpers for engine code that works on a Lua state's stack.
#include "lua.h"

// Restores the stack height it found when it goes out of scope; a null state
// is left alone.
class TLuaStackGuard {
 public:
  explicit TLuaStackGuard(lua_State* L) : mState(L), mTop(L ? lua_gettop(L) : 0) {}
  ~TLuaStackGuard() {
    if (mState) lua_settop(mState, mTop);
  }
  TLuaStackGuard(const TLuaStackGuard&) = delete;
  TLuaStackGuard& operator=(const TLuaStackGuard&) = delete;

 private:
  lua_State* mState;
  int mTop;
};

// Pops the value on top into the global `name`, and pushes the global `name`.
// Both are raw, so a script's metatable on the globals cannot raise an error
// outside a protected call.
inline void LuaSetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

inline void LuaGetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
}

// Copies the value of the global `name` into the registry under `key` (an
// address of the caller's), and back again, dropping the copy; for code that
// shadows a global for a while. Both leave the stack as they found it, and
// the copy dies with the state if it is never restored.
void LuaStashGlobal(lua_State* L, const char* name, const void* key);
void LuaRestoreGlobal(lua_State* L, const char* name, const void* key);

// Replaces the value and key on top of the stack by value[key]. A plain
// table is read raw; anything that may run a metamethod is read under
// protection, and an error there is logged and reads as nil.
void LuaFetchField(lua_State* L);
