// The C API: the only way into the interpreter.
#include <cstring>

#include "ldebug.h"
#include "lfunc.h"
#include "lgc.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lua.h"
#include "lvm.h"

// Only moves the top: the slot must already be reserved and filled, or the stack would expose an
// old value.
#define api_incr_top(L) { (L)->top++; }

// Resolves indexes that are not positive. Those above LUA_REGISTRYINDEX count back from the top,
// two fixed ones name the registry and the globals, and lower ones select an upvalue of the
// running C function or, below LUA_REGISTRYSLOTBASE, an integer slot of the registry. Null means
// the running function has no such upvalue.
static TObject* negindex(lua_State* L, int idx) {
  if (idx > LUA_REGISTRYINDEX) return L->top + idx;
  switch (idx) {
    case LUA_REGISTRYINDEX: return registry(L);
    case LUA_GLOBALSINDEX: return gt(L);
    default: {
      if (idx < LUA_REGISTRYSLOTBASE) {
        // integer slots of the registry: read-only view of registry[n]
        int n = LUA_REGISTRYSLOTBASE - idx;
        return const_cast<TObject*>(luaH_getnum(hvalue(registry(L)), n));
      }
      // The slot just below base holds the function being run. The subtraction turns
      // LUA_GLOBALSINDEX - 1 into upvalue 1, stored at upvalue[0].
      TObject* func = (L->base - 1);
      idx = LUA_GLOBALSINDEX - idx;
      if (ttisfunction(func) && iscfunction(func) && idx <= clvalue(func)->c.nupvalues)
        return &clvalue(func)->c.upvalue[idx - 1];
      return nullptr;
    }
  }
}

// The tolerant lookup: a positive index beyond the top gives null, which the access functions
// below report as "none", 0 or null instead of reading a stale slot.
static TObject* luaA_indexAcceptable(lua_State* L, int idx) {
  if (idx > 0) {
    TObject* o = L->base + (idx - 1);
    if (o >= L->top) return nullptr;
    return o;
  }
  return negindex(L, idx);
}

// The strict lookup: a positive index is not compared with the top, so the caller must name a slot
// that exists.
static TObject* luaA_index(lua_State* L, int idx) {
  if (idx > 0) return L->base + (idx - 1);
  return negindex(L, idx);
}

// Every push grows the stack when the reserved room is used up.
static inline void pushroom(lua_State* L) { luaD_checkstack(L, 1); }

static void luaA_pushobject(lua_State* L, const TObject* o) {
  // Copied before making room, because o may point into the stack and growing the stack can move
  // it.
  TObject v = *o;
  pushroom(L);
  setobj(L->top, &v);
  api_incr_top(L);
}

int lua_checkstack(lua_State* L, int size) {
  // The limit applies to the slots of the current call, counted from base, and exceeding it is
  // reported with 0 rather than raised as an error.
  if ((L->top - L->base + size) > LUA_MAXCSTACK) return 0;
  luaD_checkstack(L, size);
  // The call's own limit must cover the new room too; it is read after the growth, which may have
  // moved the stack.
  if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  return 1;
}

// Moves the top n values in their order and pops them from the source only after all are copied.
// Only references are copied, so both threads must belong to the same global state.
void lua_xmove(lua_State* from, lua_State* to, int n) {
  for (int i = 0; i < n; i++) {
    pushroom(to);
    setobj(to->top, from->top - n + i);
    to->top++;
  }
  from->top -= n;
}

lua_CFunction lua_atpanic(lua_State* L, lua_CFunction panicf) {
  // The panic function cannot be replaced: an unprotected error always ends the process.
  return nullptr;
}

lua_State* lua_newthread(lua_State* L) {
  // Collecting before the thread is created matters: until it is pushed, nothing refers to it. The
  // returned pointer is good only while the thread stays referenced, at first by this stack slot.
  luaC_checkGC(L);
  lua_State* L1 = luaE_newthread(L);
  pushroom(L);
  setthvalue(L->top, L1);
  api_incr_top(L);
  return L1;
}

