/*
 * Sets up the tag method names and the default metatables of the types, and finds the handler of
 * an event for a value. luaT_initdefaultmts creates tables with luaH_new, which in turn asks
 * luaT_defaultmt for a metatable, so the slots and emptymt get values before the first table is
 * made. Tables and userdata look in their own metatable; other types use the slot of their type.
 */
#include "ltm.h"

#include <cstring>

#include "lstring.h"
#include "ltable.h"

const char* const luaT_typenames[] = {"nil", "boolean", "userdata", "number", "string", "table",
                                      "function", "userdata", "thread", "wstring", "proto", "upval"};

void luaT_init(lua_State* L) {
  // Names are stored and looked up by event number, so their order must follow the TMS values.
  static const char* const eventnames[] = {"__index", "__newindex", "__gc", "__mode", "__eq",
                                           "__add", "__sub", "__mul", "__div", "__pow",
                                           "__unm", "__lt", "__le", "__concat", "__call"};
  for (int i = 0; i < TM_N; i++) {
    G(L)->tmname[i] = luaS_new(L, eventnames[i]);
    luaS_fix(G(L)->tmname[i]);
  }
}

void luaT_initdefaultmts(lua_State* L) {
  global_State* g = G(L);
  for (int i = 0; i < NUM_TAGS; i++) setnilvalue(&g->mt[i]);
  g->emptymt = nullptr;
  g->emptymt = luaH_new(L, 0, 0);
  g->emptymt->metatable = g->emptymt;
  for (int i = 1; i < NUM_TAGS; i++) {
    Table* t = luaH_new(L, 0, 0);
    t->metatable = g->emptymt;
    sethvalue(&g->mt[i], t);
  }
}

Table* luaT_defaultmt(lua_State* L, int type) {
  const TObject* slot = &G(L)->mt[type];
  if (ttistable(slot)) return hvalue(slot);
  return G(L)->emptymt;
}

// Absent events are cached in the table's flags (only the first few events).
const TObject* luaT_gettm(Table* events, TMS event, TString* ename) {
  const TObject* tm = luaH_getstr(events, ename);
  if (ttisnil(tm)) {
    if (event <= TM_EQ) events->flags |= (lu_byte)(1u << event);
    return nullptr;
  }
  return tm;
}

Table* luaT_getmetatable(lua_State* L, const TObject* o) {
  switch (o->tt) {
    case LUA_TTABLE: return hvalue(o)->metatable;
    case LUA_TUSERDATA: return uvalue(o)->metatable;
    default: {
      const TObject* slot = &G(L)->mt[o->tt];
      return ttistable(slot) ? hvalue(slot) : nullptr;
    }
  }
}

const TObject* luaT_gettmbyobj(lua_State* L, const TObject* o, TMS event) {
  switch (o->tt) {
    case LUA_TTABLE: return luaT_gettm(hvalue(o)->metatable, event, G(L)->tmname[event]);
    case LUA_TUSERDATA: return luaT_gettm(uvalue(o)->metatable, event, G(L)->tmname[event]);
    default:
      // The slot itself is the handler; an empty one comes back as a pointer to nil, not as null.
      if (event == TM_INDEX || event == TM_NEWINDEX) return &G(L)->mt[o->tt];
      return nullptr;
  }
}
