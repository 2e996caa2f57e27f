// Public C API of the engine's Lua dialect interpreter.
#ifndef VODAD_LUA_H
#define VODAD_LUA_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#define LUA_VERSION "Lua 5.0.2"

#define LUA_MULTRET (-1)

// Pseudo-indices lie far below any offset into a real stack, so one int can name both. Upvalues
// continue downward from the globals index, lua_upvalueindex(1) being -10002, while registry slot
// 3 is -40003; an upvalue number below 29999 keeps the ranges apart.
#define LUA_REGISTRYINDEX (-10000)
#define LUA_GLOBALSINDEX (-10001)
#define lua_upvalueindex(i) (LUA_GLOBALSINDEX - (i))
#define LUA_REGISTRYSLOTBASE (-40000)
#define lua_registryslot(n) (LUA_REGISTRYSLOTBASE - (n))

#define LUA_ERRRUN 1
#define LUA_ERRFILE 2
#define LUA_ERRSYNTAX 3
#define LUA_ERRMEM 4
#define LUA_ERRERR 5

// These numbers index luaT_typenames and the default metatable slots, and binary chunks store them
// as constant tags, so they cannot be renumbered here alone. lua_isnoneornil depends on none and
// nil being the only values up to 0.
#define LUA_TNONE (-1)
#define LUA_TNIL 0
#define LUA_TBOOLEAN 1
#define LUA_TLIGHTUSERDATA 2
#define LUA_TNUMBER 3
#define LUA_TSTRING 4
#define LUA_TTABLE 5
#define LUA_TFUNCTION 6
#define LUA_TUSERDATA 7
#define LUA_TTHREAD 8
#define LUA_TWSTRING 9

#define LUA_MINSTACK 20

struct lua_State;
// A double holds each 32-bit integer exactly, which the table code needs when it converts a key to
// int and back to see whether it is integral.
typedef double lua_Number;
typedef uint16_t lua_WChar;

// Arguments start at stack index 1, and the return value says how many of the topmost values are
// results.
typedef int (*lua_CFunction)(lua_State* L);
typedef const char* (*lua_Chunkreader)(lua_State* L, void* ud, size_t* size);
typedef int (*lua_Chunkwriter)(lua_State* L, const void* p, size_t sz, void* ud);
// Allocation function: (user value, block, old size, new size) -> new block or null.
typedef void* (*lua_Alloc)(void* ud, void* block, size_t oldsize, size_t newsize);

void* l_alloc(void* ud, void* block, size_t oldsize, size_t newsize);
extern lua_Alloc luaHelper_defaultAlloc;
extern void* luaHelper_ud;

// State
lua_State* lua_open();
void lua_close(lua_State* L);
lua_State* lua_newthread(lua_State* L);
// The thread lua_open made, whichever of its threads L is.
lua_State* lua_mainthread(lua_State* L);
lua_CFunction lua_atpanic(lua_State* L, lua_CFunction panicf);

// Stack
int lua_gettop(lua_State* L);
// A non-negative idx sets the height and fills new slots with nil: luaB_sort calls lua_settop(L,
// 2) so that a missing comparison function reads as nil. A negative idx counts from the top.
void lua_settop(lua_State* L, int idx);
void lua_pushvalue(lua_State* L, int idx);
void lua_remove(lua_State* L, int idx);
void lua_insert(lua_State* L, int idx);
void lua_replace(lua_State* L, int idx);
int lua_checkstack(lua_State* L, int sz);
void lua_xmove(lua_State* from, lua_State* to, int n);

// Access
int lua_isnumber(lua_State* L, int idx);
int lua_isstring(lua_State* L, int idx);
int lua_iscfunction(lua_State* L, int idx);
int lua_isuserdata(lua_State* L, int idx);
int lua_type(lua_State* L, int idx);
const char* lua_typename(lua_State* L, int tp);
int lua_equal(lua_State* L, int idx1, int idx2);
int lua_rawequal(lua_State* L, int idx1, int idx2);
int lua_lessthan(lua_State* L, int idx1, int idx2);
lua_Number lua_tonumber(lua_State* L, int idx);
int lua_toboolean(lua_State* L, int idx);
const char* lua_tostring(lua_State* L, int idx);
const lua_WChar* lua_towstring(lua_State* L, int idx);
size_t lua_strlen(lua_State* L, int idx);
lua_CFunction lua_tocfunction(lua_State* L, int idx);
void* lua_touserdata(lua_State* L, int idx);
lua_State* lua_tothread(lua_State* L, int idx);
const void* lua_topointer(lua_State* L, int idx);

// Push
void lua_pushnil(lua_State* L);
void lua_pushnumber(lua_State* L, lua_Number n);
void lua_pushlstring(lua_State* L, const char* s, size_t l);
void lua_pushstring(lua_State* L, const char* s);
void lua_pushlwstring(lua_State* L, const lua_WChar* units, size_t n);
void lua_pushwstring(lua_State* L, const lua_WChar* units);
const char* lua_pushvfstring(lua_State* L, const char* fmt, va_list argp);
const char* lua_pushfstring(lua_State* L, const char* fmt, ...);
// Pops n values into the new closure, where fn reaches them as lua_upvalueindex(1) to
// lua_upvalueindex(n).
void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n);
void lua_pushboolean(lua_State* L, int b);
void lua_pushlightuserdata(lua_State* L, void* p);

