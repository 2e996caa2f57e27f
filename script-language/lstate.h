// Global and per-thread state, memory, errors, calls and coroutines.
#ifndef VODAD_LSTATE_H
#define VODAD_LSTATE_H

#include "lobject.h"
#include "lzio.h"

#define BASIC_CI_SIZE 8
#define BASIC_STACK_SIZE (2 * LUA_MINSTACK)
#define EXTRA_STACK 5
#define LUA_MAXCALLS 4096
#define LUA_MAXCCALLS 200
#define LUA_MAXCSTACK 2048
#define MAX_SIZET ((size_t)(~(size_t)0) - 2)
#define MAX_BLOCK_SIZE ((size_t)4294967293u)
#define MAXSTACK 250
#define MINSTRTABSIZE 32

// Tag methods, in the order of their names.
enum TMS { TM_INDEX, TM_NEWINDEX, TM_GC, TM_MODE, TM_EQ, TM_ADD, TM_SUB, TM_MUL, TM_DIV, TM_POW, TM_UNM, TM_LT, TM_LE, TM_CONCAT, TM_CALL, TM_N };

struct stringtable {
  GCObject** hash;
  lu_hash nuse;
  int size;
};

// Call record flags.
#define CI_C (1 << 0)      // host function
#define CI_FRESH (1 << 1)  // Lua frame entered from C: its return leaves luaV_execute
#define CI_YIELD (1 << 2)  // host function that yielded
#define CI_TAIL (1 << 3)

struct CallInfo {
  StkId base;
  StkId top;
  int state;
  int nresults;
  const Instruction* savedpc;
  int tailcalls;
};

#define ci_func(ci) (clvalue((ci)->base - 1))
#define isLua(ci) (!((ci)->state & CI_C))

struct global_State {
  stringtable strt;
  lua_Alloc frealloc;
  void* ud;
  GCObject* rootgc;
  GCObject* tmudata;  // userdata waiting for their __gc
  Mbuffer buff;
  size_t GCthreshold;
  size_t nblocks;
  lua_CFunction panic;
  TObject _registry;
  lua_State* mainthread;
  Table* emptymt;
  TObject mt[NUM_TAGS];
  TString* tmname[TM_N];
  TString* nname;  // "n", the size field of tables, made once
  Node* sizecache;  // the entry of the sizes table last used; checked before each use
  int nexthint;     // node of the key a generic for got last from next; checked before use
  int cdepth;  // nesting of host-level calls across all threads
  int nprotected;  // protected calls active on the C++ stack
  bool gcrunning;
};

struct lua_State : GCheader {
  lu_byte status;
  StkId top;
  StkId base;
  global_State* l_G;
  CallInfo* ci;
  StkId stack_last;
  StkId stack;
  int stacksize;
  CallInfo* end_ci;
  CallInfo* base_ci;
  unsigned short size_ci;
  unsigned short nCcalls;
  lu_byte hookmask;
  lu_byte allowhook;
  int basehookcount;
  int hookcount;
  lua_Hook hook;
  TObject _gt;
  GCObject* openupval;
  GCObject* gclist;
  ptrdiff_t errfunc;
};

#define G(L) ((L)->l_G)
#define registry(L) (&G(L)->_registry)
#define gt(L) (&(L)->_gt)

union GCObject {
  GCheader gch;
  TString ts;
  Udata u;
  Closure cl;
  Table h;
  Proto p;
  UpVal uv;
  lua_State th;
};

// Thrown for every Lua error; unwinding runs destructors of host frames.
struct TLuaError {
  int status;
};

// Memory
void* luaM_realloc(lua_State* L, void* block, size_t oldsize, size_t size);
void* luaM_growaux(lua_State* L, void* block, int* size, int size_elem, int limit, const char* errormsg);
#define luaM_free(L, b, s) luaM_realloc(L, (b), (s), 0)
#define luaM_freelem(L, b) luaM_realloc(L, (b), sizeof(*(b)), 0)
#define luaM_freearray(L, b, n, t) luaM_realloc(L, (b), (n) * sizeof(t), 0)
#define luaM_malloc(L, t) luaM_realloc(L, nullptr, 0, (t))
#define luaM_new(L, t) ((t*)luaM_malloc(L, sizeof(t)))
#define luaM_newvector(L, n, t) ((t*)luaM_malloc(L, (size_t)(n) * sizeof(t)))
#define luaM_growvector(L, v, nelems, size, t, limit, e) \
  if (((nelems) + 1) > (size)) ((v) = (t*)luaM_growaux(L, v, &(size), sizeof(t), limit, e))
