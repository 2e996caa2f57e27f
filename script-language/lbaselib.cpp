// A small base library: enough of the standard functions for scripts and tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lauxlib.h"
#include "lobject.h"
#include "lua.h"
#include "lualib.h"

namespace {

const char* kDefaultMtKeys[] = {"_nil", "_boolean", "_lightuserdata", "_number", "_string", "_table",
                                "_function", "_userdata", "_thread", "_wstring"};

int luaB_print(lua_State* L) {
  int n = lua_gettop(L);
  lua_pushliteral(L, "tostring");
  lua_rawget(L, LUA_GLOBALSINDEX);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    const char* s = lua_tostring(L, -1);
    if (s == nullptr) {
      lua_pushliteral(L, "`tostring' must return a string to `print'");
      return lua_error(L);
    }
    if (i > 1) fputs("\t", stdout);
    fputs(s, stdout);
    lua_pop(L, 1);
  }
  fputs("\n", stdout);
  return 0;
}

int luaB_tostring(lua_State* L) {
  char buff[64];
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER: lua_pushstring(L, lua_tostring(L, 1)); return 1;
    case LUA_TSTRING: lua_pushvalue(L, 1); return 1;
    case LUA_TBOOLEAN: lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false"); return 1;
    case LUA_TNIL: lua_pushliteral(L, "nil"); return 1;
    case LUA_TWSTRING: {
      // UTF-8 text of the units, for printing
      const lua_WChar* w = lua_towstring(L, 1);
      size_t n = lua_strlen(L, 1);
      lua_pushliteral(L, "");
      for (size_t i = 0; i < n; i++) {
        unsigned c = w[i];
        char u[4];
        size_t len;
        if (c < 0x80) {
          u[0] = (char)c;
          len = 1;
        } else if (c < 0x800) {
          u[0] = (char)(0xC0 | (c >> 6));
          u[1] = (char)(0x80 | (c & 0x3F));
          len = 2;
        } else {
          u[0] = (char)(0xE0 | (c >> 12));
          u[1] = (char)(0x80 | ((c >> 6) & 0x3F));
          u[2] = (char)(0x80 | (c & 0x3F));
          len = 3;
        }
        lua_pushlstring(L, u, len);
        lua_concat(L, 2);
      }
      return 1;
    }
    case LUA_TLIGHTUSERDATA:
    case LUA_TUSERDATA: snprintf(buff, sizeof(buff), "userdata: %p", lua_touserdata(L, 1)); break;
    default: snprintf(buff, sizeof(buff), "%s: %p", lua_typename(L, lua_type(L, 1)), lua_topointer(L, 1)); break;
  }
  lua_pushstring(L, buff);
  return 1;
}

int luaB_towstring(lua_State* L) {
  if (lua_type(L, 1) == LUA_TWSTRING) {
    lua_pushvalue(L, 1);
    return 1;
  }
  if (lua_type(L, 1) == LUA_TNUMBER) {
    lua_pushvalue(L, 1);
    lua_towstring(L, -1);
    return 1;
  }
  size_t n;
  const char* s = luaL_checklstring(L, 1, &n);
  lua_WChar* units = static_cast<lua_WChar*>(lua_newuserdata(L, (n + 1) * sizeof(lua_WChar)));
  for (size_t i = 0; i < n; i++) units[i] = (unsigned char)s[i];
  lua_pushlwstring(L, units, n);
  return 1;
}

int luaB_tonumber(lua_State* L) {
  int base = luaO_clampint(luaL_optnumber(L, 2, 10));
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    const char* s1 = luaL_checklstring(L, 1, nullptr);
    if (base < 2 || base > 36) luaL_argerror(L, 2, "base out of range");
    char* s2;
    unsigned long n = strtoul(s1, &s2, base);
    if (s1 != s2) {
      while (*s2 == ' ' || (*s2 >= 9 && *s2 <= 13)) s2++;
      if (*s2 == '\0') {
        lua_pushnumber(L, (lua_Number)n);
        return 1;
      }
    }
  }
  lua_pushnil(L);
  return 1;
}

