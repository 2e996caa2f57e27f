/*
 * Compiles source text to function prototypes in one pass, by recursive descent and without a
 * syntax tree: instructions are emitted while tokens are read. luaY_parser opens the main function
 * and runs chunk, which calls statement until a block ends; statements call expr, and nested
 * functions come back through body. An expdesc describes a value whose code may still be
 * unfinished, so callers choose its register or result count. Functions being compiled are linked
 * through FuncState.prev, and their open blocks through BlockCnt. Between statements freereg
 * equals nactvar, so local number i lives in register i.
 */
#include "lparser.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "lcode.h"
#include "ldebug.h"
#include "lfunc.h"
#include "lstring.h"
#include "ltable.h"

// Two steps: actvar maps an active variable's number, which is also its register, to its entry in
// locvars, where finished variables keep their records.
#define getlocvar(fs, i) ((fs)->f->locvars[(fs)->actvar[i]])
#define enterlevel(ls) \
  if (++(ls)->nestlevel > LUA_MAXPARSERLEVEL) luaX_syntaxerror(ls, "too many syntax levels");
#define leavelevel(ls) ((ls)->nestlevel--)

// One open block, kept in the C++ frame of the function parsing it. The two lists chain jumps
// whose target is not known yet; nactvar is the number of locals active on entry; upval is set
// once an inner function captures a local of this block.
struct BlockCnt {
  BlockCnt* previous;
  int breaklist;
  int continuelist;
  int nactvar;
  int upval;
  int isbreakable;
};

static void chunk(LexState* ls);
static void expr(LexState* ls, expdesc* v);

static void next(LexState* ls) {
  // Taken before advancing, so lastline is the line of the token just consumed; funcargs compares
  // it with the current one.
  ls->lastline = ls->linenumber;
  // TK_EOS marks the one-token lookahead slot as empty.
  if (ls->lookahead.token != TK_EOS) {
    ls->t = ls->lookahead;
    ls->lookahead.token = TK_EOS;
  } else {
    ls->t.token = luaX_lex(ls, &ls->t.seminfo);
  }
}

// Overwrites the slot, so it may be called only while that is empty; a `next' must come before
// another call.
static void lookahead(LexState* ls) { ls->lookahead.token = luaX_lex(ls, &ls->lookahead.seminfo); }

[[noreturn]] static void error_expected(LexState* ls, int token) {
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected", luaX_token2str(ls, token)));
}

static int testnext(LexState* ls, int c) {
  if (ls->t.token == c) {
    next(ls);
    return 1;
  }
  return 0;
}

static void check(LexState* ls, int c) {
  if (!testnext(ls, c)) error_expected(ls, c);
}

#define check_condition(ls, c, msg) { if (!(c)) luaX_syntaxerror(ls, msg); }

