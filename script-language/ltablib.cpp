// The table library.
#include <climits>
#include <cstring>

#include "lauxlib.h"
#include "lstate.h"
#include "lualib.h"

namespace {

// The array part of the table at stack index 1 when it holds the raw slots first..last, else
// null: moving raw values there is the same as raw gets and sets, one slot at a time.
TObject* ArraySlots(lua_State* L, int first, int last) {
  Table* h = hvalue(L->base);
  return (first >= 1 && last <= h->sizearray) ? h->array : nullptr;
}

#define aux_getn(L, n) (luaL_checktype(L, n, LUA_TTABLE), luaL_getn(L, n))

int luaB_foreachi(lua_State* L) {
  int n = aux_getn(L, 1);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  // Counting up to n rather than past it: n may be the largest int.
  for (int i = 0; i < n;) {
    i++;
    lua_pushvalue(L, 2);
    lua_pushnumber(L, (lua_Number)i);
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
  }
  return 0;
}

int luaB_foreach(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushnil(L);
  for (;;) {
    if (lua_next(L, 1) == 0) return 0;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3);
    lua_pushvalue(L, -3);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);
  }
}

int luaB_getn(lua_State* L) {
  lua_pushnumber(L, (lua_Number)aux_getn(L, 1));
  return 1;
}

int luaB_setn(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_setn(L, 1, luaL_checkint(L, 2));
  return 0;
}

int luaB_tinsert(lua_State* L) {
  int v = lua_gettop(L);
  int n = aux_getn(L, 1);
  if (n == INT_MAX) return luaL_error(L, "table overflow");
  n++;
  int pos;
  if (v == 2) {
    pos = n;
  } else {
    pos = luaL_checkint(L, 2);
    if (pos > n) n = pos;
    v = 3;
  }
  luaL_setn(L, 1, n);
  if (TObject* a = n > pos ? ArraySlots(L, pos, n) : nullptr) {
    memmove(a + pos, a + pos - 1, (size_t)(n - pos) * sizeof(TObject));
    n = pos;
  }
  while (n > pos) {  // never below pos: it may be the smallest int
    n--;
    lua_rawgeti(L, 1, n);
    lua_rawseti(L, 1, n + 1);
  }
  lua_pushvalue(L, v);
  lua_rawseti(L, 1, pos);
  return 0;
}

int luaB_tremove(lua_State* L) {
  int n = aux_getn(L, 1);
  int pos = luaL_optint(L, 2, n);
  if (n <= 0) return 0;
  luaL_setn(L, 1, n - 1);
  lua_rawgeti(L, 1, pos);
  if (TObject* a = pos < n ? ArraySlots(L, pos, n) : nullptr) {
    memmove(a + pos - 1, a + pos, (size_t)(n - pos) * sizeof(TObject));
    pos = n;
  }
  for (; pos < n; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, n);
  return 1;
}

// Adds raw element i of the table at stack index 1. A short string of the
// array part is copied straight from its slot, without going through the
// stack; anything else takes the stack, as a raw get would bring it.
void AddElement(lua_State* L, luaL_Buffer* b, int i) {
  if (TObject* slots = ArraySlots(L, i, i)) {
    TObject* slot = &slots[i - 1];
    if (ttisstring(slot) && tsvalue(slot)->len <= LUAL_BUFFERSIZE) {
      luaL_addlstring(b, svalue(slot), tsvalue(slot)->len);
      return;
    }
  }
  lua_rawgeti(L, 1, i);
  int t = lua_type(L, -1);
  // Wide strings cannot join 8-bit text.
  luaL_argcheck(L, t == LUA_TSTRING || t == LUA_TNUMBER, 1, "table contains non-strings");
  luaL_addvalue(b);
}

int str_concat(lua_State* L) {
  luaL_Buffer b;
  size_t lsep;
  const char* sep = luaL_optlstring(L, 2, "", &lsep);
  luaL_checktype(L, 1, LUA_TTABLE);
  int i = luaL_optint(L, 3, 1);
  int n = luaL_optint(L, 4, 0);
  if (n == 0) n = luaL_getn(L, 1);
  luaL_buffinit(L, &b);
  for (; i <= n; i++) {  // left by the break below when i reaches n, which may be the largest int
    AddElement(L, &b, i);
    if (i == n) break;
    if (lsep > 0) luaL_addlstring(&b, sep, lsep);
  }
  luaL_pushresult(&b);
  return 1;
}

// ---- quicksort ----

void set2(lua_State* L, int i, int j) {
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

int sort_comp(lua_State* L, int a, int b) {
  if (!lua_isnil(L, 2)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1);
    lua_pushvalue(L, b - 2);
    lua_call(L, 2, 1);
    int res = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return res;
  }
  return lua_lessthan(L, a, b);
}

void auxsort(lua_State* L, int l, int u) {
  while (l < u) {
    lua_rawgeti(L, 1, l);
    lua_rawgeti(L, 1, u);
    if (sort_comp(L, -1, -2)) set2(L, l, u);
    else lua_pop(L, 2);
    if (u - l == 1) break;
    int i = (l + u) / 2;
    lua_rawgeti(L, 1, i);
    lua_rawgeti(L, 1, l);
    if (sort_comp(L, -2, -1)) {
      set2(L, i, l);
    } else {
      lua_pop(L, 1);
      lua_rawgeti(L, 1, u);
      if (sort_comp(L, -1, -2)) set2(L, i, u);
      else lua_pop(L, 2);
    }
    if (u - l == 2) break;
    lua_rawgeti(L, 1, i);
    lua_pushvalue(L, -1);
    lua_rawgeti(L, 1, u - 1);
    set2(L, i, u - 1);
    // invariant: a[l] <= P == a[u-1] <= a[u]; partition a[l+1 .. u-2]
    i = l;
    int j = u - 1;
    for (;;) {
      while (lua_rawgeti(L, 1, ++i), sort_comp(L, -1, -2)) {
        if (i > u) luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      while (lua_rawgeti(L, 1, --j), sort_comp(L, -3, -1)) {
        if (j < l) luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      if (j < i) {
        lua_pop(L, 3);
        break;
      }
      set2(L, i, j);
    }
    lua_rawgeti(L, 1, u - 1);
    lua_rawgeti(L, 1, i);
    set2(L, u - 1, i);
    // recurse into the smaller part, loop on the larger
    if (i - l < u - i) {
      j = l;
      i = i - 1;
      l = i + 2;
    } else {
      j = i + 1;
      i = u;
      u = j - 2;
    }
    auxsort(L, j, i);
  }
}

int luaB_sort(lua_State* L) {
  int n = aux_getn(L, 1);
  luaL_checkstack(L, 40, "");
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  auxsort(L, 1, n);
  return 0;
}

const luaL_reg kTabLib[] = {{"concat", str_concat}, {"foreach", luaB_foreach}, {"foreachi", luaB_foreachi},
                            {"getn", luaB_getn},     {"setn", luaB_setn},       {"sort", luaB_sort},
                            {"insert", luaB_tinsert}, {"remove", luaB_tremove}, {nullptr, nullptr}};

}  // namespace

int luaopen_table(lua_State* L) {
  luaL_openlib(L, LUA_TABLIBNAME, kTabLib, 0);
  return 1;
}