int luaB_type(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

int luaB_error(lua_State* L) {
  int level = luaO_clampint(luaL_optnumber(L, 2, 1));
  luaL_checkany(L, 1);
  if (!lua_isstring(L, 1) || lua_type(L, 1) == LUA_TWSTRING || level == 0) {
    lua_pushvalue(L, 1);
  } else {
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int luaB_assert(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1)) {
    const char* msg = lua_isnoneornil(L, 2) ? "assertion failed!" : luaL_checklstring(L, 2, nullptr);
    lua_pushstring(L, msg);
    return lua_error(L);
  }
  lua_settop(L, 1);
  return 1;
}

int luaB_pcall(lua_State* L) {
  luaL_checkany(L, 1);
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);
}

int luaB_xpcall(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_insert(L, 1);
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

int luaB_next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

int luaB_pairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int ipairsAux(lua_State* L) {
  int i = luaO_clampint(lua_tonumber(L, 2)) + 1;
  lua_pushnumber(L, i);
  lua_rawgeti(L, 1, i);
  if (lua_isnil(L, -1)) return 0;
  return 2;
}

int luaB_ipairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_pushnumber(L, 0);
  return 3;
}

int luaB_rawget(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_rawget(L, 1);
  return 1;
}

int luaB_rawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_rawset(L, 1);
  return 1;
}

int luaB_rawequal(lua_State* L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

int luaB_getmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushliteral(L, "__metatable");
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) lua_pop(L, 1);
  return 1;
}

int luaB_setmetatable(lua_State* L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (t != LUA_TNIL && t != LUA_TTABLE) luaL_typerror(L, 2, lua_typename(L, LUA_TTABLE));
  if (lua_getmetatable(L, 1)) {
    lua_pushliteral(L, "__metatable");
    lua_rawget(L, -2);
    bool locked = !lua_isnil(L, -1);
    lua_pop(L, 2);
    if (locked) {
      lua_pushliteral(L, "cannot change a protected metatable");
      return lua_error(L);
    }
  }
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

void getfunc(lua_State* L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  int level = luaO_clampint(luaL_optnumber(L, 1, 1));
  if (level < 0) luaL_argerror(L, 1, "level must be non-negative");
  lua_Debug ar;
  if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  if (lua_isnil(L, -1)) {
    lua_pushfstring(L, "no function environment for tail call at level %d", level);
    lua_error(L);
  }
}

int luaB_getfenv(lua_State* L) {
  if (lua_type(L, 1) == LUA_TNUMBER && lua_tonumber(L, 1) == 0) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    return 1;
  }
  getfunc(L);
  if (lua_iscfunction(L, -1)) lua_pushvalue(L, LUA_GLOBALSINDEX);
  else lua_getfenv(L, -1);
  return 1;
}

int luaB_setfenv(lua_State* L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  if (lua_type(L, 1) == LUA_TNUMBER && lua_tonumber(L, 1) == 0) {
    lua_pushvalue(L, 2);
    lua_replace(L, LUA_GLOBALSINDEX);
    return 0;
  }
  getfunc(L);
  lua_pushvalue(L, 2);
  if (lua_iscfunction(L, -2) || lua_setfenv(L, -2) == 0) {
    lua_pushliteral(L, "`setfenv' cannot change environment of given function");
    return lua_error(L);
  }
  return 0;
}

int luaB_unpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = lua_getn(L, 1);
  if (!lua_checkstack(L, n)) {
    lua_pushliteral(L, "table too big to unpack");
    return lua_error(L);
  }
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

struct StringReader {
  const char* s;
  size_t size;
};

const char* readString(lua_State* L, void* ud, size_t* size) {
  StringReader* r = static_cast<StringReader*>(ud);
  if (r->size == 0) return nullptr;
  *size = r->size;
  r->size = 0;
  return r->s;
}

