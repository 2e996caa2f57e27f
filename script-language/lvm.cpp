/*
 * Runs Lua bytecode and supplies the value operations it needs: number and string conversion,
 * indexing, comparison, concatenation and arithmetic. The execution loop handles common cases
 * inline, such as two numbers or a plain table hit, and passes the rest to slower helpers, which
 * try conversions or tag methods and raise an error when nothing applies. Tag methods run through
 * luaD_call, which may move the stack, so helpers keep offsets or copies across it and the loop
 * reloads its cached base, frame and hook mask afterwards. Calls between Lua functions reuse the
 * same loop by switching frames instead of recursing.
 */
#include "lvm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ldebug.h"
#include "lfunc.h"
#include "lgc.h"
#include "lopcodes.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"

// ---- conversions ----

const TObject* luaV_tonumber(const TObject* obj, TObject* n) {
  lua_Number num;
  // Callers must read the returned pointer, not n: a number comes back as obj itself and n stays
  // unset. Only a string that parses as a number fills n; anything else gives null.
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  if (ttiswstring(obj) && luaO_wstr2d(getwstr(tsvalue(obj)), &num)) {
    setnvalue(n, num);
    return n;
  }
  return nullptr;
}

// "%.14g", with a fast path for integers of at most 14 digits (which it prints exactly).
static int formatNumber(char* buff, lua_Number n) {
  // The range test comes first so that the cast to long long cannot overflow. Negative zero is
  // left to snprintf, which prints it as "-0", while the digit loop would lose the sign.
  if (n > -1e14 && n < 1e14 && n == (lua_Number)(long long)n && !(n == 0 && std::signbit(n))) {
    long long v = (long long)n;
    char tmp[24];
    int len = 0;
    bool negative = v < 0;
    // Negating in unsigned arithmetic gives the magnitude without signed overflow. For -120, u is
    // 120, tmp collects "021" from the lowest digit up, and buff receives "-120" with a length of
    // 4.
    unsigned long long u = negative ? 0ull - (unsigned long long)v : (unsigned long long)v;
    do {
      tmp[len++] = (char)('0' + u % 10);
      u /= 10;
    } while (u);
    int pos = 0;
    if (negative) buff[pos++] = '-';
    while (len) buff[pos++] = tmp[--len];
    buff[pos] = '\0';
    return pos;
  }
  return snprintf(buff, 32, "%.14g", n);
}

// Converts in place: the number in the slot is replaced by its string. It returns 0 for every
// non-number, including a value that is already a string, so callers test for strings separately.
int luaV_tostring(lua_State* L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int len = formatNumber(s, nvalue(obj));
  setsvalue(obj, luaS_newlstr(L, s, (size_t)len));
  return 1;
}

int luaV_towstring(lua_State* L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  lua_WChar w[32];
  int len = formatNumber(s, nvalue(obj));
  // The formatted number holds only single-byte characters, so widening each one is a complete
  // conversion.
  for (int i = 0; i < len; i++) w[i] = (lua_WChar)(unsigned char)s[i];
  setsvalue(obj, luaS_newlwstr(L, w, (size_t)len));
  return 1;
}

// Saturates instead of wrapping: negatives become 0, values past the top become 4294967295, and
// fractions are cut, so 3.9 gives 3. NaN is caught first because it fails both range tests and
// would reach a cast that is undefined for it.
uint32_t luaV_tobit32(lua_Number x) {
  if (x != x) return 2147483648u;
  if (x <= 0) return 0;
  if (x >= 4294967295.0) return 4294967295u;
  return (uint32_t)x;
}

// ---- tag-method calls ----

// The handler and its arguments may point into the stack, which growing it moves: copy them first.
static void callTMres(lua_State* L, StkId res, const TObject* f, const TObject* p1, const TObject* p2) {
  TObject fv = *f, v1 = *p1, v2 = *p2;
  // res is kept as an offset because both the stack check and the call may reallocate the stack;
  // the old pointer would then dangle.
  ptrdiff_t result = savestack(L, res);
  luaD_checkstack(L, 3);
  setobj(L->top, &fv);
  setobj(L->top + 1, &v1);
  setobj(L->top + 2, &v2);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  res = restorestack(L, result);
  // The single result sits just below top. When the caller passed L->top as res, this brings top
  // back to that same slot, so the caller can read the result at L->top afterwards.
  L->top--;
  setobj(res, L->top);
}

