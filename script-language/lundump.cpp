/*
 * Turns a precompiled chunk into a tree of function prototypes. luaU_undump first copies the whole
 * stream into a buffer, then checks the header and lets LoadFunction read the main function, which
 * recurses through LoadConstants for nested ones. The readers share one TLoadState, whose cursor
 * they move forward, so they must run in the order of the chunk's fields; a bad field raises a Lua
 * error. Once the parts of a function are read, luaU_checkcode runs TCodeCheck over its
 * instructions, testing operands one by one and then the few that depend on control flow.
 */
#include "lundump.h"

#include <climits>
#include <cstring>
#include <vector>

#include "ldebug.h"
#include "lfunc.h"
#include "lopcodes.h"
#include "lstring.h"

namespace {

// Smallest record of a nested function: source, line, four bytes, six counts.
const size_t kMinFunctionRecord = 4 + 4 + 4 + 6 * 4;
// Bounds the recursion of LoadFunction, and with it the C stack that nested functions can use.
const int kMaxNesting = LUA_MAXCCALLS;
// Largest exponent of a constructor's encoded array size.
const int kMaxSizeExponent = 23;

// The whole chunk is read into memory first so that every count can be checked
// against the bytes that are really there before anything is allocated.
struct TLoadState {
  lua_State* mL;
  // mP and mLeft advance together, so mP + mLeft stays the end of the bytes that ReadAll
  // delivered.
  const unsigned char* mP;
  size_t mLeft;
  bool mSwap;
  const char* mName;
  int mDepth;
};

[[noreturn]] void Fail(TLoadState* S, const char* what) { luaG_runerror(S->mL, what, S->mName); }

void Need(TLoadState* S, size_t n) {
  if (n > S->mLeft) Fail(S, "unexpected end of file in %s");
}

// Fails unless `count' items of at least `each' bytes can still follow.
void NeedItems(TLoadState* S, size_t count, size_t each) {
  // Dividing avoids the overflow that count * each could have: with 100 bytes left and items of
  // 12, a count up to 8 passes.
  if (each != 0 && count > S->mLeft / each) Fail(S, "unexpected end of file in %s");
}

void LoadBlock(TLoadState* S, void* b, size_t n) {
  Need(S, n);
  memcpy(b, S->mP, n);
  S->mP += n;
  S->mLeft -= n;
}

// Reads a multi-byte scalar, reversing its bytes for a chunk of the other order.
void LoadScalar(TLoadState* S, void* b, size_t n) {
  LoadBlock(S, b, n);
  if (S->mSwap) {
    unsigned char* p = static_cast<unsigned char*>(b);
    for (size_t i = 0; i < n / 2; i++) {
      unsigned char t = p[i];
      p[i] = p[n - 1 - i];
      p[n - 1 - i] = t;
    }
  }
}

int LoadByte(TLoadState* S) {
  Need(S, 1);
  S->mLeft--;
  return *S->mP++;
}

int LoadInt(TLoadState* S) {
  int32_t x;
  LoadScalar(S, &x, sizeof(x));
  // Counts are converted to size_t later, where a negative one would become huge.
  if (x < 0) Fail(S, "bad integer in %s");
  return x;
}

uint32_t LoadSize(TLoadState* S) {
  uint32_t x;
  LoadScalar(S, &x, sizeof(x));
  return x;
}

lua_Number LoadNumber(TLoadState* S) {
  lua_Number x;
  LoadScalar(S, &x, sizeof(x));
  return x;
}

TString* LoadString(TLoadState* S) {
  // The stored size includes the final zero byte: 0 means no string, 1 an empty one, and 6 a
  // string of five characters.
  uint32_t size = LoadSize(S);
  if (size == 0) return nullptr;
  Need(S, size);
  TString* ts = luaS_newlstr(S->mL, (const char*)S->mP, size - 1);
  S->mP += size;
  S->mLeft -= size;
  return ts;
}

// A name that must be present (locals and upvalues).
TString* LoadName(TLoadState* S) {
  TString* ts = LoadString(S);
  if (ts == nullptr) Fail(S, "bad constant in %s");
  return ts;
}

TString* LoadWString(TLoadState* S) {
  uint32_t count = LoadSize(S);
  if (count == 0) Fail(S, "bad constant in %s");
  NeedItems(S, count, sizeof(lua_WChar));
  lua_WChar* units = luaO_openspace(S->mL, count, lua_WChar);
  // Units are read one at a time, because a swapped read of the whole block would also reverse
  // their order.
  for (uint32_t i = 0; i < count; i++) LoadScalar(S, &units[i], sizeof(lua_WChar));
  return luaS_newlwstr(S->mL, units, count - 1);
}

void LoadCode(TLoadState* S, Proto* f) {
  int size = LoadInt(S);
  NeedItems(S, size, sizeof(Instruction));
  f->code = luaM_newvector(S->mL, size, Instruction);
  f->sizecode = size;
  for (int i = 0; i < size; i++) LoadScalar(S, &f->code[i], sizeof(Instruction));
}

void LoadLines(TLoadState* S, Proto* f) {
  int size = LoadInt(S);
  NeedItems(S, size, sizeof(int));
  f->lineinfo = luaM_newvector(S->mL, size, int);
  f->sizelineinfo = size;
  for (int i = 0; i < size; i++) {
    int32_t line;
    LoadScalar(S, &line, sizeof(line));
    f->lineinfo[i] = line;
  }
}

void LoadLocals(TLoadState* S, Proto* f) {
  int n = LoadInt(S);
  // A local takes at least 12 bytes: the size field of its name and two integers.
  NeedItems(S, n, 12);
  f->locvars = luaM_newvector(S->mL, n, LocVar);
  // The names are null before sizelocvars makes them visible, because LoadName allocates and can
  // raise an error halfway through.
  for (int i = 0; i < n; i++) f->locvars[i].varname = nullptr;
  f->sizelocvars = n;
  for (int i = 0; i < n; i++) {
    f->locvars[i].varname = LoadName(S);
    f->locvars[i].startpc = LoadInt(S);
    f->locvars[i].endpc = LoadInt(S);
  }
}

void LoadUpvalues(TLoadState* S, Proto* f) {
  int n = LoadInt(S);
  // Zero means the names were left out; otherwise there must be one per upvalue, so nups has to be
  // read before this.
  if (n != 0 && n != f->nups) luaG_runerror(S->mL, "bad nupvalues in %s: read %d; expected %d", S->mName, n, f->nups);
  NeedItems(S, n, 4);
  f->upvalues = luaM_newvector(S->mL, n, TString*);
  for (int i = 0; i < n; i++) f->upvalues[i] = nullptr;
  f->sizeupvalues = n;
  for (int i = 0; i < n; i++) f->upvalues[i] = LoadName(S);
}

Proto* LoadFunction(TLoadState* S, TString* p);

void LoadConstants(TLoadState* S, Proto* f) {
  int n = LoadInt(S);
  NeedItems(S, n, 1);
  f->k = luaM_newvector(S->mL, n, TObject);
  for (int i = 0; i < n; i++) setnilvalue(&f->k[i]);
  f->sizek = n;
  for (int i = 0; i < n; i++) {
    TObject* o = &f->k[i];
    int t = LoadByte(S);
    switch (t) {
      case LUA_TNUMBER: setnvalue(o, LoadNumber(S)); break;
      case LUA_TSTRING: {
        TString* ts = LoadString(S);
        if (ts == nullptr) Fail(S, "bad constant in %s");
        setsvalue(o, ts);
        break;
      }
      case LUA_TWSTRING: {
        TString* ts = LoadWString(S);
        setsvalue(o, ts);
        break;
      }
      case LUA_TNIL: setnilvalue(o); break;
      default: luaG_runerror(S->mL, "bad constant type (%d) in %s", t, S->mName);
    }
  }
  n = LoadInt(S);
  NeedItems(S, n, kMinFunctionRecord);
  f->p = luaM_newvector(S->mL, n, Proto*);
  for (int i = 0; i < n; i++) f->p[i] = nullptr;
  f->sizep = n;
  // Nested functions are read in place, with this function's source as the fallback for theirs.
  for (int i = 0; i < n; i++) f->p[i] = LoadFunction(S, f->source);
}

Proto* LoadFunction(TLoadState* S, TString* p) {
  if (++S->mDepth > kMaxNesting) Fail(S, "bad code in %s");
  Proto* f = luaF_newproto(S->mL);
  // Anchor the prototype while its parts are read: the parent does not hold it yet.
  setgcvalue(S->mL->top, f, LUA_TPROTO);
  incr_top(S->mL);
  f->source = LoadString(S);
  if (f->source == nullptr) f->source = p;
  f->lineDefined = LoadInt(S);
  f->nups = (lu_byte)LoadByte(S);
  f->numparams = (lu_byte)LoadByte(S);
  f->is_vararg = (lu_byte)LoadByte(S);
  f->maxstacksize = (lu_byte)LoadByte(S);
  LoadLines(S, f);
  LoadLocals(S, f);
  LoadUpvalues(S, f);
  LoadConstants(S, f);
  LoadCode(S, f);
  // Runs after the nested functions are loaded, since Closure1 needs their nups; luaU_checkcode
  // sees only code that luaG_checkcode has accepted.
  if (!luaG_checkcode(f) || !luaU_checkcode(f)) Fail(S, "bad code in %s");
  // Nothing allocates between this pop and the parent storing the result in f->p[i], so the
  // prototype cannot be collected while unanchored.
  S->mL->top--;
  S->mDepth--;
  return f;
}

void LoadSignature(TLoadState* S) {
  const char* s = LUA_SIGNATURE;
  for (int i = 0; i < 4; i++) {
    if (LoadByte(S) != (unsigned char)s[i]) Fail(S, "bad signature in %s");
  }
}

void CheckSize(TLoadState* S, int expected, const char* what) {
  int r = LoadByte(S);
  if (r != expected)
    luaG_runerror(S->mL, "virtual machine mismatch in %s: size of %s is %d but read %d", S->mName, what, expected, r);
}

void LoadHeader(TLoadState* S) {
  LoadSignature(S);
  // The high four bits are the major version and the low four the minor: 0x51 prints as 5.1. The
  // two tests together let only LUAC_VERSION through.
  int version = LoadByte(S);
  if (version > LUAC_VERSION)
    luaG_runerror(S->mL, "%s too new: read version %d.%d; expected at most %d.%d", S->mName, version >> 4,
                  version & 15, LUAC_VERSION >> 4, LUAC_VERSION & 15);
  if (version < LUAC_VERSION)
    luaG_runerror(S->mL, "%s too old: read version %d.%d; expected at least %d.%d", S->mName, version >> 4,
                  version & 15, LUAC_VERSION >> 4, LUAC_VERSION & 15);
  // Must be set before LoadNumber reads the test number below, the first multi-byte value of the
  // chunk; the fields before it are single bytes.
  S->mSwap = (LoadByte(S) != luaU_endianness());
  CheckSize(S, 4, "int");
  CheckSize(S, 4, "size_t");
  CheckSize(S, 4, "Instruction");
  CheckSize(S, SIZE_OP, "OP");
  CheckSize(S, SIZE_A, "A");
  CheckSize(S, SIZE_B, "B");
  CheckSize(S, SIZE_C, "C");
  CheckSize(S, 8, "number");
  lua_Number x = LoadNumber(S);
  // Compare as integers, guarding the conversion against NaN and huge values.
  if (!(x > 31415925.0 && x < 31415927.0) || (long)x != (long)TEST_NUMBER) Fail(S, "unknown number format in %s");
}

// Drops the mark from names such as "=stdin". A name that starts with the escape byte is the text
// of a binary chunk, so a readable label replaces it.
const char* ChunkName(const char* name) {
  if (*name == '@' || *name == '=') return name + 1;
  if (*name == '\033') return "binary string";
  return name;
}

// Copies the whole stream into the buffer; returns the number of bytes.
size_t ReadAll(lua_State* L, ZIO* Z, Mbuffer* buff) {
  size_t used = 0;
  for (;;) {
    // The lookahead fetches the next block when the current one is used up but consumes nothing,
    // so Z->n is then the number of bytes ready to copy.
    if (luaZ_lookahead(Z) == EOZ) return used;
    size_t avail = Z->n;
    if (used + avail > luaZ_sizebuffer(buff)) {
      size_t want = luaZ_sizebuffer(buff) * 2;
      if (want < used + avail) want = used + avail;
      if (want > MAX_BLOCK_SIZE) luaG_runerror(L, "chunk too large");
      luaZ_resizebuffer(L, buff, want);
    }
    luaZ_read(Z, luaZ_buffer(buff) + used, avail);
    used += avail;
  }
}

}  // namespace

