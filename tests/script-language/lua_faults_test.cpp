// ctest-labels: lua
// Faults found by running the interpreter against outside test material: each case keeps
// 5.0's behaviour where the interpreter once crashed, read freed memory or gave another result.
// The stack cases read freed memory only visibly under the sanitizer build.
#include <string>
#include <vector>

#include "lbudget.h"
#include "lua_stdlib_fixture.h"

namespace {

using luatest::TStdLibTest;

struct TCase {
  std::string source;
  std::string expected;
};

// Locals that fill a chunk's frame to the end of its stack, so that a handler call has to
// grow the stack while its arguments still point into it.
std::string FullFrame(int locals) {
  std::string s = "local a0";
  for (int i = 1; i < locals; i++) s += ",a" + std::to_string(i);
  return s + " ";
}

class TFaultTest : public TStdLibTest {};

TEST_F(TFaultTest, InterpreterCases) {
  const std::string handlers =
      "local mt = {__concat = function() return 'c' end, __index = function(t, k) return k end,"
      " __newindex = function(t, k, v) rawset(t, k, v * 2) end, __add = function() return 'add' end,"
      " __unm = function() return 'unm' end, __lt = function() return true end,"
      " __le = function() return false end, __eq = function() return true end,"
      " __call = function(self, x) return x end} "
      "local t, u = setmetatable({}, mt), setmetatable({}, mt) ";
  std::vector<TCase> cases;
  // Every helper that calls a handler, with the stack full at the point of the call.
  const TCase stackCases[] = {
      {"return t .. 'x'", "c"},
      {"return 'x' .. t", "c"},
      {"return t.key", "key"},
      {"t.n = 4 return rawget(t, 'n')", "8"},
      {"return t + 1", "add"},
      {"return 1 + t", "add"},
      {"return -t", "unm"},
      {"return t < u", "true"},
      {"return t <= u", "false"},
      {"return t == u", "true"},
      {"return t(7)", "7"},
  };
  // Each runs in a fresh coroutine, whose stack starts at its smallest size.
  for (int locals = 24; locals <= 40; locals++)
    for (const TCase& c : stackCases)
      cases.push_back({"return coroutine.wrap(loadstring([[" + handlers + FullFrame(locals) + c.source + "]]))()",
                       c.expected});
  const TCase other[] = {
      // The iterator of ipairs checks its table like every library function.
      {"local f = ipairs({}) return pcall(f, 5)", "false,bad argument #1 to `?' (table expected, got number)"},
      {"local f = ipairs({}) f(5)", "error: test:1: bad argument #1 to `f' (table expected, got number)"},
      {"local f = ipairs({}) return pcall(f)", "false,bad argument #1 to `?' (table expected, got no value)"},
      {"local f = ipairs({7}) return f({7}, 0)", "1,7"},
      // assert raises with the position of its caller.
      {"return pcall(loadstring('assert(false)', '=c'))", "false,c:1: assertion failed!"},
      {"return pcall(loadstring('assert(nil, \"why\")', '=c'))", "false,c:1: why"},
      {"return assert(1, 'unused')", "1"},
      // 5.0's compatibility `;' at the top of every field loop of a constructor.
      {"local t = {;} return next(t)", "nil"},
      {"local t = {;x=1} return t.x", "1"},
      {"local t = {1,;} return t[1], table.getn(t)", "1,1"},
      {"local t = {x=1,;1,} return t.x, t[1]", "1,1"},
      {"local t = {&4; 5} return t[1]", "5"},
      {"return loadstring('return {;;}')", "nil,[string \"return {;;}\"]:1: unexpected symbol near `;'"},
      {"local t = {1;;2} return t[2]", "2"},
      // __fenv protects an environment and is what getfenv reports.
      {"local f = function() end setfenv(f, {__fenv = false}) return getfenv(f)", "false"},
      {"local f = function() end setfenv(f, {__fenv = false}) return pcall(setfenv, f, {})",
       "false,`setfenv' cannot change a protected environment"},
      {"local f = function() end local e = {} setfenv(f, e) return getfenv(f) == e", "true"},
      // (in a coroutine, which has globals of its own)
      {"return coroutine.wrap(function() local g = getfenv(0) "
       "setfenv(0, setmetatable({__fenv = 'locked'}, {__index = g})) "
       "local r = {getfenv(0), pcall(setfenv, 0, g)} return r[1], r[2], r[3] end)()",
       "locked,false,`setfenv' cannot change a protected environment"},
      // Weak values go at the first collection even when the value waits for its finalizer;
      // weak keys at the next, after the finalizer ran.
      {"local wv, wk = setmetatable({}, {__mode = 'v'}), setmetatable({}, {__mode = 'k'}) "
       "local ran = 0 "
       "local function fill() local ud = newproxy(true) getmetatable(ud).__gc = function() ran = ran + 1 end "
       "wv[1] = ud wk[ud] = 1 end fill() "
       "collectgarbage() local first = {wv[1] == nil, next(wk) ~= nil, ran} "
       "collectgarbage() return first[1], first[2], first[3], next(wk) == nil, ran",
       "true,true,1,true,1"},
      // A block far too large is refused before anything is written; a large one fills at once.
      {"return pcall(string.pack, '@4000000000b@', 1)", "false,bad argument #1 to `?' (block size too large)"},
      {"local s = string.pack('@300000:7b@', 1) "
       "return string.len(s), string.byte(s, 1), string.byte(s, 2), string.byte(s, 300000)",
       "300000,1,7,7"},
      {"return string.len(string.pack('A@2000:1b@', string.rep('x', 5000), 2))", "7000"},
  };
  cases.insert(cases.end(), std::begin(other), std::end(other));
  for (const TCase& c : cases) EXPECT_EQ(Eval(c.source), c.expected) << c.source;
}

class TFaultMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mBudget.mLimit = 16 << 20;
    L = lua_open();
    ASSERT_NE(L, nullptr);
    luaL_openstdlibs(L);
  }
  void TearDown() override { lua_close(L); }
  TLuaBudget mBudget;
  TLuaBudgetScope mScope{&mBudget};
  lua_State* L = nullptr;
};

