// Tag methods and the per-type default metatables.
#ifndef VODAD_LTM_H
#define VODAD_LTM_H

#include "lstate.h"

#define gfasttm(g, et, e) (((et)->flags & (1u << (e))) ? nullptr : luaT_gettm(et, e, (g)->tmname[e]))
#define fasttm(l, et, e) gfasttm(G(l), et, e)

extern const char* const luaT_typenames[];

void luaT_init(lua_State* L);
void luaT_initdefaultmts(lua_State* L);
const TObject* luaT_gettm(Table* events, TMS event, TString* ename);
const TObject* luaT_gettmbyobj(lua_State* L, const TObject* o, TMS event);
// The metatable of a value: own for tables and userdata, else its type's slot (null when empty).
Table* luaT_getmetatable(lua_State* L, const TObject* o);
Table* luaT_defaultmt(lua_State* L, int type);

#endif
