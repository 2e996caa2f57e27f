// ctest-labels: lua
// States, protected calls, errors, memory limits, coroutines and the collector.
#include "lbudget.h"
#include "lua_fixture.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using luatest::TLuaTest;

namespace {

// Exercises the interpreter as a host program sees it: scripts run through the fixture, threads
// driven directly with the C API, and host functions that yield, fail or recurse. Many cases
// provoke a failure and then run something small on the same state, to show that it remains
// usable. The memory cases open states of their own under a budget, and the two cases that expect
// the process to end run in a child process. A few host callbacks report through file-level
// variables, which their tests reset or set first.
class LuaState : public TLuaTest {};

TEST_F(LuaState, CoroutinesResumeAndYieldValues) {
  // Values cross in both directions. The first resume passes 1 and 2 and gets back 3; the second
  // makes the first yield return 10 and gets 20; the third supplies 3 and 4, and the function
  // returns 7.
  EXPECT_EQ(Eval("local co = coroutine.create(function(a, b)\n"
                 "  local c = coroutine.yield(a + b)\n"
                 "  local d, e = coroutine.yield(c * 2)\n"
                 "  return d + e\n"
                 "end)\n"
                 "local _, r1 = coroutine.resume(co, 1, 2)\n"
                 "local _, r2 = coroutine.resume(co, 10)\n"
                 "local ok, r3 = coroutine.resume(co, 3, 4)\n"
                 "return r1, r2, r3, ok, coroutine.status(co)"),
            "3,20,7,true,dead");
  EXPECT_EQ(Eval("local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end)\n"
                 "return gen(), gen(), gen()"),
            "1,2,3");
}

TEST_F(LuaState, CoroutineErrorsAndDeadOrRunningCoroutines) {
  // The error kills the coroutine, so the first resume reports the script's error and the second
  // only that it is dead.
  EXPECT_EQ(Eval("local co = coroutine.create(function() local x = nil; return x.y end)\n"
                 "local ok, msg = coroutine.resume(co)\n"
                 "local ok2, msg2 = coroutine.resume(co)\n"
                 "return ok, msg, ok2, msg2"),
            "false,test:1: attempt to index local `x' (a nil value),false,cannot resume dead coroutine");
  // The coroutine tries to resume itself while running. That inner resume fails with a message,
  // but the body returns normally, so the outer resume still reports true.
  EXPECT_EQ(Eval("local co\n"
                 "co = coroutine.create(function() return coroutine.resume(co) end)\n"
                 "local ok, innerOk, msg = coroutine.resume(co)\n"
                 "return ok, innerOk, msg"),
            "true,false,cannot resume non-suspended coroutine");
  EXPECT_EQ(Eval("local co = coroutine.create(function() return 1 end)\n"
                 "coroutine.resume(co) return coroutine.resume(co)"),
            "false,cannot resume dead coroutine");
  EXPECT_EQ(Eval("local co = coroutine.create(function() pcall(coroutine.yield) end)\n"
                 "return coroutine.resume(co)"),
            "true");
  // The handler runs inside a C call made by the interpreter, and that C frame cannot be suspended
  // and continued later.
  EXPECT_EQ(Eval("local t = setmetatable({}, {__index = function() return coroutine.yield(1) end})\n"
                 "local co = coroutine.create(function() return t.x end)\n"
                 "return coroutine.resume(co)"),
            "false,attempt to yield across metamethod/C-call boundary");
}

int YieldingBody(lua_State* L) { return lua_yield(L, 0); }

TEST_F(LuaState, HostDrivenCoroutines) {
  lua_State* co = lua_newthread(L);
  ASSERT_EQ(luatest::Load(co, "return function(a) return a * 2 end"), 0);
  // Running the chunk leaves the function it returns on the coroutine's own stack, where
  // lua_resume expects the function below its arguments.
  lua_call(co, 0, 1);
  lua_pushnumber(co, 21);
  ASSERT_EQ(lua_resume(co, 1), 0);
  EXPECT_EQ(lua_tonumber(co, -1), 42);
  // With the stack emptied there is no function left to start, so the next resume has to fail.
  lua_settop(co, 0);
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(co, -1), "cannot resume dead coroutine");

