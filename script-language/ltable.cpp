/*
 * Keeps table values in two places: integer keys from 1 to sizearray index an array directly, and
 * other keys live in a power-of-two vector of nodes whose collisions are linked through next.
 * Lookups return a pointer to the value, or &luaO_nilobject for an absent key; luaH_set and
 * luaH_setnum turn such a miss into a call of newkey. When newkey finds no free node, rehash
 * counts the live entries, picks new sizes for both parts and inserts the old nodes again through
 * luaH_set. Traversal walks the array first and then the nodes.
 */
#include "ltable.h"

#include <cmath>
#include <cstring>

#include "lgc.h"
#include "ltm.h"
#include "ldebug.h"

#define MAXBITS 26
#define MAXASIZE (1 << MAXBITS)

// One node shared by tables with an empty hash part, so lookups can follow a chain without a null
// test. It must stay nil: newkey compares with its address before writing, and the freeing code
// skips it.
static Node sDummyNode = {{LUA_TNIL, {nullptr}}, {LUA_TNIL, {nullptr}}, nullptr};


// Hashes integral numbers by value, which also gives 0 and -0 the same place, as their equality
// demands; other numbers mix their two 32-bit halves.
static inline lu_hash hashNumber(lua_Number n) {
  int k = luaO_clampint(n);
  if ((lua_Number)k == n) return (lu_hash)k;
  uint32_t parts[2];
  memcpy(parts, &n, sizeof(parts));
  return parts[0] + parts[1] * 31u;
}

static inline lu_hash hashPointer(const void* p) {
  uintptr_t v = (uintptr_t)p;
  return (lu_hash)(v ^ (v >> 7) ^ (v >> 32));
}

static Node* mainposition(const Table* t, const TObject* key) {
  lu_hash h;
  switch (key->tt) {
    case LUA_TNUMBER: h = hashNumber(nvalue(key)); break;
    case LUA_TSTRING:
    case LUA_TWSTRING: return gnode(t, lmod(tsvalue(key)->hash, sizenode(t)));
    case LUA_TBOOLEAN: h = (lu_hash)bvalue(key); break;
    case LUA_TLIGHTUSERDATA: h = hashPointer(pvalue(key)); break;
    default: h = hashPointer(gcvalue(key)); break;
  }
  // The divisor is odd and never zero: 8 nodes give 7, a single node gives 1. luaH_getobject and
  // luaH_getnumhash repeat this formula, and luaH_getstr repeats the string case above, so they
  // must change together.
  return gnode(t, (int)(h % (lu_hash)((sizenode(t) - 1) | 1)));
}

static int arrayindex(const TObject* key) {
  if (ttisnumber(key)) {
    lua_Number n = nvalue(key);
    int k = luaO_clampint(n);
    if ((lua_Number)k == n && k >= 1 && k <= MAXASIZE) return k;
  }
  return -1;
}

static void setarrayvector(lua_State* L, Table* t, int size) {
  luaM_reallocvector(L, t->array, t->sizearray, size, TObject);
  for (int i = t->sizearray; i < size; i++) setnilvalue(&t->array[i]);
  t->sizearray = size;
}

static void setnodevector(lua_State* L, Table* t, int lsize) {
  if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
  if (lsize == 0) {
    t->node = &sDummyNode;
  } else {
    int size = twoto(lsize);
    t->node = luaM_newvector(L, size, Node);
    for (int i = 0; i < size; i++) {
      t->node[i].next = nullptr;
      setnilvalue(gkey(gnode(t, i)));
      setnilvalue(gval(gnode(t, i)));
    }
  }
  t->lsizenode = (lu_byte)lsize;
  t->firstfree = lsize == 0 ? nullptr : gnode(t, sizenode(t) - 1);
}

Table* luaH_new(lua_State* L, int narray, int lnhash) {
  Table* t = luaM_new(L, Table);
  t->tt = LUA_TTABLE;
  t->marked = 0;
  t->next = G(L)->rootgc;
  G(L)->rootgc = (GCObject*)t;
  t->metatable = luaT_defaultmt(L, LUA_TTABLE);
  // All bits set marks the cached tag methods as absent, which is true of an empty table; luaH_set
  // clears them.
  t->flags = (lu_byte)(~0);
  // From here the fields describe a valid empty table, so luaH_free can handle it if an allocation
  // below raises an error.
  t->array = nullptr;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->node = &sDummyNode;
  t->firstfree = nullptr;
  t->gclist = nullptr;
  if (narray > 0) setarrayvector(L, t, narray);
  setnodevector(L, t, lnhash);
  return t;
}

void luaH_free(lua_State* L, Table* t) {
  if (t->node != &sDummyNode) luaM_freearray(L, t->node, sizenode(t), Node);
  if (t->array != nullptr) luaM_freearray(L, t->array, t->sizearray, TObject);
  luaM_freelem(L, t);
}

size_t luaH_size(const Table* t) {
  return sizeof(Table) + t->sizearray * sizeof(TObject) + (t->node == &sDummyNode ? 0 : sizenode(t) * sizeof(Node));
}

