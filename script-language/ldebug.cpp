/*
 * Answers questions about a running state (which line a frame is on, what a value is called, which
 * locals are live) and raises runtime errors built from those answers. Lookups start from a
 * CallInfo, turn its savedpc into an instruction index and read the debug arrays of the Proto.
 * Type, arithmetic and comparison errors funnel into luaG_runerror, which leaves a message on the
 * stack top for luaG_errormsg to throw. The code checker at the end needs no running state: it
 * walks a Proto's instructions once and rejects operands outside its limits.
 */
#include "ldebug.h"

#include <cstring>

#include "lfunc.h"
#include "lopcodes.h"
#include "lstring.h"
#include "ltm.h"
#include "lvm.h"

// Gives -1 for a C frame, which has no bytecode; callers must test for that before indexing code
// or lineinfo.
static int currentpc(CallInfo* ci) {
  if (!isLua(ci)) return -1;
  return pcRel(ci->savedpc, ci_func(ci)->l.p);
}

// Two values are not lines: -1 for a C frame and 0 for a Lua function that carries no line table.
int luaG_currentline(lua_State* L, CallInfo* ci) {
  int pc = currentpc(ci);
  if (pc < 0) return -1;
  return getline(ci_func(ci)->l.p, pc);
}

int lua_sethook(lua_State* L, lua_Hook func, int mask, int count) {
  // A missing function or an empty mask switches off both, so a mask is never stored without a
  // function to call.
  if (func == nullptr || mask == 0) {
    mask = 0;
    func = nullptr;
  }
  L->hook = func;
  L->basehookcount = count;
  L->hookcount = count;
  L->hookmask = (lu_byte)mask;
  return 1;
}

lua_Hook lua_gethook(lua_State* L) { return L->hook; }
int lua_gethookmask(lua_State* L) { return L->hookmask; }
int lua_gethookcount(lua_State* L) { return L->basehookcount; }

// Walks down from the running frame, level 0. A Lua frame also uses up one level for each caller
// lost to a tail call: with tailcalls at 2, levels 1 and 2 drive the count negative and report a
// tail call, while level 3 reaches the frame below.
int lua_getstack(lua_State* L, int level, lua_Debug* ar) {
  CallInfo* ci;
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (!(ci->state & CI_C)) level -= ci->tailcalls;
  }
  // base_ci is not a reportable level, which leaves index 0 free to mean "tail call"; lua_getinfo
  // tests i_ci for exactly that.
  if (level > 0 || ci == L->base_ci) return 0;
  if (level < 0) {
    ar->i_ci = 0;  // inside a tail call
  } else {
    ar->i_ci = (int)(ci - L->base_ci);
  }
  return 1;
}

// ---- names of values in messages ----

static bool isKstr(const Proto* p, int rk) { return rk >= MAXSTACK_REG && ttisstring(&p->k[rk - MAXSTACK_REG]); }

// Finds the last instruction before lastpc that sets register reg, following forward jumps.
static Instruction findsetreg(const Proto* p, int lastpc, int reg) {
  Instruction last = CREATE_ABC(OP_RETURN, 0, 1, 0);
  bool found = false;
  for (int pc = 0; pc < lastpc; pc++) {
    Instruction i = p->code[pc];
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    bool sets = false;
    switch (op) {
      case OP_LOADNIL: sets = a <= reg && reg <= GETARG_B(i); break;
      // A call may overwrite its own register and everything above it, so whatever was loaded
      // there earlier no longer counts.
      case OP_CALL:
      case OP_TAILCALL: sets = reg >= a; break;
      case OP_TFORLOOP: sets = reg >= a + 2; break;
      case OP_JMP: {
        // A jump landing at or before lastpc is followed, so the code it skips is ignored. With pc
        // 3 and offset 4, dest is 8; pc becomes 7 and the loop increment resumes at 8. A jump past
        // lastpc is stepped over.
        int dest = pc + 1 + GETARG_sBx(i);
        if (pc < dest && dest <= lastpc) pc = dest - 1;
        break;
      }
      case OP_CLOSURE: {
        sets = a == reg;
        // Each upvalue has one word after OP_CLOSURE that describes a capture. Read as ordinary
        // instructions, those words would seem to set registers.
        pc += p->p[GETARG_Bx(i)]->nups;
        break;
      }
      case OP_SELF: sets = reg == a || reg == a + 1; break;
      default: sets = testOpMode(op, OpModesetA) && a == reg; break;
    }
    if (sets) {
      last = i;
      found = true;
    }
  }
  // OP_RETURN stands for "nothing found": getobjname has no case for it and returns no name.
  return found ? last : CREATE_ABC(OP_RETURN, 0, 1, 0);
}