// Variant for assignments: it passes three arguments and asks for no results, so there is no
// destination to preserve.
static void callTM(lua_State* L, const TObject* f, const TObject* p1, const TObject* p2, const TObject* p3) {
  TObject fv = *f, v1 = *p1, v2 = *p2, v3 = *p3;
  luaD_checkstack(L, 4);
  setobj(L->top, &fv);
  setobj(L->top + 1, &v1);
  setobj(L->top + 2, &v2);
  setobj(L->top + 3, &v3);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

// Absence can show up as a null pointer or as a nil value, depending on the lookup, so both are
// tested.
static inline bool hasTM(const TObject* tm) { return tm != nullptr && !ttisnil(tm); }

// Each pass either finishes or moves on to the handler as the next object to index, so an __index
// chain of tables is followed step by step. MAXTAGLOOP stops chains that refer back to themselves.
void luaV_gettable(lua_State* L, const TObject* t, const TObject* key, StkId val) {
  TObject mtv;
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TObject* tm;
    if (ttistable(t)) {
      Table* h = hvalue(t);
      const TObject* v = luaH_get(h, key);
      // A nil value is final only when no __index handler exists; in that case nil itself is
      // stored.
      if (!ttisnil(v) || (tm = fasttm(L, h->metatable, TM_INDEX)) == nullptr) {
        setobj(val, v);
        return;
      }
    } else {
      tm = luaT_gettmbyobj(L, t, TM_INDEX);
      if (!hasTM(tm)) {
        // A non-table without an __index handler is indexed through its metatable directly. mtv is
        // declared outside the loop because t points at it during the next pass.
        Table* m = luaT_getmetatable(L, t);
        if (m == nullptr) luaG_typeerror(L, t, "index");
        sethvalue(&mtv, m);
        tm = &mtv;
      }
    }
    if (ttisfunction(tm)) {
      callTMres(L, val, tm, t, key);
      return;
    }
    t = tm;
  }
  luaG_runerror(L, "loop in gettable");
}

// Follows __newindex the way luaV_gettable follows __index, but a non-table without a handler is
// an error here; its metatable is not used as a target.
void luaV_settable(lua_State* L, const TObject* t, const TObject* key, const TObject* val) {
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TObject* tm;
    if (ttistable(t)) {
      Table* h = hvalue(t);
      const TObject* oldval = luaH_get(h, key);
      // The handler is consulted only for keys whose current value is nil; an existing entry is
      // overwritten directly.
      if (!ttisnil(oldval) || (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == nullptr) {
        // The value is copied first because luaH_set may insert the key and rebuild the table's
        // storage, which would invalidate a pointer into it.
        TObject v = *val;
        setobj(luaH_set(L, h, key), &v);
        return;
      }
    } else {
      tm = luaT_gettmbyobj(L, t, TM_NEWINDEX);
      if (!hasTM(tm)) luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTM(L, tm, t, key, val);
      return;
    }
    t = tm;
  }
  luaG_runerror(L, "loop in settable");
}

// The left operand's handler wins and the right one's is tried only if the left has none. Returns
// 0 with res untouched when neither has one, leaving the error to the caller.
static int call_binTM(lua_State* L, const TObject* p1, const TObject* p2, StkId res, TMS event) {
  const TObject* tm = luaT_gettmbyobj(L, p1, event);
  if (!hasTM(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!hasTM(tm)) return 0;
  callTMres(L, res, tm, p1, p2);
  return 1;
}

// Equality uses a handler only if both metatables supply the same one; a shared metatable settles
// that without a second lookup.
static const TObject* get_compTM(lua_State* L, Table* mt1, Table* mt2, TMS event) {
  const TObject* tm1 = fasttm(L, mt1, event);
  if (tm1 == nullptr) return nullptr;
  if (mt1 == mt2) return tm1;
  const TObject* tm2 = fasttm(L, mt2, event);
  if (tm2 == nullptr) return nullptr;
  if (luaO_rawequalObj(tm1, tm2)) return tm1;
  return nullptr;
}

// Has three outcomes: -1 when the operands share no handler, otherwise 0 or 1 from the truth of
// its result. Callers must test for -1 before using it as a boolean.
static int call_orderTM(lua_State* L, const TObject* p1, const TObject* p2, TMS event) {
  const TObject* tm1 = luaT_gettmbyobj(L, p1, event);
  if (!hasTM(tm1)) return -1;
  const TObject* tm2 = luaT_gettmbyobj(L, p2, event);
  if (!hasTM(tm2) || !luaO_rawequalObj(tm1, tm2)) return -1;
  callTMres(L, L->top, tm1, p1, p2);
  return !l_isfalse(L->top);
}

// strcoll stops at a zero byte, so strings are compared piece by piece between embedded zeros. For
// "a\0b" and "a\0c" the first pieces match, both pointers skip 2 bytes, and "b" against "c"
// decides.
static int l_strcmp(const TString* ls, const TString* rs) {
  const char* l = getstr(ls);
  size_t ll = ls->len;
  const char* r = getstr(rs);
  size_t lr = rs->len;
  for (;;) {
    int temp = strcoll(l, r);
    if (temp != 0) return temp;
    size_t len = strlen(l);
    // The right string is used up here: the two are equal if the left ended as well, otherwise the
    // left is longer and so greater.
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

// Operands of different types raise an error before any handler is looked up, so a number is never
// compared with a numeric string.
int luaV_lessthan(lua_State* L, const TObject* l, const TObject* r) {
  if (l->tt != r->tt) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) < nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) < 0;
  int res = call_orderTM(L, l, r, TM_LT);
  if (res == -1) luaG_ordererror(L, l, r);
  return res;
}

int luaV_lessequal(lua_State* L, const TObject* l, const TObject* r) {
  if (l->tt != r->tt) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) <= nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) <= 0;
  int res = call_orderTM(L, l, r, TM_LE);
  if (res != -1) return res;
  // Without a shared __le handler, l <= r is answered as not (r < l) through __lt, with the
  // operands swapped.
  res = call_orderTM(L, r, l, TM_LT);
  if (res != -1) return !res;
  luaG_ordererror(L, l, r);
}

