// The dialect's standard libraries.
#ifndef VODAD_LUALIB_H
#define VODAD_LUALIB_H

#include "lua.h"

#define LUA_COLIBNAME "coroutine"
#define LUA_TABLIBNAME "table"
#define LUA_STRLIBNAME "string"
#define LUA_MATHLIBNAME "math"

// Base functions that load chunks (loadfile, dofile, require, _LOADED), and newproxy.
int luaopen_loadlib(lua_State* L);
int luaopen_table(lua_State* L);
// Also makes `string' the default table of 8-bit strings and adds pack and unpack.
int luaopen_string(lua_State* L);
int luaopen_math(lua_State* L);
// Adds string.pack and string.unpack.
int luaopen_pack(lua_State* L);
// Base (with coroutine), loading, string, table and math.
void luaL_openstdlibs(lua_State* L);

#endif