static void check_match(LexState* ls, int what, int who, int where) {
  if (!testnext(ls, what)) {
    // On the same line the short message is enough; otherwise the opening token and its line are
    // named, since the block may have begun far above.
    if (where == ls->linenumber) {
      error_expected(ls, what);
    } else {
      luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected (to close `%s' at line %d)",
                                            luaX_token2str(ls, what), luaX_token2str(ls, who), where));
    }
  }
}

static TString* str_checkname(LexState* ls) {
  check_condition(ls, (ls->t.token == TK_NAME), "<name> expected");
  // Fetched before advancing, because next replaces the token and its string.
  TString* ts = ls->t.seminfo.ts;
  next(ls);
  return ts;
}

static void init_exp(expdesc* e, expkind k, int i) {
  e->f = e->t = NO_JUMP;
  e->k = k;
  e->info = i;
}

static void codestring(LexState* ls, expdesc* e, TString* s) { init_exp(e, VK, luaK_stringK(ls->fs, s)); }

static void checkname(LexState* ls, expdesc* e) { codestring(ls, e, str_checkname(ls)); }

static int luaI_registerlocalvar(LexState* ls, TString* varname) {
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  int oldsize = f->sizelocvars;
  luaM_growvector(ls->L, f->locvars, fs->nlocvars, f->sizelocvars, LocVar, SHRT_MAX, "too many local variables");
  // Growing may add more than one slot; the unused ones are nulled so that a walk over the whole
  // array meets no garbage pointers.
  for (int i = oldsize; i < f->sizelocvars; i++) f->locvars[i].varname = nullptr;
  f->locvars[fs->nlocvars].varname = varname;
  return fs->nlocvars++;
}

// Prepares the n-th variable after the active ones without making it visible. Until
// adjustlocalvars runs, searchvar cannot find it, so in `local x = x' the right-hand x is an outer
// one.
static void new_localvar(LexState* ls, TString* name, int n) {
  FuncState* fs = ls->fs;
  luaX_checklimit(ls, fs->nactvar + n + 1, MAXVARS, "local variables");
  fs->actvar[fs->nactvar + n] = luaI_registerlocalvar(ls, name);
}

static void new_localvarstr(LexState* ls, const char* name, int n) { new_localvar(ls, luaS_new(ls->L, name), n); }

static void adjustlocalvars(LexState* ls, int nvars) {
  FuncState* fs = ls->fs;
  fs->nactvar += nvars;
  for (; nvars; nvars--) getlocvar(fs, fs->nactvar - nvars).startpc = fs->pc;
}

static void removevars(LexState* ls, int tolevel) {
  FuncState* fs = ls->fs;
  while (fs->nactvar > tolevel) getlocvar(fs, --fs->nactvar).endpc = fs->pc;
}

static int indexupvalue(FuncState* fs, TString* name, expdesc* v) {
  Proto* f = fs->f;
  for (int i = 0; i < f->nups; i++) {
    // Matched by place and not by name: repeated uses of one outer variable share an entry, while
    // two outer variables with the same name get separate ones.
    if (fs->upvalues[i].k == v->k && fs->upvalues[i].info == v->info) return i;
  }
  luaX_checklimit(fs->ls, f->nups + 1, MAXUPVALUES, "upvalues");
  int oldsize = f->sizeupvalues;
  luaM_growvector(fs->L, f->upvalues, f->nups, f->sizeupvalues, TString*, INT_MAX - 2, "");
  for (int i = oldsize; i < f->sizeupvalues; i++) f->upvalues[i] = nullptr;
  f->upvalues[f->nups] = name;
  fs->upvalues[f->nups] = *v;
  return f->nups++;
}

static int searchvar(FuncState* fs, TString* n) {
  // Searches from the newest variable, so an inner declaration hides an outer one. Names are
  // compared by pointer, which relies on equal names being the same interned string.
  for (int i = fs->nactvar - 1; i >= 0; i--) {
    if (n == getlocvar(fs, i).varname) return i;
  }
  return -1;
}

static void markupval(FuncState* fs, int level) {
  BlockCnt* bl = fs->bl;
  while (bl && bl->nactvar > level) bl = bl->previous;
  if (bl) bl->upval = 1;
}

// Looks in this function, then outward through prev. If an outer function has the name, every
// function in between gets an upvalue for it on the way back, so a closure takes it from its
// direct parent. `base' is 1 just for the function where the name is used.
static void singlevaraux(FuncState* fs, TString* n, expdesc* var, int base) {
  if (fs == nullptr) {
    init_exp(var, VGLOBAL, NO_REG);
    return;
  }
  int v = searchvar(fs, n);
  if (v >= 0) {
    init_exp(var, VLOCAL, v);
    // The name was asked for by an inner function, so the variable must be closed when its block
    // ends.
    if (!base) markupval(fs, v);
    return;
  }
  singlevaraux(fs->prev, n, var, 0);
  if (var->k == VGLOBAL) {
    // The name becomes a constant only in the function that uses it; outer functions passed on the
    // way get none.
    if (base) var->info = luaK_stringK(fs, n);
  } else {
    var->info = indexupvalue(fs, n, var);
    var->k = VUPVAL;
  }
}

static TString* singlevar(LexState* ls, expdesc* var, int base) {
  TString* varname = str_checkname(ls);
  singlevaraux(ls->fs, varname, var, base);
  return varname;
}

// Fits nexps values to nvars places. In `local a, b, c = f()' extra is 2, then 3 with the call's
// own place counted; funcargs already holds one register for the call, so 2 more are reserved and
// the call is set to return 3 values. Without a call, missing values are filled with nil.
static void adjust_assign(LexState* ls, int nvars, int nexps, expdesc* e) {
  FuncState* fs = ls->fs;
  int extra = nvars - nexps;
  if (e->k == VCALL) {
    extra++;
    if (extra <= 0) extra = 0;
    else luaK_reserveregs(fs, extra - 1);
    luaK_setcallreturns(fs, e, extra);
  } else {
    if (e->k != VVOID) luaK_exp2nextreg(fs, e);
    if (extra > 0) {
      int reg = fs->freereg;
      luaK_reserveregs(fs, extra);
      luaK_nil(fs, reg, extra);
    }
  }
}

static void code_params(LexState* ls, int nparams, int dots) {
  FuncState* fs = ls->fs;
  adjustlocalvars(ls, nparams);
  luaX_checklimit(ls, fs->nactvar, MAXPARAMS, "parameters");
  // Recorded before `arg' is added, so the vararg table is not counted as a parameter; `self',
  // activated earlier by body, is.
  fs->f->numparams = (lu_byte)fs->nactvar;
  fs->f->is_vararg = (lu_byte)dots;
  if (dots) {
    new_localvarstr(ls, "arg", 0);
    adjustlocalvars(ls, 1);
  }
  luaK_reserveregs(fs, fs->nactvar);
}

static void enterblock(FuncState* fs, BlockCnt* bl, int isbreakable) {
  bl->breaklist = NO_JUMP;
  bl->continuelist = NO_JUMP;
  bl->isbreakable = isbreakable;
  bl->nactvar = fs->nactvar;
  bl->upval = 0;
  bl->previous = fs->bl;
  fs->bl = bl;
}

static void leaveblock(FuncState* fs) {
  BlockCnt* bl = fs->bl;
  fs->bl = bl->previous;
  removevars(fs->ls, bl->nactvar);
  // Emitted before the break jumps are patched, so a break lands behind it; loopjumpstat therefore
  // emits an OP_CLOSE of its own when one is needed.
  if (bl->upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  fs->freereg = fs->nactvar;
  luaK_patchtohere(fs, bl->breaklist);
}

static void pushclosure(LexState* ls, FuncState* func, expdesc* v) {
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  int oldsize = f->sizep;
  luaM_growvector(ls->L, f->p, fs->np, f->sizep, Proto*, MAXARG_Bx, "constant table overflow");
  for (int i = oldsize; i < f->sizep; i++) f->p[i] = nullptr;
  f->p[fs->np++] = func->f;
  init_exp(v, VRELOCABLE, luaK_codeABx(fs, OP_CLOSURE, 0, fs->np - 1));
  // One pseudo-instruction per upvalue must directly follow OP_CLOSURE, with its source in B:
  // OP_MOVE for a register of the enclosing function, OP_GETUPVAL for one of that function's own
  // upvalues. Nothing may be emitted between them.
  for (int i = 0; i < func->f->nups; i++) {
    OpCode o = (func->upvalues[i].k == VLOCAL) ? OP_MOVE : OP_GETUPVAL;
    luaK_codeABC(fs, o, 0, func->upvalues[i].info, 0);
  }
}

static void open_func(LexState* ls, FuncState* fs) {
  Proto* f = luaF_newproto(ls->L);
  fs->f = f;
  fs->prev = ls->fs;
  fs->ls = ls;
  fs->L = ls->L;
  ls->fs = fs;
  fs->pc = 0;
  fs->lasttarget = 0;
  fs->jpc = NO_JUMP;
  fs->freereg = 0;
  fs->nk = 0;
  fs->h = luaH_new(ls->L, 0, 0);
  fs->np = 0;
  fs->nlocvars = 0;
  fs->nactvar = 0;
  // A function starts with no enclosing blocks, so break and continue cannot reach a loop outside
  // it.
  fs->bl = nullptr;
  f->source = ls->source;
  f->maxstacksize = 2;
}

static void close_func(LexState* ls) {
  lua_State* L = ls->L;
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  removevars(ls, 0);
  // Added even after an explicit return, so execution cannot run off the end. B is the number of
  // values plus one, hence 1 for none.
  luaK_codeABC(fs, OP_RETURN, 0, 1, 0);
  // The arrays were grown with spare room; here they are cut to the used length and their size
  // fields set to match.
  luaM_reallocvector(L, f->code, f->sizecode, fs->pc, Instruction);
  f->sizecode = fs->pc;
  luaM_reallocvector(L, f->lineinfo, f->sizelineinfo, fs->pc, int);
  f->sizelineinfo = fs->pc;
  luaM_reallocvector(L, f->k, f->sizek, fs->nk, TObject);
  f->sizek = fs->nk;
  luaM_reallocvector(L, f->p, f->sizep, fs->np, Proto*);
  f->sizep = fs->np;
  luaM_reallocvector(L, f->locvars, f->sizelocvars, fs->nlocvars, LocVar);
  f->sizelocvars = fs->nlocvars;
  luaM_reallocvector(L, f->upvalues, f->sizeupvalues, f->nups, TString*);
  f->sizeupvalues = f->nups;
  ls->fs = fs->prev;
}

Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff) {
  LexState lexstate;
  FuncState funcstate;
  lexstate.buff = buff;
  lexstate.L = L;
  luaZ_initbuffer(L, &lexstate.wbuff);
  lexstate.wlen = 0;
  // Releases the wide buffer when the scope is left, so the return below needs no cleanup of its
  // own.
  struct WideBufferGuard {
    LexState* ls;
    ~WideBufferGuard() { luaZ_freebuffer(ls->L, &ls->wbuff); }
  } guard{&lexstate};
  luaX_setinput(L, &lexstate, z, luaS_new(L, zname(z)));
  open_func(&lexstate, &funcstate);
  next(&lexstate);
  chunk(&lexstate);
  check_condition(&lexstate, (lexstate.t.token == TK_EOS), "`<eof>' expected");
  close_func(&lexstate);
  return funcstate.f;
}

// ---- expressions ----

static void luaY_field(LexState* ls, expdesc* v) {
  FuncState* fs = ls->fs;
  expdesc key;
  // The table goes into a register before the key is parsed. next then skips either `.' or `:', as
  // funcname uses this for both.
  luaK_exp2anyreg(fs, v);
  next(ls);
  checkname(ls, &key);
  luaK_indexed(fs, v, &key);
}

static void luaY_index(LexState* ls, expdesc* v) {
  next(ls);
  expr(ls, v);
  luaK_exp2val(ls->fs, v);
  check(ls, ']');
}

// State of one table constructor. v is the latest list item, still open; na counts the list items,
// nh the keyed ones, and tostore the list items that no OP_SETLIST has covered yet.
struct ConsControl {
  expdesc v;
  expdesc* t;
  int nh;
  int na;
  int tostore;
};

static void recfield(LexState* ls, ConsControl* cc) {
  FuncState* fs = ls->fs;
  int reg = ls->fs->freereg;
  expdesc key, val;
  if (ls->t.token == TK_NAME) {
    luaX_checklimit(ls, cc->nh, INT_MAX - 2, "items in a constructor");
    cc->nh++;
    checkname(ls, &key);
  } else {
    luaY_index(ls, &key);
    cc->nh++;
  }
  check(ls, '=');
  // Fixes the key, and emits its code, before the value is parsed, so the key is evaluated first;
  // the later call for it just yields the operand.
  luaK_exp2RK(fs, &key);
  expr(ls, &val);
  luaK_codeABC(fs, OP_SETTABLE, cc->t->info, luaK_exp2RK(fs, &key), luaK_exp2RK(fs, &val));
  // Frees the key and value registers, while list items waiting below them stay in place.
  fs->freereg = reg;
}

// Runs before the next field is parsed and puts the previous item in a register, which cuts a call
// to one value. At 32 waiting items they are flushed: the first batch has na 32 and operand 31,
// and freereg returns to just above the table.
static void closelistfield(FuncState* fs, ConsControl* cc) {
  if (cc->v.k == VVOID) return;
  luaK_exp2nextreg(fs, &cc->v);
  cc->v.k = VVOID;
  if (cc->tostore == LFIELDS_PER_FLUSH) {
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cc->na - 1);
    cc->tostore = 0;
    fs->freereg = cc->t->info + 1;
  }
}

static void lastlistfield(FuncState* fs, ConsControl* cc) {
  if (cc->tostore == 0) return;
  // Only a call in last position is left open and gives all its results; OP_SETLISTO takes the
  // open-ended list. After a keyed field v is VVOID, but earlier items may still wait in
  // registers.
  if (cc->v.k == VCALL) {
    luaK_setcallreturns(fs, &cc->v, LUA_MULTRET);
    luaK_codeABx(fs, OP_SETLISTO, cc->t->info, cc->na - 1);
  } else {
    if (cc->v.k != VVOID) luaK_exp2nextreg(fs, &cc->v);
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cc->na - 1);
  }
  fs->freereg = cc->t->info + 1;
}

static void listfield(LexState* ls, ConsControl* cc) {
  expr(ls, &cc->v);
  luaX_checklimit(ls, cc->na, MAXARG_Bx, "items in a constructor");
  cc->na++;
  cc->tostore++;
}

// A size hint: `&' followed by a numeral, truncated to a 32-bit integer (none when too large).
// Hints only preallocate, so they are capped: a script cannot ask for gigabytes up front.
#define MAXSIZEHINT MAXARG_Bx
static int sizehint(LexState* ls) {
  next(ls);  // skip `&'
  if (ls->t.token != TK_NUMBER)
    luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "size expected following & (line %d)", ls->linenumber));
  lua_Number r = ls->t.seminfo.r;
  next(ls);
  // Written so that NaN also fails. The bounds keep the cast to int defined: 3.7 becomes 3, and
  // 3000000000 gives no hint.
  if (!(r < 2147483648.0) || r <= -2147483649.0) return 0;
  int hint = (int)r;
  return hint > MAXSIZEHINT ? MAXSIZEHINT : hint;
}