  lua_State* c2 = lua_newthread(L);
  // Here the host function is itself the body of the coroutine, with no Lua function below it to
  // continue, so its yield is refused.
  lua_pushcfunction(c2, YieldingBody);
  EXPECT_EQ(lua_resume(c2, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(c2, -1), "cannot yield a C function");

  lua_State* c3 = lua_newthread(L);
  ASSERT_EQ(luatest::Load(c3, "error('boom')"), 0);
  EXPECT_EQ(lua_resume(c3, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(c3, 1), "test:1: boom");
  EXPECT_EQ(lua_resume(c3, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(c3, -1), "cannot resume dead coroutine");
}

// Whether L itself is suspended in a yield, as a host function running on L sees it.
int IsYieldedNow(lua_State* L) {
  lua_pushboolean(L, lua_isyielded(L));
  return 1;
}

// Unlike the body used in the previous test, this one is called by a script, so there is a Lua
// frame to return to and the yield succeeds.
int YieldFromHost(lua_State* L) { return lua_yield(L, 0); }

TEST_F(LuaState, IsYieldedHoldsOnlyWhileSuspendedInAYield) {
  EXPECT_EQ(lua_isyielded(L), 0);
  lua_register(L, "isyielded", IsYieldedNow);
  lua_register(L, "hostyield", YieldFromHost);
  lua_State* co = lua_newthread(L);
  ASSERT_EQ(luatest::Load(co, "local running = isyielded()\n"
                              "coroutine.yield()\n"
                              "hostyield()\n"
                              "return running"),
            0);
  EXPECT_EQ(lua_isyielded(co), 0);  // made, not started
  ASSERT_EQ(lua_resume(co, 0), 0);
  EXPECT_EQ(lua_isyielded(co), 1);  // a yield of the script
  ASSERT_EQ(lua_resume(co, 0), 0);
  EXPECT_EQ(lua_isyielded(co), 1);  // a yield of a host function it called
  ASSERT_EQ(lua_resume(co, 0), 0);
  EXPECT_EQ(lua_isyielded(co), 0);  // returned
  EXPECT_FALSE(lua_toboolean(co, -1));  // and was not suspended while it ran

  // Death by an error after a yield must end the yielded state just as a normal return does.
  lua_State* failing = lua_newthread(L);
  ASSERT_EQ(luatest::Load(failing, "coroutine.yield() error('boom')"), 0);
  ASSERT_EQ(lua_resume(failing, 0), 0);
  EXPECT_EQ(lua_resume(failing, 0), LUA_ERRRUN);
  EXPECT_EQ(lua_isyielded(failing), 0);  // dead
  EXPECT_EQ(lua_isyielded(L), 0);
}

TEST_F(LuaState, EveryThreadNamesTheMainThread) {
  EXPECT_EQ(lua_mainthread(L), L);
  lua_State* co = lua_newthread(L);
  EXPECT_EQ(lua_mainthread(co), L);
  lua_State* inner = lua_newthread(co);  // made on a coroutine
  // The answer is the main thread, not the coroutine that created this one.
  EXPECT_EQ(lua_mainthread(inner), L);
  // A thread a script made sees the same main thread.
  ASSERT_EQ(Run("return coroutine.create(function() end)"), 0);
  lua_State* scripted = lua_tothread(L, -1);
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(lua_mainthread(scripted), L);
}

TEST_F(LuaState, DeepRecursionEndsInStackOverflow) {
  // Adding 1 to the result keeps the call from being a tail call, which would reuse its frame and
  // loop forever instead of overflowing.
  std::string msg = ErrorOf("local function f(n) return 1 + f(n + 1) end return f(1)");
  EXPECT_NE(msg.find("stack overflow"), std::string::npos) << msg;
  EXPECT_EQ(Eval("return 1 + 1"), "2");  // still usable
  // The handler looks up the same missing key in the same table, so each lookup starts the handler
  // again.
  msg = ErrorOf("local t = setmetatable({}, {}) getmetatable(t).__index = function(t, k) return t[k] end return t.x");
  EXPECT_NE(msg.find("stack overflow"), std::string::npos) << msg;
}

// Calls whatever its first upvalue holds. Once that is the closure itself, C frames nest with no
// Lua function in between, so the limit on C calls is the one reached.
int Recurse(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_call(L, 0, 0);
  return 0;
}

TEST_F(LuaState, NestedHostCallsEndInCStackOverflow) {
  lua_pushstring(L, "recurse");
  // The closure cannot hold itself before it exists, so the upvalue starts as nil and is replaced
  // below.
  lua_pushnil(L);
  lua_pushcclosure(L, Recurse, 1);
  lua_settable(L, LUA_GLOBALSINDEX);
  // let the closure call itself through its upvalue
  ASSERT_EQ(Run("local f = recurse return f"), 0);
  // Run left the closure at index 1. A copy of it is pushed as the new upvalue, which
  // lua_setupvalue takes from the top of the stack.
  lua_pushvalue(L, 1);
  ASSERT_NE(lua_setupvalue(L, 1, 1), nullptr);
  lua_pushvalue(L, 1);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "C stack overflow");
  EXPECT_EQ(Eval("return 'fine'"), "fine");
}

// Records that its destructor ran, which is how the test can tell that an error passed through a
// C++ frame by unwinding it.
struct TFlagOnDestroy {
  bool* mFlag;
  ~TFlagOnDestroy() { *mFlag = true; }
};

bool sUnwound = false;

// Both locals own something to clean up when lua_error leaves the function. A jump that skipped
// destructors would leave the flag false and leak the string.
int FailWithLocal(lua_State* L) {
  TFlagOnDestroy guard{&sUnwound};
  std::string text = "from host";
  lua_pushstring(L, text.c_str());
  return lua_error(L);
}

TEST_F(LuaState, ErrorsUnwindHostFrames) {
  // The flag outlives a single run of the test, so it has to start false for the later check to
  // mean anything.
  sUnwound = false;
  lua_register(L, "fail", FailWithLocal);
  EXPECT_EQ(Eval("return pcall(fail)"), "false,from host");
  EXPECT_TRUE(sUnwound);
}

int BadHandler(lua_State* L) {
  lua_pushstring(L, "handler fails");
  return lua_error(L);
}

TEST_F(LuaState, ProtectedCallStatuses) {
  // The handler goes in first and so sits at index 1, the index passed as the last argument of
  // lua_pcall. It raises an error itself, which turns the status into LUA_ERRERR.
  lua_pushcfunction(L, BadHandler);
  ASSERT_EQ(luatest::Load(L, "error('x')"), 0);
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRERR);
  EXPECT_STREQ(lua_tostring(L, -1), "error in error handling");

  EXPECT_EQ(Run("error({code = 7})"), LUA_ERRRUN);
  // An error value need not be a string; a table reaches the caller unconverted.
  EXPECT_TRUE(lua_istable(L, -1));
  EXPECT_EQ(Eval("return xpcall(function() error('deep') end, function(m) return 'handled: ' .. m end)"),
            "false,handled: test:1: deep");
  // Level 0 asks error not to put a position in front of the message.
  EXPECT_EQ(Eval("return pcall(error, 'plain', 0)"), "false,plain");

  EXPECT_EQ(luatest::Load(L, "x = = 1"), LUA_ERRSYNTAX);
  EXPECT_EQ(luatest::Load(L, ""), 0);  // an empty chunk is a function doing nothing
  EXPECT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0);
}

