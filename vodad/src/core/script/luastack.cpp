/*
 * Reads a field so that a metamethod's error cannot escape, and parks a global's value in the
 * registry while its name is shadowed.
 */
#include "core/script/luastack.h"

#include "core/base/debug.h"

namespace {

int GetFieldUnprotected(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

}  // namespace

void LuaFetchField(lua_State* L) {
  if (lua_istable(L, -2)) {
    if (!lua_getmetatable(L, -2)) {
      lua_rawget(L, -2);
      lua_remove(L, -2);
      return;
    }
    lua_pop(L, 1);
  }
  lua_pushcfunction(L, GetFieldUnprotected);
  // The function goes below the table and key, which become its arguments 1 and 2.
  lua_insert(L, -3);
  if (lua_pcall(L, 2, 1, 0) != 0) {
    const char* message = lua_tostring(L, -1);
    WriteDbg("Lua error: %s", message ? message : "(error object is not a string)");
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}

void LuaStashGlobal(lua_State* L, const char* name, const void* key) {
  lua_pushlightuserdata(L, const_cast<void*>(key));
  // A nil global stores nothing; restoring then reads nil and clears the global again.
  LuaGetGlobal(L, name);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void LuaRestoreGlobal(lua_State* L, const char* name, const void* key) {
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
  LuaSetGlobal(L, name);
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_pushnil(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}
