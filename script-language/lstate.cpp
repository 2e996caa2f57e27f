/*
 * Runs the machinery beneath the interpreter: memory requests, errors, the value stack and call
 * records, calls, coroutines, and the building and closing of states. An error is a C++ exception
 * thrown by luaD_throw and caught in luaD_rawrunprotected, after which luaD_pcall or lua_resume
 * rewinds the stack, call records and depth counters. The value stack and the call record array
 * can move when they grow, so code here holds positions as byte offsets across calls that may grow
 * them. A call enters through luaD_precall, which runs a host function at once or prepares a frame
 * for luaV_execute, and luaD_poscall puts the results in place.
 */
#include "lstate.h"

#include <cstdlib>
#include <cstring>

#include "ldebug.h"
#include "lfunc.h"
#include "lgc.h"
#include "llex.h"
#include "lparser.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"

// One entry point serves as malloc, realloc and free: a new size of 0 frees the block, a null
// block allocates. oldsize is not needed here, but the lua_Alloc signature carries it.
void* l_alloc(void* ud, void* block, size_t oldsize, size_t newsize) {
  if (newsize == 0) {
    free(block);
    return nullptr;
  }
  return block == nullptr ? malloc(newsize) : realloc(block, newsize);
}

lua_Alloc luaHelper_defaultAlloc = l_alloc;
void* luaHelper_ud = nullptr;

// ---- memory ----

void* luaM_realloc(lua_State* L, void* block, size_t oldsize, size_t size) {
  if (size >= MAX_BLOCK_SIZE) luaG_runerror(L, "memory allocation error: block too big");
  global_State* g = G(L);
  void* nb = g->frealloc(g->ud, block, oldsize, size);
  // Null means failure only for a nonzero size, since freeing also gives null. The throw comes
  // before the count changes, so nblocks still matches the old block.
  if (nb == nullptr && size > 0) luaD_throw(L, LUA_ERRMEM);
  // oldsize must be the exact size the block was requested with, or this running total drifts.
  g->nblocks = g->nblocks + size - oldsize;
  return nb;
}

// Doubles an array, with a floor of 4 and a ceiling of limit. With limit 200, sizes run 4, 8, 16,
// 32, 64, 128, then 200, because 128 is at least half the limit; the next request raises errormsg.
void* luaM_growaux(lua_State* L, void* block, int* size, int size_elems, int limit, const char* errormsg) {
  int newsize;
  if (*size >= limit / 2) {
    if (*size > limit - 4) luaG_runerror(L, errormsg);
    newsize = limit;
  } else {
    newsize = (*size) * 2;
    if (newsize < 4) newsize = 4;
  }
  // *size changes only after this succeeds, so a thrown error leaves it describing the block the
  // caller still holds.
  void* newblock = luaM_realloc(L, block, (size_t)*size * size_elems, (size_t)newsize * size_elems);
  *size = newsize;
  return newblock;
}

// ---- errors ----

// Each state counts its own protected calls: an error in a state without one ends the process
// even when some other state has a protected call further up the C++ stack.
void luaD_throw(lua_State* L, int errcode) {
  if (G(L)->nprotected > 0) throw TLuaError{errcode};
  // Nothing would catch an exception here. The panic function may leave in its own way; if it
  // returns, the process exits.
  if (G(L)->panic) G(L)->panic(L);
  exit(EXIT_FAILURE);
}

// Returns 0 or the status carried by the error. The guard's destructor lowers nprotected on both
// paths, and also when an exception of another type passes through uncaught.
int luaD_rawrunprotected(lua_State* L, Pfunc f, void* ud) {
  struct Guard {
    global_State* g;
    explicit Guard(global_State* gs) : g(gs) { ++g->nprotected; }
    ~Guard() { --g->nprotected; }
  } guard(G(L));
  try {
    f(L, ud);
  } catch (const TLuaError& e) {
    return e.status;
  }
  return 0;
}