int luaB_loadstring(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  const char* chunkname = lua_isnoneornil(L, 2) ? s : luaL_checklstring(L, 2, nullptr);
  StringReader r{s, l};
  int status = lua_load(L, readString, &r, chunkname);
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int luaB_collectgarbage(lua_State* L) {
  lua_setgcthreshold(L, luaO_clampint(luaL_optnumber(L, 1, 0)));
  return 0;
}

int luaB_gcinfo(lua_State* L) {
  lua_pushnumber(L, lua_getgccount(L));
  lua_pushnumber(L, lua_getgcthreshold(L));
  return 2;
}

// ---- coroutines ----

int auxresume(lua_State* L, lua_State* co, int narg) {
  if (!lua_checkstack(co, narg)) {
    lua_pushliteral(L, "too many arguments to resume");
    return lua_error(L);
  }
  lua_xmove(L, co, narg);
  int status = lua_resume(co, narg);
  if (status == 0) {
    int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres)) {
      lua_pushliteral(L, "too many results to resume");
      return lua_error(L);
    }
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);
  return -1;
}

int luaB_coresume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  if (!co) luaL_argerror(L, 1, "coroutine expected");
  int r = auxresume(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1;
}

int auxwrap(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  int r = auxresume(L, co, lua_gettop(L));
  if (r < 0) {
    if (lua_type(L, -1) == LUA_TSTRING) {
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    return lua_error(L);
  }
  return r;
}

int luaB_cocreate(lua_State* L) {
  if (!(lua_isfunction(L, 1) && !lua_iscfunction(L, 1))) luaL_argerror(L, 1, "Lua function expected");
  lua_State* NL = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, NL, 1);
  return 1;
}

int luaB_cowrap(lua_State* L) {
  luaB_cocreate(L);
  lua_pushcclosure(L, auxwrap, 1);
  return 1;
}

int luaB_yield(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

int luaB_costatus(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  if (!co) luaL_argerror(L, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
  } else {
    lua_Debug ar;
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0) lua_pushliteral(L, "dead");
    else lua_pushliteral(L, "suspended");
  }
  return 1;
}

// ---- table and string subsets ----

int tgetn(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushnumber(L, lua_getn(L, 1));
  return 1;
}

int tinsert(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = lua_getn(L, 1) + 1;
  int pos;
  if (lua_gettop(L) == 2) {
    pos = n;
  } else {
    pos = luaO_clampint(luaL_checknumber(L, 2));
    if (pos > n) n = pos;
    lua_settop(L, 3);
  }
  lua_pushliteral(L, "n");
  lua_rawget(L, 1);
  bool hasN = lua_isnumber(L, -1) != 0;
  lua_pop(L, 1);
  if (hasN) {
    lua_pushliteral(L, "n");
    lua_pushnumber(L, n);
    lua_rawset(L, 1);
  }
  for (int i = n; i > pos; i--) {
    lua_rawgeti(L, 1, i - 1);
    lua_rawseti(L, 1, i);
  }
  lua_pushvalue(L, -1);
  lua_rawseti(L, 1, pos);
  return 0;
}

