// Base functions that load chunks (loadfile, dofile, require), and newproxy.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lauxlib.h"
#include "lualib.h"

namespace {

// Name of the global table that maps a package name to the value its chunk returned; require
// consults it before it loads anything.
const char* const kLoaded = "_LOADED";
const char* const kPathVar = "LUA_PATH";
const char* const kDefaultPath = "?;?.lua";
const char kPathSep = ';';
const char kPathMark = '?';

// Expects the loaded chunk or the error message on top of the stack. A failure is returned to the
// script as nil plus the message instead of being raised.
int LoadAux(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// There is no standard-input source: a file name is required.
int luaB_loadfile(lua_State* L) { return LoadAux(L, luaL_loadfile(L, luaL_checkstring(L, 1))); }

int luaB_dofile(lua_State* L) {
  const char* fname = luaL_checkstring(L, 1);
  // The height is taken before loading, so the difference after the call is exactly the number of
  // values the chunk returned.
  int n = lua_gettop(L);
  if (luaL_loadfile(L, fname) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

// Looks in the global variable first, then in the environment, then uses the default. The lookup
// is raw, so a metatable on the globals is not consulted.
std::string GetPath(lua_State* L) {
  lua_pushstring(L, kPathVar);
  lua_rawget(L, LUA_GLOBALSINDEX);
  const char* path = lua_tostring(L, -1);
  // Copied before the pop, because the Lua string may be collected once it has left the stack.
  std::string result = path ? path : "";
  lua_pop(L, 1);
  if (path) return result;
  path = getenv(kPathVar);
  return path ? path : kDefaultPath;
}

// Pushes the next path element starting at `pos'; false when there is none.
bool PushNextPath(lua_State* L, const std::string& path, size_t* pos) {
  if (*pos >= path.size()) return false;
  // The position rests on the separator that ended the previous element. For "?;?.lua" the first
  // call pushes "?" and leaves 1, the second skips to 2 and pushes "?.lua".
  if (path[*pos] == kPathSep) (*pos)++;
  size_t end = path.find(kPathSep, *pos);
  if (end == std::string::npos) end = path.size();
  lua_pushlstring(L, path.data() + *pos, end - *pos);
  *pos = end;
  return true;
}

// Replaces each mark of the element on top with the package name (argument 1).
void PushComposeName(lua_State* L) {
  const char* path = lua_tostring(L, -1);
  const char* wild;
  // Counts the pieces to join. "lib/?.lua" with package foo gives "lib/", "foo" and ".lua", so n
  // is 3. The original element stays below them, which keeps the path pointer valid.
  int n = 1;
  while ((wild = strchr(path, kPathMark)) != nullptr) {
    luaL_checkstack(L, 3, "too many marks in a path component");
    lua_pushlstring(L, path, wild - path);
    lua_pushvalue(L, 1);
    path = wild + 1;
    n += 2;
  }
  lua_pushstring(L, path);
  lua_concat(L, n);
}

void SetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  // The value was on top, but lua_settable wants the key beneath it.
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void GetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
}

int luaB_require(lua_State* L) {
  int status = LUA_ERRFILE;
  luaL_checkstring(L, 1);
  // Fixes the layout that follows: the name is at 1, the table of loaded packages at 2 and the
  // earlier result at 3.
  lua_settop(L, 1);
  GetGlobal(L, kLoaded);
  if (!lua_istable(L, 2)) return luaL_error(L, "`%s' is not a table", kLoaded);
  std::string path = GetPath(L);
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;
  size_t pos = 0;
  // Only a file that cannot be read moves on to the next path element. A chunk that is found but
  // fails to load ends the search, and its own message is reported.
  while (status == LUA_ERRFILE) {
    // Drops the candidate name and error message of the previous attempt.
    lua_settop(L, 3);
    if (!PushNextPath(L, path, &pos)) break;
    PushComposeName(L);
    status = luaL_loadfile(L, lua_tostring(L, -1));
  }
  switch (status) {
    case 0:
      // The old value is kept under the chunk during the call and put back afterwards, so a nested
      // require does not disturb the name seen by the outer chunk.
      GetGlobal(L, "_REQUIREDNAME");
      lua_insert(L, -2);
      lua_pushvalue(L, 1);
      SetGlobal(L, "_REQUIREDNAME");
      lua_call(L, 0, 1);
      lua_insert(L, -2);
      SetGlobal(L, "_REQUIREDNAME");
      // A chunk that returns nothing is recorded as true; a nil entry would make the next require
      // load it again.
      if (lua_isnil(L, -1)) {
        lua_pushboolean(L, 1);
        lua_replace(L, -2);
      }
      lua_pushvalue(L, 1);
      lua_pushvalue(L, -2);
      lua_rawset(L, 2);
      return 1;
    case LUA_ERRFILE:
      return luaL_error(L, "could not load package `%s' from path `%s'", lua_tostring(L, 1), GetPath(L).c_str());
    default: {
      const char* msg = lua_tostring(L, -1);
      return luaL_error(L, "error loading package `%s' (%s)", lua_tostring(L, 1), msg ? msg : "?");
    }
  }
}

// Without a true argument the proxy has no metatable, with true it gets a new one, and with an
// existing proxy it shares that one's metatable.
int luaB_newproxy(lua_State* L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (lua_toboolean(L, 1) == 0) return 1;
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));  // a metatable made here marks a valid proxy
  } else {
    int validproxy = 0;
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1)) {
      // The metatable itself is the key, so a userdata made elsewhere is refused unless its
      // metatable was registered above.
      lua_rawget(L, lua_upvalueindex(1));
      validproxy = lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    luaL_argcheck(L, validproxy, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1);
  }
  lua_setmetatable(L, 2);
  return 1;
}

const luaL_reg kLoadLib[] = {
    {"loadfile", luaB_loadfile}, {"dofile", luaB_dofile}, {"require", luaB_require}, {nullptr, nullptr}};

}  // namespace

int luaopen_loadlib(lua_State* L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  // With a null library name the functions go into the table on top of the stack, here the
  // globals.
  luaL_openlib(L, nullptr, kLoadLib, 0);
  GetGlobal(L, kLoaded);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    SetGlobal(L, kLoaded);
  }
  lua_pop(L, 1);
  lua_pushliteral(L, "newproxy");
  lua_newtable(L);  // weak table of valid proxy metatables
  // The table serves as its own metatable, so its __mode entry makes its own keys weak and a
  // registered metatable can still be collected.
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  // The weak table becomes the upvalue that luaB_newproxy reaches with lua_upvalueindex(1).
  lua_pushcclosure(L, luaB_newproxy, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  return 0;
}