// Both values must already have the same type, because t2 is read according to t1's tag.
int luaV_equalval(lua_State* L, const TObject* t1, const TObject* t2) {
  const TObject* tm;
  switch (t1->tt) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA:
      // Identity settles equality first, so an __eq handler runs only for two distinct objects.
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->metatable, uvalue(t2)->metatable, TM_EQ);
      break;
    case LUA_TTABLE:
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    default: return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == nullptr) return 0;
  callTMres(L, L->top, tm, t1, t2);
  return !l_isfalse(L->top);
}

// ---- concatenation ----

static bool isText(lua_State* L, StkId o, bool wide) {
  // Testing has a side effect: a number is converted in its stack slot. In wide mode a narrow
  // string does not count as text, so mixing the two kinds goes to the concat handler.
  if (ttisnumber(o)) return wide ? luaV_towstring(L, o) : luaV_tostring(L, o);
  return wide ? ttiswstring(o) : ttisstring(o);
}

// Joins the total registers that end at base + last and leaves the result in the first of them. It
// works from the right, and each pass shrinks total and last until one value remains.
void luaV_concat(lua_State* L, int total, int last) {
  bool wide = false;
  {
    // The rightmost string of either kind decides whether the whole run is narrow or wide. Numbers
    // are skipped, and a run of only numbers is narrow.
    StkId top = L->base + last + 1;
    for (StkId p = top - 1; p >= top - total; p--) {
      if (ttisstring(p)) break;
      if (ttiswstring(p)) {
        wide = true;
        break;
      }
    }
  }
  size_t unit = wide ? sizeof(lua_WChar) : 1;
  do {
    // Recomputed on every pass because a handler called in the previous one may have moved the
    // stack.
    StkId top = L->base + last + 1;
    int n = 2;
    if (!isText(L, top - 2, wide) || !isText(L, top - 1, wide)) {
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
    } else if (tsvalue(top - 1)->len > 0) {
      size_t tl = tsvalue(top - 1)->len;
      // Gathers as many text operands as possible so they are copied once. For "a", "b", "c" it
      // stops with n = 3 and tl = 3, and the joined string goes to top - 3, leaving total at 1.
      for (n = 1; n < total && isText(L, top - n - 1, wide); n++) {
        size_t l = tsvalue(top - n - 1)->len;
        // The limit is tested by subtraction so that the sum cannot wrap. Wide text gets half the
        // limit in characters, as its byte size is a multiple of tl.
        if (l >= MAX_BLOCK_SIZE - tl || (wide && tl + l > MAX_BLOCK_SIZE / 2)) luaG_runerror(L, "string size overflow");
        tl += l;
      }
      char* buffer = luaZ_openspace(L, &G(L)->buff, tl * unit);
      size_t pos = 0;
      for (int i = n; i > 0; i--) {
        size_t l = tsvalue(top - i)->len * unit;
        memcpy(buffer + pos, getstr(tsvalue(top - i)), l);
        pos += l;
      }
      TString* s = wide ? luaS_newlwstr(L, (const lua_WChar*)buffer, tl) : luaS_newlstr(L, buffer, tl);
      setsvalue(top - n, s);
    }
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

// ---- arithmetic ----

static void Arith(lua_State* L, StkId ra, const TObject* rb, const TObject* rc, TMS op) {
  TObject tempb, tempc;
  const TObject *b, *c;
  if ((b = luaV_tonumber(rb, &tempb)) != nullptr && (c = luaV_tonumber(rc, &tempc)) != nullptr) {
    switch (op) {
      case TM_ADD: setnvalue(ra, nvalue(b) + nvalue(c)); break;
      case TM_SUB: setnvalue(ra, nvalue(b) - nvalue(c)); break;
      case TM_MUL: setnvalue(ra, nvalue(b) * nvalue(c)); break;
      case TM_DIV: setnvalue(ra, nvalue(b) / nvalue(c)); break;
      case TM_POW: {
        // This handler is a field of the global table, not of an operand's metatable. b and c may
        // point at the local temporaries, which callTMres copies before calling.
        const TObject* f = luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "__pow"));
        if (!ttisfunction(f)) luaG_runerror(L, "`__pow' (`^' operator) is not a function");
        callTMres(L, ra, f, b, c);
        break;
      }
      default: break;
    }
  } else if (!call_binTM(L, rb, rc, ra, op)) {
    luaG_aritherror(L, rb, rc);
  }
}