int srep(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  lua_Number n = luaL_checknumber(L, 2);
  if (n < 1 || l == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (n * (lua_Number)l >= 4294967293.0) {
    lua_pushliteral(L, "string size overflow");
    return lua_error(L);
  }
  size_t count = (size_t)n;
  char* buffer = static_cast<char*>(lua_newuserdata(L, l * count));
  for (size_t i = 0; i < count; i++) memcpy(buffer + i * l, s, l);
  lua_pushlstring(L, buffer, l * count);
  return 1;
}

int slen(lua_State* L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushnumber(L, (lua_Number)l);
  return 1;
}

int ssub(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  long start = luaO_clampint(luaL_checknumber(L, 2));
  long end = luaO_clampint(luaL_optnumber(L, 3, -1));
  if (start < 0) start += (long)l + 1;
  if (end < 0) end += (long)l + 1;
  if (start < 1) start = 1;
  if (end > (long)l) end = (long)l;
  if (start <= end) lua_pushlstring(L, s + start - 1, end - start + 1);
  else lua_pushliteral(L, "");
  return 1;
}

int sbyte(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  long pos = luaO_clampint(luaL_optnumber(L, 2, 1));
  if (pos < 0) pos += (long)l + 1;
  if (pos < 1 || (size_t)pos > l) return 0;
  lua_pushnumber(L, (unsigned char)s[pos - 1]);
  return 1;
}

int schar(lua_State* L) {
  int n = lua_gettop(L);
  lua_pushliteral(L, "");
  for (int i = 1; i <= n; i++) {
    char c = (char)luaO_clampint(luaL_checknumber(L, i));
    lua_pushlstring(L, &c, 1);
    lua_concat(L, 2);
  }
  return 1;
}

int supper(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  char* b = static_cast<char*>(lua_newuserdata(L, l + 1));
  for (size_t i = 0; i < l; i++) b[i] = (s[i] >= 'a' && s[i] <= 'z') ? (char)(s[i] - 32) : s[i];
  lua_pushlstring(L, b, l);
  return 1;
}

struct Reg {
  const char* name;
  lua_CFunction func;
};

void registerAll(lua_State* L, const Reg* l) {
  for (; l->name; l++) {
    lua_pushstring(L, l->name);
    lua_pushcfunction(L, l->func);
    lua_settable(L, -3);
  }
}

void openTable(lua_State* L, const char* name, const Reg* l) {
  lua_pushstring(L, name);
  lua_newtable(L);
  registerAll(L, l);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

int luaopen_base(lua_State* L) {
  static const Reg base[] = {
      {"print", luaB_print}, {"tostring", luaB_tostring}, {"towstring", luaB_towstring},
      {"tonumber", luaB_tonumber}, {"type", luaB_type}, {"error", luaB_error}, {"assert", luaB_assert},
      {"pcall", luaB_pcall}, {"xpcall", luaB_xpcall}, {"next", luaB_next}, {"pairs", luaB_pairs},
      {"rawget", luaB_rawget}, {"rawset", luaB_rawset}, {"rawequal", luaB_rawequal},
      {"getmetatable", luaB_getmetatable}, {"setmetatable", luaB_setmetatable}, {"getfenv", luaB_getfenv},
      {"setfenv", luaB_setfenv}, {"unpack", luaB_unpack}, {"loadstring", luaB_loadstring},
      {"collectgarbage", luaB_collectgarbage}, {"gcinfo", luaB_gcinfo}, {nullptr, nullptr}};
  static const Reg co[] = {{"create", luaB_cocreate}, {"resume", luaB_coresume}, {"yield", luaB_yield},
                           {"status", luaB_costatus}, {"wrap", luaB_cowrap}, {nullptr, nullptr}};
  static const Reg tab[] = {{"getn", tgetn}, {"insert", tinsert}, {nullptr, nullptr}};
  static const Reg str[] = {{"rep", srep}, {"len", slen}, {"sub", ssub}, {"byte", sbyte},
                            {"char", schar}, {"upper", supper}, {nullptr, nullptr}};
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  registerAll(L, base);
  lua_pushliteral(L, "_G");
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_settable(L, -3);
  lua_pushliteral(L, "_VERSION");
  lua_pushliteral(L, LUA_VERSION);
  lua_settable(L, -3);
  lua_pushliteral(L, "ipairs");
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_pushcclosure(L, ipairsAux, 0);
  lua_remove(L, -2);
  lua_pushcclosure(L, luaB_ipairs, 1);
  lua_settable(L, -3);
  lua_pop(L, 1);
  for (int t = LUA_TBOOLEAN; t <= LUA_TWSTRING; t++) {
    lua_pushstring(L, kDefaultMtKeys[t]);
    lua_getdefaultmetatable(L, t);
    lua_settable(L, LUA_REGISTRYINDEX);
  }
  openTable(L, "coroutine", co);
  openTable(L, "table", tab);
  openTable(L, "string", str);
  lua_pushliteral(L, "string");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_setdefaultmetatable(L, LUA_TSTRING);
  // Chunk loading, and print/tostring/towstring/tonumber as they treat wide strings.
  luaopen_loadlib(L);
  return 0;
}
