// Tables: an array part and a hash part of chained nodes.
#ifndef VODAD_LTABLE_H
#define VODAD_LTABLE_H

#include "lstate.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key)
#define gval(n) (&(n)->i_val)
#define LUA_TDEADKEY (-2)

Table* luaH_new(lua_State* L, int narray, int lnhash);
void luaH_free(lua_State* L, Table* t);
const TObject* luaH_get(Table* t, const TObject* key);
// Lookup of an integer key in the hash part.
const TObject* luaH_getnumhash(Table* t, int key);
inline const TObject* luaH_getnum(Table* t, int key) {
  if ((unsigned)key - 1u < (unsigned)t->sizearray) return &t->array[key - 1];
  return luaH_getnumhash(t, key);
}

// Lookup by an interned string (8-bit or wide): a pointer comparison along one chain.
inline const TObject* luaH_getstr(Table* t, TString* key) {
  Node* n = gnode(t, lmod(key->hash, sizenode(t)));
  do {
    // Type first: a nil key's value field is never written.
    if (gkey(n)->tt == key->tt && gkey(n)->value.gc == (GCObject*)key) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}
// Lookup by a collectable key that is no string (a table, function, userdata or thread).
const TObject* luaH_getobject(Table* t, const TObject* key);
TObject* luaH_set(lua_State* L, Table* t, const TObject* key);
TObject* luaH_setnum(lua_State* L, Table* t, int key);
int luaH_next(lua_State* L, Table* t, StkId key);
// luaH_next without raising: -1 when the key is not in the table. `hint', when given, is the
// node where the key was returned last: a traversal then finds its place without hashing.
int luaH_nextkey(Table* t, StkId key, int* hint = nullptr);
int luaH_getn(Table* t);
size_t luaH_size(const Table* t);

#endif