Proto* luaU_undump(lua_State* L, ZIO* Z, Mbuffer* buff) {
  TLoadState S;
  S.mL = L;
  S.mName = ChunkName(zname(Z));
  S.mSwap = false;
  S.mDepth = 0;
  S.mLeft = ReadAll(L, Z, buff);
  // Taken after ReadAll, because growing the buffer can move it.
  S.mP = (const unsigned char*)luaZ_buffer(buff);
  LoadHeader(&S);
  // The main function always gets a source name so that messages never meet a null one.
  TString* source = luaS_new(L, zname(Z));
  Proto* f = LoadFunction(&S, source);
  // The main function is closed without upvalues.
  if (f->nups != 0) Fail(&S, "bad code in %s");
  return f;
}

namespace {

// Structural rules the interpreter loop relies on without checking them itself.
class TCodeCheck {
 public:
  explicit TCodeCheck(const Proto* f) : mF(f) {}

  // The order of the passes matters: MapFlow indexes mF->p and mPseudo without bounds tests, which
  // works only once Instruction1 has accepted each closure, and TypedOperand reads the maps that
  // MapFlow builds.
  bool Run() {
    const Proto* f = mF;
    if (f->maxstacksize > MAXSTACK) return false;
    // A vararg function needs one more register for its extra arguments, so 3 parameters then need
    // a frame of at least 4.
    if (f->numparams + (f->is_vararg ? 1 : 0) > f->maxstacksize) return false;
    if (f->sizelineinfo != 0 && f->sizelineinfo != f->sizecode) return false;
    for (int pc = 0; pc < f->sizecode; pc++) {
      if (!Instruction1(pc)) return false;
    }
    MapFlow();
    for (int pc = 0; pc < f->sizecode; pc++) {
      if (!mPseudo[pc] && !TypedOperand(pc)) return false;
    }
    return true;
  }