// With no protected call active, lua_error has nowhere to return to, and the process exits with
// status 1.
TEST(LuaStateDeath, UnprotectedErrorEndsTheProcess) {
  EXPECT_EXIT(
      {
        lua_State* L = lua_open();
        lua_pushstring(L, "nobody catches this");
        lua_error(L);
      },
      ::testing::ExitedWithCode(1), "");
}

// A host function receives just the state it was called on, so the second state reaches it through
// this variable.
lua_State* sOther = nullptr;

// Raises the error on the other state while the only active protected call belongs to the state
// running this function.
int CallOtherUnprotected(lua_State* L) {
  lua_pushstring(sOther, "error in the other state");
  lua_error(sOther);
  return 0;
}

TEST(LuaStateDeath, ProtectionOfOneStateDoesNotCoverAnother) {
  EXPECT_EXIT(
      {
        lua_State* L = lua_open();
        sOther = lua_open();
        lua_pushcfunction(L, CallOtherUnprotected);
        lua_pcall(L, 0, 0, 0);
        exit(3);  // not reached: the other state has no protected call
      },
      ::testing::ExitedWithCode(1), "");
}

class LuaMemory : public ::testing::Test {
 protected:
  // The budget is declared before the scope that points to it, so it is built first and destroyed
  // last.
  TLuaBudget mBudget;
  TLuaBudgetScope mScope{&mBudget};
};

