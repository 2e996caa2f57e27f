/*
 * Creates and releases prototypes, closures and upvalues. Closures and prototypes join the
 * collector's rootgc list as soon as they are allocated, so their fields are given neutral values
 * before use. An upvalue starts on the state's openupval list pointing at a stack slot, and
 * luaF_close later moves it to rootgc with its own copy of the value.
 */
#include "lfunc.h"

static void link(lua_State* L, GCObject* o, int tt) {
  o->gch.tt = (lu_byte)tt;
  o->gch.marked = 0;
  o->gch.next = G(L)->rootgc;
  G(L)->rootgc = o;
}

Closure* luaF_newCclosure(lua_State* L, int nelems) {
  Closure* c = (Closure*)luaM_malloc(L, sizeCclosure(nelems));
  link(L, (GCObject*)c, LUA_TFUNCTION);
  c->c.isC = 1;
  c->c.nupvalues = (lu_byte)nelems;
  c->c.gclist = nullptr;
  setnilvalue(&c->c.g);
  // The collector visits all nupvalues slots, so none may hold garbage while the caller is still
  // filling them.
  for (int i = 0; i < nelems; i++) setnilvalue(&c->c.upvalue[i]);
  return c;
}

Closure* luaF_newLclosure(lua_State* L, int nelems, TObject* e) {
  Closure* c = (Closure*)luaM_malloc(L, sizeLclosure(nelems));
  link(L, (GCObject*)c, LUA_TFUNCTION);
  c->l.isC = 0;
  c->l.g = *e;
  c->l.nupvalues = (lu_byte)nelems;
  c->l.gclist = nullptr;
  c->l.p = nullptr;
  // Null marks a slot not yet filled; traverseclosure skips it.
  for (int i = 0; i < nelems; i++) c->l.upvals[i] = nullptr;
  return c;
}

// Open upvalues are kept sorted by stack level, highest first.
UpVal* luaF_findupval(lua_State* L, StkId level) {
  GCObject** pp = &L->openupval;
  UpVal* p;
  // The ordering lets the search stop early and leaves pp at the insertion point. With slots 9, 7
  // and 4 open, level 7 is found and shared, while level 5 stops at 4 and goes in before it.
  while ((p = (UpVal*)*pp) != nullptr && p->v >= level) {
    if (p->v == level) return p;
    pp = &p->next;
  }
  UpVal* v = luaM_new(L, UpVal);
  v->tt = LUA_TUPVAL;
  v->marked = 1;  // open upvalues are not in rootgc; stacks keep their slots alive
  v->v = level;
  setnilvalue(&v->value);
  v->next = *pp;
  *pp = (GCObject*)v;
  return v;
}

void luaF_close(lua_State* L, StkId level, lu_byte marked) {
  UpVal* p;
  while ((p = (UpVal*)L->openupval) != nullptr && p->v >= level) {
    // The value moves into the upvalue and v is redirected to it, so closures sharing this upvalue
    // keep seeing one variable after the stack slot is gone.
    setobj(&p->value, p->v);
    p->v = &p->value;
    L->openupval = p->next;
    p->marked = marked;
    p->next = G(L)->rootgc;
    G(L)->rootgc = (GCObject*)p;
  }
}

Proto* luaF_newproto(lua_State* L) {
  Proto* f = luaM_new(L, Proto);
  link(L, (GCObject*)f, LUA_TPROTO);
  f->k = nullptr;
  f->sizek = 0;
  f->p = nullptr;
  f->sizep = 0;
  f->code = nullptr;
  f->sizecode = 0;
  f->sizelineinfo = 0;
  f->sizeupvalues = 0;
  f->nups = 0;
  f->upvalues = nullptr;
  f->numparams = 0;
  f->is_vararg = 0;
  f->maxstacksize = 0;
  f->lineinfo = nullptr;
  f->sizelocvars = 0;
  f->locvars = nullptr;
  f->lineDefined = 0;
  f->source = nullptr;
  f->gclist = nullptr;
  return f;
}

void luaF_freeproto(lua_State* L, Proto* f) {
  luaM_freearray(L, f->code, f->sizecode, Instruction);
  luaM_freearray(L, f->p, f->sizep, Proto*);
  luaM_freearray(L, f->k, f->sizek, TObject);
  luaM_freearray(L, f->lineinfo, f->sizelineinfo, int);
  luaM_freearray(L, f->locvars, f->sizelocvars, LocVar);
  luaM_freearray(L, f->upvalues, f->sizeupvalues, TString*);
  luaM_freelem(L, f);
}

void luaF_freeclosure(lua_State* L, Closure* c) {
  // The allocator needs the original size, which is recomputed from nupvalues; that count must not
  // change after creation.
  size_t size = c->c.isC ? sizeCclosure(c->c.nupvalues) : sizeLclosure(c->l.nupvalues);
  luaM_free(L, c, size);
}

const char* luaF_getlocalname(const Proto* f, int local_number, int pc) {
  // Relies on locvars being sorted by startpc. A local is live from startpc up to but not
  // including endpc: given a [0,10), b [2,5) and c [6,10), number 2 at pc 7 is c.
  for (int i = 0; i < f->sizelocvars && f->locvars[i].startpc <= pc; i++) {
    if (pc < f->locvars[i].endpc) {
      local_number--;
      if (local_number == 0) return getstr(f->locvars[i].varname);
    }
  }
  return nullptr;
}