#define luaM_reallocvector(L, v, oldn, n, t) \
  ((v) = (t*)luaM_realloc(L, v, (size_t)(oldn) * sizeof(t), (size_t)(n) * sizeof(t)))

// Stack
#define luaD_checkstack(L, n) \
  if ((char*)(L)->stack_last - (char*)(L)->top <= (ptrdiff_t)((n) * sizeof(TObject))) luaD_growstack(L, n)
#define incr_top(L) { luaD_checkstack(L, 1); (L)->top++; }
#define savestack(L, p) ((char*)(p) - (char*)(L)->stack)
#define restorestack(L, n) ((TObject*)((char*)(L)->stack + (n)))
#define saveci(L, p) ((char*)(p) - (char*)(L)->base_ci)
#define restoreci(L, n) ((CallInfo*)((char*)(L)->base_ci + (n)))

typedef void (*Pfunc)(lua_State* L, void* ud);

[[noreturn]] void luaD_throw(lua_State* L, int errcode);
int luaD_rawrunprotected(lua_State* L, Pfunc f, void* ud);
int luaD_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t oldtop, ptrdiff_t ef);
void luaD_call(lua_State* L, StkId func, int nResults);
// Returns the new frame's pc holder for Lua functions, null when a host function ran.
enum { PCR_LUA, PCR_C, PCR_YIELD };
inline int luaD_precall(lua_State* L, StkId func, int nresults);
inline void luaD_poscall(lua_State* L, int wanted, StkId firstResult);
int luaD_precallC(lua_State* L, StkId func, int nresults);
StkId luaD_tryfuncTM(lua_State* L, StkId func);
StkId luaD_growforcall(lua_State* L, StkId func, int n);
StkId luaD_varargs(lua_State* L, StkId func, int nfixargs);
void luaD_rethook(lua_State* L, StkId* firstResult);
void luaD_growstack(lua_State* L, int n);
void luaD_reallocstack(lua_State* L, int newsize);
void luaD_reallocCI(lua_State* L, int newsize);
CallInfo* luaD_growCI(lua_State* L);
int luaD_protectedparser(lua_State* L, ZIO* z, int bin);
void luaD_seterrorobj(lua_State* L, int errcode, StkId oldtop);
void luaD_callhook(lua_State* L, int event, int line);

// Calls and returns are inline so that the interpreter loop runs Lua-to-Lua calls without a function call.
inline int luaD_precall(lua_State* L, StkId func, int nresults) {
  if (!ttisfunction(func)) func = luaD_tryfuncTM(L, func);
  Closure* cl = clvalue(func);
  if (cl->c.isC) return luaD_precallC(L, func, nresults);
  Proto* p = cl->l.p;
  if (p->is_vararg) func = luaD_varargs(L, func, p->numparams);
  if ((char*)L->stack_last - (char*)L->top <= (ptrdiff_t)(p->maxstacksize * sizeof(TObject)))
    func = luaD_growforcall(L, func, p->maxstacksize);
  CallInfo* ci = (L->ci == L->end_ci - 1) ? luaD_growCI(L) : ++L->ci;
  L->base = ci->base = func + 1;
  ci->top = L->base + p->maxstacksize;
  ci->savedpc = p->code;
  ci->tailcalls = 0;
  ci->state = 0;
  ci->nresults = nresults;
  for (StkId st = L->top; st < ci->top; st++) setnilvalue(st);
  L->top = ci->top;
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  return PCR_LUA;
}

inline void luaD_poscall(lua_State* L, int wanted, StkId firstResult) {
  if (L->hookmask & LUA_MASKRET) luaD_rethook(L, &firstResult);
  StkId res = L->base - 1;
  L->ci--;
  L->base = L->ci->base;
  while (wanted != 0 && firstResult < L->top) {
    setobj(res++, firstResult++);
    wanted--;
  }
  while (wanted-- > 0) setnilvalue(res++);
  L->top = res;
}

lua_State* luaE_newthread(lua_State* L);
void luaE_freethread(lua_State* L, lua_State* L1);

#endif
