// ctest-labels: lua
// The auxiliary library: chunk files, buffers (8-bit and wide), argument checks and "do" reporting.
#include <string>

#include "lua_stdlib_fixture.h"
#include "support/test_support.h"

namespace {

using luatest::TStdLibTest;

class TAuxTest : public TStdLibTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the directory exists only while the
    // Lua state does.
    TStdLibTest::SetUp();
    mDir = testsupport::MakeTempDir("luaaux");
  }
  void TearDown() override {
    testsupport::RemoveTree(mDir);
    TStdLibTest::TearDown();
  }
  std::string File(const std::string& name, const std::string& bytes) {
    std::string path = mDir + "/" + name;
    EXPECT_TRUE(testsupport::WriteFile(path, bytes));
    return path;
  }
  // Loads a file and runs it; its first result as text, or the status and message.
  std::string RunFile(const std::string& path) {
    lua_settop(L, 0);
    int status = luaL_loadfile(L, path.c_str());
    // Runs only if loading succeeded, so the status tells a load failure from a run failure. One
    // result is requested, and a chunk that returns nothing yields nil.
    if (status == 0) status = lua_pcall(L, 0, 1, 0);
    if (status != 0) return "status " + std::to_string(status) + ": " + Message();
    return luatest::ToText(L, -1);
  }
  std::string mDir;
};

TEST_F(TAuxTest, MissingFileIsStatusTwoWithOneMessage) {
  // A value already on the stack shows that a failed load adds exactly one message and leaves what
  // lies below alone.
  lua_pushliteral(L, "below");
  int top = lua_gettop(L);
  std::string path = mDir + "/none.lua";
  EXPECT_EQ(luaL_loadfile(L, path.c_str()), LUA_ERRFILE);
  EXPECT_EQ(lua_gettop(L), top + 1);
  EXPECT_EQ(Message(), "cannot read " + path + ": No such file or directory");
  EXPECT_EQ(Eval("return loadfile('" + path + "')"), "nil,cannot read " + path + ": No such file or directory");
  // pcall calls loadfile directly, so there is no calling Lua code to take a function name from
  // and the message says `?'.
  EXPECT_EQ(Eval("return pcall(loadfile)"), "false,bad argument #1 to `?' (string expected, got no value)");
}