static void constructor(LexState* ls, expdesc* t) {
  FuncState* fs = ls->fs;
  int line = ls->linenumber;
  // Emitted with sizes of zero, since the item counts are known only at the closing brace; pc
  // remembers the instruction for the patch at the end.
  int pc = luaK_codeABC(fs, OP_NEWTABLE, 0, 0, 0);
  ConsControl cc;
  cc.na = cc.nh = cc.tostore = 0;
  cc.t = t;
  init_exp(t, VRELOCABLE, pc);
  init_exp(&cc.v, VVOID, 0);
  // The table must sit in a fixed register first, because list items take the registers directly
  // above it.
  luaK_exp2nextreg(ls->fs, t);
  check(ls, '{');
  int hinth = 0, hinta = 0;
  if (ls->t.token == '&') {
    // The first hint is for keyed fields and the second for list items: `{&10 &4' asks for 10 and
    // 4.
    hinth = sizehint(ls);
    if (ls->t.token == '&') hinta = sizehint(ls);
  }
  do {
    testnext(ls, ';');  // 5.0 accepts one at the top of every field loop, for compatibility
    if (ls->t.token == '}') break;
    closelistfield(fs, &cc);
    switch (ls->t.token) {
      case TK_NAME:
        // A name may begin `x = 1' or an expression such as `x + 1'; the token after it decides.
        lookahead(ls);
        if (ls->lookahead.token != '=') listfield(ls, &cc);
        else recfield(ls, &cc);
        break;
      case '[': recfield(ls, &cc); break;
      default: listfield(ls, &cc); break;
    }
  } while (testnext(ls, ',') || testnext(ls, ';'));
  check_match(ls, '}', '{', line);
  lastlistfield(fs, &cc);
  // The larger of count and hint wins, so too small a hint has no effect.
  int na = cc.na > hinta ? cc.na : hinta;
  int nh = cc.nh > hinth ? cc.nh : hinth;
  SETARG_B(fs->f->code[pc], luaO_int2fb((unsigned)na));
  SETARG_C(fs->f->code[pc], luaO_log2((unsigned)nh) + 1);
}