 private:
  bool Reg(int r) const { return r >= 0 && r < mF->maxstacksize; }
  // Operands from MAXSTACK_REG up name constants: MAXSTACK_REG + 3 is constant 3.
  bool RK(int x) const { return x < MAXSTACK_REG ? Reg(x) : x - MAXSTACK_REG < mF->sizek; }
  bool Konst(int x) const { return x < mF->sizek; }
  bool StringKonst(int x) const { return Konst(x) && ttisstring(&mF->k[x]); }
  bool Target(int pc, int offset) const {
    // Offsets count from the next instruction: pc 10 with offset -4 gives 7. Landing on an open
    // consumer is refused, as the jump would bypass the call that leaves its values.
    int dest = pc + 1 + offset;
    return dest >= 0 && dest < mF->sizecode && !OpenConsumer(dest);
  }
  Instruction At(int pc) const { return mF->code[pc]; }

  // An instruction that takes a variable number of values left by the previous call.
  bool OpenConsumer(int pc) const {
    Instruction i = At(pc);
    switch (GET_OPCODE(i)) {
      case OP_CALL:
      case OP_TAILCALL:
      // B == 0 means the count is open and runs up to the top left by the call.
      case OP_RETURN: return GETARG_B(i) == 0;
      case OP_SETLISTO: return true;
      default: return false;
    }
  }