void luaD_seterrorobj(lua_State* L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM: setsvalue(oldtop, luaS_newliteral(L, "not enough memory")); break;
    case LUA_ERRERR: setsvalue(oldtop, luaS_newliteral(L, "error in error handling")); break;
    case LUA_ERRSYNTAX:
    // The message is read from the old top, so this must run before L->top is reset below.
    case LUA_ERRRUN: setobj(oldtop, L->top - 1); break;
    default: break;
  }
  L->top = oldtop + 1;
}

// ---- stack ----

static void correctstack(lua_State* L, TObject* oldstack) {
  // oldstack may already be released, so it serves only to compute distances: a top 10 slots above
  // it ends 10 slots above the new L->stack. Open upvalues point straight into the stack and must
  // be moved as well.
  L->top = (L->top - oldstack) + L->stack;
  for (GCObject* up = L->openupval; up != nullptr; up = up->gch.next) up->uv.v = (up->uv.v - oldstack) + L->stack;
  for (CallInfo* ci = L->base_ci; ci <= L->ci; ci++) {
    ci->base = (ci->base - oldstack) + L->stack;
    ci->top = (ci->top - oldstack) + L->stack;
  }
  L->base = L->ci->base;
}

void luaD_reallocstack(lua_State* L, int newsize) {
  TObject* oldstack = L->stack;
  luaM_reallocvector(L, L->stack, L->stacksize, newsize, TObject);
  for (int i = L->stacksize; i < newsize; i++) setnilvalue(L->stack + i);
  L->stacksize = newsize;
  // Keeps EXTRA_STACK slots beyond stack_last. With newsize 100 it is slot 94, leaving slots 95 to
  // 99 in reserve.
  L->stack_last = L->stack + newsize - 1 - EXTRA_STACK;
  correctstack(L, oldstack);
}

// Doubling is enough when n fits in the current size. From 45 slots, n = 20 gives 90, while n = 60
// gives 45 + 60 + 5 = 110.
void luaD_growstack(lua_State* L, int n) {
  if (n <= L->stacksize)
    luaD_reallocstack(L, 2 * L->stacksize);
  else
    luaD_reallocstack(L, L->stacksize + n + EXTRA_STACK);
}

void luaD_reallocCI(lua_State* L, int newsize) {
  CallInfo* oldci = L->base_ci;
  luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  L->size_ci = (unsigned short)newsize;
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci;
}

// Sizes double from 8 up to 4096. The next growth gives 8192 records and raises "stack overflow",
// so an error handler still has records to run in. Filling those as well ends in LUA_ERRERR.
CallInfo* luaD_growCI(lua_State* L) {
  if (L->size_ci > LUA_MAXCALLS) luaD_throw(L, LUA_ERRERR);
  luaD_reallocCI(L, 2 * L->size_ci);
  if (L->size_ci > LUA_MAXCALLS) luaG_runerror(L, "stack overflow");
  return ++L->ci;
}

// Shrinks the call records back to LUA_MAXCALLS after an overflow. Without it the next overflow
// would be reported as LUA_ERRERR straight away. It counts records from L->ci, so callers rewind
// L->ci first.
static void restore_stack_limit(lua_State* L) {
  if (L->size_ci > LUA_MAXCALLS) {
    int inuse = (int)(L->ci - L->base_ci);
    if (inuse + 1 < LUA_MAXCALLS) luaD_reallocCI(L, LUA_MAXCALLS);
  }
}

void luaD_callhook(lua_State* L, int event, int line) {
  lua_Hook hook = L->hook;
  if (!hook || !L->allowhook) return;
  ptrdiff_t top = savestack(L, L->top);
  ptrdiff_t ci_top = savestack(L, L->ci->top);
  lua_Debug ar;
  ar.event = event;
  ar.currentline = line;
  ar.i_ci = (int)(L->ci - L->base_ci);
  luaD_checkstack(L, LUA_MINSTACK);
  L->ci->top = L->top + LUA_MINSTACK;
  // Stops the hook from triggering itself through the calls it makes. If the hook throws, the line
  // that turns hooks back on is skipped, and luaD_pcall or lua_resume restores the saved flag.
  L->allowhook = 0;
  hook(L, &ar);
  L->allowhook = 1;
  L->ci->top = restorestack(L, ci_top);
  L->top = restorestack(L, top);
}

// ---- calls ----