// Tries the debug name of a live local first, then the instruction that last loaded the register.
// stackpos counts from 0 but luaF_getlocalname from 1, hence the + 1. The result is the kind of
// name, or null when nothing can be said.
static const char* getobjname(CallInfo* ci, int stackpos, const char** name) {
  if (!isLua(ci)) return nullptr;
  Proto* p = ci_func(ci)->l.p;
  int pc = currentpc(ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name) return "local";
  Instruction i = findsetreg(p, pc, stackpos);
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL: {
      int g = GETARG_Bx(i);
      if (!ttisstring(&p->k[g])) return nullptr;
      *name = svalue(&p->k[g]);
      return "global";
    }
    case OP_MOVE: {
      int a = GETARG_A(i), b = GETARG_B(i);
      // Only copies from a lower register are traced further. The register number falls with each
      // recursive call, so the recursion must end.
      if (b < a) return getobjname(ci, b, name);
      break;
    }
    case OP_GETTABLE:
    case OP_SELF: {
      int c = GETARG_C(i);
      // Only a constant string key can be quoted; what a key register held is not known from the
      // code.
      if (isKstr(p, c)) {
        *name = svalue(&p->k[c - MAXSTACK_REG]);
        return GET_OPCODE(i) == OP_GETTABLE ? "field" : "method";
      }
      break;
    }
    default: break;
  }
  return nullptr;
}

// The name comes from the caller's call instruction, whose register A held the function. After a
// tail call that caller's frame has been replaced, and a C caller has no instruction to read, so
// both give null.
static const char* getfuncname(CallInfo* ci, const char** name) {
  if ((isLua(ci) && ci->tailcalls > 0) || !isLua(ci - 1)) return nullptr;
  ci--;
  Instruction i = ci_func(ci)->l.p->code[currentpc(ci)];
  if (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL) return getobjname(ci, GETARG_A(i), name);
  return nullptr;
}

static void funcinfo(lua_Debug* ar, StkId func) {
  Closure* cl = clvalue(func);
  if (cl->c.isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->what = "C";
  } else {
    ar->source = getstr(cl->l.p->source);
    ar->linedefined = cl->l.p->lineDefined;
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

static void info_tailcall(lua_Debug* ar) {
  ar->name = ar->namewhat = "";
  ar->what = "tail";
  ar->linedefined = ar->currentline = -1;
  ar->source = "=(tail call)";
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
  ar->nups = 0;
}

int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar) {
  StkId f;
  CallInfo* ci = nullptr;
  // With a leading '>' the function is popped from the stack and there is no frame: ci stays null,
  // 'l' gives -1 and 'n' gives an empty namewhat.
  if (*what == '>') {
    f = L->top - 1;
    if (!ttisfunction(f)) luaG_runerror(L, "value for `lua_getinfo' is not a function");
    what++;
    L->top--;
  } else if (ar->i_ci != 0) {
    ci = L->base_ci + ar->i_ci;
    // A frame's function sits in the slot just below its first register.
    f = ci->base - 1;
  } else {
    info_tailcall(ar);
    return 1;
  }
  int status = 1;
  for (; *what; what++) {
    switch (*what) {
      case 'S': funcinfo(ar, f); break;
      case 'l': ar->currentline = ci ? luaG_currentline(L, ci) : -1; break;
      case 'u': ar->nups = clvalue(f)->c.nupvalues; break;
      case 'n':
        ar->namewhat = ci ? getfuncname(ci, &ar->name) : nullptr;
        if (ar->namewhat == nullptr) {
          ar->namewhat = "";
          ar->name = nullptr;
        }
        break;
      case 'f':
        setobj(L->top, f);
        incr_top(L);
        break;
      // An unknown letter only lowers the result to 0; the remaining letters are still handled.
      default: status = 0;
    }
  }
  return status;
}

// n counts the locals live at the current instruction from 1, so n = 1 reads the slot at ci->base.
// The value is pushed only when a name is returned.
const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n) {
  CallInfo* ci = L->base_ci + ar->i_ci;
  if (!isLua(ci)) return nullptr;
  const char* name = luaF_getlocalname(ci_func(ci)->l.p, n, currentpc(ci));
  if (name) {
    setobj(L->top, ci->base + (n - 1));
    incr_top(L);
  }
  return name;
}

const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n) {
  CallInfo* ci = L->base_ci + ar->i_ci;
  // The new value is popped before any check, so it is consumed even when null is returned. The
  // slot just above top still holds it for the assignment below.
  L->top--;
  if (!isLua(ci)) return nullptr;
  const char* name = luaF_getlocalname(ci_func(ci)->l.p, n, currentpc(ci));
  if (name) setobj(ci->base + (n - 1), L->top);
  return name;
}

// ---- errors ----