TEST_F(TAuxTest, FileKindsLoad) {
  std::string big = "local t = {}\n";
  for (int i = 0; i < 200; i++) big += "t[" + std::to_string(i) + "] = 'line " + std::to_string(i) + "'\n";
  big += "return t[199] .. table.getn(t)";
  ASSERT_GT(big.size(), 3000u);
  EXPECT_EQ(RunFile(File("big.lua", big)), "line 199199");
  ASSERT_EQ(luaL_loadbuffer(L, big.data(), big.size(), "=big"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(luatest::ToText(L, -1), "line 199199");

  EXPECT_EQ(RunFile(File("empty.lua", "")), "nil");
  std::string dump = Bytes("return string.dump(function() return 'from a chunk' end)");
  EXPECT_EQ(RunFile(File("chunk.luac", dump)), "from a chunk");
  // FF FE is the little-endian UTF-16 byte order mark. The explicit length and the appended zero
  // bytes turn each ASCII character into one 16-bit unit.
  std::string utf16("\xFF\xFE", 2);
  for (char c : std::string("return 'wide source'")) utf16 += std::string(1, c) + '\0';
  EXPECT_EQ(RunFile(File("utf16.lua", utf16)), "wide source");
  EXPECT_EQ(RunFile(File("syntax.lua", "return +")).substr(0, 9), "status 3:");
  // Errors name the file without its @.
  EXPECT_EQ(RunFile(File("fail.lua", "\nerror('boom')")), "status 1: " + mDir + "/fail.lua:2: boom");
}

TEST_F(TAuxTest, DofileAndRequireUseLuaPath) {
  File("mod.lua", "loads = (loads or 0) + 1 return {name = _REQUIREDNAME}");
  File("plain.lua", "x_plain = 1");
  File("broken.lua", "return +");
  std::string setup = "LUA_PATH = '" + mDir + "/?.lua' ";
  // The second require returns the value stored in _LOADED without running the file again, so
  // loads stays 1. _REQUIREDNAME is set while the module runs and is nil again afterwards.
  EXPECT_EQ(Eval(setup + "local a = require('mod') local b = require('mod') "
                         "return a.name, a == b, loads, _LOADED.mod == a, _REQUIREDNAME"),
            "mod,true,1,true,nil");
  // plain.lua returns nothing, so require gives true in place of a value.
  EXPECT_EQ(Eval(setup + "return require('plain'), x_plain"), "true,1");
  EXPECT_EQ(ErrorOf(setup + "require('nothere')"),
            "test:1: could not load package `nothere' from path `" + mDir + "/?.lua'");
  EXPECT_NE(ErrorOf(setup + "require('broken')").find("error loading package `broken' ("), std::string::npos);
  EXPECT_EQ(ErrorOf("LUA_PATH = 'a?b?c?' _LOADED = nil require('x')"), "test:1: `_LOADED' is not a table");
  EXPECT_EQ(Eval("return dofile('" + File("two.lua", "return 1, 2") + "')"), "1,2");
}

TEST_F(TAuxTest, CheckLwstring) {
  lua_settop(L, 0);
  lua_pushnumber(L, 12);
  size_t len = 0;
  const lua_WChar* w = luaL_checklwstring(L, 1, &len);
  ASSERT_EQ(len, 2u);
  EXPECT_EQ(w[0], '1');
  EXPECT_EQ(w[1], '2');
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  // A failed argument check raises a Lua error, so it has to run inside a function called by
  // lua_pcall. The number above was converted in place, but an 8-bit string is refused.
  lua_pushcfunction(L, [](lua_State* S) {
    luaL_checklwstring(S, 1, nullptr);
    return 0;
  });
  lua_pushliteral(L, "x");
  EXPECT_EQ(lua_pcall(L, 1, 0, 0), LUA_ERRRUN);
  EXPECT_EQ(Message(), "bad argument #1 to `?' (wstring expected, got string)");
}

TEST_F(TAuxTest, WideBufferJoinsPieces) {
  lua_settop(L, 0);
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  lua_WChar units[600];
  // The units start at 0x100, so none fits in one byte and a path that narrowed them would change
  // the text.
  for (int i = 0; i < 600; i++) units[i] = (lua_WChar)(0x100 + i);
  luaL_addlwstring(&b, units, 600);
  // The other 600 - 512 = 88 units are still in the buffer. lvl counts the pieces on the Lua
  // stack, and luaL_pushresult must replace them with one value, which the stack top check
  // confirms.
  EXPECT_EQ(b.lvl, 1);  // the first 512 units became a piece
  luaL_pushresult(&b);
  ASSERT_EQ(lua_gettop(L), 1);
  ASSERT_EQ(lua_type(L, 1), LUA_TWSTRING);
  ASSERT_EQ(lua_strlen(L, 1), 600u);
  const lua_WChar* w = lua_towstring(L, 1);
  EXPECT_EQ(w[0], 0x100);
  EXPECT_EQ(w[599], 0x100 + 599);
  // Nothing added gives the empty 8-bit string, in wide mode too.
  luaL_wbuffinit(L, &b);
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
}

TEST_F(TAuxTest, BufferMergesManyPieces) {
  // Piece lengths cycle from 0 to 1800 bytes, so empty, short and long pieces are merged in turn.
  EXPECT_EQ(Eval("local t = {} for i = 1, 3000 do t[i] = string.rep('x', math.mod(i, 7) * 300) end "
                 "local s = table.concat(t) return string.len(s)"),
            "2699400");  // 428 full cycles of 21 * 300 bytes, then 10 * 300
  EXPECT_EQ(Eval("return string.len(string.rep('abc', 5000))"), "15000");
}

TEST_F(TAuxTest, DoStringReportsThroughAlert) {
  ASSERT_EQ(lua_dostring(L, "alerted = {} function _ALERT(m) alerted.msg = m end"), 0);
  lua_settop(L, 0);
  EXPECT_EQ(lua_dostring(L, "return +"), LUA_ERRSYNTAX);
  // The message went to _ALERT, so unlike luaL_loadbuffer nothing is left on the stack for the
  // caller to pop.
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(Eval("return alerted.msg"), "[string \"return +\"]:1: unexpected symbol near `+'");
  EXPECT_EQ(lua_dobuffer(L, "error('run')", 12, "=buf"), LUA_ERRRUN);
  EXPECT_EQ(Eval("return alerted.msg"), "buf:1: run");
  // Without _ALERT the same message goes to stderr with a newline added.
  ASSERT_EQ(lua_dostring(L, "_ALERT = nil"), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(lua_dostring(L, "return +"), LUA_ERRSYNTAX);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[string \"return +\"]:1: unexpected symbol near `+'\n");
}

TEST_F(TAuxTest, ArgumentMessages) {
  EXPECT_EQ(ErrorOf("string.rep()"), "test:1: bad argument #1 to `rep' (string expected, got no value)");
  EXPECT_EQ(ErrorOf("local s = 'x' s.rep(s, {})"), "test:1: bad argument #2 to `rep' (number expected, got table)");
  // In a method call self is not counted, so the table is argument 1 here but argument 2 in the
  // plain call above. If self itself is wrong, the message speaks of a bad self instead.
  EXPECT_EQ(ErrorOf("local s = 'x' s:rep({})"), "test:1: bad argument #1 to `rep' (number expected, got table)");
  EXPECT_EQ(ErrorOf("local s = {rep = string.rep} s:rep(1)"),
            "test:1: calling `rep' on bad self (string expected, got table)");
}

TEST_F(TAuxTest, TableSizesWithoutFieldN) {
  lua_settop(L, 0);
  lua_newtable(L);
  EXPECT_EQ(luaL_getn(L, 1), 0);
  luaL_setn(L, 1, 4);
  EXPECT_EQ(luaL_getn(L, 1), 4);
  // The table at index 1 is still empty, so the size 4 is recorded elsewhere. The stock auxiliary
  // library reserves registry entry 2 for the table of such sizes.
  lua_rawgeti(L, LUA_REGISTRYINDEX, 2);
  EXPECT_EQ(lua_type(L, -1), LUA_TTABLE);
}

}  // namespace