// Builds text until memory runs out; what it built is garbage afterwards.
const char kExhaust[] = "local parts, s = {}, 'x' while true do s = s .. s parts[table.getn(parts) + 1] = s end";

TEST_F(TFaultMemoryTest, MemoryComesBackRightAfterAMemoryError) {
  size_t before = mBudget.mUsed;
  ASSERT_EQ(luatest::Load(L, kExhaust), 0);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRMEM);
  EXPECT_STREQ(lua_tostring(L, -1), "not enough memory");
  EXPECT_LT(mBudget.mUsed, before + (1 << 20));
  lua_settop(L, 0);

  // The same through a coroutine that dies of it.
  lua_State* co = lua_newthread(L);
  ASSERT_EQ(luatest::Load(co, kExhaust), 0);
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRMEM);
  EXPECT_LT(mBudget.mUsed, before + (1 << 20));

  // Inside a script, pcall sees the error and the memory is there for what follows.
  ASSERT_EQ(luatest::Load(L, std::string("local ok, e = pcall(function() ") + kExhaust +
                                 " end) return ok, e, string.len(string.rep('y', 4000000))"),
            0);
  ASSERT_EQ(lua_pcall(L, 0, 3, 0), 0);
  EXPECT_EQ(lua_toboolean(L, -3), 0);
  EXPECT_STREQ(lua_tostring(L, -2), "not enough memory");
  EXPECT_EQ(lua_tonumber(L, -1), 4000000);
}

TEST_F(TFaultMemoryTest, BlockPaddingBeyondTheBudgetFailsAtOnce) {
  ASSERT_EQ(luatest::Load(L, "return string.pack('@2000000000b@', 1)"), 0);
  EXPECT_EQ(lua_pcall(L, 0, 1, 0), LUA_ERRMEM);
  EXPECT_STREQ(lua_tostring(L, -1), "not enough memory");
}

}  // namespace