// Raw equality of a node's key and a key that is neither nil nor a string.
static inline bool samekey(const TObject* k, const TObject* key) {
  if (k->tt != key->tt) return false;
  switch (key->tt) {
    case LUA_TNUMBER: return nvalue(k) == nvalue(key);
    case LUA_TBOOLEAN: return bvalue(k) == bvalue(key);
    case LUA_TLIGHTUSERDATA: return pvalue(k) == pvalue(key);
    default: return gcvalue(k) == gcvalue(key);
  }
}

static const TObject* getgeneric(Table* t, const TObject* key) {
  Node* n = mainposition(t, key);
  do {
    if (samekey(gkey(n), key)) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject* luaH_getobject(Table* t, const TObject* key) {
  Node* n = gnode(t, (int)(hashPointer(gcvalue(key)) % (lu_hash)((sizenode(t) - 1) | 1)));
  do {
    if (gkey(n)->tt == key->tt && gcvalue(gkey(n)) == gcvalue(key)) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject* luaH_getnumhash(Table* t, int key) {
  lua_Number nk = (lua_Number)key;
  Node* n = gnode(t, (int)(hashNumber(nk) % (lu_hash)((sizenode(t) - 1) | 1)));
  do {
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject* luaH_get(Table* t, const TObject* key) {
  switch (key->tt) {
    case LUA_TSTRING:
    case LUA_TWSTRING: return luaH_getstr(t, tsvalue(key));
    case LUA_TNUMBER: {
      int k = luaO_clampint(nvalue(key));
      if ((lua_Number)k == nvalue(key)) return luaH_getnum(t, k);
      return getgeneric(t, key);
    }
    case LUA_TNIL: return &luaO_nilobject;
    default: return getgeneric(t, key);
  }
}

// Counts integer keys by power-of-two ranges to size the array part.
static int countint(const TObject* key, int* nums) {
  int k = arrayindex(key);
  if (k < 0) return 0;
  // Entry i counts keys above 2^(i-1) up to 2^i: key 5 gives luaO_log2(4) + 1 = 3, the range 5 to
  // 8.
  nums[luaO_log2((unsigned)k - 1) + 1]++;
  return 1;
}

// Picks the largest power of two n for which more than half of the slots 1 to n would be used;
// *narray enters as the number of integer keys and leaves as n. Keys 1, 2, 3 and 5 give n = 4 with
// 3 slots used, and the loop stops before 8 because 4 keys cannot fill more than half of it.
static int computesizes(int* nums, int* narray) {
  int a = 0, na = 0, n = 0;
  for (int i = 0, twotoi = 1; twotoi / 2 < *narray; i++, twotoi *= 2) {
    if (nums[i] > 0) {
      a += nums[i];
      if (a > twotoi / 2) {
        n = twotoi;
        na = a;
      }
    }
  }
  *narray = n;
  return na;
}

static void rehash(lua_State* L, Table* t, const TObject* extra) {
  int nums[MAXBITS + 1];
  for (int i = 0; i <= MAXBITS; i++) nums[i] = 0;
  int totaluse = 0, nasize = 0;
  for (int i = 0; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      nums[luaO_log2((unsigned)i) + 1]++;
      nasize++;
    }
  }
  totaluse = nasize;
  for (int i = sizenode(t) - 1; i >= 0; i--) {
    Node* n = gnode(t, i);
    if (!ttisnil(gval(n))) {
      nasize += countint(gkey(n), nums);
      totaluse++;
    }
  }
  nasize += countint(extra, nums);
  totaluse++;
  int na = computesizes(nums, &nasize);
  int nhsize = totaluse - na;
  int lsize = 0;
  if (nhsize > 0) {
    // An lsize of 0 would select the dummy node, so a single entry gets lsize 1, which is two
    // nodes; five entries give luaO_log2(4) + 1 = 3, which is eight.
    lsize = nhsize > 1 ? luaO_log2((unsigned)(nhsize - 1)) + 1 : 1;  // smallest power of two holding them
  }
  // resize
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  Node* nold = t->node;
  Node copydummy;
  if (nold == &sDummyNode) {
    copydummy = sDummyNode;
    nold = &copydummy;
  }
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  setnodevector(L, t, lsize);
  if (nasize < oldasize) {
    int keep = t->sizearray;
    // The length drops first so that luaH_setnum sends the keys above nasize to the new nodes and
    // not back into the slots being given up.
    t->sizearray = nasize;
    for (int i = nasize; i < keep; i++) {
      if (!ttisnil(&t->array[i])) setobj(luaH_setnum(L, t, i + 1), &t->array[i]);
    }
    luaM_reallocvector(L, t->array, keep, nasize, TObject);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    Node* old = nold + i;
    // Integer keys that now fit go to the array here. The new vector was sized for the remaining
    // keys, so this does not start another rehash.
    if (!ttisnil(gval(old))) setobj(luaH_set(L, t, gkey(old)), gval(old));
  }
  if (nold != &copydummy) luaM_freearray(L, nold, twoto(oldhsize), Node);
}

// firstfree only moves down. A node whose value became nil keeps its key and does not count as
// free; rehash reclaims it.
static Node* getfreepos(Table* t) {
  if (t->firstfree == nullptr) return nullptr;
  while (t->firstfree >= t->node) {
    Node* n = t->firstfree--;
    if (ttisnil(gkey(n))) return n;
  }
  t->firstfree = nullptr;
  return nullptr;
}

// Inserts a key known to be absent; colliding nodes not in their main position are moved.
static TObject* newkey(lua_State* L, Table* t, const TObject* key) {
  Node* mp = mainposition(t, key);
  if (!ttisnil(gval(mp)) || mp == &sDummyNode) {
    Node* n = getfreepos(t);
    if (n == nullptr) {
      rehash(L, t, key);
      return luaH_set(L, t, key);
    }
    // The occupant of mp decides who moves. If it belongs to another chain, it goes to the free
    // node and its predecessor is relinked, leaving mp to the new key. If mp is its own main
    // position, the new key takes the free node and is linked right after mp.
    Node* othern = mainposition(t, gkey(mp));
    if (othern != mp) {
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      *n = *mp;
      mp->next = nullptr;
      setnilvalue(gval(mp));
    } else {
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  setobj(gkey(mp), key);
  return gval(mp);
}

TObject* luaH_set(lua_State* L, Table* t, const TObject* key) {
  const TObject* p = luaH_get(t, key);
  // The write may add a tag method, so cached absences are dropped. luaH_setnum needs no reset of
  // its own, as its keys are numbers.
  t->flags = 0;
  if (p != &luaO_nilobject) return const_cast<TObject*>(p);
  if (ttisnil(key)) luaG_runerror(L, "table index is nil");
  // NaN does not equal itself, so an entry stored under it could never be found again.
  if (ttisnumber(key) && nvalue(key) != nvalue(key)) luaG_runerror(L, "table index is NaN");
  return newkey(L, t, key);
}

TObject* luaH_setnum(lua_State* L, Table* t, int key) {
  const TObject* p = luaH_getnum(t, key);
  if (p != &luaO_nilobject) return const_cast<TObject*>(p);
  TObject k;
  setnvalue(&k, (lua_Number)key);
  return newkey(L, t, &k);
}

// The position of a key in the traversal order (-1 for nil), or -2 when the key is not in the table.
static inline bool holdskey(const Node* n, const TObject* key) {
  // The collector may have marked the key dead since it was returned; comparing the address lets a
  // traversal continue from its node.
  return luaO_rawequalObj(gkey(n), key) ||
         (gkey(n)->tt == LUA_TDEADKEY && iscollectable(key) && gcvalue(gkey(n)) == gcvalue(key));
}

static int findindex(Table* t, StkId key, int hint) {
  if (ttisnil(key)) return -1;
  int i = arrayindex(key);
  if (i > 0 && i <= t->sizearray) return i - 1;
  // The hint may stem from another table or an older vector, so its range and key are checked
  // first; a stale one just costs the chain walk below.
  if (hint >= 0 && hint < sizenode(t) && holdskey(gnode(t, hint), key)) return hint + t->sizearray;
  Node* n = mainposition(t, key);
  do {
    if (holdskey(n, key)) return (int)(n - t->node) + t->sizearray;
    n = n->next;
  } while (n);
  return -2;
}

int luaH_next(lua_State* L, Table* t, StkId key) {
  int more = luaH_nextkey(t, key, &G(L)->nexthint);
  if (more < 0) luaG_runerror(L, "invalid key for `next'");
  return more;
}

int luaH_nextkey(Table* t, StkId key, int* hint) {
  int i = findindex(t, key, hint ? *hint : -1);
  if (i == -2) return -1;
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, (lua_Number)(i + 1));
      setobj(key + 1, &t->array[i]);
      return 1;
    }
  }
  // From here i counts nodes: with sizearray 4, index 6 becomes node 2.
  for (i -= t->sizearray; i < sizenode(t); i++) {
    if (!ttisnil(gval(gnode(t, i)))) {
      setobj(key, gkey(gnode(t, i)));
      setobj(key + 1, gval(gnode(t, i)));
      if (hint) *hint = i;
      return 1;
    }
  }
  return 0;
}

int luaH_getn(Table* t) {
  lua_Number best = 0;
  for (int i = t->sizearray; i > 0; i--) {
    if (!ttisnil(&t->array[i - 1])) {
      best = i;
      break;
    }
  }
  if (t->node != &sDummyNode) {
    for (int i = 0; i < sizenode(t); i++) {
      Node* n = gnode(t, i);
      if (!ttisnil(gval(n)) && ttisnumber(gkey(n)) && nvalue(gkey(n)) > best) best = nvalue(gkey(n));
    }
  }
  if (best > 2147483647.0) return 2147483647;
  return (int)best;
}