lua_State* lua_mainthread(lua_State* L) { return G(L)->mainthread; }

// ---- basic stack manipulation ----

int lua_gettop(lua_State* L) { return (int)(L->top - L->base); }

// Raising the top fills the new slots with nil, so no old values reappear; lowering it just drops
// the values above.
void lua_settop(lua_State* L, int idx) {
  if (idx >= 0) {
    if (L->base + idx > L->stack_last) luaD_checkstack(L, (int)(L->base + idx - L->top));
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
    if (L->ci->top < L->top) L->ci->top = L->top;
  } else {
    // -1 leaves the top where it is and -3 drops two values.
    L->top += idx + 1;
  }
  // The status is cleared only when the stack is emptied at the base call level; emptying it
  // inside a running function leaves the status alone.
  if (L->ci == L->base_ci && L->top == L->base) L->status = 0;
}

void lua_remove(lua_State* L, int idx) {
  StkId p = luaA_index(L, idx);
  while (++p < L->top) setobj(p - 1, p);
  L->top--;
}

void lua_insert(lua_State* L, int idx) {
  StkId p = luaA_index(L, idx);
  // Uses the slot at the top as scratch space, so one free slot is needed there. Inserting at 1
  // into a, b, c shifts to a, a, b with c in the scratch slot, and then c is stored at 1. The top
  // does not move.
  for (StkId q = L->top; q > p; q--) setobj(q, q - 1);
  setobj(p, L->top);
}

void lua_replace(lua_State* L, int idx) {
  // Other code takes the globals slot as a table without asking, as lua_pushcclosure does, so
  // anything else is refused here.
  if (idx == LUA_GLOBALSINDEX && !ttistable(L->top - 1)) {
    luaG_runerror(L, "table expected");
  }
  TObject* o = luaA_index(L, idx);
  // The shared nil object stands for missing entries everywhere, so writing to it would change
  // them all. The value is popped whether or not it was stored.
  if (o != &luaO_nilobject && o != nullptr) setobj(o, L->top - 1);
  L->top--;
}

void lua_pushvalue(lua_State* L, int idx) { luaA_pushobject(L, luaA_index(L, idx)); }

// ---- access functions ----

int lua_type(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == nullptr) ? LUA_TNONE : o->tt;
}

const char* lua_typename(lua_State* L, int t) { return (t == LUA_TNONE) ? "no value" : luaT_typenames[t]; }

int lua_iscfunction(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == nullptr) ? 0 : iscfunction(o);
}

int lua_isnumber(lua_State* L, int idx) {
  TObject n;
  const TObject* o = luaA_indexAcceptable(L, idx);
  // A text that converts also counts as a number; n only takes the converted value, and the stack
  // slot keeps its text.
  return (o != nullptr && tonumber(o, &n));
}

int lua_isstring(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  return (t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING);
}

int lua_isuserdata(lua_State* L, int idx) {
  const TObject* o = luaA_indexAcceptable(L, idx);
  return (o != nullptr && (ttisuserdata(o) || ttislightuserdata(o)));
}

int lua_rawequal(lua_State* L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : luaO_rawequalObj(o1, o2);
}

int lua_equal(lua_State* L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : equalobj(L, o1, o2);
}

int lua_lessthan(lua_State* L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : luaV_lessthan(L, o1, o2);
}

lua_Number lua_tonumber(lua_State* L, int idx) {
  TObject n;
  const TObject* o = luaA_indexAcceptable(L, idx);
  // Lua's tonumber macro leaves o pointing at n when a text was converted, so reading through o
  // serves both cases.
  if (o != nullptr && tonumber(o, &n)) return nvalue(o);
  return 0;
}

int lua_toboolean(lua_State* L, int idx) {
  const TObject* o = luaA_indexAcceptable(L, idx);
  return (o != nullptr) && !l_isfalse(o);
}