static bool isinstack(CallInfo* ci, const TObject* o) {
  // Compares for equality only, since o may point into a constant array or a table rather than the
  // stack.
  for (StkId p = ci->base; p < ci->top; p++)
    if (o == p) return true;
  return false;
}

void luaG_typeerror(lua_State* L, const TObject* o, const char* op) {
  const char* name = nullptr;
  const char* t = luaT_typenames[o->tt];
  // Only an operand held in the current frame can be traced by register, and o - L->base is a
  // register number only after isinstack has agreed.
  const char* kind = isinstack(L->ci, o) ? getobjname(L->ci, (int)(o - L->base), &name) : nullptr;
  if (kind)
    luaG_runerror(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, t);
  else
    luaG_runerror(L, "attempt to %s a %s value", op, t);
}

void luaG_concaterror(lua_State* L, StkId p1, StkId p2) {
  if (ttisstring(p1)) p1 = p2;
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State* L, const TObject* p1, const TObject* p2) {
  TObject temp;
  // If the first operand converts to a number, the second must be at fault; if neither converts,
  // the first is blamed.
  if (luaV_tonumber(p1, &temp) != nullptr) p1 = p2;
  luaG_typeerror(L, p1, "perform arithmetic on");
}

void luaG_bitwiseerror(lua_State* L, const TObject* p1, const TObject* p2) {
  // luaG_typeerror does not return, so the next line is reached only when p2 is not a number.
  if (ttisnumber(p2)) luaG_typeerror(L, p1, "perform arithmetic on");
  luaG_aritherror(L, p1, p2);
}

