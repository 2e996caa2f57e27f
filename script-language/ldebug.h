// Debug interface: error positions, variable names in messages, stack inspection.
#ifndef VODAD_LDEBUG_H
#define VODAD_LDEBUG_H

#include "lstate.h"

// savedpc is one past the instruction being executed: code + 5 gives index 4.
#define pcRel(pc, p) ((int)((pc) - (p)->code) - 1)
// Gives 0 without a line table; pc itself is not range-checked.
#define getline(f, pc) (((f)->lineinfo) ? (f)->lineinfo[pc] : 0)

// These functions leave by a throw, so nothing after a call to them runs.
[[noreturn]] void luaG_typeerror(lua_State* L, const TObject* o, const char* opname);
[[noreturn]] void luaG_concaterror(lua_State* L, StkId p1, StkId p2);
[[noreturn]] void luaG_aritherror(lua_State* L, const TObject* p1, const TObject* p2);
[[noreturn]] void luaG_bitwiseerror(lua_State* L, const TObject* p1, const TObject* p2);
[[noreturn]] void luaG_ordererror(lua_State* L, const TObject* p1, const TObject* p2);
[[noreturn]] void luaG_runerror(lua_State* L, const char* fmt, ...);
[[noreturn]] void luaG_errormsg(lua_State* L);
int luaG_checkcode(const Proto* pt);
int luaG_currentline(lua_State* L, CallInfo* ci);

#endif
