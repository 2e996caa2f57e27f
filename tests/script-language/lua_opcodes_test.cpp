// ctest-labels: lua
// Instructions generated for small functions, read through the interpreter's internal headers.
#include "lua_fixture.h"

#include <vector>

#include "ldebug.h"
#include "lopcodes.h"
#include "lstate.h"

using luatest::TLuaTest;

namespace {

// Compiles short Lua chunks and inspects the generated instructions without running them. The
// fixture loads source text and hands back the chunk's prototype; a test then compares either the
// full code with a list of these expected operations, or just the opcode sequence where operands
// do not matter. Other cases pin opcode numbers, constant sharing and table size fields, or damage
// a prototype to see the code checker refuse it. A prototype is borrowed from the closure on the
// stack, so it has to be used before the next compilation.
struct TOp {
  OpCode mOp;
  int mA, mB, mC;
};

class LuaOpcodes : public TLuaTest {
 protected:
  // Compiles a chunk and returns its main prototype (the closure stays on the stack).
  Proto* Compile(const std::string& source) {
    // Drops the previous closure, so a prototype from an earlier call is no longer kept alive by
    // the stack.
    lua_settop(L, 0);
    EXPECT_EQ(luatest::Load(L, source), 0) << Message();
    return clvalue(L->top - 1)->l.p;
  }
  static std::vector<OpCode> Ops(const Proto* p) {
    std::vector<OpCode> ops;
    for (int i = 0; i < p->sizecode; i++) ops.push_back(GET_OPCODE(p->code[i]));
    return ops;
  }
  static void ExpectCode(const Proto* p, const std::vector<TOp>& expected) {
    // The length must match before the loop, which indexes the expected list by instruction. A
    // failed assertion leaves this helper only, not the calling test.
    ASSERT_EQ(p->sizecode, (int)expected.size());
    for (int i = 0; i < p->sizecode; i++) {
      Instruction ins = p->code[i];
      EXPECT_EQ(GET_OPCODE(ins), expected[i].mOp) << "at " << i;
      EXPECT_EQ(GETARG_A(ins), expected[i].mA) << "at " << i;
      if (getOpMode(GET_OPCODE(ins)) == iABC) {
        EXPECT_EQ(GETARG_B(ins), expected[i].mB) << "at " << i;
        EXPECT_EQ(GETARG_C(ins), expected[i].mC) << "at " << i;
      } else {
        // Formats without B and C compare the raw Bx field with mB and ignore mC. Jumps land here
        // too, so their expected values include the bias of 131071: 131071 + 1 at index 0 is an
        // offset of 1 from the next instruction, reaching index 2.
        EXPECT_EQ(GETARG_Bx(ins), expected[i].mB) << "at " << i;
      }
    }
  }
};

TEST_F(LuaOpcodes, NumberingPutsBitwiseInstructionsBeforePower) {
  EXPECT_EQ(OP_BAND, 16);
  EXPECT_EQ(OP_SHR, 19);
  EXPECT_EQ(OP_POW, 20);
  EXPECT_EQ(OP_UNM, 21);
  EXPECT_EQ(OP_CALL, 29);
  EXPECT_EQ(OP_RETURN, 31);
  EXPECT_EQ(OP_CLOSURE, 38);
  EXPECT_EQ(NUM_OPCODES, 39);
  // The bitwise instructions and power must share the operand format of addition, since the mode
  // table drives how operands are decoded and checked.
  for (int op = OP_BAND; op <= OP_POW; op++) EXPECT_EQ(luaP_opmodes[op], luaP_opmodes[OP_ADD]);
}

TEST_F(LuaOpcodes, BitwiseAndPowerUseRegisterOrConstantOperands) {
  ExpectCode(Compile("local x = a & b"),
             {{OP_GETGLOBAL, 0, 0, 0}, {OP_GETGLOBAL, 1, 1, 0}, {OP_BAND, 0, 0, 1}, {OP_RETURN, 0, 1, 0}});
  Proto* p = Compile("local y = 2 ^ 3");
  // Operands from 250 up name constants rather than registers: 250 is constant 0 and 251 is
  // constant 1, as the next two checks confirm.
  ExpectCode(p, {{OP_POW, 0, 250, 251}, {OP_RETURN, 0, 1, 0}});
  EXPECT_EQ(nvalue(&p->k[0]), 2);
  EXPECT_EQ(nvalue(&p->k[1]), 3);
  // no folding of constant operands; one left-associative level for all four
  ExpectCode(Compile("local z = 1 & 3 | 4 << 5 >> 6"),
             {{OP_BAND, 0, 250, 251}, {OP_BOR, 0, 0, 252}, {OP_SHL, 0, 0, 253}, {OP_SHR, 0, 0, 254},
              {OP_RETURN, 0, 1, 0}});
}

TEST_F(LuaOpcodes, UnaryMinusFoldsOnlyNumericConstants) {
  Proto* p = Compile("return -5");
  // The second RETURN is the one the compiler appends to every function, reached or not.
  EXPECT_EQ(Ops(p), (std::vector<OpCode>{OP_LOADK, OP_RETURN, OP_RETURN}));
  EXPECT_EQ(nvalue(&p->k[GETARG_Bx(p->code[0])]), -5);
  ExpectCode(Compile("local x return -x"), {{OP_LOADNIL, 0, 0, 0}, {OP_UNM, 1, 0, 0}, {OP_RETURN, 1, 2, 0},
                                            {OP_RETURN, 0, 1, 0}});
}

TEST_F(LuaOpcodes, WideConstantsAreSharedByValue) {
  Proto* p = Compile("local a, b, c = L\"w\", L\"w\", \"w\"");
  // Two equal wide strings share one entry, while the narrow string with the same letter needs its
  // own because its type differs.
  ASSERT_EQ(p->sizek, 2);
  EXPECT_EQ(p->k[0].tt, LUA_TWSTRING);
  EXPECT_EQ(p->k[1].tt, LUA_TSTRING);
  EXPECT_EQ(Ops(p), (std::vector<OpCode>{OP_LOADK, OP_LOADK, OP_LOADK, OP_RETURN}));
}

TEST_F(LuaOpcodes, CallsClosuresAndReturns) {
  ExpectCode(Compile("f(x)"), {{OP_GETGLOBAL, 0, 0, 0}, {OP_GETGLOBAL, 1, 1, 0}, {OP_CALL, 0, 2, 1},
                               {OP_RETURN, 0, 1, 0}});
  Proto* p = Compile("local v local function g() return v end");
  // The MOVE after CLOSURE is not executed as a move; it tells CLOSURE which register the upvalue
  // captures.
  EXPECT_EQ(Ops(p), (std::vector<OpCode>{OP_LOADNIL, OP_CLOSURE, OP_MOVE, OP_RETURN}));
  ASSERT_EQ(p->sizep, 1);
  EXPECT_EQ(Ops(p->p[0]), (std::vector<OpCode>{OP_GETUPVAL, OP_RETURN, OP_RETURN}));
  EXPECT_EQ(Ops(Compile("return f()")), (std::vector<OpCode>{OP_GETGLOBAL, OP_TAILCALL, OP_RETURN, OP_RETURN}));
}

TEST_F(LuaOpcodes, LoopJumpsCompileToJumpsAndCloses) {
  std::vector<OpCode> plain = Ops(Compile("while x do break end"));
  // Leaving one loop is what a plain break does, so an explicit level of 1 must not change the
  // code.
  EXPECT_EQ(Ops(Compile("while x do break 1 end")), plain);
  // the condition is moved after the body: continue jumps to it
  ExpectCode(Compile("while x do continue end"),
             {{OP_JMP, 0, 131071 + 1, 0}, {OP_JMP, 0, 131071 + 0, 0}, {OP_GETGLOBAL, 0, 0, 0},
              {OP_TEST, 0, 0, 1}, {OP_JMP, 0, 131071 - 4, 0}, {OP_RETURN, 0, 1, 0}});
  // a captured body local is closed before continuing
  std::vector<OpCode> ops = Ops(Compile("while x do local v = 1 g = function() return v end continue end"));
  ASSERT_GE(ops.size(), 3u);
  bool closeBeforeJump = false;
  for (size_t i = 0; i + 1 < ops.size(); i++)
    if (ops[i] == OP_CLOSE && ops[i + 1] == OP_JMP) closeBeforeJump = true;
  EXPECT_TRUE(closeBeforeJump);
}

TEST_F(LuaOpcodes, ConstructorHintsSetTheTableSizes) {
  // A lone hint sizes the hash part, held in C. With two hints the second sizes the array part,
  // held in B.
  Instruction hinted = Compile("local t = {&8}")->code[0];
  EXPECT_EQ(GET_OPCODE(hinted), OP_NEWTABLE);
  EXPECT_EQ(GETARG_B(hinted), 0);
  EXPECT_EQ(GETARG_C(hinted), 4);  // log2(8) + 1
  Instruction list = Compile("local t = {&0 &100}")->code[0];
  // The encoding halves with rounding up until the value is below 8: 100, 50, 25, 13, 7. Four
  // halvings read back as 7 * 16 = 112.
  EXPECT_EQ(fb2int(GETARG_B(list)), 112);  // 100 in floating-point-byte form, rounded up
  EXPECT_EQ(GETARG_C(list), 0);
  EXPECT_EQ(Compile("local t = {&4 &2; 1, 2}")->code[0], Compile("local t = {&4; 1, 2}")->code[0]);
  // huge hints are capped, so a script cannot preallocate gigabytes
  Instruction huge = Compile("local t = {&2000000000 &2000000000}")->code[0];
  EXPECT_LE(fb2int(GETARG_B(huge)), 2 * MAXARG_Bx);
  EXPECT_LE(GETARG_C(huge), 19);
}

// Descends into nested prototypes, so the functions defined inside a program are checked as well
// as its main chunk.
bool CheckAll(const Proto* p) {
  if (!luaG_checkcode(p)) return false;
  for (int i = 0; i < p->sizep; i++)
    if (!CheckAll(p->p[i])) return false;
  return true;
}

TEST_F(LuaOpcodes, CodeCheckerAcceptsGeneratedCodeAndRejectsDamage) {
  const char* programs[] = {
      "local t = {&4 &2; 1, 2, n = 3, f()} for k, v in pairs(t) do if v then continue end end",
      "local a, b = 1, 2 local function f(...) return a + b, arg, f end return f(1, 2)",
      "while x do repeat local y = x .. 'a' .. 1 if y < 'b' then break 2 end until not y end",
      "for i = 10, 1, -1 do local obj = {x = i} function obj:m() return self.x end g = obj:m() end",
  };
  for (const char* source : programs) EXPECT_TRUE(CheckAll(Compile(source))) << source;

  Proto* p = Compile("local a, b = 1, 2 return a + b");
  ASSERT_TRUE(luaG_checkcode(p));
  // Each damaged instruction is put back before the next one is tried, so that a refusal can only
  // come from the latest change.
  Instruction saved = p->code[0];
  SETARG_A(p->code[0], 200);  // a register past the frame
  EXPECT_FALSE(luaG_checkcode(p));
  p->code[0] = saved;
  saved = p->code[p->sizecode - 1];
  p->code[p->sizecode - 1] = CREATE_ABx(OP_LOADK, 0, 0);  // not ending in RETURN
  EXPECT_FALSE(luaG_checkcode(p));
  p->code[p->sizecode - 1] = saved;
  p = Compile("while x do end");
  ASSERT_TRUE(luaG_checkcode(p));
  SETARG_sBx(p->code[0], 1000);  // a jump out of the code
  EXPECT_FALSE(luaG_checkcode(p));
  // An offset of 0 goes to the next instruction, which removes the bad jump before the opcode is
  // damaged.
  SETARG_sBx(p->code[0], 0);
  p->code[1] = CREATE_ABC(63, 0, 0, 0);  // no such instruction
  EXPECT_FALSE(luaG_checkcode(p));
}

}  // namespace