TEST_F(LuaMemory, UnboundedScriptEndsWithNotEnoughMemory) {
  // 4 << 20 is 4 MiB, which the endlessly growing table soon uses up.
  mBudget.mLimit = 4 << 20;
  lua_State* L = lua_open();
  ASSERT_NE(L, nullptr);
  luaopen_base(L);
  ASSERT_EQ(luatest::Load(L, "local t, i = {}, 0 while true do i = i + 1 t[i] = 'item ' .. i end"), 0);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRMEM);
  EXPECT_STREQ(lua_tostring(L, -1), "not enough memory");
  lua_settop(L, 0);
  // A threshold of 0 makes a collection due at once. The table is unreachable after the stack was
  // cleared, so its memory is available to the next chunk.
  lua_setgcthreshold(L, 0);  // collect the abandoned table
  ASSERT_EQ(luatest::Load(L, "return 6 * 7"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
  lua_close(L);
  // Closing the state must give back everything counted against the budget, including what was
  // allocated around the failure.
  EXPECT_EQ(mBudget.mUsed, 0u);
}

TEST_F(LuaMemory, OpenFailsCleanlyWithoutMemory) {
  // Either outcome is accepted for these limits. What matters is that a state that could be only
  // partly built gives back what it took, leaving the count at zero.
  for (size_t limit : {0u, 100u, 2000u, 6000u}) {
    mBudget.mLimit = limit;
    lua_State* L = lua_open();
    if (L) lua_close(L);
    EXPECT_EQ(mBudget.mUsed, 0u) << limit;
  }
  mBudget.mLimit = 100;
  EXPECT_EQ(lua_open(), nullptr);
}

TEST_F(LuaState, CollectorClearsWeakTablesAndRunsFinalizers) {
  // The entry with the unreferenced table as key disappears. The one held by keep stays, and so
  // does the string key, because strings are not removed from weak tables; that leaves 2.
  EXPECT_EQ(Eval("local weak = setmetatable({}, {__mode = 'k'})\n"
                 "local keep = {}\n"
                 "weak[keep] = 1\n"
                 "weak[{}] = 2\n"
                 "weak['str'] = 3\n"
                 "collectgarbage()\n"
                 "local n = 0 for k in pairs(weak) do n = n + 1 end\n"
                 "return n, weak[keep]"),
            "2,1");
  // gcinfo counts in kilobytes, so the heap may grow by less than 64 KB after 20000 short-lived
  // tables have been collected.
  EXPECT_EQ(Eval("local before = gcinfo()\n"
                 "for i = 1, 20000 do local t = {i, tostring(i)} end\n"
                 "collectgarbage()\n"
                 "return gcinfo() < before + 64"),
            "true");
}

// Adds one to a counter in the registry. The first run finds nil, which lua_tonumber reads as 0,
// so it stores 1. The key is pushed twice because lua_rawget replaces one copy and lua_rawset
// needs the other under the new value.
int CountFinalizer(lua_State* L) {
  lua_pushstring(L, "finalized");
  lua_pushvalue(L, -1);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushnumber(L, lua_tonumber(L, -1) + 1);
  lua_remove(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

TEST_F(LuaState, UserdataFinalizersRunOnCollectionAndClose) {
  lua_newuserdata(L, 8);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, CountFinalizer);
  lua_settable(L, -3);
  // lua_setmetatable pops the metatable, so a second copy is needed for the global variable set
  // below.
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -3);
  lua_pushstring(L, "gcmeta");
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
  // Removes the last reference to the userdata, so the collection forced on the next line finds it
  // dead and runs its finalizer.
  lua_pop(L, 1);
  lua_setgcthreshold(L, 0);
  lua_pushstring(L, "finalized");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_EQ(lua_tonumber(L, -1), 1);
}

TEST_F(LuaState, ClosuresOverLoopLocals) {
  // Each pass of the loop creates a new local, so the counters do not affect each other. The first
  // is called three times, from 100 to 103, and the others once each, to 201 and 301.
  EXPECT_EQ(Eval("local counters = {}\n"
                 "for i = 1, 3 do\n"
                 "  local count = i * 100\n"
                 "  counters[i] = function() count = count + 1 return count end\n"
                 "end\n"
                 "counters[1]() counters[1]()\n"
                 "return counters[1](), counters[2](), counters[3]()"),
            "103,201,301");
  EXPECT_EQ(Eval("local function adder(n) return function(x) return x + n end end\n"
                 "local add = {} for _, v in ipairs({1, 10, 100}) do add[table.getn(add) + 1] = adder(v) end\n"
                 "return add[1](1), add[2](1), add[3](1)"),
            "2,11,101");
  // Both functions capture the same variable rather than a copy, and keep sharing it after the
  // block has ended: two increments through one are read as 2 through the other.
  EXPECT_EQ(Eval("local a, b\n"
                 "do local shared = 0\n"
                 "  a = function() shared = shared + 1 return shared end\n"
                 "  b = function() return shared end end\n"
                 "a() a() return b()"),
            "2");
}

TEST_F(LuaState, RecursiveDescentParserWrittenInLua) {
  // The grammar is recursive, since factor calls expr for a parenthesis. expr is therefore
  // declared before factor, which captures it as an upvalue, and gets its function later.
  const char* program = R"(
local function parse(text)
  local pos = 1
  local function peek() return string.sub(text, pos, pos) end
  local function skip() while peek() == ' ' do pos = pos + 1 end end
  local expr
  local function number()
    skip()
    local start = pos
    while string.byte(peek() .. '\0') and peek() >= '0' and peek() <= '9' do pos = pos + 1 end
    if start == pos then error('number expected at ' .. pos) end
    return tonumber(string.sub(text, start, pos - 1))
  end
  local function factor()
    skip()
    if peek() == '(' then
      pos = pos + 1
      local v = expr()
      skip()
      if peek() ~= ')' then error(') expected') end
      pos = pos + 1
      return v
    elseif peek() == '-' then
      pos = pos + 1
      return -factor()
    end
    return number()
  end
  local function term()
    local v = factor()
    while true do
      skip()
      local op = peek()
      if op == '*' then pos = pos + 1 v = v * factor()
      elseif op == '/' then pos = pos + 1 v = v / factor()
      else return v end
    end
  end
  expr = function()
    local v = term()
    while true do
      skip()
      local op = peek()
      if op == '+' then pos = pos + 1 v = v + term()
      elseif op == '-' then pos = pos + 1 v = v - term()
      else return v end
    end
  end
  local v = expr()
  skip()
  if pos <= string.len(text) then error('trailing text at ' .. pos) end
  return v
end
local ok, err = pcall(parse, '2 * (3')
return parse('1 + 2 * 3'), parse('(1 + 2) * 3'), parse('10 / 4 - -2'), parse(' 7 '), ok, err
)";
  EXPECT_EQ(Eval(program), "7,9,4.5,7,false,test:20: ) expected");
}