static void parlist(LexState* ls) {
  int nparams = 0;
  int dots = 0;
  if (ls->t.token != ')') {
    do {
      switch (ls->t.token) {
        case TK_DOTS:
          dots = 1;
          next(ls);
          break;
        case TK_NAME: new_localvar(ls, str_checkname(ls), nparams++); break;
        default: luaX_syntaxerror(ls, "<name> or `...' expected");
      }
    } while (!dots && testnext(ls, ','));
  }
  code_params(ls, nparams, dots);
}

static void body(LexState* ls, expdesc* e, int needself, int line) {
  FuncState new_fs;
  open_func(ls, &new_fs);
  new_fs.f->lineDefined = line;
  check(ls, '(');
  if (needself) {
    new_localvarstr(ls, "self", 0);
    // `self' is made active before the list is read, so it takes register 0 and parlist can number
    // its own names from 0.
    adjustlocalvars(ls, 1);
  }
  parlist(ls);
  check(ls, ')');
  chunk(ls);
  check_match(ls, TK_END, TK_FUNCTION, line);
  // Closing first makes the enclosing function current again; pushclosure emits its code there,
  // while new_fs still holds the upvalue list.
  close_func(ls);
  pushclosure(ls, &new_fs, e);
}

// Puts the values before the last in consecutive registers and leaves the last one open in v, so
// the caller can widen a call or adjust the count.
static int explist1(LexState* ls, expdesc* v) {
  int n = 1;
  expr(ls, v);
  while (testnext(ls, ',')) {
    luaK_exp2nextreg(ls->fs, v);
    expr(ls, v);
    n++;
  }
  return n;
}

