// ctest-labels: lua
// Precompiled chunks: round trips, the other byte order, damaged headers and truncation.
#include <cstring>
#include <string>

#include "lua_stdlib_fixture.h"

namespace {

using luatest::TStdLibTest;

// Re-encodes a chunk in the other byte order, field by field, as a big-endian writer would.
class TChunkSwapper {
 public:
  // Keeps a reference, so the input string must outlive the swapper.
  explicit TChunkSwapper(const std::string& in) : mIn(in) {}

  // Walks the 22-byte header first: 5 bytes of signature and version, the byte-order flag, 8
  // one-byte sizes and an 8-byte number. The flag is flipped to match the new order, single bytes
  // are copied as they are, and the main function follows.
  std::string Swap() {
    Copy(5);
    mOut += (char)(mIn[mPos++] == 1 ? 0 : 1);
    Copy(8);
    Reverse(8);
    Function();
    return mOut;
  }

 private:
  void Copy(size_t n) {
    mOut.append(mIn, mPos, n);
    mPos += n;
  }
  void Reverse(size_t n) {
    std::string piece = mIn.substr(mPos, n);
    mOut.append(piece.rbegin(), piece.rend());
    mPos += n;
  }
  // Returns the value in host order while writing it reversed, so the counts that drive the walk
  // stay usable. This works only if the input was written in the host's own order. memcpy is used
  // because a field may start at any offset.
  uint32_t Int() {
    uint32_t v;
    memcpy(&v, mIn.data() + mPos, 4);
    Reverse(4);
    return v;
  }
  void String() { Copy(Int()); }
  // The sections must be visited in the order they are stored: source, line, four single bytes,
  // line info, locals, upvalue names, constants, nested functions, code. Nothing marks where one
  // begins, so one misread field shifts all that follow. Each loop reads its count once, in the
  // initialiser.
  void Function() {
    String();
    Int();
    Copy(4);
    for (uint32_t n = Int(); n > 0; n--) Int();
    for (uint32_t n = Int(); n > 0; n--) {
      String();
      Int();
      Int();
    }
    for (uint32_t n = Int(); n > 0; n--) String();
    for (uint32_t n = Int(); n > 0; n--) Constant();
    for (uint32_t n = Int(); n > 0; n--) Function();
    for (uint32_t n = Int(); n > 0; n--) Int();
  }
  void Constant() {
    char tag = mIn[mPos];
    Copy(1);
    if (tag == LUA_TNUMBER) Reverse(8);
    if (tag == LUA_TSTRING) String();
    if (tag == LUA_TWSTRING) {
      // The count is in units, not bytes, and each unit is swapped by itself; reversing the whole
      // block would also reverse the text.
      for (uint32_t n = Int(); n > 0; n--) Reverse(2);
    }
  }

  const std::string& mIn;
  std::string mOut;
  size_t mPos = 0;
};

// One function that brings together what a chunk must carry: a fractional and a negative number,
// 8-bit text with a zero inside, wide text, a nested function and a variable argument list.
const char kProgram[] =
    "local function f(a, b, ...)\n"
    "  local t = {n = nil, x = 1.5, s = 'text\\0z', w = L\"wide\", [3] = -2}\n"
    "  local function g(v) return v * 2 end\n"
    "  if a then return g(a) + b, t.s, t.w, t.x, arg.n end\n"
    "  return nil\n"
    "end\n"
    "return f\n";

class TChunkTest : public TStdLibTest {
 protected:
  // The dump of the function returned by kProgram.
  std::string Dump() {
    EXPECT_EQ(Run(std::string(kProgram) + ""), 0) << Message();
    lua_settop(L, 1);
    lua_pushliteral(L, "string");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushliteral(L, "dump");
    lua_rawget(L, -2);
    lua_pushvalue(L, 1);
    EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0) << Message();
    // A chunk contains zero bytes, so the length has to come from lua_strlen; the pointer alone
    // would end the string early.
    std::string chunk(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_settop(L, 0);
    return chunk;
  }

  // Loads a chunk, calls it with (3, 4, 'extra') and returns its results.
  std::string Call(const std::string& chunk) {
    lua_settop(L, 0);
    int status = luatest::Load(L, chunk, "=chunk");
    if (status != 0) return "error: " + Message();
    lua_pushnumber(L, 3);
    lua_pushnumber(L, 4);
    lua_pushliteral(L, "extra");
    if (lua_pcall(L, 3, LUA_MULTRET, 0) != 0) return "error: " + Message();
    std::string out;
    for (int i = 1; i <= lua_gettop(L); i++) out += luatest::ToText(L, i) + ";";
    return out;
  }