// Collects the extra arguments of a vararg function into the table `arg'.
static void adjust_varargs(lua_State* L, int nfixargs, StkId base) {
  // With two fixed parameters and five arguments, the last three become arg[1] to arg[3] and n is
  // 3; with one argument, a nil is added and n is 0. base is not used after this line, because the
  // stack may move.
  int actual = (int)(L->top - base);
  if (actual < nfixargs) {
    luaD_checkstack(L, nfixargs - actual);
    for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  }
  actual -= nfixargs;
  Table* htab = luaH_new(L, actual, 1);
  for (int i = 0; i < actual; i++) setobj(luaH_setnum(L, htab, i + 1), L->top - actual + i);
  TObject nname;
  setsvalue(&nname, G(L)->nname);
  setnvalue(luaH_set(L, htab, &nname), (lua_Number)actual);
  L->top -= actual;
  sethvalue(L->top, htab);
  incr_top(L);
}

// Makes a non-function callable through its call tag method. The slots from func up shift by one,
// so [obj, a] becomes [handler, obj, a] and the object arrives as first argument. Callers must go
// on with the returned pointer.
StkId luaD_tryfuncTM(lua_State* L, StkId func) {
  const TObject* tm = luaT_gettmbyobj(L, func, TM_CALL);
  ptrdiff_t funcr = savestack(L, func);
  if (tm == nullptr || !ttisfunction(tm)) luaG_typeerror(L, func, "call");
  TObject tmv = *tm;
  incr_top(L);
  func = restorestack(L, funcr);
  for (StkId p = L->top - 1; p > func; p--) setobj(p, p - 1);
  setobj(func, &tmv);
  return func;
}

int luaD_precallC(lua_State* L, StkId func, int nresults) {
  ptrdiff_t funcr = savestack(L, func);
  luaD_checkstack(L, LUA_MINSTACK);
  CallInfo* ci = (L->ci == L->end_ci - 1) ? luaD_growCI(L) : ++L->ci;
  L->base = ci->base = restorestack(L, funcr) + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->state = CI_C;
  ci->nresults = nresults;
  ci->savedpc = nullptr;
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  // The function is found through L->base because the hook may have moved the stack. It returns
  // how many values at the top are its results.
  int n = (*clvalue(L->base - 1)->c.f)(L);
  // A negative count means a yield: the frame stays on the call stack, and resume finishes it
  // later with luaD_poscall.
  if (n < 0) return PCR_YIELD;
  luaD_poscall(L, nresults, L->top - n);
  return PCR_C;
}

StkId luaD_growforcall(lua_State* L, StkId func, int n) {
  ptrdiff_t funcr = savestack(L, func);
  luaD_growstack(L, n);
  return restorestack(L, funcr);
}

StkId luaD_varargs(lua_State* L, StkId func, int nfixargs) {
  ptrdiff_t funcr = savestack(L, func);
  adjust_varargs(L, nfixargs, func + 1);
  return restorestack(L, funcr);
}

void luaD_rethook(lua_State* L, StkId* firstResult) {
  ptrdiff_t fr = savestack(L, *firstResult);
  luaD_callhook(L, LUA_HOOKRET, -1);
  *firstResult = restorestack(L, fr);
}

namespace {
// Counts nested host calls per thread and over all threads. At a depth of 200 it raises an
// ordinary error; 201 to 224 are let through so that a handler can run; 225 throws LUA_ERRERR.
// When the constructor throws, the destructor does not run, so whoever catches the error must
// restore both counters, as luaD_pcall and lua_resume do.
struct CDepth {
  lua_State* L;
  explicit CDepth(lua_State* s) : L(s) {
    ++L->nCcalls;
    if (++G(L)->cdepth >= LUA_MAXCCALLS) {
      if (G(L)->cdepth == LUA_MAXCCALLS) {
        luaG_runerror(L, "C stack overflow");
      } else if (G(L)->cdepth >= LUA_MAXCCALLS + (LUA_MAXCCALLS >> 3)) {
        luaD_throw(L, LUA_ERRERR);
      }
    }
  }
  ~CDepth() {
    --L->nCcalls;
    --G(L)->cdepth;
  }
};
}  // namespace