static void funcargs(LexState* ls, expdesc* f) {
  FuncState* fs = ls->fs;
  expdesc args;
  int line = ls->linenumber;
  switch (ls->t.token) {
    case '(':
      // A `(' on a new line could continue the call or begin a new statement, so it is rejected
      // rather than guessed.
      if (line != ls->lastline) luaX_syntaxerror(ls, "ambiguous syntax (function call x new statement)");
      next(ls);
      if (ls->t.token == ')') {
        args.k = VVOID;
      } else {
        explist1(ls, &args);
        luaK_setcallreturns(fs, &args, LUA_MULTRET);
      }
      check_match(ls, ')', '(', line);
      break;
    case '{': constructor(ls, &args); break;
    case TK_STRING:
      codestring(ls, &args, ls->t.seminfo.ts);
      next(ls);
      break;
    case TK_WSTRING:
      init_exp(&args, VK, luaK_wstringK(fs, ls->t.seminfo.ts));
      next(ls);
      break;
    default: luaX_syntaxerror(ls, "function arguments expected");
  }
  int base = f->info;
  int nparams;
  if (args.k == VCALL) {
    nparams = LUA_MULTRET;
  } else {
    if (args.k != VVOID) luaK_exp2nextreg(fs, &args);
    // Function in register 3 and arguments in 4 and 5 leave freereg at 6, so nparams is 2 and B is
    // 3. For a method call the object in the next register is counted as well. An open argument
    // list gives B 0.
    nparams = fs->freereg - (base + 1);
  }
  init_exp(f, VCALL, luaK_codeABC(fs, OP_CALL, base, nparams + 1, 2));
  luaK_fixline(fs, line);
  // The call uses up the function and its arguments and leaves one result, in the function's
  // register; C is 2 for the same reason until luaK_setcallreturns changes it.
  fs->freereg = base + 1;
}

static void prefixexp(LexState* ls, expdesc* v) {
  switch (ls->t.token) {
    case '(': {
      int line = ls->linenumber;
      next(ls);
      expr(ls, v);
      check_match(ls, ')', '(', line);
      // Turns the expression into a plain value: `(f())' gives one result, and `(a) = 1' fails as
      // an assignment target.
      luaK_dischargevars(ls->fs, v);
      return;
    }
    case TK_NAME: singlevar(ls, v, 1); return;
    default: luaX_syntaxerror(ls, "unexpected symbol");
  }
}

static void primaryexp(LexState* ls, expdesc* v) {
  FuncState* fs = ls->fs;
  prefixexp(ls, v);
  for (;;) {
    switch (ls->t.token) {
      case '.': luaY_field(ls, v); break;
      case '[': {
        expdesc key;
        luaK_exp2anyreg(fs, v);
        luaY_index(ls, &key);
        luaK_indexed(fs, v, &key);
        break;
      }
      case ':': {
        expdesc key;
        next(ls);
        checkname(ls, &key);
        // Leaves the function and the object in consecutive registers, as funcargs expects.
        luaK_self(fs, v, &key);
        funcargs(ls, v);
        break;
      }
      case '(':
      case TK_STRING:
      case TK_WSTRING:
      case '{':
        luaK_exp2nextreg(fs, v);
        funcargs(ls, v);
        break;
      default: return;
    }
  }
}

static void simpleexp(LexState* ls, expdesc* v) {
  switch (ls->t.token) {
    case TK_NUMBER:
      init_exp(v, VK, luaK_numberK(ls->fs, ls->t.seminfo.r));
      next(ls);
      break;
    case TK_STRING:
      codestring(ls, v, ls->t.seminfo.ts);
      next(ls);
      break;
    case TK_WSTRING:
      init_exp(v, VK, luaK_wstringK(ls->fs, ls->t.seminfo.ts));
      next(ls);
      break;
    case TK_NIL:
      init_exp(v, VNIL, 0);
      next(ls);
      break;
    case TK_TRUE:
      init_exp(v, VTRUE, 0);
      next(ls);
      break;
    case TK_FALSE:
      init_exp(v, VFALSE, 0);
      next(ls);
      break;
    case '{': constructor(ls, v); break;
    case TK_FUNCTION:
      next(ls);
      body(ls, v, 0, ls->linenumber);
      break;
    default: primaryexp(ls, v); break;
  }
}

static UnOpr getunopr(int op) {
  switch (op) {
    case TK_NOT: return OPR_NOT;
    case '-': return OPR_MINUS;
    default: return OPR_NOUNOPR;
  }
}

static BinOpr getbinopr(int op) {
  switch (op) {
    case '+': return OPR_ADD;
    case '-': return OPR_SUB;
    case '*': return OPR_MULT;
    case '/': return OPR_DIV;
    case '&': return OPR_BAND;
    case '|': return OPR_BOR;
    case TK_SHL: return OPR_SHL;
    case TK_SHR: return OPR_SHR;
    case '^': return OPR_POW;
    case TK_CONCAT: return OPR_CONCAT;
    case TK_NE: return OPR_NE;
    case TK_EQ: return OPR_EQ;
    case '<': return OPR_LT;
    case TK_LE: return OPR_LE;
    case '>': return OPR_GT;
    case TK_GE: return OPR_GE;
    case TK_AND: return OPR_AND;
    case TK_OR: return OPR_OR;
    default: return OPR_NOBINOPR;
  }
}

// Indexed by BinOpr, so the rows must follow the enum's order. A right value below the left makes
// an operator right-associative: in 2^3^2 the inner call has limit 9, and the second `^' with 10
// goes to it, giving 2^(3^2). In 1-2-3 the limit is 6, a second `-' with 6 stops, and the result
// is (1-2)-3. Bitwise operators bind tighter than `*'.
static const struct {
  lu_byte left;
  lu_byte right;
} sPriority[] = {
    {6, 6}, {6, 6}, {7, 7}, {7, 7},          // + - * /
    {8, 8}, {8, 8}, {8, 8}, {8, 8},          // & | << >>
    {10, 9}, {5, 4},                         // ^ ..
    {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},  // comparisons
    {2, 2}, {1, 1}                           // and or
};

// Between `^' and `*': -x^2 is -(x^2), but -x*y is (-x)*y.
#define UNARY_PRIORITY 8