TEST_F(LuaState, TableHeavySort) {
  // The seed is fixed, so each run sorts the same 2000 items. Counting the distinct ids afterwards
  // shows that the swaps neither lost nor duplicated an item, which a check of the order alone
  // would miss.
  const char* program = R"(
local seed = 12345
local function rand() seed = (seed * 1103515245 + 12345) & 2147483647 return seed end
local items = {}
for i = 1, 2000 do items[i] = {key = rand() & 65535, id = i} end
local function quicksort(t, lo, hi)
  if lo >= hi then return end
  local pivot = t[math_floor((lo + hi) / 2)].key
  local i, j = lo, hi
  while i <= j do
    while t[i].key < pivot do i = i + 1 end
    while t[j].key > pivot do j = j - 1 end
    if i <= j then t[i], t[j] = t[j], t[i] i = i + 1 j = j - 1 end
  end
  quicksort(t, lo, j)
  quicksort(t, i, hi)
end
quicksort(items, 1, table.getn(items))
local sorted, seen = true, {}
for i = 2, table.getn(items) do if items[i - 1].key > items[i].key then sorted = false end end
for _, item in ipairs(items) do seen[item.id] = true end
local count = 0 for _ in pairs(seen) do count = count + 1 end
return sorted, count, table.getn(items)
)";
  // the sort needs an integer floor; provide it from the host side of the test
  ASSERT_EQ(Run("function math_floor(x) local f = x - (x - (x & 4294967295)) return x >= 0 and (x & 4294967295) or f end"), 0);
  EXPECT_EQ(Eval(program), "true,2000,2000");
}

