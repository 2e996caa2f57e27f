// Auxiliary library: argument checks, errors, string buffers, library registration, chunk loading.
#ifndef VODAD_LAUXLIB_H
#define VODAD_LAUXLIB_H

#include <cstddef>

#include "lua.h"

struct luaL_reg {
  const char* name;
  lua_CFunction func;
};

// Where chunk files come from. The default reads host files through stdio; the engine
// installs its virtual file system. Modes: 0 binary, 1 text.
struct luaL_FileSystem {
  void* (*open)(const char* name, int mode);
  size_t (*read)(void* file, void* buffer, size_t count);
  int (*eof)(void* file);
  int (*error)(void* file);
  void (*close)(void* file);
};

// Installs `fs' for every state (null restores the default); returns the previous one.
const luaL_FileSystem* luaL_setfilesystem(const luaL_FileSystem* fs);
const luaL_FileSystem* luaL_getfilesystem();

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup);
int luaL_getmetafield(lua_State* L, int obj, const char* e);
int luaL_callmeta(lua_State* L, int obj, const char* e);
int luaL_typerror(lua_State* L, int narg, const char* tname);
int luaL_argerror(lua_State* L, int numarg, const char* extramsg);
const char* luaL_checklstring(lua_State* L, int numArg, size_t* l);
const char* luaL_optlstring(lua_State* L, int numArg, const char* def, size_t* l);
const lua_WChar* luaL_checklwstring(lua_State* L, int numArg, size_t* l);
lua_Number luaL_checknumber(lua_State* L, int numArg);
lua_Number luaL_optnumber(lua_State* L, int nArg, lua_Number def);
void luaL_checkstack(lua_State* L, int sz, const char* msg);
void luaL_checktype(lua_State* L, int narg, int t);
void luaL_checkany(lua_State* L, int narg);
void luaL_where(lua_State* L, int lvl);
int luaL_error(lua_State* L, const char* fmt, ...);
int luaL_findstring(const char* st, const char* const lst[]);
int luaL_getn(lua_State* L, int t);
void luaL_setn(lua_State* L, int t, int n);

int luaL_loadfile(lua_State* L, const char* filename);
int luaL_loadbuffer(lua_State* L, const char* buff, size_t sz, const char* name);
int lua_dofile(lua_State* L, const char* filename);
int lua_dobuffer(lua_State* L, const char* buff, size_t sz, const char* name);
int lua_dostring(lua_State* L, const char* str);

#define luaL_argcheck(L, cond, numarg, extramsg) \
  if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), nullptr))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), nullptr))
// Integer arguments: truncated toward zero and clamped to the type's range (NaN gives 0),
// so no argument makes a conversion undefined.
int luaL_toint(lua_Number d);
long luaL_tolong(lua_Number d);
#define luaL_checkint(L, n) (luaL_toint(luaL_checknumber(L, n)))
#define luaL_checklong(L, n) (luaL_tolong(luaL_checknumber(L, n)))
#define luaL_optint(L, n, d) (luaL_toint(luaL_optnumber(L, n, (lua_Number)(d))))
#define luaL_optlong(L, n, d) (luaL_tolong(luaL_optnumber(L, n, (lua_Number)(d))))

#define LUAL_BUFFERSIZE 1024

// Pieces of a string under construction: pending text here, finished pieces on the stack.
struct luaL_Buffer {
  char* p;
  int lvl;
  int wide;  // 1: pieces are wide strings and the area holds 16-bit units
  lua_State* L;
  char buffer[LUAL_BUFFERSIZE];
};

#define luaL_putchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = (char)(c)))
#define luaL_addsize(B, n) ((B)->p += (n))

void luaL_buffinit(lua_State* L, luaL_Buffer* B);
void luaL_wbuffinit(lua_State* L, luaL_Buffer* B);
char* luaL_prepbuffer(luaL_Buffer* B);
void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l);
void luaL_addstring(luaL_Buffer* B, const char* s);
// Adds n copies of the byte c to an 8-bit buffer.
void luaL_addfill(luaL_Buffer* B, char c, size_t n);
void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t n);
void luaL_addvalue(luaL_Buffer* B);
void luaL_pushresult(luaL_Buffer* B);

#endif
