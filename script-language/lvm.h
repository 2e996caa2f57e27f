// The interpreter loop and the value operations it shares with the API.
#ifndef VODAD_LVM_H
#define VODAD_LVM_H

#include "lstate.h"

#define MAXTAGLOOP 100
#define tostring(L, o) (((o)->tt == LUA_TSTRING) || (luaV_tostring(L, o)))
#define tonumber(o, n) (ttisnumber(o) || (((o) = luaV_tonumber(o, n)) != nullptr))
#define equalobj(L, o1, o2) (((o1)->tt == (o2)->tt) && luaV_equalval(L, o1, o2))

const TObject* luaV_tonumber(const TObject* obj, TObject* n);
int luaV_tostring(lua_State* L, StkId obj);
int luaV_towstring(lua_State* L, StkId obj);
int luaV_lessthan(lua_State* L, const TObject* l, const TObject* r);
int luaV_lessequal(lua_State* L, const TObject* l, const TObject* r);
int luaV_equalval(lua_State* L, const TObject* t1, const TObject* t2);
void luaV_gettable(lua_State* L, const TObject* t, const TObject* key, StkId val);
void luaV_settable(lua_State* L, const TObject* t, const TObject* key, const TObject* val);
void luaV_concat(lua_State* L, int total, int last);
void luaV_execute(lua_State* L);
uint32_t luaV_tobit32(lua_Number x);
// The base library's next, which a generic for over a table runs inline.
int luaB_next(lua_State* L);

#endif