void luaD_call(lua_State* L, StkId func, int nResults) {
  CDepth depth(L);
  if (luaD_precall(L, func, nResults) == PCR_LUA) {
    // CI_FRESH makes luaV_execute return here when this frame ends, instead of carrying on with
    // the caller's frame.
    L->ci->state |= CI_FRESH;
    luaV_execute(L);
  }
}

int luaD_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t old_top, ptrdiff_t ef) {
  unsigned short oldnCcalls = L->nCcalls;
  int oldDepth = G(L)->cdepth;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = L->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    // Upvalues must be closed before the error object overwrites the slot at oldtop, which one of
    // them may still refer to.
    luaF_close(L, oldtop);
    luaD_seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    G(L)->cdepth = oldDepth;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  L->errfunc = old_errfunc;
  if (status == LUA_ERRMEM) luaC_releaseaftermemoryerror(L);
  return status;
}

// ---- coroutines ----

static void resume(lua_State* L, void* ud) {
  // At the base level this is a first start, with the function just below its arguments. Otherwise
  // the arguments become the results of the call that yielded: if it wanted 2 and gets 1, the
  // second is nil.
  int nargs = *(int*)ud;
  CallInfo* ci = L->ci;
  if (ci == L->base_ci) {
    StkId firstArg = L->top - nargs;
    if (luaD_precall(L, firstArg - 1, LUA_MULTRET) != PCR_LUA) return;
    L->ci->state |= CI_FRESH;
  } else {
    // finish the interrupted call of the yielding host function
    ci->state &= ~CI_YIELD;
    int wanted = ci->nresults;
    luaD_poscall(L, wanted, L->top - nargs);
    // A fixed result count gives the Lua frame its full top back. For LUA_MULTRET the top stays
    // just after the last result, which marks how many there are.
    if (wanted >= 0) L->top = L->ci->top;
  }
  luaV_execute(L);
}

