// Interned 8-bit and wide strings, and userdata allocation.
#ifndef VODAD_LSTRING_H
#define VODAD_LSTRING_H

#include "lstate.h"

#define sizestring(l) (sizeof(TString) + ((l) + 1) * sizeof(char))
#define sizewstring(l) (sizeof(TString) + ((l) + 1) * sizeof(lua_WChar))
#define luaS_new(L, s) (luaS_newlstr(L, s, strlen(s)))
#define luaS_newliteral(L, s) (luaS_newlstr(L, "" s, (sizeof(s) / sizeof(char)) - 1))
#define luaS_fix(s) ((s)->marked |= (1 << 4))

void luaS_resize(lua_State* L, int newsize);
// Resizes without raising: false when the memory is not there (used inside the collector).
bool luaS_tryresize(lua_State* L, int newsize);
TString* luaS_newlstr(lua_State* L, const char* str, size_t l);
TString* luaS_newlwstr(lua_State* L, const lua_WChar* str, size_t l);
Udata* luaS_newudata(lua_State* L, size_t s, bool box);
size_t luaS_udatasize(const Udata* u);
void luaS_freeall(lua_State* L);

#endif
