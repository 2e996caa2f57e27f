/*
 * A mark-and-sweep collector that runs a whole collection in one call. Marking starts at the roots
 * and drains a gray list; weak tables are then cleared, unreachable userdata with finalizers are
 * set aside and marked again, and strings and other objects are swept. The finalizers run
 * separately in luaC_callGCTM, which luaC_step calls once the collection is over. The gcrunning
 * flag keeps both from starting inside a collection.
 */
#include "lgc.h"

#include <cstring>

#include "lfunc.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"

#define ismarked(o) ((o)->gch.marked & (1 << MARKBIT))
#define setmark(o) ((o)->gch.marked |= (1 << MARKBIT))
#define unmark(o) ((o)->gch.marked &= (lu_byte) ~(1 << MARKBIT))
#define isfixed(o) ((o)->gch.marked & (1 << FIXEDBIT))

namespace {

// Both lists are threaded through the objects' own gclist fields, so marking needs no memory.
struct GCState {
  GCObject* gray = nullptr;
  GCObject* weak = nullptr;
  global_State* g;
};

GCObject** gclistOf(GCObject* o) {
  switch (o->gch.tt) {
    case LUA_TTABLE: return &o->h.gclist;
    // Serves C and Lua closures alike, so both layouts must keep gclist in the same place.
    case LUA_TFUNCTION: return &o->cl.c.gclist;
    case LUA_TTHREAD: return &o->th.gclist;
    case LUA_TPROTO: return &o->p.gclist;
    default: return nullptr;
  }
}

// Objects with many references are queued rather than followed, which keeps the C stack shallow
// however deep the data is. A userdata goes one step further, to its metatable.
void reallymarkobject(GCState* st, GCObject* o) {
  setmark(o);
  switch (o->gch.tt) {
    case LUA_TUSERDATA: {
      Table* mt = o->u.metatable;
      if (mt && !ismarked((GCObject*)mt)) reallymarkobject(st, (GCObject*)mt);
      break;
    }
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
    case LUA_TPROTO:
      *gclistOf(o) = st->gray;
      st->gray = o;
      break;
    default: break;
  }
}

inline void markobj(GCState* st, GCObject* o) {
  if (o && !ismarked(o)) reallymarkobject(st, o);
}

inline void markvalue(GCState* st, const TObject* v) {
  if (iscollectable(v) && !ismarked(gcvalue(v))) reallymarkobject(st, gcvalue(v));
}

void traversetable(GCState* st, Table* h) {
  markobj(st, (GCObject*)h->metatable);
  bool weakkey = false, weakvalue = false;
  const TObject* mode = h->metatable ? gfasttm(st->g, h->metatable, TM_MODE) : nullptr;
  // The weak bits are worked out afresh in each collection, as the metatable or its mode may have
  // changed.
  h->marked &= (lu_byte) ~((1 << KEYWEAKBIT) | (1 << VALUEWEAKBIT));
  if (mode && ttisstring(mode)) {
    weakkey = strchr(svalue(mode), 'k') != nullptr;
    weakvalue = strchr(svalue(mode), 'v') != nullptr;
    if (weakkey || weakvalue) {
      h->marked |= (lu_byte)((weakkey << KEYWEAKBIT) | (weakvalue << VALUEWEAKBIT));
      // gclist is free for reuse here because propagatemarks has already taken the table off the
      // gray list.
      h->gclist = st->weak;
      st->weak = (GCObject*)h;
    }
  }
  if (!weakvalue) {
    for (int i = 0; i < h->sizearray; i++) markvalue(st, &h->array[i]);
  }
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    Node* n = gnode(h, i);
    if (ttisnil(gval(n))) {
      // An empty entry no longer keeps its key alive. The key is tagged dead instead of the node
      // being removed, so it will not be treated as a live object later.
      if (iscollectable(gkey(n))) gkey(n)->tt = LUA_TDEADKEY;
      continue;
    }
    if (gkey(n)->tt == LUA_TDEADKEY) continue;
    // Each strong half is still marked. In a table with weak keys only, a value that refers to its
    // own key therefore keeps the entry.
    if (!weakkey) markvalue(st, gkey(n));
    if (!weakvalue) markvalue(st, gval(n));
  }
}