const char* lua_tostring(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  if (ttisstring(o)) return svalue(o);
  // The number is turned into a string in its stack slot, so the value's type changes for later
  // readers. Do not use this on a key during lua_next, which needs the original key to go on.
  if (ttisnumber(o) && luaV_tostring(L, o)) return svalue(o);
  return nullptr;
}

const lua_WChar* lua_towstring(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  if (ttiswstring(o)) return getwstr(tsvalue(o));
  // Numbers convert in place to wide text here, but an 8-bit string gives null: the two string
  // kinds are not converted into each other.
  if (ttisnumber(o) && luaV_towstring(L, o)) return getwstr(tsvalue(o));
  return nullptr;
}

size_t lua_strlen(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return 0;
  if (ttisstring(o) || ttiswstring(o)) return tsvalue(o)->len;
  // As in lua_tostring, a number becomes an 8-bit string in its slot, and the length is that of
  // its text.
  if (ttisnumber(o) && luaV_tostring(L, o)) return tsvalue(o)->len;
  return 0;
}

lua_CFunction lua_tocfunction(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == nullptr || !iscfunction(o)) ? nullptr : clvalue(o)->c.f;
}

void* lua_touserdata(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  switch (o->tt) {
    case LUA_TUSERDATA: {
      Udata* u = uvalue(o);
      // The low bit of len marks a userdata that holds just a pointer, as lua_newuserdatabox
      // makes; the caller then gets that pointer instead of the payload's address.
      if (u->len & 1) {
        void* p;
        memcpy(&p, udata_payload(u), sizeof(p));
        return p;
      }
      return udata_payload(u);
    }
    case LUA_TLIGHTUSERDATA: return pvalue(o);
    default: return nullptr;
  }
}

lua_State* lua_tothread(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == nullptr || !ttisthread(o)) ? nullptr : thvalue(o);
}

const void* lua_topointer(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  switch (o->tt) {
    case LUA_TTABLE: return hvalue(o);
    case LUA_TFUNCTION: return clvalue(o);
    case LUA_TTHREAD: return thvalue(o);
    case LUA_TUSERDATA:
    // Goes through lua_touserdata, so two boxes around the same pointer give the same result
    // although they are separate objects.
    case LUA_TLIGHTUSERDATA: return lua_touserdata(L, idx);
    default: return nullptr;
  }
}

// ---- push functions ----

void lua_pushnil(lua_State* L) {
  pushroom(L);
  setnilvalue(L->top);
  api_incr_top(L);
}

void lua_pushnumber(lua_State* L, lua_Number n) {
  pushroom(L);
  setnvalue(L->top, n);
  api_incr_top(L);
}

void lua_pushlstring(lua_State* L, const char* s, size_t len) {
  // The collector gets its chance before the string exists, since a new string is reachable only
  // once it lies on the stack.
  luaC_checkGC(L);
  pushroom(L);
  setsvalue(L->top, luaS_newlstr(L, s, len));
  api_incr_top(L);
}

void lua_pushstring(lua_State* L, const char* s) {
  // Null becomes nil rather than an error. Other text ends at its first zero byte; lua_pushlstring
  // takes text with zeros inside.
  if (s == nullptr) lua_pushnil(L);
  else lua_pushlstring(L, s, strlen(s));
}

void lua_pushlwstring(lua_State* L, const lua_WChar* units, size_t n) {
  pushroom(L);
  setsvalue(L->top, luaS_newlwstr(L, units, n));
  api_incr_top(L);
}

void lua_pushwstring(lua_State* L, const lua_WChar* units) {
  if (units == nullptr) {
    lua_pushnil(L);
    return;
  }
  size_t n = 0;
  while (units[n]) n++;
  lua_pushlwstring(L, units, n);
}

const char* lua_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  luaC_checkGC(L);
  lua_checkstack(L, 4);
  return luaO_pushvfstring(L, fmt, argp);
}

