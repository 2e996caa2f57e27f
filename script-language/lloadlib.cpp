// Base functions that load chunks (loadfile, dofile, require), newproxy, and the base
// functions that know wide strings (print, tostring, towstring, tonumber).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lualib.h"

namespace {

const char* const kLoaded = "_LOADED";
const char* const kPathVar = "LUA_PATH";
const char* const kDefaultPath = "?;?.lua";
const char kPathSep = ';';
const char kPathMark = '?';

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
  int n = lua_gettop(L);
  if (luaL_loadfile(L, fname) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

std::string GetPath(lua_State* L) {
  lua_pushstring(L, kPathVar);
  lua_rawget(L, LUA_GLOBALSINDEX);
  const char* path = lua_tostring(L, -1);
  std::string result = path ? path : "";
  lua_pop(L, 1);
  if (path) return result;
  path = getenv(kPathVar);
  return path ? path : kDefaultPath;
}

// Pushes the next path element starting at `pos'; false when there is none.
bool PushNextPath(lua_State* L, const std::string& path, size_t* pos) {
  if (*pos >= path.size()) return false;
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
  lua_settop(L, 1);
  GetGlobal(L, kLoaded);
  if (!lua_istable(L, 2)) return luaL_error(L, "`%s' is not a table", kLoaded);
  std::string path = GetPath(L);
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;
  size_t pos = 0;
  while (status == LUA_ERRFILE) {
    lua_settop(L, 3);
    if (!PushNextPath(L, path, &pos)) break;
    PushComposeName(L);
    status = luaL_loadfile(L, lua_tostring(L, -1));
  }
  switch (status) {
    case 0:
      GetGlobal(L, "_REQUIREDNAME");
      lua_insert(L, -2);
      lua_pushvalue(L, 1);
      SetGlobal(L, "_REQUIREDNAME");
      lua_call(L, 0, 1);
      lua_insert(L, -2);
      SetGlobal(L, "_REQUIREDNAME");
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

// ---- text of values ----

// Writes units up to the first zero unit as UTF-8: output is bytes only.
void WriteUtf8(const lua_WChar* w, size_t n, FILE* out) {
  for (size_t i = 0; i < n && w[i] != 0; i++) {
    unsigned c = w[i];
    if (c < 0x80) {
      fputc((int)c, out);
    } else if (c < 0x800) {
      fputc((int)(0xC0 | (c >> 6)), out);
      fputc((int)(0x80 | (c & 0x3F)), out);
    } else {
      fputc((int)(0xE0 | (c >> 12)), out);
      fputc((int)(0x80 | ((c >> 6) & 0x3F)), out);
      fputc((int)(0x80 | (c & 0x3F)), out);
    }
  }
}

int luaB_print(lua_State* L) {
  int n = lua_gettop(L);
  GetGlobal(L, "towstring");
  GetGlobal(L, "tostring");
  for (int i = 1; i <= n; i++) {
    bool wide = lua_type(L, i) == LUA_TWSTRING;
    lua_pushvalue(L, wide ? n + 1 : n + 2);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (lua_type(L, -1) != (wide ? LUA_TWSTRING : LUA_TSTRING))
      return luaL_error(L, "`tostring' must return a string to `print'");
    if (i > 1) fputs("\t", stdout);
    if (wide) WriteUtf8(lua_towstring(L, -1), lua_strlen(L, -1), stdout);
    else fputs(lua_tostring(L, -1), stdout);
    lua_pop(L, 1);
  }
  fputs("\n", stdout);
  return 0;
}

// The "type: address" text of values without a text of their own.
void PushAddressText(lua_State* L, int idx) {
  char buff[64];
  switch (lua_type(L, idx)) {
    case LUA_TTABLE: snprintf(buff, sizeof(buff), "%.40s: %p", "table", lua_topointer(L, idx)); break;
    case LUA_TFUNCTION: snprintf(buff, sizeof(buff), "function: %p", lua_topointer(L, idx)); break;
    case LUA_TTHREAD: snprintf(buff, sizeof(buff), "thread: %p", lua_topointer(L, idx)); break;
    default: snprintf(buff, sizeof(buff), "userdata: %p", lua_touserdata(L, idx)); break;
  }
  lua_pushstring(L, buff);
}

int luaB_tostring(lua_State* L) {
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER: lua_pushstring(L, lua_tostring(L, 1)); break;
    case LUA_TSTRING: lua_pushvalue(L, 1); break;
    case LUA_TBOOLEAN: lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false"); break;
    case LUA_TNIL: lua_pushliteral(L, "nil"); break;
    case LUA_TWSTRING: {
      // The low byte of every unit, embedded zeros included.
      const lua_WChar* w = lua_towstring(L, 1);
      size_t len = lua_strlen(L, 1);
      std::string bytes(len, '\0');
      for (size_t i = 0; i < len; i++) bytes[i] = (char)(w[i] & 0xFF);
      lua_pushlstring(L, bytes.data(), len);
      break;
    }
    default: PushAddressText(L, 1); break;
  }
  return 1;
}

// Widens 8-bit text unit by unit; bytes 0x80 to 0xFF keep their value.
void PushWidened(lua_State* L, const char* s, size_t len) {
  std::vector<lua_WChar> units(len + 1);
  for (size_t i = 0; i < len; i++) units[i] = (unsigned char)s[i];
  lua_pushlwstring(L, units.data(), len);
}

int luaB_towstring(lua_State* L) {
  luaL_checkany(L, 1);
  switch (lua_type(L, 1)) {
    case LUA_TWSTRING: lua_pushvalue(L, 1); return 1;
    case LUA_TNUMBER:
      lua_towstring(L, 1);
      lua_pushvalue(L, 1);
      return 1;
    case LUA_TNIL: PushWidened(L, "nil", 3); return 1;
    case LUA_TBOOLEAN:
      if (lua_toboolean(L, 1)) PushWidened(L, "true", 4);
      else PushWidened(L, "false", 5);
      return 1;
    case LUA_TSTRING: PushWidened(L, lua_tostring(L, 1), lua_strlen(L, 1)); return 1;
    default: {
      PushAddressText(L, 1);
      PushWidened(L, lua_tostring(L, -1), lua_strlen(L, -1));
      return 1;
    }
  }
}

// 8-bit text in a base other than 10: digits, then only white space.
bool ConvertInBase(const char* s1, int base, lua_Number* result) {
  char* s2;
  unsigned long n = strtoul(s1, &s2, base);
  if (s1 == s2) return false;
  while (isspace((unsigned char)*s2)) s2++;
  if (*s2 != '\0') return false;
  *result = (lua_Number)n;
  return true;
}

int luaB_tonumber(lua_State* L) {
  int base = luaL_optint(L, 2, 10);
  lua_Number n;
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else if (lua_type(L, 1) == LUA_TWSTRING) {
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    const lua_WChar* w = lua_towstring(L, 1);
    size_t len = 0;
    while (len < lua_strlen(L, 1) && w[len] != 0) len++;
    if (len <= 99) {
      char text[100];
      for (size_t i = 0; i < len; i++) text[i] = (char)(w[i] & 0xFF);
      text[len] = '\0';
      if (ConvertInBase(text, base, &n)) {
        lua_pushnumber(L, n);
        return 1;
      }
    }
  } else {
    const char* s1 = luaL_checkstring(L, 1);
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    if (ConvertInBase(s1, base, &n)) {
      lua_pushnumber(L, n);
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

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

const luaL_reg kLoadLib[] = {{"print", luaB_print},       {"tonumber", luaB_tonumber}, {"tostring", luaB_tostring},
                             {"towstring", luaB_towstring}, {"loadfile", luaB_loadfile}, {"dofile", luaB_dofile},
                             {"require", luaB_require},   {nullptr, nullptr}};

}  // namespace

int luaopen_loadlib(lua_State* L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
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
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_pushcclosure(L, luaB_newproxy, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  return 0;
}