void traverseproto(GCState* st, Proto* f) {
  markobj(st, (GCObject*)f->source);
  for (int i = 0; i < f->sizek; i++) markvalue(st, &f->k[i]);
  for (int i = 0; i < f->sizeupvalues; i++) markobj(st, (GCObject*)f->upvalues[i]);
  for (int i = 0; i < f->sizep; i++) markobj(st, (GCObject*)f->p[i]);
  for (int i = 0; i < f->sizelocvars; i++) markobj(st, (GCObject*)f->locvars[i].varname);
}

void traverseclosure(GCState* st, Closure* cl) {
  if (cl->c.isC) {
    markvalue(st, &cl->c.g);
    for (int i = 0; i < cl->c.nupvalues; i++) markvalue(st, &cl->c.upvalue[i]);
  } else {
    markvalue(st, &cl->l.g);
    markobj(st, (GCObject*)cl->l.p);
    for (int i = 0; i < cl->l.nupvalues; i++) {
      UpVal* u = cl->l.upvals[i];
      if (!u) continue;
      markvalue(st, u->v);
      // Only a closed upvalue holds its own value and sits in rootgc, where it needs a mark to
      // survive the sweep.
      if (u->v == &u->value) setmark((GCObject*)u);
    }
  }
}

void traversestack(GCState* st, lua_State* L1) {
  markvalue(st, gt(L1));
  StkId o = L1->stack;
  for (; o < L1->top; o++) markvalue(st, o);
  // Slots above top are wiped so that stale pointers are not read later. Any live value must
  // therefore lie below top when a collection starts.
  for (; o < L1->stack + L1->stacksize; o++) setnilvalue(o);
}

void propagatemarks(GCState* st) {
  while (st->gray) {
    GCObject* o = st->gray;
    // The object is unlinked before its traversal, since a weak table overwrites gclist to join
    // the weak list.
    st->gray = *gclistOf(o);
    switch (o->gch.tt) {
      case LUA_TTABLE: traversetable(st, &o->h); break;
      case LUA_TFUNCTION: traverseclosure(st, &o->cl); break;
      case LUA_TTHREAD: traversestack(st, &o->th); break;
      case LUA_TPROTO: traverseproto(st, &o->p); break;
      default: break;
    }
  }
}

// Strings count as marked in weak tables: they are values, not objects, to scripts.
bool iscleared(const TObject* o) {
  if (!iscollectable(o)) return false;
  if (ttisstring(o) || ttiswstring(o)) {
    // The mark saves the string from the sweep that follows, as the table goes on holding it.
    setmark(gcvalue(o));
    return false;
  }
  return !ismarked(gcvalue(o));
}

// Removes the node entries whose key (or value) is unmarked.
void clearnodes(Table* h, bool byKey) {
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    Node* n = gnode(h, i);
    if (ttisnil(gval(n)) || gkey(n)->tt == LUA_TDEADKEY) continue;
    if (iscleared(byKey ? gkey(n) : gval(n))) {
      setnilvalue(gval(n));
      if (iscollectable(gkey(n))) gkey(n)->tt = LUA_TDEADKEY;
    }
  }
}

// Clears the entries of weak-valued tables whose value is unmarked.
void clearweakvalues(GCObject* l) {
  for (; l; l = l->h.gclist) {
    Table* h = &l->h;
    if (!(h->marked & (1 << VALUEWEAKBIT))) continue;
    for (int i = 0; i < h->sizearray; i++)
      if (iscleared(&h->array[i])) setnilvalue(&h->array[i]);
    clearnodes(h, false);
  }
}

// Clears the entries whose weak key or weak value is unmarked.
void cleartables(GCObject* l) {
  clearweakvalues(l);
  for (; l; l = l->h.gclist)
    if (l->h.marked & (1 << KEYWEAKBIT)) clearnodes(&l->h, true);
}

