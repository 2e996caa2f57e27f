// A small base library: enough of the standard functions for scripts and tests.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lstate.h"
#include "ltable.h"
#include "lua.h"
#include "lualib.h"

namespace {

// Supplies the global functions that scripts call for printing, conversion, protected calls,
// iteration, metatables, environments and coroutines, and puts them in place when a state is set
// up. A function finds its arguments on the Lua stack from index 1, leaves its results on top and
// returns how many there are. Printing and pairs look up their helpers among the globals at call
// time, so a script that replaces tostring or next changes them too. Coroutine resume and wrap
// share one routine that moves values between two stacks, and differ in how they report a failure.
// luaopen_base does the registration and also creates the upvalues that ipairs, getmetatable and
// setmetatable read, so those three must be registered through it.
const char* kDefaultMtKeys[] = {"_nil", "_boolean", "_lightuserdata", "_number", "_string", "_table",
                                "_function", "_userdata", "_thread", "_wstring"};

// ---- text of values ----

// Writes units up to the first zero unit as UTF-8: output is bytes only.
void WriteUtf8(const lua_WChar* w, size_t n, FILE* out) {
  // Each unit is encoded on its own. For example, 0x20AC takes the three-byte branch and comes out
  // as E2 82 AC.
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

// The two converters are fetched once and sit just above the n arguments, towstring at n + 1 and
// tostring at n + 2. Each argument is converted by the one that matches its type, so wide strings
// never pass through the narrowing tostring.
int luaB_print(lua_State* L) {
  int n = lua_gettop(L);
  lua_pushliteral(L, "towstring");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushliteral(L, "tostring");
  lua_gettable(L, LUA_GLOBALSINDEX);
  for (int i = 1; i <= n; i++) {
    bool wide = lua_type(L, i) == LUA_TWSTRING;
    lua_pushvalue(L, wide ? n + 1 : n + 2);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    // The converter is whatever the global holds, possibly a script's own function, so its result
    // type is checked before the text is read.
    if (lua_type(L, -1) != (wide ? LUA_TWSTRING : LUA_TSTRING))
      return luaL_error(L, "`tostring' must return a string to `print'");
    if (i > 1) fputs("\t", stdout);
    // Both ways of writing stop at the first zero, so text after an embedded zero is not printed.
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

// A __tostring metafield wins over the built-in text for any type, and its result is returned
// without a type check here; print makes its own check.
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
      // Narrowing loses the high byte: the unit 0x0141 becomes 0x41, the letter A.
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
  // The extra unit keeps the vector from being empty, so data() is a real pointer even when len is
  // 0.
  std::vector<lua_WChar> units(len + 1);
  for (size_t i = 0; i < len; i++) units[i] = (unsigned char)s[i];
  lua_pushlwstring(L, units.data(), len);
}

// Unlike tostring, this does not look for a __tostring metafield; tables, functions and the like
// get their widened address text.
int luaB_towstring(lua_State* L) {
  luaL_checkany(L, 1);
  switch (lua_type(L, 1)) {
    case LUA_TWSTRING: lua_pushvalue(L, 1); return 1;
    case LUA_TNUMBER:
      // The return value is dropped because the call matters for its effect: the next line counts
      // on the number at index 1 having been turned into a wide string in place.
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
  // No digit was consumed, as with an empty string or "zz" in base 16.
  if (s1 == s2) return false;
  while (isspace((unsigned char)*s2)) s2++;
  // Anything but white space after the digits rejects the whole text. In base 8, "17 " gives 15,
  // while "19" stops at the 9 and fails.
  if (*s2 != '\0') return false;
  *result = (lua_Number)n;
  return true;
}

// Base 10 accepts whatever the library regards as a number; other bases need text and go through
// ConvertInBase. Text that does not convert gives nil, while a base outside 2 to 36 raises an
// error.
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
    // The buffer holds 99 characters and the terminator. Longer wide text is not converted and
    // gives nil.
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
    // The check must come before the conversion, because strtoul gives base 0 a meaning of its own
    // and does not support 1 or anything above 36.
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    if (ConvertInBase(s1, base, &n)) {
      lua_pushnumber(L, n);
      return 1;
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
  int level = luaL_optint(L, 2, 1);
  luaL_checkany(L, 1);
  // Only 8-bit strings and numbers can take a position prefix. Other values, wide strings
  // included, are raised unchanged, as is any message at level 0.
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
    // The message goes in as an argument to "%s", so percent signs in a script's text are not read
    // as format directives.
    return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  }
  lua_settop(L, 1);
  return 1;
}

int luaB_pcall(lua_State* L) {
  luaL_checkany(L, 1);
  // The function itself occupies index 1, so the argument count is one less than the stack height.
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  // The status goes below whatever the call left: true before the results, or false before the
  // error value.
  lua_insert(L, 1);
  return lua_gettop(L);
}

int luaB_xpcall(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  // Swaps the two arguments, so the handler is at index 1, where lua_pcall is told to find it, and
  // the function is on top ready to be called without arguments.
  lua_insert(L, 1);
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  // The status overwrites the handler's slot, which leaves status and results contiguous from
  // index 1.
  lua_replace(L, 1);
  return lua_gettop(L);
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
  luaL_checktype(L, 1, LUA_TTABLE);  // scripts may call the iterator themselves
  int i = luaL_toint(lua_tonumber(L, 2));
  if (i == INT_MAX) return 0;  // the control value may come from a caller, not from the last step
  i++;
  lua_pushnumber(L, i);
  lua_rawgeti(L, 1, i);
  // Returning nothing ends the loop, so iteration stops at the first nil: with values at 1, 2 and
  // 4, only 1 and 2 are visited.
  if (lua_isnil(L, -1)) return 0;
  return 2;
}

int luaB_ipairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Upvalue 1 is the ipairsAux closure made in luaopen_base. The starting control value 0 makes
  // its first step read index 1.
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

// getmetatable and setmetatable hold the string "__metatable" as their upvalue: scripts call
// setmetatable for every object they make.
int luaB_getmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_rawget(L, -2);
  // A nil field is popped, which uncovers the metatable as the result. Otherwise the field's value
  // is returned in its place and hides the metatable.
  if (lua_isnil(L, -1)) lua_pop(L, 1);
  return 1;
}

// Reads the old metatable directly: scripts call this for every object they make.
int luaB_setmetatable(lua_State* L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  // A missing second argument is neither nil nor a table, so removing a metatable takes an
  // explicit nil.
  if (t != LUA_TNIL && t != LUA_TTABLE) luaL_typerror(L, 2, lua_typename(L, LUA_TTABLE));
  // L->base is the slot of argument 1. Reading it as a table is valid only because the type check
  // above has already passed.
  Table* old = hvalue(L->base)->metatable;
  // The slot below the base holds the running closure, whose first upvalue is the "__metatable"
  // string. Registered without that upvalue, this function would read past what the closure holds.
  TString* field = tsvalue(&clvalue(L->base - 1)->c.upvalue[0]);
  if (old != nullptr && !ttisnil(luaH_getstr(old, field))) {
    lua_pushliteral(L, "cannot change a protected metatable");
    return lua_error(L);
  }
  // lua_setmetatable takes the metatable from the top, so extra arguments are cut first.
  // Afterwards the object is on top and becomes the result.
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// Leaves one function on top of the stack or raises an error. The argument is either a function or
// a call level: 0 is the running library function itself and 1, the default, is its caller.
void getfunc(lua_State* L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  int level = luaL_optint(L, 1, 1);
  if (level < 0) luaL_argerror(L, 1, "level must be non-negative");
  lua_Debug ar;
  if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  // A level whose frame was lost to a tail call has no function to report.
  if (lua_isnil(L, -1)) {
    lua_pushfstring(L, "no function environment for tail call at level %d", level);
    lua_error(L);
  }
}

// Pushes the environment of the function on top (a host function's is the thread's globals)
// and that environment's field "__fenv"; true when the field is set, which protects it.
bool PushEnvironment(lua_State* L) {
  if (lua_iscfunction(L, -1)) lua_pushvalue(L, LUA_GLOBALSINDEX);
  else lua_getfenv(L, -1);
  lua_pushliteral(L, "__fenv");
  // lua_rawget needs a table, so an environment of another type counts as having no "__fenv"
  // field.
  if (lua_istable(L, -2)) {
    lua_rawget(L, -2);
  } else {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
  return !lua_isnil(L, -1);
}

int luaB_getfenv(lua_State* L) {
  getfunc(L);
  // When the field is unset its nil is popped and the environment is returned; when it is set, the
  // field's value is returned instead.
  if (!PushEnvironment(L)) lua_pop(L, 1);
  return 1;
}

int luaB_setfenv(lua_State* L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  getfunc(L);
  if (PushEnvironment(L)) return luaL_error(L, "`setfenv' cannot change a protected environment");
  // Drops the environment and its nil field. With the new table pushed next, the function is at
  // -2, where the calls below expect it.
  lua_pop(L, 2);
  lua_pushvalue(L, 2);
  // Level 0 replaces the globals of the running thread rather than the environment of one
  // function.
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
    lua_replace(L, LUA_GLOBALSINDEX);
    return 0;
  }
  if (lua_iscfunction(L, -2) || lua_setfenv(L, -2) == 0)
    return luaL_error(L, "`setfenv' cannot change environment of given function");
  return 0;
}

int luaB_unpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = lua_getn(L, 1);
  // Room for all n values is reserved before the first push, since pushing does not grow the stack
  // by itself.
  if (!lua_checkstack(L, n)) {
    lua_pushliteral(L, "table too big to unpack");
    return lua_error(L);
  }
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

int luaB_loadstring(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  // Without a name, the source text itself serves as the chunk name.
  const char* chunkname = lua_isnoneornil(L, 2) ? s : luaL_checklstring(L, 2, nullptr);
  int status = luaL_loadbuffer(L, s, l, chunkname);
  if (status == 0) return 1;
  lua_pushnil(L);
  // The loader left its message on top; nil goes beneath it, so the script receives nil and then
  // the message.
  lua_insert(L, -2);
  return 2;
}

int luaB_collectgarbage(lua_State* L) {
  lua_setgcthreshold(L, luaL_optint(L, 1, 0));
  return 0;
}

int luaB_gcinfo(lua_State* L) {
  lua_pushnumber(L, lua_getgccount(L));
  lua_pushnumber(L, lua_getgcthreshold(L));
  return 2;
}

// ---- coroutines ----

int auxresume(lua_State* L, lua_State* co, int narg) {
  // Moves narg values from the top of L to co and resumes it. Returns the number of results now on
  // top of L, or -1 with just the error value there.
  if (!lua_checkstack(co, narg)) {
    lua_pushliteral(L, "too many arguments to resume");
    return lua_error(L);
  }
  lua_xmove(L, co, narg);
  int status = lua_resume(co, narg);
  if (status == 0) {
    // After a return or a yield, everything on the coroutine's stack is a result.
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
  // Places true below the r results. With r = 2 the insert is at -3, giving true, a, b.
  lua_insert(L, -(r + 1));
  return r + 1;
}

int auxwrap(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  int r = auxresume(L, co, lua_gettop(L));
  if (r < 0) {
    // Only 8-bit string errors get the caller's position in front; other error values are raised
    // again as they are.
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
  // The new thread keeps the function on its own stack until the first resume calls it. The thread
  // object stays on top of L as the result, and luaB_cowrap captures it from there as the upvalue
  // of auxwrap.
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
    // Dead means no active call and an empty stack. A coroutine that has not started has no call
    // either, but its function is still on the stack, so it is suspended.
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0) lua_pushliteral(L, "dead");
    else lua_pushliteral(L, "suspended");
  }
  return 1;
}

}  // namespace

int luaB_next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // A missing key becomes nil, which starts the traversal from the beginning.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

int luaopen_base(lua_State* L) {
  static const luaL_reg base[] = {
      {"print", luaB_print}, {"tostring", luaB_tostring}, {"towstring", luaB_towstring},
      {"tonumber", luaB_tonumber}, {"type", luaB_type}, {"error", luaB_error}, {"assert", luaB_assert},
      {"pcall", luaB_pcall}, {"xpcall", luaB_xpcall}, {"next", luaB_next}, {"pairs", luaB_pairs},
      {"rawget", luaB_rawget}, {"rawset", luaB_rawset}, {"rawequal", luaB_rawequal},
      {"getfenv", luaB_getfenv},
      {"setfenv", luaB_setfenv}, {"unpack", luaB_unpack}, {"loadstring", luaB_loadstring},
      {"collectgarbage", luaB_collectgarbage}, {"gcinfo", luaB_gcinfo}, {nullptr, nullptr}};
  static const luaL_reg co[] = {{"create", luaB_cocreate}, {"resume", luaB_coresume}, {"yield", luaB_yield},
                                {"status", luaB_costatus}, {"wrap", luaB_cowrap}, {nullptr, nullptr}};
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_openlib(L, nullptr, base, 0);
  lua_pushliteral(L, "_G");
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_settable(L, -3);
  for (const luaL_reg& f : {luaL_reg{"getmetatable", luaB_getmetatable}, luaL_reg{"setmetatable", luaB_setmetatable}}) {
    lua_pushstring(L, f.name);
    lua_pushliteral(L, "__metatable");
    // Binds the string as the closure's upvalue, which getmetatable and setmetatable read on each
    // call instead of creating it again.
    lua_pushcclosure(L, f.func, 1);
    lua_settable(L, -3);
  }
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
  // The iterator on top becomes upvalue 1 of ipairs, so every loop shares one iterator closure.
  lua_pushcclosure(L, luaB_ipairs, 1);
  lua_settable(L, -3);
  lua_pop(L, 1);
  for (int t = LUA_TBOOLEAN; t <= LUA_TWSTRING; t++) {
    // The type tag is the index into the key list, so the list must keep the order of the tags.
    // The loop starts at the boolean tag, so "_nil" is not stored.
    lua_pushstring(L, kDefaultMtKeys[t]);
    lua_getdefaultmetatable(L, t);
    lua_settable(L, LUA_REGISTRYINDEX);
  }
  // The library openers may leave values behind; the saved height lets the stack be restored after
  // them.
  int top = lua_gettop(L);
  luaL_openlib(L, LUA_COLIBNAME, co, 0);
  // Scripts of the base library alone still count on string.* and table.*.
  luaopen_string(L);
  luaopen_table(L);
  // Chunk loading and newproxy.
  luaopen_loadlib(L);
  lua_settop(L, top);
  return 0;
}