// ---- interpreter ----

// Raw lookup with the common key kinds (string constants, array indices) inline.
static inline const TObject* rawget(Table* h, const TObject* key) {
  if (ttisstring(key)) return luaH_getstr(h, tsvalue(key));
  if (ttisnumber(key)) {
    lua_Number n = nvalue(key);
    int k = luaO_clampint(n);
    // The cast back rejects fractions and clamped values. The unsigned subtraction checks both
    // bounds at once: k = 3 with sizearray 4 reads array[2], while k = 0 wraps to a huge value and
    // falls through to luaH_get.
    if ((lua_Number)k == n && (unsigned)k - 1u < (unsigned)h->sizearray) return &h->array[k - 1];
  }
  return luaH_get(h, key);
}

#define RA(i) (base + GETARG_A(i))
#define RB(i) (base + GETARG_B(i))
#define RC(i) (base + GETARG_C(i))
// Operands from MAXSTACK_REG up name constants: MAXSTACK_REG + 2 is k[2]. Lower ones are
// registers.
#define RKB(i) ((GETARG_B(i) < MAXSTACK_REG) ? RB(i) : k + GETARG_B(i) - MAXSTACK_REG)
#define RKC(i) ((GETARG_C(i) < MAXSTACK_REG) ? RC(i) : k + GETARG_C(i) - MAXSTACK_REG)
#define KBx(i) (k + GETARG_Bx(i))
#define dojump(pc, i) ((pc) += (i))
#define savepc() (ci->savedpc = pc)
// Wrap anything that can raise an error or run other code: the saved pc gives the current
// position, and the stack, frame array and hook mask may change. ra is not refreshed, so code that
// needs it afterwards must compute RA(i) again.
#define Protect(x) { savepc(); x; base = L->base; ci = L->ci; hooks = L->hookmask; }
// Only upvalues at or above base need closing; the list is sorted by level, highest first.
#define needsClose(L, base) ((L)->openupval && ((UpVal*)(L)->openupval)->v >= (base))

#define arith_op(op, tm) { \
    const TObject* rb = RKB(i); const TObject* rc = RKC(i); \
    if (ttisnumber(rb) && ttisnumber(rc)) { setnvalue(ra, nvalue(rb) op nvalue(rc)); } \
    else Protect(Arith(L, ra, rb, rc, tm)); \
  }

// Accepts numbers only: there is no string conversion and no tag method. The error call must not
// return, since the values are read as numbers right after it.
#define bit_op(expr) { \
    const TObject* rb = RKB(i); const TObject* rc = RKC(i); \
    if (!ttisnumber(rb) || !ttisnumber(rc)) { savepc(); luaG_bitwiseerror(L, rb, rc); } \
    uint32_t a = luaV_tobit32(nvalue(rb)), b = luaV_tobit32(nvalue(rc)); \
    setnvalue(ra, (lua_Number)(uint32_t)(expr)); \
  }

// A test instruction skips the following jump unless the result matches A.
#define condjump(res) { if ((res) != GETARG_A(i)) pc++; else dojump(pc, GETARG_sBx(*pc) + 1); }

// The jump that follows is taken as part of this instruction. pc still points at it, hence the +
// 1: an offset of 5 moves pc by 6.
#define compare_op(op, slow) { \
    int res; \
    TObject* rb = RKB(i); \
    TObject* rc = RKC(i); \
    if (ttisnumber(rb) && ttisnumber(rc)) res = nvalue(rb) op nvalue(rc); \
    else Protect(res = slow(L, rb, rc)); \
    condjump(res); \
  }

// Each instruction ends with its own fetch and dispatch when the compiler has label addresses.
#if defined(__GNUC__) && !defined(VODAD_LUA_SWITCH_DISPATCH)
#define VM_COMPUTED_GOTO
#define vmcase(op) case op: L_##op:
#define vmbreak { vmfetch(); goto *sDispatch[GET_OPCODE(i)]; }
#else
#define vmcase(op) case op:
// A plain break here means vmbreak must not be used inside a loop or nested switch within a case,
// where it would leave only that inner statement.
#define vmbreak break
#endif

// pc already points past the current instruction while it runs. ra is computed last because a hook
// may have moved the stack.
#define vmfetch() { \
    i = *pc++; \
    if (hooks & (LUA_MASKLINE | LUA_MASKCOUNT)) { \
      traceexec(L, pc); \
      base = L->base; \
      ci = L->ci; \
      hooks = L->hookmask; \
    } \
    ra = RA(i); \
  }