void markroots(GCState* st, lua_State* L) {
  global_State* g = G(L);
  // the main thread lives outside the swept lists, so its mark is cleared here
  unmark((GCObject*)g->mainthread);
  markobj(st, (GCObject*)g->mainthread);
  markobj(st, (GCObject*)L);
  markvalue(st, registry(L));
  markobj(st, (GCObject*)g->emptymt);
  for (int i = 0; i < NUM_TAGS; i++) markvalue(st, &g->mt[i]);
  // Userdata still waiting for a finalizer from an earlier collection count as roots.
  for (GCObject* u = g->tmudata; u; u = u->gch.next) markobj(st, u);
}

// Moves unreachable userdata with a finalizer to the tmudata list, keeping them alive.
size_t separateudata(lua_State* L, bool all) {
  global_State* g = G(L);
  size_t deadmem = 0;
  GCObject** p = &g->rootgc;
  GCObject* curr;
  GCObject** lastcollected = &g->tmudata;
  while (*lastcollected) lastcollected = &(*lastcollected)->gch.next;
  while ((curr = *p) != nullptr) {
    // An object stays put if it is not a userdata, is still reachable (unless all is set), was
    // already finalized, or has no finalizer.
    if (curr->gch.tt != LUA_TUSERDATA || (!all && ismarked(curr)) || (curr->u.marked & (1 << FINALIZEDBIT)) ||
        gfasttm(g, curr->u.metatable, TM_GC) == nullptr) {
      p = &curr->gch.next;
      continue;
    }
    deadmem += luaS_udatasize(&curr->u);
    *p = curr->gch.next;
    curr->gch.next = nullptr;
    *lastcollected = curr;
    // Appending at the tail keeps the queue in the order of rootgc, behind userdata already
    // waiting.
    lastcollected = &curr->gch.next;
  }
  return deadmem;
}

// Frees the unmarked objects of a chain; returns how many were freed.
lu_hash sweepchain(lua_State* L, GCObject** p, bool all) {
  lu_hash freed = 0;
  GCObject* curr;
  while ((curr = *p) != nullptr) {
    // Fixed objects survive even when all is set. Survivors lose their mark here, ready for the
    // next collection.
    if ((ismarked(curr) && !all) || isfixed(curr)) {
      unmark(curr);
      p = &curr->gch.next;
    } else {
      *p = curr->gch.next;
      luaC_freeobj(L, curr);
      freed++;
    }
  }
  return freed;
}

void sweepstrings(lua_State* L, bool all) {
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < tb->size; i++) tb->nuse -= sweepchain(L, &tb->hash[i], all);
  // A table of 1024 slots is halved once fewer than 256 strings remain, provided it is larger than
  // twice MINSTRTABSIZE.
  if (tb->nuse < (lu_hash)(tb->size / 4) && tb->size > MINSTRTABSIZE * 2) luaS_tryresize(L, tb->size / 2);
}

// The collector never raises: a shrink that cannot get memory is skipped.
void shrinkbuffer(global_State* g) {
  size_t size = luaZ_sizebuffer(&g->buff);
  // Buffers of up to 128 bytes are kept; one of 1000 bytes is cut to 500, and nblocks falls by
  // 500.
  if (size <= 64 * 2) return;
  void* nb = g->frealloc(g->ud, g->buff.buffer, size, size / 2);
  if (nb == nullptr) return;
  g->buff.buffer = (char*)nb;
  g->buff.size = size / 2;
  g->nblocks -= size - size / 2;
}

}  // namespace

void luaC_freeobj(lua_State* L, GCObject* o) {
  switch (o->gch.tt) {
    case LUA_TPROTO: luaF_freeproto(L, &o->p); break;
    case LUA_TFUNCTION: luaF_freeclosure(L, &o->cl); break;
    case LUA_TUPVAL: luaM_freelem(L, &o->uv); break;
    case LUA_TTABLE: luaH_free(L, &o->h); break;
    case LUA_TTHREAD: luaE_freethread(L, &o->th); break;
    case LUA_TSTRING: luaM_free(L, o, sizestring(o->ts.len)); break;
    case LUA_TWSTRING: luaM_free(L, o, sizewstring(o->ts.len)); break;
    case LUA_TUSERDATA: luaM_free(L, o, luaS_udatasize(&o->u)); break;
    default: break;
  }
}