const char* lua_pushfstring(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char* ret = lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  Closure* cl = luaF_newCclosure(L, n);
  cl->c.f = fn;
  // The closure takes the globals of the creating thread as its environment.
  sethvalue(&cl->c.g, hvalue(gt(L)));
  // The top drops first, then the loop copies from the last value back to the first, so the value
  // pushed first becomes upvalue 1. The caller must have pushed n values.
  L->top -= n;
  while (n--) setobj(&cl->c.upvalue[n], L->top + n);
  pushroom(L);
  setclvalue(L->top, cl);
  api_incr_top(L);
}

void lua_pushboolean(lua_State* L, int b) {
  pushroom(L);
  setbvalue(L->top, (b != 0));
  api_incr_top(L);
}

void lua_pushlightuserdata(lua_State* L, void* p) {
  pushroom(L);
  setpvalue(L->top, p);
  api_incr_top(L);
}

// ---- get functions ----

void lua_gettable(lua_State* L, int idx) {
  StkId t = luaA_index(L, idx);
  // The result replaces the key in its slot, so the stack height is unchanged. Metamethods may run
  // here and may raise errors.
  luaV_gettable(L, t, L->top - 1, L->top - 1);
}

void lua_rawget(lua_State* L, int idx) {
  // Asks no metamethod and does not check the type: the value at idx must be a table. The result
  // replaces the key.
  StkId t = luaA_index(L, idx);
  setobj(L->top - 1, luaH_get(hvalue(t), L->top - 1));
}

void lua_rawgeti(lua_State* L, int idx, int n) {
  StkId o = luaA_index(L, idx);
  luaA_pushobject(L, luaH_getnum(hvalue(o), n));
}

void lua_newtable(lua_State* L) {
  luaC_checkGC(L);
  pushroom(L);
  sethvalue(L->top, luaH_new(L, 0, 0));
  api_incr_top(L);
}

int lua_getmetatable(lua_State* L, int objindex) {
  StkId obj = luaA_indexAcceptable(L, objindex);
  // Nothing is pushed when 0 is returned, so callers must test the result before they pop.
  if (obj == nullptr) return 0;
  Table* mt = luaT_getmetatable(L, obj);
  if (mt == nullptr) return 0;
  pushroom(L);
  sethvalue(L->top, mt);
  api_incr_top(L);
  return 1;
}

void lua_getfenv(lua_State* L, int idx) {
  StkId o = luaA_index(L, idx);
  TObject v;
  if (ttisfunction(o)) v = clvalue(o)->c.g;
  else v = *gt(L);
  luaA_pushobject(L, &v);
}

void lua_getdefaultmetatable(lua_State* L, int type) { luaA_pushobject(L, &G(L)->mt[type]); }

int lua_getn(lua_State* L, int idx) {
  StkId t = luaA_index(L, idx);
  Table* h = hvalue(t);
  const TObject* n = luaH_getstr(h, G(L)->nname);
  // Only a size an int holds counts: a negative one would reach callers that count results with it.
  if (ttisnumber(n) && nvalue(n) >= 0 && nvalue(n) < 2147483648.0) return (int)nvalue(n);
  return luaH_getn(h);
}

// ---- set functions ----

void lua_settable(lua_State* L, int idx) {
  StkId t = luaA_index(L, idx);
  // The key lies below the value, and both are popped afterwards, so a relative idx must count
  // them.
  luaV_settable(L, t, L->top - 2, L->top - 1);
  L->top -= 2;
}

void lua_rawset(lua_State* L, int idx) {
  StkId t = luaA_index(L, idx);
  TObject v = *(L->top - 1);
  // luaH_set makes the entry if it is missing, which can rebuild the table, so the returned slot
  // is filled at once and not kept.
  setobj(luaH_set(L, hvalue(t), L->top - 2), &v);
  L->top -= 2;
}

void lua_rawseti(lua_State* L, int idx, int n) {
  StkId o = luaA_index(L, idx);
  TObject v = *(L->top - 1);
  setobj(luaH_setnum(L, hvalue(o), n), &v);
  L->top--;
}