// Reads operators whose left priority is above limit and returns the first one it did not take, so
// the calling level goes on without reading it again. The level counter bounds the recursion.
static BinOpr subexpr(LexState* ls, expdesc* v, int limit) {
  enterlevel(ls);
  UnOpr uop = getunopr(ls->t.token);
  if (uop != OPR_NOUNOPR) {
    next(ls);
    subexpr(ls, v, UNARY_PRIORITY);
    luaK_prefix(ls->fs, uop, v);
  } else {
    simpleexp(ls, v);
  }
  BinOpr op = getbinopr(ls->t.token);
  while (op != OPR_NOBINOPR && (int)sPriority[op].left > limit) {
    expdesc v2;
    next(ls);
    // Must run before the right operand is compiled: it settles the left operand's place, or emits
    // the jump that lets `and' and `or' skip the right side.
    luaK_infix(ls->fs, op, v);
    BinOpr nextop = subexpr(ls, &v2, sPriority[op].right);
    luaK_posfix(ls->fs, op, v, &v2);
    op = nextop;
  }
  leavelevel(ls);
  return op;
}

static void expr(LexState* ls, expdesc* v) { subexpr(ls, v, -1); }

// ---- statements ----

static int block_follow(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS: return 1;
    default: return 0;
  }
}

static void block(LexState* ls) {
  FuncState* fs = ls->fs;
  BlockCnt bl;
  enterblock(fs, &bl, 0);
  chunk(ls);
  leaveblock(fs);
}

// Targets of a multiple assignment, linked from the last back to the first. The nodes live in the
// frames of the recursive assignment calls.
struct LHS_assign {
  LHS_assign* prev;
  expdesc v;
};

// In `t[i], i = 1, 2' the local i is stored first, although t[i] needs its old value. The old
// value is therefore copied to a free register, and earlier targets using it as table or key are
// redirected there.
static void check_conflict(LexState* ls, LHS_assign* lh, expdesc* v) {
  FuncState* fs = ls->fs;
  int extra = fs->freereg;
  int conflict = 0;
  for (; lh; lh = lh->prev) {
    if (lh->v.k == VINDEXED) {
      if (lh->v.info == v->info) {
        conflict = 1;
        lh->v.info = extra;
      }
      if (lh->v.aux == v->info) {
        conflict = 1;
        lh->v.aux = extra;
      }
    }
  }
  if (conflict) {
    luaK_codeABC(fs, OP_MOVE, fs->freereg, v->info, 0);
    luaK_reserveregs(fs, 1);
  }
}

static void assignment(LexState* ls, LHS_assign* lh, int nvars) {
  expdesc e;
  // Relies on the order of expkind, where the assignable kinds lie between VLOCAL and VINDEXED.
  check_condition(ls, VLOCAL <= lh->v.k && lh->v.k <= VINDEXED, "syntax error");
  if (testnext(ls, ',')) {
    LHS_assign nv;
    nv.prev = lh;
    primaryexp(ls, &nv.v);
    if (nv.v.k == VLOCAL) check_conflict(ls, lh, &nv.v);
    assignment(ls, &nv, nvars + 1);
  } else {
    check(ls, '=');
    int nexps = explist1(ls, &e);
    if (nexps != nvars) {
      adjust_assign(ls, nvars, nexps, &e);
      // Drops surplus values: `a = 1, 2, 3' fills three registers, and taking off 2 leaves the 1
      // on top.
      if (nexps > nvars) ls->fs->freereg -= nexps - nvars;
    } else {
      luaK_setcallreturns(ls->fs, &e, 1);
      luaK_storevar(ls->fs, &lh->v, &e);
      return;
    }
  }
  // After the inner call has stored the later targets, the value for this one is in the top used
  // register, so targets are stored from right to left.
  init_exp(&e, VNONRELOC, ls->fs->freereg - 1);
  luaK_storevar(ls->fs, &lh->v, &e);
}

static void cond(LexState* ls, expdesc* v) {
  expr(ls, v);
  if (v->k == VNIL) v->k = VFALSE;
  luaK_goiftrue(ls->fs, v);
  // A true condition falls into the code that follows; the false jumps stay in v.f for the caller
  // to patch.
  luaK_patchtohere(ls->fs, v->t);
}

// The condition is compiled before the body, then moved after it.
static void whilestat(LexState* ls, int line) {
  Instruction codeexp[MAXEXPWHILE + 2];
  FuncState* fs = ls->fs;
  expdesc v;
  BlockCnt bl;
  next(ls);
  int whileinit = luaK_jump(fs);
  int expinit = luaK_getlabel(fs);
  expr(ls, &v);
  // A constant counts as true, so `while 1 do' tests nothing at run time.
  if (v.k == VK) v.k = VTRUE;
  int lineexp = ls->linenumber;
  luaK_goiffalse(fs, &v);
  // Pending jumps to the end of the condition mean leaving the loop. They must be moved to the
  // exit list before the rewind, or they would be bound to the first instruction of the body.
  luaK_concat(fs, &v.f, fs->jpc);
  fs->jpc = NO_JUMP;
  int sizeexp = fs->pc - expinit;
  if (sizeexp > MAXEXPWHILE) luaX_syntaxerror(ls, "`while' condition too complex");
  for (int i = 0; i < sizeexp; i++) codeexp[i] = fs->f->code[expinit + i];
  // Rewinds over the saved condition, so the body is written in its place.
  fs->pc = expinit;
  enterblock(fs, &bl, 1);
  check(ls, TK_DO);
  int blockinit = luaK_getlabel(fs);
  block(ls);
  // Both the entry jump and `continue' go to the condition, which now starts here.
  luaK_patchtohere(fs, whileinit);
  luaK_patchtohere(fs, bl.continuelist);
  // The jump lists hold instruction positions and must move with the code: with the condition
  // saved from 5 and now placed at 20, entry 7 becomes 22.
  if (v.t != NO_JUMP) v.t += fs->pc - expinit;
  if (v.f != NO_JUMP) v.f += fs->pc - expinit;
  for (int i = 0; i < sizeexp; i++) luaK_code(fs, codeexp[i], lineexp);
  check_match(ls, TK_END, TK_WHILE, line);
  leaveblock(fs);
  luaK_patchlist(fs, v.t, blockinit);
  luaK_patchtohere(fs, v.f);
}