  // A call that leaves all its results (a tail call always does).
  bool OpenCall(int pc) const {
    Instruction i = At(pc);
    return GET_OPCODE(i) == OP_TAILCALL || (GET_OPCODE(i) == OP_CALL && GETARG_C(i) == 0);
  }

  bool Instruction1(int pc) const {
    const Instruction i = At(pc);
    const OpCode op = GET_OPCODE(i);
    const int a = GETARG_A(i), b = GETARG_B(i), c = GETARG_C(i);
    if (OpenConsumer(pc)) {
      if (pc == 0 || !OpenCall(pc - 1)) return false;
      int callA = GETARG_A(At(pc - 1));
      // The values must lie where the consumer expects them. After a call at register 5 a return
      // may start at 5, but a call or list store needs A at 4 or lower, since A itself holds the
      // function or table.
      if (op == OP_RETURN ? a > callA : a >= callA) return false;
    }
    if (OpenCall(pc) && (pc + 1 >= mF->sizecode || !OpenConsumer(pc + 1))) return false;
    switch (op) {
      case OP_MOVE: return Reg(a) && Reg(b);
      case OP_LOADK: return Reg(a) && Konst(GETARG_Bx(i));
      case OP_LOADBOOL: return Reg(a) && (c == 0 || pc + 2 < mF->sizecode);
      case OP_LOADNIL: return Reg(a) && Reg(b) && b >= a;
      case OP_GETUPVAL:
      case OP_SETUPVAL: return Reg(a) && b < mF->nups;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL: return Reg(a) && StringKonst(GETARG_Bx(i));
      case OP_GETTABLE: return Reg(a) && Reg(b) && RK(c);
      case OP_SETTABLE: return Reg(a) && RK(b) && RK(c);
      // The low three bits are the mantissa and the rest the exponent, so the largest accepted
      // hint is 7 << 23, or 58720256.
      case OP_NEWTABLE: return Reg(a) && (b >> 3) <= kMaxSizeExponent;  // the array size hint stays an int
      case OP_SELF: return Reg(a + 1) && Reg(b) && (c < MAXSTACK_REG ? Reg(c) : StringKonst(c - MAXSTACK_REG));
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV:
      case OP_BAND: case OP_BOR: case OP_SHL: case OP_SHR: case OP_POW: return Reg(a) && RK(b) && RK(c);
      case OP_UNM:
      case OP_NOT: return Reg(a) && Reg(b);
      case OP_CONCAT: return Reg(a) && b < c && Reg(c);
      case OP_JMP: return Target(pc, GETARG_sBx(i));
      case OP_EQ: case OP_LT: case OP_LE: return RK(b) && RK(c) && JumpAfter(pc);
      case OP_TEST: return Reg(a) && Reg(b) && JumpAfter(pc);
      case OP_CALL:
      case OP_TAILCALL:
        // The function sits in a and its arguments end at a + b - 1, so b = 3 means two arguments.
        if (!Reg(a) || (b != 0 && !Reg(a + b - 1))) return false;
        // c - 1 results land from a upward: c = 3 fills a and a + 1.
        return op == OP_TAILCALL || c <= 1 || Reg(a + c - 2);
      case OP_RETURN: return Reg(a) && (b <= 1 || Reg(a + b - 2));
      case OP_FORLOOP: return Reg(a + 2) && Target(pc, GETARG_sBx(i));
      // The c + 1 loop variables follow the generator and state, and the call is set up in three
      // further registers, the last being a + c + 5.
      case OP_TFORLOOP: return Reg(a + c + 5) && JumpAfter(pc);
      case OP_TFORPREP: return Reg(a + 1) && Target(pc, GETARG_sBx(i));
      case OP_SETLIST: return Reg(a) && Reg(a + (GETARG_Bx(i) & (LFIELDS_PER_FLUSH - 1)) + 1);
      case OP_SETLISTO: return Reg(a);
      case OP_CLOSE: return Reg(a);
      case OP_CLOSURE: return Reg(a) && Closure1(pc, GETARG_Bx(i));
      default: return false;
    }
  }