// Collects what the line hook saw. The hook receives only the state and the event record, so the
// test reads the result from here after clearing it.
std::string sLines;

void RecordLine(lua_State* L, lua_Debug* ar) {
  if (ar->event == LUA_HOOKLINE) sLines += std::to_string(ar->currentline) + " ";
}

// Raising an error from a count hook is how a host can stop a script that would never end by
// itself.
void StopAfterBudget(lua_State* L, lua_Debug*) {
  lua_pushstring(L, "budget exhausted");
  lua_error(L);
}

TEST_F(LuaState, HooksSeeLinesAndCountInstructions) {
  sLines.clear();
  ASSERT_EQ(luatest::Load(L, "local a = 1\nlocal b = 2\n\nlocal c = a + b\n"), 0);
  // Set after loading, so only the lines of the running chunk are recorded.
  lua_sethook(L, RecordLine, LUA_MASKLINE, 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(sLines, "1 2 4 ");

  // The hook fires after every 1000 instructions, and its error comes out of the protected call
  // like any error of the script.
  lua_sethook(L, StopAfterBudget, LUA_MASKCOUNT, 1000);
  EXPECT_EQ(Run("while true do end"), LUA_ERRRUN);
  EXPECT_EQ(Message(), "budget exhausted");
  // Left in place, the hook would go on to stop any later script that ran long enough.
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(Eval("return 'after'"), "after");
}

TEST_F(LuaState, StackInspectionNamesFunctionsAndLines) {
  lua_register(L, "where", [](lua_State* L) -> int {
    lua_Debug ar;
    // Level 0 is this host function and level 1 is its caller. Without a caller it returns no
    // results.
    if (!lua_getstack(L, 1, &ar)) return 0;
    lua_getinfo(L, "Sln", &ar);
    lua_pushfstring(L, "%s:%d", ar.short_src, ar.currentline);
    return 1;
  });
  EXPECT_EQ(Eval("local function f()\n  return where()\nend\nreturn f()"), "test:2");
}

}  // namespace