static void repeatstat(LexState* ls, int line) {
  FuncState* fs = ls->fs;
  int repeat_init = luaK_getlabel(fs);
  expdesc v;
  BlockCnt bl;
  enterblock(fs, &bl, 1);
  next(ls);
  // The body's block is closed before `until' is read, so the condition cannot see locals declared
  // in the body.
  block(ls);
  check_match(ls, TK_UNTIL, TK_REPEAT, line);
  luaK_patchtohere(fs, bl.continuelist);
  cond(ls, &v);
  luaK_patchlist(fs, v.f, repeat_init);
  leaveblock(fs);
}

static int exp1(LexState* ls) {
  expdesc e;
  expr(ls, &e);
  int k = e.k;
  luaK_exp2nextreg(ls->fs, &e);
  return k;
}

static void forbody(LexState* ls, int base, int line, int nvars, int isnum) {
  BlockCnt bl;
  FuncState* fs = ls->fs;
  // The variables become active only now, after the control expressions, so `for i = i, 10' starts
  // from an outer i.
  adjustlocalvars(ls, nvars);
  check(ls, TK_DO);
  enterblock(fs, &bl, 1);
  int prep = luaK_getlabel(fs);
  block(ls);
  // prep - 1 is the jump or OP_TFORPREP the caller emitted last; nothing may be emitted between it
  // and prep.
  luaK_patchtohere(fs, prep - 1);
  luaK_patchtohere(fs, bl.continuelist);
  // OP_FORLOOP carries its own jump back, while OP_TFORLOOP needs a separate one. For `for k, v
  // in', nvars is 4 and C is 1, one less than the visible variables.
  int endfor = isnum ? luaK_codeAsBx(fs, OP_FORLOOP, base, NO_JUMP) : luaK_codeABC(fs, OP_TFORLOOP, base, 0, nvars - 3);
  luaK_fixline(fs, line);
  luaK_patchlist(fs, isnum ? endfor : luaK_jump(fs), prep);
  leaveblock(fs);
}

static void fornum(LexState* ls, TString* varname, int line) {
  FuncState* fs = ls->fs;
  int base = fs->freereg;
  new_localvar(ls, varname, 0);
  // The parentheses keep scripts from naming these hidden variables. Index, limit and step must
  // occupy consecutive registers from base, in this order.
  new_localvarstr(ls, "(for limit)", 1);
  new_localvarstr(ls, "(for step)", 2);
  check(ls, '=');
  exp1(ls);
  check(ls, ',');
  exp1(ls);
  if (testnext(ls, ',')) {
    exp1(ls);
  } else {
    luaK_codeABx(fs, OP_LOADK, fs->freereg, luaK_numberK(fs, 1));
    luaK_reserveregs(fs, 1);
  }
  // Takes one step off in advance, because OP_FORLOOP adds it before testing: `for i = 1, 10, 2'
  // begins with -1, and the first pass gets 1.
  luaK_codeABC(fs, OP_SUB, fs->freereg - 3, fs->freereg - 3, fs->freereg - 1);
  luaK_jump(fs);
  forbody(ls, base, line, 3, 1);
}

static void forlist(LexState* ls, TString* indexname) {
  FuncState* fs = ls->fs;
  expdesc e;
  int nvars = 0;
  int base = fs->freereg;
  new_localvarstr(ls, "(for generator)", nvars++);
  new_localvarstr(ls, "(for state)", nvars++);
  new_localvar(ls, indexname, nvars++);
  while (testnext(ls, ',')) new_localvar(ls, str_checkname(ls), nvars++);
  check(ls, TK_IN);
  int line = ls->linenumber;
  adjust_assign(ls, nvars, explist1(ls, &e), &e);
  // Makes sure of three more stack slots, needed for calling the generator with its state and
  // index.
  luaK_checkstack(fs, 3);
  luaK_codeAsBx(fs, OP_TFORPREP, base, NO_JUMP);
  forbody(ls, base, line, nvars, 0);
}

static void forstat(LexState* ls, int line) {
  FuncState* fs = ls->fs;
  BlockCnt bl;
  // This block holds the loop variables and is not breakable; the one in forbody is, so a `for'
  // counts as one loop in loopjumpstat.
  enterblock(fs, &bl, 0);
  next(ls);
  TString* varname = str_checkname(ls);
  switch (ls->t.token) {
    case '=': fornum(ls, varname, line); break;
    case ',':
    case TK_IN: forlist(ls, varname); break;
    default: luaX_syntaxerror(ls, "`=' or `in' expected");
  }
  check_match(ls, TK_END, TK_FOR, line);
  leaveblock(fs);
}

static void test_then_block(LexState* ls, expdesc* v) {
  next(ls);
  cond(ls, v);
  check(ls, TK_THEN);
  block(ls);
}

static void ifstat(LexState* ls, int line) {
  FuncState* fs = ls->fs;
  expdesc v;
  // Collects the jumps from the end of every taken branch to the end of the whole statement.
  // Without an `else', the last false jump joins them.
  int escapelist = NO_JUMP;
  test_then_block(ls, &v);
  while (ls->t.token == TK_ELSEIF) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, v.f);
    test_then_block(ls, &v);
  }
  if (ls->t.token == TK_ELSE) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, v.f);
    next(ls);
    block(ls);
  } else {
    luaK_concat(fs, &escapelist, v.f);
  }
  luaK_patchtohere(fs, escapelist);
  check_match(ls, TK_END, TK_IF, line);
}