static void traceexec(lua_State* L, const Instruction* pc) {
  CallInfo* ci = L->ci;
  lu_byte mask = L->hookmask;
  if (mask & LUA_MASKCOUNT) {
    if (--L->hookcount == 0) {
      L->hookcount = L->basehookcount;
      luaD_callhook(L, LUA_HOOKCOUNT, -1);
    }
  }
  if (mask & LUA_MASKLINE) {
    Proto* p = ci_func(ci)->l.p;
    int npc = pcRel(pc, p);
    int newline = getline(p, npc);
    // A line event fires at the function's first instruction, on a backward jump, so that a
    // one-line loop reports each pass, or when the line changes. savedpc serves as the previous
    // position.
    if (npc == 0 || pc <= ci->savedpc || newline != getline(p, pcRel(ci->savedpc, p)))
      luaD_callhook(L, LUA_HOOKLINE, newline);
  }
  L->ci->savedpc = pc;
}

// Runs the current frame until a frame marked CI_FRESH returns or a call yields. Lua calls and
// returns in between only change L->ci and jump to reentry.
void luaV_execute(lua_State* L) {
  LClosure* cl;
  TObject* k;
  StkId base;
  const Instruction* pc;
  CallInfo* ci;
  lu_byte hooks;  // hook mask, reloaded after anything that can run host code
reentry:
  // Everything cached is rebuilt from L->ci, so whoever jumps here must have left the frame's
  // savedpc and base correct. The running closure sits just below base.
  hooks = L->hookmask;
  ci = L->ci;
  pc = ci->savedpc;
  cl = &clvalue(ci->base - 1)->l;
  base = ci->base;
  k = cl->p->k;
  Instruction i;
  StkId ra;
#ifdef VM_COMPUTED_GOTO
  // Indexed by opcode, so the order must match the opcode numbering exactly; a swapped pair would
  // run the wrong instructions.
  static const void* const sDispatch[NUM_OPCODES] = {
      &&L_OP_MOVE, &&L_OP_LOADK, &&L_OP_LOADBOOL, &&L_OP_LOADNIL, &&L_OP_GETUPVAL, &&L_OP_GETGLOBAL,
      &&L_OP_GETTABLE, &&L_OP_SETGLOBAL, &&L_OP_SETUPVAL, &&L_OP_SETTABLE, &&L_OP_NEWTABLE, &&L_OP_SELF,
      &&L_OP_ADD, &&L_OP_SUB, &&L_OP_MUL, &&L_OP_DIV, &&L_OP_BAND, &&L_OP_BOR, &&L_OP_SHL, &&L_OP_SHR,
      &&L_OP_POW, &&L_OP_UNM, &&L_OP_NOT, &&L_OP_CONCAT, &&L_OP_JMP, &&L_OP_EQ, &&L_OP_LT, &&L_OP_LE,
      &&L_OP_TEST, &&L_OP_CALL, &&L_OP_TAILCALL, &&L_OP_RETURN, &&L_OP_FORLOOP, &&L_OP_TFORLOOP,
      &&L_OP_TFORPREP, &&L_OP_SETLIST, &&L_OP_SETLISTO, &&L_OP_CLOSE, &&L_OP_CLOSURE};
#endif
  for (;;) {
    vmfetch();
    switch (GET_OPCODE(i)) {
      vmcase(OP_MOVE) setobj(ra, RB(i)); vmbreak;
      vmcase(OP_LOADK) setobj(ra, KBx(i)); vmbreak;
      vmcase(OP_LOADBOOL)
        setbvalue(ra, GETARG_B(i));
        if (GETARG_C(i)) pc++;
        vmbreak;
      vmcase(OP_LOADNIL) {
        TObject* rb = RB(i);
        // Clears downwards from B to A inclusive: A = 2 and B = 4 clear registers 4, 3 and 2.
        do {
          setnilvalue(rb--);
        } while (rb >= ra);
        vmbreak;
      }
      vmcase(OP_GETUPVAL) setobj(ra, cl->upvals[GETARG_B(i)]->v); vmbreak;
      vmcase(OP_GETGLOBAL) {
        TObject* rb = KBx(i);
        if (ttistable(&cl->g)) {
          Table* h = hvalue(&cl->g);
          const TObject* v = luaH_getstr(h, tsvalue(rb));
          if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == nullptr) {
            setobj(ra, v);
            vmbreak;
          }
        }
        Protect(luaV_gettable(L, &cl->g, rb, ra));
        vmbreak;
      }
      vmcase(OP_GETTABLE) {
        StkId rb = RB(i);
        TObject* rc = RKC(i);
        if (ttistable(rb)) {
          Table* h = hvalue(rb);
          const TObject* v = rawget(h, rc);
          if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == nullptr) {
            setobj(ra, v);
            vmbreak;
          }
        }
        Protect(luaV_gettable(L, rb, rc, ra));
        vmbreak;
      }
      vmcase(OP_SETGLOBAL) {
        TObject* kb = KBx(i);
        if (ttistable(&cl->g)) {
          Table* h = hvalue(&cl->g);
          const TObject* v = luaH_getstr(h, tsvalue(kb));
          // A non-nil result points at the key's own slot, so it can be overwritten without a
          // handler or a rehash. A nil result may be a shared nil object and must not be written
          // to.
          if (!ttisnil(v)) {
            setobj(const_cast<TObject*>(v), ra);
            vmbreak;
          }
        }
        Protect(luaV_settable(L, &cl->g, kb, ra));
        vmbreak;
      }
      vmcase(OP_SETUPVAL) setobj(cl->upvals[GETARG_B(i)]->v, ra); vmbreak;
      vmcase(OP_SETTABLE) {
        // Saved before the fast path too, since luaH_set can raise an error for a nil or NaN key.
        savepc();
        TObject* rb = RKB(i);
        TObject* rc = RKC(i);
        if (ttistable(ra)) {
          Table* h = hvalue(ra);
          const TObject* v = rawget(h, rb);
          if (!ttisnil(v)) {
            setobj(const_cast<TObject*>(v), rc);
            vmbreak;
          }
          if (fasttm(L, h->metatable, TM_NEWINDEX) == nullptr) {
            TObject val = *rc;
            setobj(luaH_set(L, h, rb), &val);
            vmbreak;
          }
        }
        Protect(luaV_settable(L, ra, rb, rc));
        vmbreak;
      }
      vmcase(OP_NEWTABLE) {
        int b = GETARG_B(i);
        b = fb2int(b);
        savepc();
        sethvalue(ra, luaH_new(L, b, GETARG_C(i)));
        // The collector marks the stack up to top, so every live register must lie below it. The
        // new table is already in ra, which keeps it reachable, and finalizers may run here, hence
        // the reloads.
        L->top = ci->top;
        luaC_checkGC(L);
        base = L->base;
        ci = L->ci;
        hooks = L->hookmask;
        vmbreak;
      }
      vmcase(OP_SELF) {
        StkId rb = RB(i);
        TObject* rc = RKC(i);  // a method name: a string constant, or a fresh unnamed register LOADK filled with one
        // The receiver is copied before ra is written, because rb may be the same register as ra.
        setobj(ra + 1, rb);
        if (ttistable(rb)) {
          Table* h = hvalue(rb);
          const TObject* v = luaH_getstr(h, tsvalue(rc));
          if (!ttisnil(v) || fasttm(L, h->metatable, TM_INDEX) == nullptr) {
            setobj(ra, v);
            vmbreak;
          }
        }
        Protect(luaV_gettable(L, ra + 1, rc, ra));
        vmbreak;
      }
      vmcase(OP_ADD) arith_op(+, TM_ADD); vmbreak;
      vmcase(OP_SUB) arith_op(-, TM_SUB); vmbreak;
      vmcase(OP_MUL) arith_op(*, TM_MUL); vmbreak;
      vmcase(OP_DIV) arith_op(/, TM_DIV); vmbreak;
      vmcase(OP_BAND) bit_op(a & b); vmbreak;
      vmcase(OP_BOR) bit_op(a | b); vmbreak;
      // The count is taken modulo 32, which keeps the shift defined: shifting 1 left by 33 gives
      // 2.
      vmcase(OP_SHL) bit_op(a << (b & 31)); vmbreak;
      vmcase(OP_SHR) bit_op(a >> (b & 31)); vmbreak;
      vmcase(OP_POW) {
        const TObject* rb = RKB(i);
        const TObject* rc = RKC(i);
        if (ttisnumber(rb) && ttisnumber(rc)) {
          // Two numbers give a 32-bit exclusive or: 6 and 3 yield 5. Arith, with its __pow lookup,
          // is reached only when an operand is not a number.
          setnvalue(ra, (lua_Number)(luaV_tobit32(nvalue(rb)) ^ luaV_tobit32(nvalue(rc))));
        } else {
          Protect(Arith(L, ra, rb, rc, TM_POW));
        }
        vmbreak;
      }
      vmcase(OP_UNM) {
        const TObject* rb = RB(i);
        TObject temp;
        if (tonumber(rb, &temp)) {
          setnvalue(ra, -nvalue(rb));
        } else {
          // Negation has one operand, so nil is passed as the second argument to the handler.
          setnilvalue(&temp);
          Protect(if (!call_binTM(L, RB(i), &temp, ra, TM_UNM)) luaG_aritherror(L, RB(i), &temp));
        }
        vmbreak;
      }
      vmcase(OP_NOT) {
        int res = l_isfalse(RB(i));
        setbvalue(ra, res);
        vmbreak;
      }
      vmcase(OP_CONCAT) {
        int b = GETARG_B(i);
        int c = GETARG_C(i);
        Protect(luaV_concat(L, c - b + 1, c));
        // RA(i) is computed afresh because the concatenation may have moved the stack. The result
        // lies in register B, the first operand's place.
        setobj(RA(i), base + b);
        L->top = ci->top;
        luaC_checkGC(L);
        base = L->base;
        ci = L->ci;
        hooks = L->hookmask;
        vmbreak;
      }
      vmcase(OP_JMP) dojump(pc, GETARG_sBx(i)); vmbreak;
      vmcase(OP_EQ) {
        TObject* rb = RKB(i);
        TObject* rc = RKC(i);
        int res;
        Protect(res = equalobj(L, rb, rc));
        condjump(res);
        vmbreak;
      }
      vmcase(OP_LT) compare_op(<, luaV_lessthan); vmbreak;
      vmcase(OP_LE) compare_op(<=, luaV_lessequal); vmbreak;
      vmcase(OP_TEST) {
        TObject* rb = RB(i);
        // C selects which truth value falls through. With C = 1, a true value is copied to ra and
        // the jump is taken, while nil or false skips the jump and leaves ra alone.
        if (l_isfalse(rb) == GETARG_C(i)) {
          pc++;
        } else {
          setobj(ra, rb);
          dojump(pc, GETARG_sBx(*pc) + 1);
        }
        vmbreak;
      }
      vmcase(OP_CALL) {
        savepc();
        int b = GETARG_B(i);
        int nresults = GETARG_C(i) - 1;
        // B counts the function plus its arguments, so B = 3 means two arguments. Zero means that
        // an earlier instruction with an open result count already set top.
        if (b != 0) L->top = ra + b;
        int called = luaD_precall(L, ra, nresults);
        if (called == PCR_LUA) goto reentry;
        if (called == PCR_YIELD) return;
        ci = L->ci;
        hooks = L->hookmask;
        // With a fixed result count top returns to the frame's limit. With an open one it stays at
        // the end of the results, where the next instruction reads it.
        if (nresults >= 0) L->top = ci->top;
        base = L->base;
        vmbreak;
      }
      vmcase(OP_TAILCALL) {
        savepc();
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b;
        // Open upvalues must be closed before the frame's registers are overwritten, or closures
        // would see the callee's values.
        if (needsClose(L, base)) luaF_close(L, base);
        ptrdiff_t rar = savestack(L, ra);
        int r = luaD_precall(L, ra, LUA_MULTRET);
        if (r == PCR_LUA) {
          // collapse the new frame onto the current one
          CallInfo* nci = L->ci;
          CallInfo* oci = nci - 1;
          StkId func = nci->base - 1;
          StkId pfunc = oci->base - 1;
          int aux;
          // Copying upwards is correct because the destination lies below the source. With func at
          // slot 20 and pfunc at 10, slot 20 goes to 10, 21 to 11, and the new base is 11.
          for (aux = 0; func + aux < L->top; aux++) setobj(pfunc + aux, func + aux);
          oci->base = pfunc + 1;
          oci->top = pfunc + 1 + (nci->top - nci->base);
          L->top = oci->top;
          oci->savedpc = nci->savedpc;
          oci->tailcalls++;
          // Only the tail flag is added: a CI_FRESH mark and the wanted result count stay those of
          // the replaced frame, so the callee returns straight to its caller.
          oci->state |= CI_TAIL;
          L->ci = oci;
          L->base = oci->base;
          goto reentry;
        }
        if (r == PCR_YIELD) return;
        // a host function ran: return its results
        ra = restorestack(L, rar);
        base = L->base;
        ci = L->ci;
        goto doreturn;
      }
      vmcase(OP_RETURN) {
        int b = GETARG_B(i);
        // B is one more than the number of values, so B = 1 returns nothing and B = 3 returns two.
        // Zero means top already marks their end.
        if (b != 0) L->top = ra + b - 1;
        if (needsClose(L, base)) luaF_close(L, base);
        goto doreturn;
      }
      vmcase(OP_FORLOOP) {
        TObject* plimit = ra + 1;
        TObject* pstep = ra + 2;
        const TObject* lim = plimit;
        const TObject* stp = pstep;
        TObject tl, ts;
        // The initial value must already be a number. Limit and step may be numeric strings; their
        // registers keep the strings, so the conversion is repeated on each pass.
        if (!ttisnumber(ra) || !ttisnumber(lim) || !ttisnumber(stp)) {
          savepc();
          if (!ttisnumber(ra)) luaG_runerror(L, "`for' initial value must be a number");
          if (!tonumber(lim, &tl)) luaG_runerror(L, "`for' limit must be a number");
          if (!tonumber(stp, &ts)) luaG_runerror(L, "`for' step must be a number");
        }
        lua_Number step = nvalue(stp);
        // The step is added before the test, so ra must start one step short: for 1 to 3, it
        // starts at 0, the body sees 1, 2 and 3, and 4 ends the loop without being stored.
        lua_Number idx = nvalue(ra) + step;
        lua_Number limit = nvalue(lim);
        if (step > 0 ? idx <= limit : idx >= limit) {
          dojump(pc, GETARG_sBx(i));
          setnvalue(ra, idx);
        }
        vmbreak;
      }
      vmcase(OP_TFORLOOP) {
        int nvar = GETARG_C(i) + 1;
        // The shortcut is skipped when call or return hooks are set, because they must see the
        // call to next.
        if (iscfunction(ra) && clvalue(ra)->c.f == luaB_next && ttistable(ra + 1) &&
            !(hooks & (LUA_MASKCALL | LUA_MASKRET))) {
          // next(t, k) without a call; an unknown key takes the call, which raises its error
          TObject kv[2] = {ra[2], ra[2]};
          int more = luaH_nextkey(hvalue(ra + 1), kv, &G(L)->nexthint);
          if (more >= 0) {
            if (more) {
              setobj(ra + 2, &kv[0]);
              if (nvar > 1) setobj(ra + 3, &kv[1]);
              for (int v = 2; v < nvar; v++) setnilvalue(ra + 2 + v);
              dojump(pc, GETARG_sBx(*pc) + 1);
            } else {
              for (int v = 0; v < nvar; v++) setnilvalue(ra + 2 + v);
              pc++;
            }
            vmbreak;
          }
        }
        // The call is made on copies placed just above the loop variables, which keeps the
        // generator and state for the next pass. With two variables, cb is ra + 4 and the results
        // move down to ra + 2 and ra + 3.
        StkId cb = ra + nvar + 2;
        setobj(cb, ra);
        setobj(cb + 1, ra + 1);
        setobj(cb + 2, ra + 2);
        L->top = cb + 3;
        Protect(luaD_call(L, cb, nvar));
        L->top = L->ci->top;
        // The call may have moved the stack, so both pointers are rebuilt; ra now names the first
        // loop variable.
        ra = RA(i) + 2;
        cb = ra + nvar;
        do {
          nvar--;
          setobj(ra + nvar, cb + nvar);
        } while (nvar > 0);
        if (ttisnil(ra)) pc++;
        else dojump(pc, GETARG_sBx(*pc) + 1);
        vmbreak;
      }
      vmcase(OP_TFORPREP) {
        savepc();
        if (ttistable(ra)) {
          // Lets a table stand directly after "in": it becomes the state, and the global next
          // becomes the generator. The table must be copied before ra is overwritten.
          setobj(ra + 1, ra);
          setobj(ra, luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "next")));
        }
        dojump(pc, GETARG_sBx(i));
        vmbreak;
      }
      vmcase(OP_SETLIST)
      vmcase(OP_SETLISTO) {
        int bc = GETARG_Bx(i);
        int n;
        if (GET_OPCODE(i) == OP_SETLIST) {
          // The low bits hold the count minus one and the rest the index offset, which needs a
          // power-of-two flush size. With a size of 32, 33 would mean two values stored at indices
          // 33 and 34.
          n = (bc & (LFIELDS_PER_FLUSH - 1)) + 1;
        } else {
          n = (int)(L->top - ra) - 1;
          L->top = ci->top;
        }
        Table* h = hvalue(ra);  // NEWTABLE's fresh register: no named local (so no lua_setlocal) reaches it before this
        savepc();
        bc &= ~(LFIELDS_PER_FLUSH - 1);
        for (; n > 0; n--) setobj(luaH_setnum(L, h, bc + n), ra + n);
        vmbreak;
      }
      vmcase(OP_CLOSE) luaF_close(L, ra); vmbreak;
      vmcase(OP_CLOSURE) {
        Proto* p = cl->p->p[GETARG_Bx(i)];
        int nup = p->nups;
        savepc();
        Closure* ncl = luaF_newLclosure(L, nup, &cl->g);
        ncl->l.p = p;
        for (int j = 0; j < nup; j++, pc++) {
          // One pseudo-instruction per upvalue follows, and pc steps over them so they are not
          // executed. OP_GETUPVAL shares an upvalue of the enclosing closure; otherwise the
          // upvalue refers to a register of the current frame.
          if (GET_OPCODE(*pc) == OP_GETUPVAL) {
            ncl->l.upvals[j] = cl->upvals[GETARG_B(*pc)];
          } else {
            ncl->l.upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
          }
        }
        setclvalue(ra, ncl);
        L->top = ci->top;
        luaC_checkGC(L);
        base = L->base;
        ci = L->ci;
        hooks = L->hookmask;
        vmbreak;
      }
      // The compiler may assume this is not reached, so bytecode must contain only the opcodes
      // handled above.
      default: __builtin_unreachable();
    }
    continue;
  doreturn : {
    savepc();
    // Both fields are read before luaD_poscall, which leaves this frame. A fresh frame hands
    // control back to the host caller; otherwise the calling Lua frame resumes at its savedpc.
    bool fresh = (ci->state & CI_FRESH) != 0;
    int wanted = ci->nresults;
    luaD_poscall(L, wanted, ra);
    if (fresh) return;
    if (wanted >= 0) L->top = L->ci->top;
    goto reentry;
  }
  }
}