static int resume_error(lua_State* L, const char* msg) {
  L->top = L->ci->base;
  setsvalue(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

int lua_resume(lua_State* L, int nargs) {
  if (L->ci == L->base_ci) {
    // A start needs a function below the arguments: with 2 arguments, top - base must be at least
    // 3. A finished coroutine with an empty stack fails because 0 >= 0.
    if (L->status != 0 || nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  } else if (!lua_isyielded(L)) {
    return resume_error(L, "cannot resume non-suspended coroutine");
  }
  lu_byte old_allowhooks = L->allowhook;
  int oldDepth = G(L)->cdepth;
  // The depth is shared by all threads, so coroutines that resume one another also run into the
  // limit.
  if (++G(L)->cdepth >= LUA_MAXCCALLS) {
    G(L)->cdepth = oldDepth;
    return resume_error(L, "C stack overflow");
  }
  int status = luaD_rawrunprotected(L, resume, &nargs);
  G(L)->cdepth = oldDepth;
  if (status != 0) {
    L->status = (lu_byte)status;  // dead
    // Unlike luaD_pcall, this drops every frame. The nonzero status makes later resumes fail, and
    // the error object is left at the base.
    L->ci = L->base_ci;
    L->base = L->ci->base;
    L->nCcalls = 0;
    luaF_close(L, L->base);
    luaD_seterrorobj(L, status, L->base);
    L->allowhook = old_allowhooks;
    restore_stack_limit(L);
    if (status == LUA_ERRMEM) luaC_releaseaftermemoryerror(L);
  }
  return status;
}

// The yielding call stays on the call stack, marked, until a resume finishes it.
int lua_isyielded(lua_State* L) { return L->ci != L->base_ci && (L->ci->state & CI_YIELD) != 0; }

int lua_yield(lua_State* L, int nresults) {
  CallInfo* ci = L->ci;
  // A host call nested in this thread has C++ frames that a later resume could not re-enter.
  if (L->nCcalls > 0) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  if (ci->state & CI_C) {
    // The caller must be a Lua frame, since resume continues in luaV_execute. The base record is
    // marked CI_C, so a host function used as the coroutine's body is refused too.
    if ((ci - 1)->state & CI_C) luaG_runerror(L, "cannot yield a C function");
    if (L->top - nresults > L->base) {
      // Moves the yielded values down to the frame's base. With 5 values and nresults 2, slots 3
      // and 4 go to 0 and 1. Ascending order never overwrites a value still to be copied.
      for (int i = 0; i < nresults; i++) setobj(L->base + i, L->top - nresults + i);
      L->top = L->base + nresults;
    }
  }
  ci->state |= CI_YIELD;
  return -1;
}

// ---- protected parser ----

namespace {
// Packs the parser's inputs behind the single pointer a Pfunc receives. The buffer lives outside
// the protected call, so it is freed whether or not parsing fails.
struct SParser {
  ZIO* z;
  Mbuffer buff;
  int bin;
};
}  // namespace

static void f_parser(lua_State* L, void* ud) {
  SParser* p = (SParser*)ud;
  luaC_checkGC(L);
  // A text chunk that opens with the UTF-16 byte order mark has both bytes skipped and its stream
  // flagged as wide before the parser reads on.
  if (!p->bin && luaZ_lookahead_2(p->z) == 0xFEFF) {
    zgetc(p->z);
    zgetc(p->z);
    p->z->wide = 1;
  }
  Proto* tf = p->bin ? luaU_undump(L, p->z, &p->buff) : luaY_parser(L, p->z, &p->buff);
  Closure* cl = luaF_newLclosure(L, 0, gt(L));
  cl->l.p = tf;
  setclvalue(L->top, cl);
  incr_top(L);
}

int luaD_protectedparser(lua_State* L, ZIO* z, int bin) {
  SParser p;
  p.z = z;
  p.bin = bin;
  luaZ_initbuffer(L, &p.buff);
  int status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), L->errfunc);
  luaZ_freebuffer(L, &p.buff);
  return status;
}

// ---- state creation ----

static void stack_init(lua_State* L1, lua_State* L) {
  // Memory is requested through L, so a failure is raised there and not in the half-built L1. For
  // the main thread both are the same state.
  L1->stack = luaM_newvector(L, BASIC_STACK_SIZE + EXTRA_STACK, TObject);
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  for (int i = 0; i < L1->stacksize; i++) setnilvalue(L1->stack + i);
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  L1->base_ci = luaM_newvector(L, BASIC_CI_SIZE, CallInfo);
  L1->ci = L1->base_ci;
  L1->ci->state = CI_C;
  L1->ci->nresults = 0;
  L1->ci->savedpc = nullptr;
  L1->ci->tailcalls = 0;
  setnilvalue(L1->top++);  // the "function" of the base level
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci;
}

// Null pointers and zero sizes let a state be torn down even if building it fails partway. l_G is
// left for the caller to set.
static void preinit_state(lua_State* L) {
  L->tt = LUA_TTHREAD;
  L->marked = 0;
  L->next = nullptr;
  L->stack = nullptr;
  L->stacksize = 0;
  L->errfunc = 0;
  L->nCcalls = 0;
  L->base_ci = L->ci = nullptr;
  L->size_ci = 0;
  L->hook = nullptr;
  L->hookmask = 0;
  L->basehookcount = 0;
  L->allowhook = 1;
  L->hookcount = 0;
  L->openupval = nullptr;
  L->status = 0;
  L->gclist = nullptr;
  setnilvalue(gt(L));
}

// The part of lua_open that can throw. The string table comes first because later steps create
// strings. The memory error text is made and fixed now, before memory can run short.
static void f_luaopen(lua_State* L, void* ud) {
  global_State* g = G(L);
  luaS_resize(L, MINSTRTABSIZE);
  stack_init(L, L);
  luaT_initdefaultmts(L);
  sethvalue(gt(L), luaH_new(L, 0, 4));
  sethvalue(registry(L), luaH_new(L, 4, 0));
  luaT_init(L);
  luaX_init(L);
  luaS_fix(luaS_newliteral(L, "not enough memory"));
  g->nname = luaS_newliteral(L, "n");
  luaS_fix(g->nname);
  g->GCthreshold = 4 * g->nblocks;
}

static void close_state(lua_State* L) {
  global_State* g = G(L);
  luaF_close(L, L->stack);
  while (g->rootgc) luaC_sweepall(L);
  luaC_sweepall(L);
  luaS_freeall(L);
  luaM_freearray(L, g->strt.hash, g->strt.size, GCObject*);
  luaZ_freebuffer(L, &g->buff);
  luaM_freearray(L, L->base_ci, L->size_ci, CallInfo);
  luaM_freearray(L, L->stack, L->stacksize, TObject);
  // The last two blocks go straight to the allocator, because luaM_realloc would update a counter
  // inside g. Both values are copied out before g is gone.
  lua_Alloc frealloc = g->frealloc;
  void* ud = g->ud;
  frealloc(ud, L, sizeof(lua_State), 0);
  frealloc(ud, g, sizeof(global_State), 0);
}

lua_State* lua_open() {
  lua_Alloc frealloc = luaHelper_defaultAlloc;
  void* ud = luaHelper_ud;
  // luaM_malloc needs a global state to count in, so these first two blocks are requested directly
  // and added to nblocks by hand below.
  lua_State* L = (lua_State*)frealloc(ud, nullptr, 0, sizeof(lua_State));
  if (L == nullptr) return nullptr;
  global_State* g = (global_State*)frealloc(ud, nullptr, 0, sizeof(global_State));
  if (g == nullptr) {
    frealloc(ud, L, sizeof(lua_State), 0);
    return nullptr;
  }
  preinit_state(L);
  L->l_G = g;
  g->frealloc = frealloc;
  g->ud = ud;
  g->mainthread = L;
  g->GCthreshold = 0;  // no collection while building
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.hash = nullptr;
  setnilvalue(registry(L));
  luaZ_initbuffer(L, &g->buff);
  g->panic = nullptr;
  g->rootgc = nullptr;
  g->tmudata = nullptr;
  g->nblocks = sizeof(lua_State) + sizeof(global_State);
  g->emptymt = nullptr;
  g->cdepth = 0;
  g->nprotected = 0;
  g->gcrunning = true;
  for (int i = 0; i < NUM_TAGS; i++) setnilvalue(&g->mt[i]);
  for (int i = 0; i < TM_N; i++) g->tmname[i] = nullptr;
  g->nname = nullptr;
  g->sizecache = nullptr;
  g->nexthint = -1;
  if (luaD_rawrunprotected(L, f_luaopen, nullptr) != 0) {
    close_state(L);
    return nullptr;
  }
  g->gcrunning = false;
  return L;
}

static void callallgcTM(lua_State* L, void* ud) { luaC_callGCTM(L); }

void lua_close(lua_State* L) {
  L = G(L)->mainthread;
  luaF_close(L, L->stack);
  luaC_separatealludata(L);
  L->errfunc = 0;
  // An error in a finalizer ends the pass, so the stack is reset and another pass started until
  // one completes without error.
  do {
    L->ci = L->base_ci;
    L->base = L->top = L->ci->base;
    L->nCcalls = 0;
  } while (luaD_rawrunprotected(L, callallgcTM, nullptr) != 0);
  close_state(L);
}

lua_State* luaE_newthread(lua_State* L) {
  lua_State* L1 = (lua_State*)luaM_malloc(L, sizeof(lua_State));
  preinit_state(L1);
  L1->l_G = G(L);
  // Linked into the collector's list before stack_init, so that if that allocation throws, the
  // thread is still owned and can be freed.
  L1->next = G(L)->rootgc;
  G(L)->rootgc = (GCObject*)L1;
  stack_init(L1, L);
  setobj(gt(L1), gt(L));
  return L1;
}

void luaE_freethread(lua_State* L, lua_State* L1) {
  // Closures may still reach the thread's open upvalues: close them, keeping them alive this cycle.
  luaF_close(L1, L1->stack, 1);
  // The recorded sizes must be exact to keep nblocks right, and L1 itself goes last because they
  // are read from it.
  luaM_freearray(L, L1->base_ci, L1->size_ci, CallInfo);
  luaM_freearray(L, L1->stack, L1->stacksize, TObject);
  luaM_freelem(L, L1);
}