static void localfunc(LexState* ls) {
  expdesc v, b;
  FuncState* fs = ls->fs;
  new_localvar(ls, str_checkname(ls), 0);
  init_exp(&v, VLOCAL, fs->freereg);
  luaK_reserveregs(fs, 1);
  // Active before the body is parsed, so the function can call itself by name.
  adjustlocalvars(ls, 1);
  body(ls, &b, 0, ls->linenumber);
  luaK_storevar(fs, &v, &b);
  // Moves the debug start past the store, as the register holds no function before that.
  getlocvar(fs, fs->nactvar - 1).startpc = fs->pc;
}

static void localstat(LexState* ls) {
  int nvars = 0;
  int nexps;
  expdesc e;
  do {
    new_localvar(ls, str_checkname(ls), nvars++);
  } while (testnext(ls, ','));
  if (testnext(ls, '=')) {
    nexps = explist1(ls, &e);
  } else {
    e.k = VVOID;
    nexps = 0;
  }
  // The values are placed in registers first and the names activated after, so the expressions
  // cannot see the new variables.
  adjust_assign(ls, nvars, nexps, &e);
  adjustlocalvars(ls, nvars);
}

static int funcname(LexState* ls, expdesc* v) {
  int needself = 0;
  singlevar(ls, v, 1);
  while (ls->t.token == '.') luaY_field(ls, v);
  if (ls->t.token == ':') {
    needself = 1;
    luaY_field(ls, v);
  }
  return needself;
}

static void funcstat(LexState* ls, int line) {
  expdesc v, b;
  next(ls);
  int needself = funcname(ls, &v);
  body(ls, &b, needself, line);
  luaK_storevar(ls->fs, &v, &b);
  luaK_fixline(ls->fs, line);
}

static void exprstat(LexState* ls) {
  FuncState* fs = ls->fs;
  LHS_assign v;
  primaryexp(ls, &v.v);
  if (v.v.k == VCALL) {
    luaK_setcallreturns(fs, &v.v, 0);
  } else {
    v.prev = nullptr;
    assignment(ls, &v, 1);
  }
}

static void retstat(LexState* ls) {
  FuncState* fs = ls->fs;
  expdesc e;
  int first, nret;
  next(ls);
  if (block_follow(ls->t.token) || ls->t.token == ';') {
    first = nret = 0;
  } else {
    nret = explist1(ls, &e);
    if (e.k == VCALL) {
      luaK_setcallreturns(fs, &e, LUA_MULTRET);
      // `return f()' becomes a tail call; `return 1, f()' does not, because the 1 must be returned
      // too.
      if (nret == 1) SET_OPCODE(getcode(fs, &e), OP_TAILCALL);
      first = fs->nactvar;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      // A single value is returned from wherever it is, so a local needs no copy. Several values
      // must be consecutive, starting at nactvar.
      first = luaK_exp2anyreg(fs, &e);
    } else {
      luaK_exp2nextreg(fs, &e);
      first = fs->nactvar;
    }
  }
  luaK_codeABC(fs, OP_RETURN, first, nret + 1, 0);
}

// `break' [N] and `continue' [N]: N counts enclosing loops of this function from the innermost.
static void loopjumpstat(LexState* ls, bool isContinue) {
  FuncState* fs = ls->fs;
  next(ls);
  int n = 1;
  if (ls->t.token == TK_NUMBER) {
    lua_Number r = ls->t.seminfo.r;
    if (floor(r) != r) luaX_syntaxerror(ls, "loop block number must be integer");
    if (r < 1 || r > 100) luaX_syntaxerror(ls, "loop block number out of range");
    n = (int)r;
    next(ls);
  }
  BlockCnt* bl = fs->bl;
  int upval = 0;
  int loops = 0;
  while (bl) {
    // Leaves before adding the target loop's own flag, so upval tells whether a block being left
    // inside it has captured locals. These are closed before the jump, which skips the blocks' own
    // OP_CLOSE.
    if (bl->isbreakable && ++loops == n) break;
    upval |= bl->upval;
    bl = bl->previous;
  }
  if (!bl) luaX_syntaxerror(ls, isContinue ? "no loop to continue" : "no loop to break");
  if (upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  luaK_concat(fs, isContinue ? &bl->continuelist : &bl->breaklist, luaK_jump(fs));
}

// Returns 1 for return, break and continue, which must come last in a block: chunk stops there,
// and its caller then expects the closing token.
static int statement(LexState* ls) {
  int line = ls->linenumber;
  switch (ls->t.token) {
    case TK_IF: ifstat(ls, line); return 0;
    case TK_WHILE: whilestat(ls, line); return 0;
    case TK_DO:
      next(ls);
      block(ls);
      check_match(ls, TK_END, TK_DO, line);
      return 0;
    case TK_FOR: forstat(ls, line); return 0;
    case TK_REPEAT: repeatstat(ls, line); return 0;
    case TK_FUNCTION: funcstat(ls, line); return 0;
    case TK_LOCAL:
      next(ls);
      if (testnext(ls, TK_FUNCTION)) localfunc(ls);
      else localstat(ls);
      return 0;
    case TK_RETURN: retstat(ls); return 1;
    case TK_BREAK: loopjumpstat(ls, false); return 1;
    case TK_CONTINUE: loopjumpstat(ls, true); return 1;
    default: exprstat(ls); return 0;
  }
}

static void chunk(LexState* ls) {
  int islast = 0;
  enterlevel(ls);
  while (!islast && !block_follow(ls->t.token)) {
    islast = statement(ls);
    testnext(ls, ';');
    // Frees the temporaries of the finished statement; localstat and retstat rely on the next free
    // register following the last local.
    ls->fs->freereg = ls->fs->nactvar;
  }
  leavelevel(ls);
}