void luaC_callGCTM(lua_State* L) {
  global_State* g = G(L);
  if (g->gcrunning) return;
  lu_byte oldhook = L->allowhook;
  L->allowhook = 0;
  L->top++;  // reserve room for the error message slot
  while (g->tmudata) {
    GCObject* o = g->tmudata;
    Udata* udata = &o->u;
    // The userdata returns to rootgc and is flagged as finalized before its finalizer is called.
    // If the call raises an error, the object is already off the queue and will not be finalized
    // twice.
    g->tmudata = udata->next;
    udata->next = g->rootgc;
    g->rootgc = o;
    // The sweep never saw it in the pending list: clear its mark, or the next collection
    // would take it for reached and leave its metatable unmarked.
    unmark(o);
    udata->marked |= (1 << FINALIZEDBIT);
    // Looked up again because an earlier finalizer may have changed the metatable since the object
    // was queued.
    const TObject* tm = gfasttm(g, udata->metatable, TM_GC);
    if (tm) {
      luaD_checkstack(L, 2);
      setobj(L->top, tm);
      setuvalue(L->top + 1, udata);
      L->top += 2;
      luaD_call(L, L->top - 2, 0);
    }
  }
  L->top--;
  L->allowhook = oldhook;
}

// Ignores marks, so reachable userdata are queued for finalization too.
void luaC_separatealludata(lua_State* L) { separateudata(L, true); }

void luaC_sweepall(lua_State* L) {
  sweepchain(L, &G(L)->rootgc, true);
  sweepstrings(L, true);
}

void luaC_collectgarbage(lua_State* L) {
  global_State* g = G(L);
  if (g->gcrunning) return;
  // The destructor resets the flag on the way out of the function, whichever way it is left.
  struct Running {
    global_State* g;
    explicit Running(global_State* gs) : g(gs) { g->gcrunning = true; }
    ~Running() { g->gcrunning = false; }
  } running(g);
  GCState st;
  st.g = g;
  markroots(&st, L);
  propagatemarks(&st);
  // Weak values go before the finalizable userdata are kept alive for their finalizers;
  // weak keys stay until the remark, so a finalizer still finds its entries by key.
  clearweakvalues(st.weak);
  separateudata(L, false);
  // Marking these afresh also reaches their metatables, which the finalizer lookup still needs.
  for (GCObject* u = g->tmudata; u; u = u->gch.next) reallymarkobject(&st, u);
  propagatemarks(&st);
  // Runs after the second propagation, which may have added weak tables reachable only through the
  // queued userdata.
  cleartables(st.weak);
  // Strings must be swept after the weak tables are cleared, because iscleared is what marks the
  // strings those tables hold.
  sweepstrings(L, false);
  sweepchain(L, &g->rootgc, false);
  shrinkbuffer(g);
  // The next collection is due when memory reaches twice what survived: 300 KB left sets the
  // threshold at 600 KB.
  g->GCthreshold = 2 * g->nblocks;
#ifdef VODAD_LUA_GC_STRESS
  g->GCthreshold = 0;  // collect at every opportunity, to shake out missing roots
#endif
}

void luaC_releaseaftermemoryerror(lua_State* L) {
  global_State* g = G(L);
  if (g->gcrunning) return;
  // The scratch buffer is given back directly through the allocator, with nblocks and size
  // adjusted to match, before the collection looks for more.
  if (g->buff.size > 0) {
    g->frealloc(g->ud, g->buff.buffer, g->buff.size, 0);
    g->nblocks -= g->buff.size;
    g->buff.buffer = nullptr;
    g->buff.size = 0;
  }
  luaC_collectgarbage(L);
}

void luaC_step(lua_State* L) {
  luaC_collectgarbage(L);
  // Finalizers wait until the collection has finished, because they run script code that may
  // allocate.
  if (G(L)->tmudata && !G(L)->gcrunning) luaC_callGCTM(L);
}