// Get
void lua_gettable(lua_State* L, int idx);
void lua_rawget(lua_State* L, int idx);
void lua_rawgeti(lua_State* L, int idx, int n);
void lua_newtable(lua_State* L);
void* lua_newuserdata(lua_State* L, size_t sz);
void lua_newuserdatabox(lua_State* L, void* p);
int lua_getmetatable(lua_State* L, int objindex);
void lua_getfenv(lua_State* L, int idx);
void lua_getdefaultmetatable(lua_State* L, int type);
int lua_getn(lua_State* L, int idx);

// Set
void lua_settable(lua_State* L, int idx);
void lua_rawset(lua_State* L, int idx);
// Pops the value on top, so set2 in the table library can call it twice in a row to store the two
// topmost values.
void lua_rawseti(lua_State* L, int idx, int n);
int lua_setmetatable(lua_State* L, int objindex);
int lua_setfenv(lua_State* L, int idx);
void lua_setdefaultmetatable(lua_State* L, int type);

// Calls
void lua_call(lua_State* L, int nargs, int nresults);
int lua_pcall(lua_State* L, int nargs, int nresults, int errfunc);
int lua_cpcall(lua_State* L, lua_CFunction func, void* ud);
int lua_load(lua_State* L, lua_Chunkreader reader, void* data, const char* chunkname);
int lua_dump(lua_State* L, lua_Chunkwriter writer, void* data);

// Coroutines
int lua_yield(lua_State* L, int nresults);
// None of the LUA_ERR codes stands for a yield, so lua_isyielded is the way to tell a suspended
// thread from a finished one.
int lua_resume(lua_State* L, int narg);
// 1 while L is suspended in a yield (lua_resume continues it), else 0.
int lua_isyielded(lua_State* L);

// Garbage collection
int lua_getgcthreshold(lua_State* L);
int lua_getgccount(lua_State* L);
void lua_setgcthreshold(lua_State* L, int newthreshold);

// Miscellaneous
const char* lua_version();
int lua_error(lua_State* L);
// Pops a key and pushes the following key and its value, or pushes nothing and returns 0 at the
// end. luaB_foreach therefore drops its call result and the value but leaves the key for the next
// round.
int lua_next(lua_State* L, int idx);
void lua_concat(lua_State* L, int n);

#define lua_boxpointer(L, u) (lua_newuserdatabox(L, (u)))
#define lua_unboxpointer(L, i) (lua_touserdata(L, i))
// lua_pop(L, 2) becomes lua_settop(L, -3), which makes the third value from the top the new top.
#define lua_pop(L, n) lua_settop(L, -(n)-1)
#define lua_register(L, n, f) (lua_pushstring(L, n), lua_pushcfunction(L, f), lua_settable(L, LUA_GLOBALSINDEX))
#define lua_pushcfunction(L, f) lua_pushcclosure(L, f, 0)
#define lua_isfunction(L, n) (lua_type(L, (n)) == LUA_TFUNCTION)
#define lua_istable(L, n) (lua_type(L, (n)) == LUA_TTABLE)
#define lua_islightuserdata(L, n) (lua_type(L, (n)) == LUA_TLIGHTUSERDATA)
#define lua_isnil(L, n) (lua_type(L, (n)) == LUA_TNIL)
#define lua_isboolean(L, n) (lua_type(L, (n)) == LUA_TBOOLEAN)
#define lua_iswstring(L, n) (lua_type(L, (n)) == LUA_TWSTRING)
#define lua_isnone(L, n) (lua_type(L, (n)) == LUA_TNONE)
#define lua_isnoneornil(L, n) (lua_type(L, (n)) <= 0)
// The empty literal in front makes anything but a string literal fail to compile, since sizeof
// would measure a pointer; "abc" gives 4 - 1 = 3 characters.
#define lua_pushliteral(L, s) lua_pushlstring(L, "" s, (sizeof(s) / sizeof(char)) - 1)
#define lua_getregistry(L) lua_pushvalue(L, LUA_REGISTRYINDEX)
#define lua_getref(L, ref) lua_rawgeti(L, LUA_REGISTRYINDEX, ref)

// Debug interface
#define LUA_HOOKCALL 0
#define LUA_HOOKRET 1
#define LUA_HOOKLINE 2
#define LUA_HOOKCOUNT 3
#define LUA_HOOKTAILRET 4
// Each mask is the bit numbered by its hook code, so LUA_MASKCOUNT is 8; LUA_HOOKTAILRET has no
// mask of its own.
#define LUA_MASKCALL (1 << LUA_HOOKCALL)
#define LUA_MASKRET (1 << LUA_HOOKRET)
#define LUA_MASKLINE (1 << LUA_HOOKLINE)
#define LUA_MASKCOUNT (1 << LUA_HOOKCOUNT)
#define LUA_IDSIZE 60

// lua_getstack identifies the activation in this record, and lua_getinfo then fills the fields
// chosen by its what string, so the calls go in that order.
struct lua_Debug {
  int event;
  const char* name;
  const char* namewhat;
  const char* what;
  const char* source;
  int currentline;
  int nups;
  int linedefined;
  char short_src[LUA_IDSIZE];
  int i_ci;  // private
};
typedef void (*lua_Hook)(lua_State* L, lua_Debug* ar);

int lua_getstack(lua_State* L, int level, lua_Debug* ar);
int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar);
const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n);
const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n);
const char* lua_getupvalue(lua_State* L, int funcindex, int n);
const char* lua_setupvalue(lua_State* L, int funcindex, int n);
int lua_sethook(lua_State* L, lua_Hook func, int mask, int count);
lua_Hook lua_gethook(lua_State* L);
int lua_gethookmask(lua_State* L);
int lua_gethookcount(lua_State* L);

// Base library with coroutine, string, table and the loading functions.
int luaopen_base(lua_State* L);

#endif
