// Prototypes, closures and upvalues.
#ifndef VODAD_LFUNC_H
#define VODAD_LFUNC_H

#include "lstate.h"

#define sizeCclosure(n) (sizeof(CClosure) + sizeof(TObject) * ((n)-1))
#define sizeLclosure(n) (sizeof(LClosure) + sizeof(TObject*) * ((n)-1))

Proto* luaF_newproto(lua_State* L);
Closure* luaF_newCclosure(lua_State* L, int nelems);
Closure* luaF_newLclosure(lua_State* L, int nelems, TObject* e);
UpVal* luaF_findupval(lua_State* L, StkId level);
// Closes open upvalues at or above level; `marked' keeps them alive through a running sweep.
void luaF_close(lua_State* L, StkId level, lu_byte marked = 0);
void luaF_freeproto(lua_State* L, Proto* f);
void luaF_freeclosure(lua_State* L, Closure* c);
const char* luaF_getlocalname(const Proto* func, int local_number, int pc);

#endif