int lua_setmetatable(lua_State* L, int objindex) {
  StkId obj = luaA_index(L, objindex);
  TObject* mt = L->top - 1;
  // Nil selects the shared emptymt instead of a null pointer, which leaves null free to mean
  // "neither nil nor a table".
  Table* newmt = ttisnil(mt) ? G(L)->emptymt : (ttistable(mt) ? hvalue(mt) : nullptr);
  int res = 1;
  if (newmt == nullptr) {
    res = 0;
  } else {
    switch (obj->tt) {
      case LUA_TTABLE: hvalue(obj)->metatable = newmt; break;
      case LUA_TUSERDATA: uvalue(obj)->metatable = newmt; break;
      // Other types have no metatable of their own; theirs is set for the whole type through
      // lua_setdefaultmetatable. The value is popped even on this failure.
      default: res = 0; break;
    }
  }
  L->top--;
  return res;
}

int lua_setfenv(lua_State* L, int idx) {
  // Looked up before the pop, so a relative idx counts the table on top; that table is then still
  // read from the slot just above the new top.
  StkId o = luaA_index(L, idx);
  L->top--;
  if (!ttistable(L->top) || !ttisfunction(o)) return 0;
  clvalue(o)->c.g = *(L->top);
  return 1;
}

void lua_setdefaultmetatable(lua_State* L, int type) {
  TObject* v = L->top - 1;
  // A value that is no table is dropped without effect, and the old entry stays.
  if (ttistable(v)) G(L)->mt[type] = *v;
  L->top--;
}

// ---- calls ----

void lua_call(lua_State* L, int nargs, int nresults) {
  // The function lies below its arguments. Errors are not caught here and pass on to the nearest
  // protected call.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
}

namespace {
// luaD_pcall hands its callback a single pointer, so the call's arguments travel in this struct.
struct CallS {
  StkId func;
  int nresults;
};
}  // namespace

static void f_call(lua_State* L, void* ud) {
  CallS* c = (CallS*)ud;
  luaD_call(L, c->func, c->nresults);
}

int lua_pcall(lua_State* L, int nargs, int nresults, int errfunc) {
  // Kept as an offset because the stack may move during the call; 0 stands for no handler.
  ptrdiff_t func = (errfunc == 0) ? 0 : savestack(L, luaA_index(L, errfunc));
  CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  // The saved position of the function is where the stack is cut back to after an error, which
  // removes the function and its arguments.
  return luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
}

namespace {
struct CCallS {
  lua_CFunction func;
  void* ud;
};
}  // namespace

static void f_Ccall(lua_State* L, void* ud) {
  CCallS* c = (CCallS*)ud;
  // The closure is made inside the protected call, so running out of memory here is returned as a
  // status by lua_cpcall instead of going unprotected.
  Closure* cl = luaF_newCclosure(L, 0);
  cl->c.f = c->func;
  sethvalue(&cl->c.g, hvalue(gt(L)));
  setclvalue(L->top, cl);
  incr_top(L);
  setpvalue(L->top, c->ud);
  incr_top(L);
  luaD_call(L, L->top - 2, 0);
}