void luaG_ordererror(lua_State* L, const TObject* p1, const TObject* p2) {
  const char* t1 = luaT_typenames[p1->tt];
  const char* t2 = luaT_typenames[p2->tt];
  if (t1[2] == t2[2])
    luaG_runerror(L, "attempt to compare two %s values", t1);
  else
    luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

// Whichever branch is taken, the message ends on the stack top, where luaG_errormsg expects it: a
// Lua frame pushes a prefixed copy, a C frame leaves the original.
static void addinfo(lua_State* L, const char* msg) {
  CallInfo* ci = L->ci;
  if (isLua(ci)) {
    char buff[LUA_IDSIZE];
    int line = luaG_currentline(L, ci);
    luaO_chunkid(buff, getstr(ci_func(ci)->l.p->source), LUA_IDSIZE);
    luaO_pushfstring(L, "%s:%d: %s", buff, line, msg);
  }
}

void luaG_errormsg(lua_State* L) {
  if (L->errfunc != 0) {
    StkId errfunc = restorestack(L, L->errfunc);
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    // Slips the handler under the message, turning (msg) into (handler, msg), then calls it with
    // one argument. Its single result becomes the error value that is thrown.
    setobj(L->top, L->top - 1);
    setobj(L->top - 1, errfunc);
    incr_top(L);
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

void luaG_runerror(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  addinfo(L, luaO_pushvfstring(L, fmt, argp));
  // Must come before luaG_errormsg, which never returns.
  va_end(argp);
  luaG_errormsg(L);
}

// ---- code checker: every register, constant, upvalue and jump of a prototype stays in range ----

namespace {

struct TCodeChecker {
  const Proto* mP;

  bool reg(int r) const { return r >= 0 && r < mP->maxstacksize; }
  // One operand range covers both kinds: MAXSTACK_REG + 3 names constant 3 and so needs sizek of
  // at least 4.
  bool rk(int x) const { return x >= MAXSTACK_REG ? x - MAXSTACK_REG < mP->sizek : reg(x); }
  bool target(int pc, int offset) const {
    // Offsets count from the next instruction: at pc 10, -11 reaches instruction 0 and -12 is
    // refused.
    int dest = pc + 1 + offset;
    return dest >= 0 && dest < mP->sizecode;
  }
  bool isJump(int pc) const { return pc < mP->sizecode && GET_OPCODE(mP->code[pc]) == OP_JMP; }

  bool operands(int pc, Instruction i) const {
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i), b = GETARG_B(i), c = GETARG_C(i);
    switch (getOpMode(op)) {
      case iABC:
        if (testOpMode(op, OpModeBreg) && !reg(b)) return false;
        if (testOpMode(op, OpModeBrk) && !rk(b)) return false;
        if (testOpMode(op, OpModeCrk) && !rk(c)) return false;
        break;
      case iABx:
        if (testOpMode(op, OpModeK) && GETARG_Bx(i) >= mP->sizek) return false;
        break;
      case iAsBx:
        if (!target(pc, GETARG_sBx(i))) return false;
        break;
    }
    if (testOpMode(op, OpModesetA) && !reg(a)) return false;
    if (testOpMode(op, OpModeT) && !isJump(pc + 1)) return false;
    return true;
  }

  // Checks the instruction at pc; returns the number of words it spans, or 0 when it is bad.
  int check(int pc) const {
    Instruction i = mP->code[pc];
    // The opcode range is tested first because operands looks the opcode up in the mode tables.
    if ((int)GET_OPCODE(i) >= NUM_OPCODES || !operands(pc, i)) return 0;
    int a = GETARG_A(i), b = GETARG_B(i), c = GETARG_C(i);
    switch (GET_OPCODE(i)) {
      // A nonzero C skips the next instruction, so the one after it must exist.
      case OP_LOADBOOL: return (c == 0 || pc + 2 < mP->sizecode) ? 1 : 0;
      case OP_LOADNIL: return (reg(a) && reg(b) && a <= b) ? 1 : 0;
      case OP_GETUPVAL:
      case OP_SETUPVAL: return (reg(a) && b < mP->nups) ? 1 : 0;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL: return (reg(a) && ttisstring(&mP->k[GETARG_Bx(i)])) ? 1 : 0;
      case OP_SETTABLE: return reg(a) ? 1 : 0;
      case OP_SELF: return (reg(a + 1) && rk(c) && (c < MAXSTACK_REG || ttisstring(&mP->k[c - MAXSTACK_REG]))) ? 1 : 0;
      case OP_CONCAT: return (b < c && reg(c)) ? 1 : 0;
      case OP_EQ:
      case OP_LT:
      case OP_LE: return (a <= 1) ? 1 : 0;
      case OP_TEST: return (reg(a) && c <= 1) ? 1 : 0;
      case OP_CALL:
      case OP_TAILCALL:
        // B - 1 arguments follow the function and C - 1 results start at A; 0 leaves the count
        // open. With a = 2, b = 3, c = 2 the last argument is register 4 and the only result
        // register 2.
        if (!reg(a) || (b > 0 && !reg(a + b - 1)) || (c > 1 && !reg(a + c - 2))) return 0;
        return 1;
      case OP_RETURN: return (b <= 1 || reg(a + b - 2)) ? 1 : 0;
      case OP_FORLOOP: return reg(a + 2) ? 1 : 0;
      case OP_TFORLOOP: return (reg(a + c + 5) && isJump(pc + 1)) ? 1 : 0;
      case OP_TFORPREP: return reg(a + 1) ? 1 : 0;
      case OP_SETLIST:
      case OP_SETLISTO:
        // The masked Bx plus one is the number of items in the last batch, stored from a + 1 up.
        // OP_SETLISTO has no fixed count, so its registers are not bounded here.
        return reg(a + (GETARG_Bx(i) & (LFIELDS_PER_FLUSH - 1)) + 1) || GET_OPCODE(i) == OP_SETLISTO ? 1 : 0;
      case OP_CLOSE: return 1;
      case OP_CLOSURE: {
        int bx = GETARG_Bx(i);
        if (bx >= mP->sizep || mP->p[bx] == nullptr) return 0;
        int nup = mP->p[bx]->nups;
        if (pc + nup >= mP->sizecode) return 0;
        for (int j = 1; j <= nup; j++) {
          Instruction u = mP->code[pc + j];
          OpCode uop = GET_OPCODE(u);
          // A capture word either takes a register of this function or passes on one of its own
          // upvalues; other opcodes are refused.
          if (uop == OP_MOVE ? !reg(GETARG_B(u)) : (uop != OP_GETUPVAL || GETARG_B(u) >= mP->nups)) return 0;
        }
        // Counting the capture words keeps them from being checked as instructions: a closure at
        // pc 7 with two upvalues continues at 10.
        return 1 + nup;
      }
      default: return 1;
    }
  }
};

}  // namespace

// Returns 1 when the prototype passes. Nested prototypes are examined only for presence and
// upvalue count, so each needs its own call.
int luaG_checkcode(const Proto* pt) {
  if (pt->maxstacksize > MAXSTACK || pt->numparams + pt->is_vararg > pt->maxstacksize) return 0;
  // Debug arrays must be complete or absent, because getline indexes lineinfo by pc without a
  // bound.
  if (pt->sizelineinfo != pt->sizecode && pt->sizelineinfo != 0) return 0;
  if (pt->sizeupvalues != pt->nups && pt->sizeupvalues != 0) return 0;
  // The final OP_RETURN keeps execution from running off the end. The size test comes first, or an
  // empty array would be read at -1.
  if (pt->sizecode == 0 || GET_OPCODE(pt->code[pt->sizecode - 1]) != OP_RETURN) return 0;
  TCodeChecker checker{pt};
  for (int pc = 0; pc < pt->sizecode;) {
    int words = checker.check(pc);
    if (words == 0) return 0;
    pc += words;
  }
  return 1;
}