  // A comparison or test is paired with the jump it decides about, so that jump must be present
  // and have a valid target.
  bool JumpAfter(int pc) const {
    return pc + 1 < mF->sizecode && GET_OPCODE(At(pc + 1)) == OP_JMP && Target(pc + 1, GETARG_sBx(At(pc + 1)));
  }

  // A closure is followed by one MOVE or GETUPVAL per upvalue of the new function.
  bool Closure1(int pc, int bx) const {
    if (bx >= mF->sizep || mF->p[bx] == nullptr) return false;
    int nup = mF->p[bx]->nups;
    if (pc + nup >= mF->sizecode) return false;
    for (int j = 1; j <= nup; j++) {
      Instruction u = At(pc + j);
      // MOVE captures a register of this function and GETUPVAL passes on one of its upvalues, so
      // each operand has its own range.
      if (GET_OPCODE(u) == OP_MOVE) {
        if (!Reg(GETARG_B(u))) return false;
      } else if (GET_OPCODE(u) == OP_GETUPVAL) {
        if (GETARG_B(u) >= mF->nups) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  // Marks the upvalue pseudo-instructions after closures and, for every instruction,
  // the lowest and highest place a jump to it comes from.
  void MapFlow() {
    int n = mF->sizecode;
    mPseudo.assign(n, false);
    // The starting values n and -1 mean that no jump arrives, and both pass the range test in
    // SoleWriter.
    mMinFrom.assign(n, n);
    mMaxFrom.assign(n, -1);
    for (int pc = 0; pc < n; pc++) {
      Instruction i = At(pc);
      OpCode op = GET_OPCODE(i);
      if (op == OP_CLOSURE && !mPseudo[pc]) {
        for (int j = 1; j <= mF->p[GETARG_Bx(i)]->nups; j++) mPseudo[pc + j] = true;
      }
      if (mPseudo[pc]) continue;
      if (op == OP_JMP || op == OP_FORLOOP || op == OP_TFORPREP) Edge(pc, pc + 1 + GETARG_sBx(i));
      // Instructions that may skip the next one.
      if ((op == OP_LOADBOOL && GETARG_C(i)) || op == OP_EQ || op == OP_LT || op == OP_LE || op == OP_TEST ||
          op == OP_TFORLOOP)
        Edge(pc, pc + 2);
    }
  }

  void Edge(int from, int to) {
    if (to < 0 || to >= mF->sizecode) return;
    if (from < mMinFrom[to]) mMinFrom[to] = from;
    if (from > mMaxFrom[to]) mMaxFrom[to] = from;
  }

  // Whether instruction `i' may change register `r' (calls clobber everything above them).
  static bool Writes(Instruction i, int r) {
    const int a = GETARG_A(i);
    switch (GET_OPCODE(i)) {
      case OP_SETGLOBAL: case OP_SETUPVAL: case OP_SETTABLE: case OP_SETLIST: case OP_SETLISTO:
      case OP_JMP: case OP_EQ: case OP_LT: case OP_LE: case OP_RETURN: case OP_CLOSE: return false;
      case OP_LOADNIL: return r >= a && r <= GETARG_B(i);
      case OP_SELF: case OP_TFORPREP: return r == a || r == a + 1;
      case OP_CALL: case OP_TAILCALL: case OP_TFORLOOP: return r >= a;
      default: return r == a;
    }
  }

  // The instruction that last set register `r' before `pc' on every path, when it is
  // straight-line code that no jump enters from outside; -1 otherwise.
  int SoleWriter(int pc, int r) const {
    int k = pc - 1;
    while (k >= 0 && (mPseudo[k] || !Writes(At(k), r))) k--;
    if (k < 0) return -1;
    // Jumps that start between k and pc do no harm, since k has run by then; the lowest and
    // highest origin are enough to reveal one from outside. With k = 4 and pc = 9, a jump from 2
    // to 6 yields -1, while one from 5 to 8 does not.
    for (int t = k + 1; t <= pc; t++) {
      if (mMinFrom[t] < k || mMaxFrom[t] > pc) return -1;
    }
    return k;
  }

  // Operands the interpreter uses without checking their type.
  bool TypedOperand(int pc) const {
    Instruction i = At(pc);
    switch (GET_OPCODE(i)) {
      case OP_SETLIST:
      case OP_SETLISTO: {
        // The table must come from a NEWTABLE into the same register, since its type is not tested
        // at run time.
        int w = SoleWriter(pc, GETARG_A(i));
        return w >= 0 && GET_OPCODE(At(w)) == OP_NEWTABLE && GETARG_A(At(w)) == GETARG_A(i);
      }
      case OP_SELF: {
        int c = GETARG_C(i);
        if (c >= MAXSTACK_REG) return true;
        // A key held in a register must be a string constant put there by LOADK.
        int w = SoleWriter(pc, c);
        return w >= 0 && GET_OPCODE(At(w)) == OP_LOADK && GETARG_A(At(w)) == c && StringKonst(GETARG_Bx(At(w)));
      }
      default: return true;
    }
  }

  const Proto* mF;
  std::vector<bool> mPseudo;
  std::vector<int> mMinFrom;
  std::vector<int> mMaxFrom;
};

}  // namespace

// Covers one function without descending: LoadFunction has already called this for the nested
// prototypes when it reaches their parent.
bool luaU_checkcode(const Proto* f) { return TCodeCheck(f).Run(); }