int lua_cpcall(lua_State* L, lua_CFunction func, void* ud) {
  CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

int lua_load(lua_State* L, lua_Chunkreader reader, void* data, const char* chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(L, &z, reader, data, chunkname);
  // Peeks at the first byte without consuming it. 0x1B, the escape character that starts a
  // precompiled Lua chunk, selects the binary loader; anything else is parsed as source.
  int c = luaZ_lookahead(&z);
  return luaD_protectedparser(L, &z, c == 0x1B);
}

int lua_dump(lua_State* L, lua_Chunkwriter writer, void* data) {
  if (L->top <= L->base) return 0;
  const TObject* o = L->top - 1;
  // Only the prototype is written, so C functions and functions with upvalues are refused with 0.
  // The function stays on the stack.
  if (!ttisfunction(o) || clvalue(o)->c.isC || clvalue(o)->l.nupvalues != 0) return 0;
  luaU_dump(L, clvalue(o)->l.p, writer, data);
  return 1;
}

// ---- garbage collection ----

#define GCscalel(x) ((x) >> 10)
// The API counts in units of 1024 bytes, rounded down: 2047 bytes read as 1.
#define GCscale(x) ((int)GCscalel(x))
#define GCunscale(x) ((size_t)(x) << 10)

int lua_getgcthreshold(lua_State* L) { return GCscale(G(L)->GCthreshold); }
int lua_getgccount(lua_State* L) { return GCscale(G(L)->nblocks); }

void lua_setgcthreshold(lua_State* L, int newthreshold) {
  // The cast turns a negative threshold into a huge one, so it means no limit, and the comparison
  // keeps the shift in GCunscale from overflowing.
  if ((size_t)newthreshold > GCscalel(MAX_SIZET)) G(L)->GCthreshold = MAX_SIZET;
  else G(L)->GCthreshold = GCunscale(newthreshold);
  // Checked at once so that a lowered threshold takes effect now; 0 therefore forces a collection.
  luaC_checkGC(L);
}

// ---- miscellaneous ----

const char* lua_version() { return LUA_VERSION; }

// Does not return; the int result lets a C function write "return lua_error(L)".
int lua_error(lua_State* L) { luaG_errormsg(L); }

int lua_next(lua_State* L, int idx) {
  StkId t = luaA_index(L, idx);
  // The key on top is replaced by the next one and its value is written just above, which the
  // increment below then claims. At the end the key is popped and nothing is left to clean up.
  int more = luaH_next(L, hvalue(t), L->top - 1);
  if (more) {
    pushroom(L);
    api_incr_top(L);
  } else {
    L->top -= 1;
  }
  return more;
}

void lua_concat(lua_State* L, int n) {
  if (n >= 2) {
    luaC_checkGC(L);
    // The result lands in the lowest of the n slots, so three operands drop two slots. With n = 1
    // the value stays as it is, unconverted.
    luaV_concat(L, n, (int)(L->top - L->base) - 1);
    L->top -= (n - 1);
  } else if (n == 0) {
    pushroom(L);
    setsvalue(L->top, luaS_newlstr(L, nullptr, 0));
    api_incr_top(L);
  }
}

void* lua_newuserdata(lua_State* L, size_t size) {
  luaC_checkGC(L);
  Udata* u = luaS_newudata(L, size, false);
  pushroom(L);
  setuvalue(L->top, u);
  api_incr_top(L);
  return udata_payload(u);
}

void lua_newuserdatabox(lua_State* L, void* p) {
  Udata* u = luaS_newudata(L, sizeof(void*), true);
  // Only the pointer is stored; what it points to is not copied and must live as long as scripts
  // can reach the box.
  memcpy(udata_payload(u), &p, sizeof(p));
  pushroom(L);
  setuvalue(L->top, u);
  api_incr_top(L);
}

// ---- upvalues ----

static const char* aux_upvalue(lua_State* L, int funcindex, int n, TObject** val) {
  StkId fi = luaA_index(L, funcindex);
  if (!ttisfunction(fi)) return nullptr;
  Closure* f = clvalue(fi);
  if (f->c.isC) {
    if (n > f->c.nupvalues) return nullptr;
    *val = &f->c.upvalue[n - 1];
    return "";
  }
  Proto* p = f->l.p;
  if (n > p->sizeupvalues) return nullptr;
  *val = f->l.upvals[n - 1]->v;
  return getstr(p->upvalues[n - 1]);
}

const char* lua_getupvalue(lua_State* L, int funcindex, int n) {
  TObject* val;
  const char* name = aux_upvalue(L, funcindex, n, &val);
  if (name) luaA_pushobject(L, val);
  return name;
}

const char* lua_setupvalue(lua_State* L, int funcindex, int n) {
  TObject* val;
  const char* name = aux_upvalue(L, funcindex, n, &val);
  if (name) {
    // Popped only on success; with a null result the value is still on the stack. A Lua upvalue
    // can be shared, so other closures holding it see the new value too.
    L->top--;
    setobj(val, L->top);
  }
  return name;
}
