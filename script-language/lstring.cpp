/*
 * Keeps 8-bit and wide strings unique in one chained hash table in the global state, and allocates
 * userdata, which goes on the collector's rootgc list instead. Creating a string hashes the text
 * and walks the matching chain for an equal entry; if there is none, a new string is linked in and
 * the text copied. The table doubles once it holds more strings than chains. Both resize functions
 * obtain the new array before a shared rehash moves the entries.
 */
#include "lstring.h"

#include <cstring>

#include "ltm.h"

// Relinks strings by their stored hash, so no text is read. The old array is freed while tb->size
// still holds its length.
static void rehashInto(lua_State* L, GCObject** newhash, int newsize) {
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < newsize; i++) newhash[i] = nullptr;
  for (int i = 0; i < tb->size; i++) {
    GCObject* p = tb->hash[i];
    while (p) {
      GCObject* next = p->gch.next;
      int h1 = lmod(p->ts.hash, newsize);
      p->gch.next = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size, GCObject*);
  tb->size = newsize;
  tb->hash = newhash;
}

void luaS_resize(lua_State* L, int newsize) { rehashInto(L, luaM_newvector(L, newsize, GCObject*), newsize); }

bool luaS_tryresize(lua_State* L, int newsize) {
  global_State* g = G(L);
  size_t bytes = (size_t)newsize * sizeof(GCObject*);
  GCObject** newhash = (GCObject**)g->frealloc(g->ud, nullptr, 0, bytes);
  if (newhash == nullptr) return false;
  // The allocator was called directly, so the bytes are counted by hand.
  g->nblocks += bytes;
  rehashInto(L, newhash, newsize);
  return true;
}

static TString* newString(lua_State* L, size_t l, lu_hash h, int tt, size_t bytes) {
  TString* ts = (TString*)luaM_malloc(L, bytes);
  ts->tt = (lu_byte)tt;
  ts->marked = 0;
  ts->reserved = 0;
  ts->hash = h;
  ts->len = l;
  stringtable* tb = &G(L)->strt;
  int h1 = lmod(h, tb->size);
  ts->next = tb->hash[h1];
  tb->hash[h1] = (GCObject*)ts;
  tb->nuse++;
  // The string is already linked, so a resize moves it too. The limit keeps the doubled size at
  // 2^30 or less, within an int.
  if (tb->nuse > (lu_hash)tb->size && tb->size <= (1 << 29)) luaS_resize(L, tb->size * 2);
  return ts;
}

TString* luaS_newlstr(lua_State* L, const char* str, size_t l) {
  lu_hash h = (lu_hash)l;
  // Long texts are sampled: under 32 bytes each byte counts, while length 100 gives step 4 and 25
  // bytes.
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step) h = h ^ ((h << 5) + (h >> 2) + (unsigned char)str[l1 - 1]);
  for (GCObject* o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != nullptr; o = o->gch.next) {
    TString* ts = &o->ts;
    if (ts->hash == h && ts->tt == LUA_TSTRING && ts->len == l && (l == 0 || memcmp(str, getstr(ts), l) == 0)) return ts;
  }
  if (l + 1 > MAX_BLOCK_SIZE - sizeof(TString)) luaM_realloc(L, nullptr, 0, MAX_BLOCK_SIZE);
  TString* ts = newString(L, l, h, LUA_TSTRING, sizestring(l));
  if (l) memcpy(getstr(ts), str, l);
  getstr(ts)[l] = '\0';
  return ts;
}

TString* luaS_newlwstr(lua_State* L, const lua_WChar* str, size_t l) {
  lu_hash h = (lu_hash)l;
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step) h = h ^ ((h << 5) + (h >> 2) + (uint16_t)str[l1 - 1]);
  for (GCObject* o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != nullptr; o = o->gch.next) {
    TString* ts = &o->ts;
    // Both string kinds share the chains, so the type tag must match too.
    if (ts->hash == h && ts->tt == LUA_TWSTRING && ts->len == l && (l == 0 || memcmp(str, getwstr(ts), l * sizeof(lua_WChar)) == 0))
      return ts;
  }
  if (l + 1 > (MAX_BLOCK_SIZE - sizeof(TString)) / 2) luaM_realloc(L, nullptr, 0, MAX_BLOCK_SIZE);
  TString* ts = newString(L, l, h, LUA_TWSTRING, sizewstring(l));
  if (l) memcpy(getwstr(ts), str, l * sizeof(lua_WChar));
  getwstr(ts)[l] = 0;
  return ts;
}

size_t luaS_udatasize(const Udata* u) {
  size_t payload = (u->len & 1) ? sizeof(void*) : u->len;
  return sizeof(Udata) + payload;
}

Udata* luaS_newudata(lua_State* L, size_t s, bool box) {
  // Plain sizes are rounded up to even, 5 to 6, which leaves an odd len free to mark a box.
  size_t payload = box ? sizeof(void*) : (s + 1) & ~(size_t)1;
  if (payload > MAX_BLOCK_SIZE - sizeof(Udata)) luaM_realloc(L, nullptr, 0, MAX_BLOCK_SIZE);
  Udata* u = (Udata*)luaM_malloc(L, sizeof(Udata) + payload);
  u->tt = LUA_TUSERDATA;
  u->marked = 0;
  u->len = box ? 1 : payload;
  u->metatable = luaT_defaultmt(L, LUA_TUSERDATA);
  u->next = G(L)->rootgc;
  G(L)->rootgc = (GCObject*)u;
  return u;
}

void luaS_freeall(lua_State* L) {
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < tb->size; i++) {
    GCObject* p = tb->hash[i];
    while (p) {
      GCObject* next = p->gch.next;
      // The free needs the block size, which is rebuilt from type and length.
      size_t sz = p->ts.tt == LUA_TWSTRING ? sizewstring(p->ts.len) : sizestring(p->ts.len);
      luaM_free(L, p, sz);
      p = next;
    }
    tb->hash[i] = nullptr;
  }
  tb->nuse = 0;
}