  // Loads without calling, so a damaged chunk that got past the checks would not run. The marker
  // "<loaded>" differs from the loader messages expected below and makes an accepted chunk visible
  // in a failed comparison.
  std::string LoadError(const std::string& chunk) {
    lua_settop(L, 0);
    if (luatest::Load(L, chunk, "=chunk") == 0) return "<loaded>";
    return Message();
  }
};

TEST_F(TChunkTest, DumpReloadsToEqualBehaviourInBothByteOrders) {
  std::string chunk = Dump();
  ASSERT_GT(chunk.size(), 22u);
  EXPECT_EQ(chunk.substr(0, 5), std::string("\x1bLua\x50", 5));
  EXPECT_EQ(chunk[5], 1);  // written on a little-endian host
  // With a = 3, b = 4 and one extra argument, g(a) + b is 3 * 2 + 4 = 10 and arg.n is 1. The text
  // 'text\0z' shows as "text", so this comparison does not prove that the part after the zero
  // survives; the last check does.
  const std::string expected = "10;text;wide;1.5;1;";
  EXPECT_EQ(Call(chunk), expected);
  std::string swapped = TChunkSwapper(chunk).Swap();
  ASSERT_EQ(swapped.size(), chunk.size());
  EXPECT_EQ(swapped[5], 0);
  // Offset 14 is where the header's 8-byte number starts, after the 5 + 1 + 8 bytes before it. In
  // the swapped chunk its highest byte comes first.
  EXPECT_EQ(Hex(swapped.substr(14, 8)), "41 7D F5 E7 68 93 09 B6");
  EXPECT_NE(swapped, chunk);
  EXPECT_EQ(Call(swapped), expected);
  // The embedded zero of the 8-bit constant survives.
  EXPECT_EQ(Eval("local f = loadstring(string.dump(function() return 'a\\0b' end)) return string.len(f())"), "3");
}

TEST_F(TChunkTest, WideConstantIsStoredWithItsTerminatingUnit) {
  std::string chunk = Bytes("return string.dump(function() return L\"ab\" end)");
  // One tag byte, a count of 3 for two letters plus the terminating unit, then three 16-bit units:
  // 1 + 4 + 6 = 11 bytes. The explicit length keeps the zeros.
  const std::string record("\x09\x03\x00\x00\x00\x61\x00\x62\x00\x00\x00", 11);
  EXPECT_NE(chunk.find(record), std::string::npos);
  EXPECT_EQ(Eval("local w = loadstring(string.dump(function() return L\"ab\" end))() "
                 "return type(w), w == L\"ab\""),
            "wstring,true");
}

TEST_F(TChunkTest, NestedFunctionsTakeTheirParentsSourceName) {
  std::string chunk = Dump();
  // The source name "=test" is written once, for the main function only.
  size_t first = chunk.find("=test");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(chunk.find("=test", first + 1), std::string::npos);
  // g has no source name of its own in the chunk, so "test:1:" can come only from the function
  // around it.
  EXPECT_EQ(Eval("local f = loadstring(string.dump(function() local function g() error('x') end g() end)) "
                 "return pcall(f)"),
            "false,test:1: x");
}

// Each case changes one byte of a valid chunk, so the loader reaches that check with all earlier
// bytes intact. The version byte holds major and minor in its two halves: 0x51 reads as 5.1.
// Offsets 6 to 13 are the sizes, and 20 lies inside the number at 14 to 21.
TEST_F(TChunkTest, HeaderMutationsGiveTheirMessages) {
  const std::string chunk = Dump();
  struct {
    size_t offset;
    char value;
    const char* message;
  } cases[] = {
      {1, 'X', "bad signature in chunk"},
      {4, 0x51, "chunk too new: read version 5.1; expected at most 5.0"},
      {4, 0x40, "chunk too old: read version 4.0; expected at least 5.0"},
      {6, 8, "virtual machine mismatch in chunk: size of int is 4 but read 8"},
      {7, 8, "virtual machine mismatch in chunk: size of size_t is 4 but read 8"},
      {8, 2, "virtual machine mismatch in chunk: size of Instruction is 4 but read 2"},
      {9, 7, "virtual machine mismatch in chunk: size of OP is 6 but read 7"},
      {10, 9, "virtual machine mismatch in chunk: size of A is 8 but read 9"},
      {11, 8, "virtual machine mismatch in chunk: size of B is 9 but read 8"},
      {12, 8, "virtual machine mismatch in chunk: size of C is 9 but read 8"},
      {13, 4, "virtual machine mismatch in chunk: size of number is 8 but read 4"},
      {20, 0x40, "unknown number format in chunk"},
  };
  for (const auto& c : cases) {
    std::string bad = chunk;
    bad[c.offset] = c.value;
    EXPECT_EQ(LoadError(bad), c.message) << "offset " << c.offset;
  }
  // Any byte-order code other than the host's means the other order.
  std::string other = chunk;
  // The loader now reverses multi-byte fields that are really in host order. The header's number
  // is the first of them, so the error is about its format.
  other[5] = 7;
  EXPECT_EQ(LoadError(other), "unknown number format in chunk");
}

TEST_F(TChunkTest, DamagedBodiesAreErrors) {
  const std::string header = Dump().substr(0, 22);
  // Copies the bytes as they lie in memory, which gives the same order as the header taken from
  // Dump.
  auto le32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // source, line defined, nups, params, vararg, stack size; then the counted sections.
  auto record = [&](const std::string& afterBytes) {
    return header + le32(0) + le32(0) + std::string("\0\0\0\2", 4) + afterBytes;
  };
  // Three empty sections: line info, locals and upvalue names. A count of constants comes next,
  // then returnOnly supplies no nested functions and one instruction. The first check shows that
  // this frame loads, so each failure below comes from the field it changes.
  const std::string noLines = le32(0) + le32(0) + le32(0);
  const std::string returnOnly = le32(0) + le32(1) + le32((1u << 15) | 31);  // RETURN 0 1
  EXPECT_EQ(LoadError(record(noLines + le32(0) + returnOnly)), "<loaded>");
  EXPECT_EQ(LoadError(record(le32(0xFFFFFFFFu))), "bad integer in chunk");
  // As a signed int 0xFFFFFFFF is negative and is refused as an integer, while 0x7FFFFFFF is valid
  // but promises far more bytes than remain.
  EXPECT_EQ(LoadError(record(le32(0x7FFFFFFF))), "unexpected end of file in chunk");
  EXPECT_EQ(LoadError(record(le32(0) + le32(0) + le32(2))), "bad nupvalues in chunk: read 2; expected 0");
  EXPECT_EQ(LoadError(record(noLines + le32(1) + "\x07")), "bad constant type (7) in chunk");
  // A stored string counts its terminator, as the wide record in the earlier test shows, so even
  // empty text has a count of 1 and 0 is refused.
  EXPECT_EQ(LoadError(record(noLines + le32(1) + "\x04" + le32(0))), "bad constant in chunk");
  EXPECT_EQ(LoadError(record(noLines + le32(1) + "\x09" + le32(0))), "bad constant in chunk");
  // 0x40000000 units of 2 bytes make 0x80000000 bytes, more than a signed 32-bit size can hold,
  // and this still has to end as a short read.
  EXPECT_EQ(LoadError(record(noLines + le32(1) + "\x09" + le32(0x40000000))), "unexpected end of file in chunk");
  // No closing RETURN, a register beyond the stack size, a constant that does not exist.
  EXPECT_EQ(LoadError(record(noLines + le32(0) + le32(0) + le32(1) + le32(0))), "bad code in chunk");
  // Register A sits in the top 8 bits, so this instruction names register 9 in a function whose
  // stack size is 2.
  EXPECT_EQ(LoadError(record(noLines + le32(0) + le32(0) + le32(2) + le32(9u << 24) + le32((1u << 15) | 31))),
            "bad code in chunk");
  EXPECT_EQ(LoadError(record(noLines + le32(0) + le32(0) + le32(2) + le32(1) + le32((1u << 15) | 31))),
            "bad code in chunk");
  // A list store needs the table its constructor made, reached on every path.
  const uint32_t kReturn = (1u << 15) | 31, kNewTable = 10, kSetList = 35, kNilR1 = 3 | (1u << 24) | (1u << 15);
  // The jump distance is stored with 131071 added so that it can be negative; this one means +1
  // and skips the next instruction.
  const uint32_t kJumpOver = 24 | ((1u + 131071u) << 6);
  auto code = [&](std::initializer_list<uint32_t> words) {
    std::string bytes = le32((uint32_t)words.size());
    for (uint32_t w : words) bytes += le32(w);
    return record(noLines + le32(0) + le32(0) + bytes);
  };
  EXPECT_EQ(LoadError(code({kNewTable, kNilR1, kSetList, kReturn})), "<loaded>");
  // The word 3 puts nil in register 0 where the table should be. In the next case the table
  // instruction is present, but the jump passes over it, so the list store can be reached without
  // a table.
  EXPECT_EQ(LoadError(code({3, kNilR1, kSetList, kReturn})), "bad code in chunk");
  EXPECT_EQ(LoadError(code({kJumpOver, kNewTable, kNilR1, kSetList, kReturn})), "bad code in chunk");
}

TEST_F(TChunkTest, EveryTruncationIsAnError) {
  const std::string chunk = Dump();
  // Starts at 1 because empty input is a valid empty source. Below 4 bytes the signature is
  // incomplete, so the input need not be taken for a chunk and only failure is required.
  for (size_t n = 1; n < chunk.size(); n++) {
    std::string message = LoadError(chunk.substr(0, n));
    if (n >= 4) EXPECT_EQ(message, "unexpected end of file in chunk") << "cut at " << n;
    else EXPECT_NE(message, "<loaded>") << "cut at " << n;
  }
}

// Runs the program directly and after a reload, then compares all nine results. s is 1 + 3 + 5 + 7
// + 9 = 25, plus 6 from pairs (the function is skipped) and 6 from ipairs, which gives 37; the
// repeat loop raises it to 51. Each run has its own up, so h(1) is 6 both times.
TEST_F(TChunkTest, GeneratedCodePassesTheChecker) {
  // Every construct of the code generator must survive a dump and reload.
  EXPECT_EQ(Eval("local src = [[\n"
                 "local t = {1, 2, 3, f = function(...) return arg.n end}\n"
                 "local s = 0\n"
                 "for i = 1, 10, 2 do s = s + i end\n"
                 "for k, v in pairs(t) do if type(v) == 'number' then s = s + v end end\n"
                 "for _, v in ipairs(t) do s = s + v end\n"
                 "local up = 5\n"
                 "local function h(x) up = up + x return up end\n"
                 "while s > 100 do s = s - 1 end\n"
                 "repeat s = s + 1 until s > 50\n"
                 "local o = {v = 2} function o:m(a) return self.v * a end\n"
                 "local u = {unpack({7, 8, 9})}\n"
                 "local function tail(x) return tostring(x) end\n"
                 "local function nest(x) return tail(tail(x)) end\n"
                 "return s, h(1), o:m(3), t.f(1, 2), table.getn(u), nest(4), 3 & 5, 1 << 4, 'a' .. 'b' .. 1\n"
                 "]]\n"
                 "local f = loadstring(src)\n"
                 "local g = loadstring(string.dump(f))\n"
                 "local a = {f()} local b = {g()}\n"
                 "for i = 1, 9 do if a[i] ~= b[i] then return 'differs at ' .. i end end\n"
                 "return a[1], a[2], a[9]"),
            "51,6,ab1");
}

// 300 names and 300 values make far more constants than an operand can address. k300 is 300, so
// t:m(1) gives 301, and b[2] is k2.
TEST_F(TChunkTest, MethodCallsBeyondTheConstantOperandsReload) {
  // Past the constants an operand can name, method keys are loaded into registers.
  EXPECT_EQ(Eval("local src = 'local t = {' for i = 1, 300 do src = src .. 'k' .. i .. ' = ' .. i .. ', ' end "
                 "src = src .. 'm = function(self, x) return self.k300 + x end} return t:m(1), {t.k1, t.k2}' "
                 "local g = loadstring(string.dump(loadstring(src))) local a, b = g() return a, b[2]"),
            "301,2");
}

TEST_F(TChunkTest, DumpRefusesFunctionsItCannotWrite) {
  EXPECT_EQ(Eval("return pcall(string.dump, print)"), "false,unable to dump given function");
  // The inner function uses the outer local x, so it has an upvalue whose value a chunk does not
  // carry.
  EXPECT_EQ(Eval("local x = 1 return pcall(string.dump, function() return x end)"),
            "false,unable to dump given function");
  // The call is wrapped in a Lua function so that the message can give a line and the name `dump'.
  EXPECT_EQ(Eval("return pcall(function() return string.dump(1) end)"),
            "false,test:1: bad argument #1 to `dump' (function expected, got number)");
}

}  // namespace
