// ctest-labels: foundation
// The Lua host: engine globals, error reporting of strings and files, the
// compiled-script cache and scripts that run as coroutine tasks.
#include <gtest/gtest.h>

#include <string>

#include "core/files/asset.h"
#include "core/files/assetmap.h"
#include "core/files/file.h"
#include "core/base/gamestate.h"
#include "core/script/luagamestate.h"
#include "core/script/luaobject.h"
#include "core/script/script.h"
#include "core/base/task.h"
#include "core/base/timer.h"
#include "lauxlib.h"
#include "lua.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Running this chunk only returns a function, which the host then starts as a coroutine. Two
// yields split it into three steps, and each step leaves its mark in the game state, so a test can
// tell how far it has run.
const char kSteps[] =
    "return function()\n"
    "  _SetState('step', 'one')\n"
    "  coroutine.yield()\n"
    "  _SetState('step', 'two')\n"
    "  coroutine.yield()\n"
    "  _SetState('step', 'done')\n"
    "end\n";
// Fails while parsing, so no code of it ever runs.
const char kBroken[] = "x = = 1\n";
// Parses but fails when run, which takes a different reporting path from a parse error.
const char kFails[] = "error('boom')\n";
// Counts its own runs in a global, which tells a repeated run from a skipped one.
const char kSetsGlobal[] = "loaded = (loaded or 0) + 1\n";
// "wide = 'ok'" as UTF-16 little-endian with its byte-order mark.
const char kWide[] = "\xFF\xFEw\0i\0d\0e\0 \0=\0 \0'\0o\0k\0'\0";

// The scripts are memory files registered once for the whole suite, so no test depends on files on
// disk. Each test creates its own TScript, and so starts with fresh Lua globals.
class ScriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One is taken off each size to leave out the terminating NUL of the literal, which is not
    // part of the script.
    TFile::AddMemoryFile("scripts/steps.lua", const_cast<char*>(kSteps), sizeof kSteps - 1);
    TFile::AddMemoryFile("scripts/broken.lua", const_cast<char*>(kBroken), sizeof kBroken - 1);
    TFile::AddMemoryFile("scripts/fails.lua", const_cast<char*>(kFails), sizeof kFails - 1);
    TFile::AddMemoryFile("scripts/global.lua", const_cast<char*>(kSetsGlobal), sizeof kSetsGlobal - 1);
    // The literal ends in an explicit \0, the high byte of the last UTF-16 unit. Taking one off
    // drops only the implicit NUL and leaves 24 bytes: the mark and 11 two-byte characters.
    TFile::AddMemoryFile("scripts/wide.lua", const_cast<char*>(kWide), sizeof kWide - 1);
  }
  static void TearDownTestSuite() { TFile::ShutDownFileSystem(); }

  // Runs source expected to give one value, returned as text.
  std::string Eval(TScript& script, const char* source) {
    // Asks for exactly one result and pops it again, so the stack ends as it began. Tests rely on
    // this when they check lua_gettop afterwards.
    script.DoLuaString(source, -1, 1);
    return script.PopString().c_str();
  }

  TAssetManager mAssets;
  // Holds what scripts write through _SetState, once RegisterGameStateGlobals has been called on
  // their state.
  TGameState mStore;
};

TEST_F(ScriptTest, OwnStateCarriesTheEngineGlobals) {
  TScript script;
  lua_State* L = script.GetState();
  EXPECT_EQ(TScript::FromState(L), &script);
  // The type names are joined without separators: one userdata for _SCRIPT, then a function for
  // each of the other four.
  EXPECT_EQ(Eval(script, "return type(_SCRIPT) .. type(_ALERT) .. type(DebugOut) .. type(toparams) .. type(DumpTable)"),
            "userdatafunctionfunctionfunctionfunction");
  // Scripts may overwrite _SCRIPT; the engine still finds its script.
  script.DoLuaString("_SCRIPT = nil");
  // The lookup therefore cannot depend on the global that was just cleared.
  EXPECT_EQ(TScript::FromState(L), &script);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, ToParamsReturnsTheArrayPartWithHolesAsNil) {
  TScript script;
  // In this Lua version arg.n counts the values passed, trailing nils included, so it measures
  // exactly how many values toparams returned.
  script.DoLuaString("function count(...) return arg.n end");
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"return count(toparams({}))", "0"},
      {"return count(toparams({4, 5, 6}))", "3"},
      {"local a, b, c = toparams({4, 5, 6}) return a .. b .. c", "456"},
      {"return count(toparams({1, 2, 3, n = 2}))", "2"},
      {"local t = {n = 3} t[1] = 'a' t[3] = 'c' local a, b, c = toparams(t) return tostring(b) .. c", "nilc"},
      {"return count(toparams(5))", "0"},
  };
  // An n field sets the count over the real length, so {1, 2, 3, n = 2} gives 2 values. With n = 3
  // and no t[2], b is nil and the text becomes "nilc". A non-table gives no values.
  for (const Case& c : cases) EXPECT_EQ(Eval(script, c.source), c.expected) << c.source;
}

TEST_F(ScriptTest, DumpTableWritesNestedEntriesThroughDebugOut) {
  TScript script;
  // Replacing DebugOut stores the text in a global. Each call overwrites it, so the comparison
  // below also requires the last call to carry the whole dump.
  script.DoLuaString("function DebugOut(s) dumped = s end DumpTable({a = {b = 1}})");
  EXPECT_EQ(Eval(script, "return dumped"), "Dump Table: \n  a -> {\n    b -> 1\n  }\n");
  // A table that contains itself would recurse without end, so the dump has to cut it off with
  // "...".
  script.DoLuaString("local t = {} t.self = t DumpTable(t)");
  EXPECT_NE(Eval(script, "return dumped").find("...\n"), std::string::npos);
}

TEST_F(ScriptTest, ParseErrorIsReportedAndPassedToLuaErrorMessage) {
  TScript script;
  // The handler only stores its argument, so the test can compare what the script is told with
  // what goes to the log.
  script.DoLuaString("function LuaErrorMessage(m) reported = m end");
  CaptureStderr();
  script.DoLuaString("x = = 1");
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("DoLuaString Lua Error: "), std::string::npos) << log;
  EXPECT_NE(log.find("\n\twhen parsing x = = 1"), std::string::npos) << log;
  std::string reported = Eval(script, "return reported");
  // A match at position 0 means the text starts with this prefix. The handler's message lacks the
  // "DoLuaString" that the log line carries.
  EXPECT_EQ(reported.rfind("Lua Error: ", 0), 0u) << reported;
  EXPECT_NE(reported.find("\n\twhen parsing"), std::string::npos) << reported;
  // The failed chunk and its error message must both be off the stack.
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, RunTimeErrorUnderTheEngineAlertIsOnlyLogged) {
  TScript script;
  script.DoLuaString("function LuaErrorMessage(m) reported = m end");
  CaptureStderr();
  script.DoLuaString("error('boom')");
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("Lua error: "), std::string::npos) << log;
  EXPECT_NE(log.find("boom"), std::string::npos) << log;
  EXPECT_EQ(log.find("DoLuaString"), std::string::npos) << log;
  // The handler is defined but was never called, so the global is still nil. A parse error, in
  // contrast, does reach it.
  EXPECT_EQ(Eval(script, "return tostring(reported)"), "nil");
}

TEST_F(ScriptTest, AlertReturningItsMessageReportsRunTimeErrors) {
  TScript script;
  // The message an alert returns decides whether the host goes on to report. Returning it here
  // brings a run-time error to the "when running" line and to LuaErrorMessage, where the engine's
  // own alert ends the matter after logging.
  script.DoLuaString("function _ALERT(m) return m end function LuaErrorMessage(m) reported = m end");
  CaptureStderr();
  script.DoLuaString("error('boom')");
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("\n\twhen running"), std::string::npos) << log;
  EXPECT_NE(Eval(script, "return reported").find("boom"), std::string::npos);
}

TEST_F(ScriptTest, FailingReportHandlersAreLoggedAndTheHostGoesOn) {
  TScript script;
  // The error is raised while another error is being reported. The host has to catch it as well,
  // or it would escape with no protected call around it.
  script.DoLuaString("function LuaErrorMessage(m) error('handler broke') end");
  CaptureStderr();
  script.DoLuaString("x = = 1");
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("handler broke"), std::string::npos) << log;
  // The second half breaks the alert itself and uses a script file, so the same protection is
  // checked on the path through RunScript.
  script.DoLuaString("function _ALERT(m) error('alert broke') end");
  CaptureStderr();
  EXPECT_FALSE(script.RunScript("scripts/broken.lua"));
  log = GetCapturedStderr();
  EXPECT_NE(log.find("alert broke"), std::string::npos) << log;
  EXPECT_EQ(Eval(script, "return 'alive'"), "alive");
}

TEST_F(ScriptTest, RunScriptReportsEachFailureItsOwnWay) {
  TScript script;
  CaptureStderr();
  // A missing file and an empty name only return false. Callers that need a message have to write
  // it themselves.
  EXPECT_FALSE(script.RunScript("scripts/missing.lua"));
  EXPECT_FALSE(script.RunScript(""));
  EXPECT_EQ(GetCapturedStderr(), "");

  CaptureStderr();
  EXPECT_FALSE(script.RunScript("scripts/broken.lua"));
  std::string log = GetCapturedStderr();
  // The compile error reaches the log through the alert, so the line starts with its prefix and
  // names the file.
  EXPECT_EQ(log.rfind("Lua error: ", 0), 0u) << log;
  EXPECT_NE(log.find("broken.lua"), std::string::npos) << log;

  CaptureStderr();
  EXPECT_FALSE(script.RunScript("scripts/fails.lua"));
  log = GetCapturedStderr();
  // The 1 at the end is LUA_ERRRUN, the code Lua gives for a run-time error.
  EXPECT_NE(log.find("Failed to run script scripts/fails.lua: 1"), std::string::npos) << log;

  EXPECT_TRUE(script.RunScript("scripts/global.lua"));
  // A second run must execute the chunk again, even if its compiled code is reused, so the counter
  // reaches 2.
  EXPECT_TRUE(script.RunScript("scripts/global.lua"));
  EXPECT_EQ(Eval(script, "return loaded"), "2");
  EXPECT_TRUE(script.RunScript("scripts/wide.lua"));
  EXPECT_EQ(Eval(script, "return wide"), "ok");
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, LibraryLoadsChunkFilesThroughTheFileSystem) {
  TScript script;
  lua_State* L = script.GetState();
  // The script exists only as a memory file, so the Lua library can load it only by reading
  // through TFile and not through the C runtime.
  ASSERT_EQ(luaL_loadfile(L, "scripts/global.lua"), 0);
  ASSERT_EQ(script.RunFunction(0, 0), 0);
  EXPECT_EQ(Eval(script, "return loaded"), "1");
  EXPECT_NE(luaL_loadfile(L, "scripts/missing.lua"), 0);
  // A failed load leaves its error message on the stack, and this clears it.
  lua_settop(L, 0);
}

TEST_F(ScriptTest, CompiledCodeIsSharedWhileHeldAndRebuiltAfter) {
  std::shared_ptr<TScriptCode> first = TScriptCode::Get("scripts/global.lua", TScript::mLuaPath, nullptr);
  ASSERT_TRUE(first);
  EXPECT_GT(first->mSize, 0);
  EXPECT_EQ(first->mCode[0], '\x1b');  // kept precompiled, loaded without parsing
  // The script is found again although another path is passed, and it is the same object, not an
  // equal copy.
  EXPECT_EQ(TScriptCode::Get("scripts/global.lua", "", nullptr), first);
  TScriptCode* address = first.get();
  // A weak pointer watches without owning. Once first is reset the object must be gone, which
  // shows that the cache itself holds no owning reference.
  std::weak_ptr<TScriptCode> watch = first;
  first.reset();
  EXPECT_TRUE(watch.expired());
  std::shared_ptr<TScriptCode> again = TScriptCode::Get("scripts/global.lua", "", nullptr);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->IsKindOf(TAsset::ClassId()));
  EXPECT_EQ(again->GetTypeName(), str("TScriptCode"));
  (void)address;

  str error;
  // The error text is optional: the calls above pass null, while this one receives the compiler's
  // message. An empty name also gives a null result.
  EXPECT_FALSE(TScriptCode::Get("scripts/broken.lua", "", &error));
  EXPECT_NE(std::string(error.c_str()).find("broken.lua"), std::string::npos) << error;
  EXPECT_FALSE(TScriptCode::Get("", "", &error));
}

TEST_F(ScriptTest, AssetMapKeepsCompiledScriptsAlive) {
  TScriptCode::RegisterAssetLoader();
  auto map = std::make_unique<TAssetMap>();
  map->AddAsset("scripts/global.lua", nullptr, false);
  std::shared_ptr<TScriptCode> held = TScriptCode::Get("scripts/global.lua", "", nullptr);
  ASSERT_TRUE(held);
  std::weak_ptr<TScriptCode> watch = held;
  // The test's own reference is gone, so from here only the map can be keeping the code alive.
  // Destroying the map then has to release it.
  held.reset();
  EXPECT_FALSE(watch.expired());
  map.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(ScriptTest, ReturnedCoroutineRunsAsATaskOneStepAPass) {
  vodad::TFakePlatformTimer timer(1000);
  TTaskList tasks;
  TScript* script = new TScript;
  RegisterGameStateGlobals(script->GetState());
  // The list takes ownership, so the test never deletes the script and may use the pointer only
  // while the list exists.
  tasks.AdoptTask(script);
  EXPECT_TRUE(script->IsPaused());

  // RunScript itself runs the returned function up to its first yield, so "one" is set before any
  // pass of the task list.
  ASSERT_TRUE(script->RunScript("scripts/steps.lua"));
  EXPECT_EQ(mStore.GetState("step"), str("one"));
  EXPECT_TRUE(script->CoroutineActive());
  EXPECT_FALSE(script->IsPaused());

  // Each pass resumes the coroutine once, to its next yield or its end. The second pass writes
  // "done" and returns, which pauses the script.
  tasks.DoAll(TTask::kEventPass);
  EXPECT_EQ(mStore.GetState("step"), str("two"));
  timer.Advance(16);
  tasks.DoAll(TTask::kEventPass);
  EXPECT_EQ(mStore.GetState("step"), str("done"));
  EXPECT_FALSE(script->CoroutineActive());
  EXPECT_TRUE(script->IsPaused());
  // A finished script stays in the list, so it can be started again without being adopted anew.
  EXPECT_EQ(tasks.Count(), 1u);

  // A paused task is not run again; a new run re-arms it.
  CaptureStderr();
  tasks.DoAll(TTask::kEventPass);
  EXPECT_EQ(GetCapturedStderr(), "");
  ASSERT_TRUE(script->RunScript("scripts/steps.lua"));
  EXPECT_EQ(mStore.GetState("step"), str("one"));
  tasks.DoAll(TTask::kEventPass);
  EXPECT_EQ(mStore.GetState("step"), str("two"));
}

TEST_F(ScriptTest, FailedCoroutineIsLoggedAndTheNextOneStarts) {
  TTaskList tasks;
  TScript* script = new TScript;
  tasks.AdoptTask(script);
  // The coroutine survives its first step and fails on the resume made by the task list, which
  // logs "lua_resume ERROR".
  script->DoLuaString("return function() coroutine.yield() error('late') end");
  EXPECT_TRUE(script->CoroutineActive());
  CaptureStderr();
  tasks.DoAll(TTask::kEventPass);
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("lua_resume ERROR: "), std::string::npos) << log;
  EXPECT_TRUE(script->IsPaused());

  CaptureStderr();
  // This one fails in its very first step, inside DoLuaString. That path logs "lua_resume error"
  // in lower case, so the two searches tell the paths apart.
  script->DoLuaString("return function() error('early') end");
  log = GetCapturedStderr();
  EXPECT_NE(log.find("lua_resume error: "), std::string::npos) << log;
  EXPECT_TRUE(script->IsPaused());

  // After both failures a new coroutine must still start, so neither may leave the script marked
  // as active.
  script->DoLuaString("return function() ran = 1 coroutine.yield() end");
  EXPECT_TRUE(script->CoroutineActive());
  EXPECT_EQ(Eval(*script, "return ran"), "1");
}

TEST_F(ScriptTest, ResumingWithoutACoroutineKeepsTheStack) {
  TScript script;
  lua_State* L = script.GetState();
  // The lower value stands for something the caller keeps on the stack, and the number is the one
  // argument offered to Resume.
  lua_pushstring(L, "kept");
  lua_pushnumber(L, 1);
  CaptureStderr();
  // A failed resume still uses up its argument but nothing beneath it, so one value remains.
  // Animate then has nothing to resume either and still returns true.
  EXPECT_EQ(script.Resume(1), LUA_ERRRUN);
  EXPECT_TRUE(script.Animate());
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("lua_resume ERROR: cannot resume dead coroutine"), std::string::npos) << log;
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_STREQ(lua_tostring(L, 1), "kept");
  EXPECT_TRUE(script.IsPaused());
  lua_settop(L, 0);
}

// Runs source given as its argument on the script, from inside a Lua call.
int RunNested(lua_State* L) {
  TScript::FromState(L)->DoLuaString(lua_tostring(L, 1));
  // The count is taken before the push. It is 1, for the argument alone, if the nested run left
  // nothing behind.
  lua_pushnumber(L, lua_gettop(L));
  return 1;
}

TEST_F(ScriptTest, NestedRunsDoNotStartCoroutinesInsideARunningCall) {
  TScript script;
  lua_register(script.GetState(), "RunNested", RunNested);
  CaptureStderr();
  // The nested chunk returns a function, which would normally start a coroutine. Inside a running
  // call it is refused with a log line, and "kept1" shows that the caller's local and the stack
  // were not disturbed.
  EXPECT_EQ(Eval(script, "local a = 'kept' local n = RunNested('return function() end') return a .. n"), "kept1");
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("cannot start a coroutine"), std::string::npos) << log;
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, CallsWhileSuspendedGoThroughTheClosurePath) {
  TScript script;
  script.DoLuaString("return function() while true do coroutine.yield() end end");
  ASSERT_TRUE(script.CoroutineActive());
  lua_State* L = script.GetState();
  // A suspended coroutine may have values of its own on the stack, so the test compares with this
  // height and not with 0.
  int top = lua_gettop(L);
  script.DoLuaString("function count(...) got = arg.n return arg.n end");
  lua_pushstring(L, "count");
  lua_rawget(L, LUA_GLOBALSINDEX);
  for (int i = 1; i <= 7; ++i) lua_pushnumber(L, i);
  EXPECT_EQ(script.RunFunction(7, 1), 0);
  lua_pop(L, 1);
  // Seven arguments were pushed but the function counted six: with one result wanted and a
  // coroutine suspended, the closure path hands on six.
  EXPECT_EQ(Eval(script, "return got"), "6");

  // Two results: called directly with every argument.
  lua_pushstring(L, "count");
  lua_rawget(L, LUA_GLOBALSINDEX);
  for (int i = 1; i <= 7; ++i) lua_pushnumber(L, i);
  EXPECT_EQ(script.RunFunction(7, 2), 0);
  // The function returns one value where two are wanted, so Lua adds a nil on top and the count
  // lies at -2.
  EXPECT_EQ(lua_tonumber(L, -2), 7);
  lua_pop(L, 2);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(script.CoroutineActive());
}

TEST_F(ScriptTest, RunFunctionReportsTooManyResultsOnFailure) {
  TScript script;
  lua_State* L = script.GetState();
  script.DoLuaString("function fail() error('x') end");
  lua_pushstring(L, "fail");
  lua_rawget(L, LUA_GLOBALSINDEX);
  CaptureStderr();
  // Asking for three results puts that number in the message, next to LUA_ERRRUN as failure code
  // 1.
  EXPECT_EQ(script.RunFunction(0, 3), LUA_ERRRUN);
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("TScript::RunFunction failure. Too many return results? (3, FAILURE CODE 1)"),
            std::string::npos)
      << log;
  lua_settop(L, 0);
}

TEST_F(ScriptTest, CoroutineScriptSharesItsParentsGlobals) {
  TScript parent;
  // The child has its own Lua stack but shares the globals. The lookup from its state gives the
  // parent, so native functions called from the child act on the parent script.
  TScript* child = parent.NewThread();
  lua_State* L = child->GetState();
  EXPECT_NE(L, parent.GetState());
  EXPECT_EQ(TScript::FromState(L), &parent);
  child->DoLuaString("shared = 'yes'");
  EXPECT_EQ(Eval(parent, "return shared"), "yes");
  child->DoLuaString("return function() coroutine.yield() finished = 1 end");
  EXPECT_TRUE(child->CoroutineActive());
  // Whether a coroutine is active is tracked for each script, so the child's leaves the parent
  // free.
  EXPECT_FALSE(parent.CoroutineActive());
  EXPECT_TRUE(child->Animate());
  EXPECT_EQ(Eval(parent, "return finished"), "1");
  // The caller owns the child and deletes it while the parent, whose Lua state it shares, still
  // exists.
  delete child;
}

TEST_F(ScriptTest, PopHelpersAndGlobalStrings) {
  TScript script;
  lua_State* L = script.GetState();
  script.DoLuaString("return {1, 0.5, 0}", -1, 1);
  TColor color = script.PopColor();
  // The table has three entries, and the absent fourth component is read as 0.
  EXPECT_EQ(color, TColor(1, 0.5f, 0, 0));
  script.DoLuaString("return {}", -1, 1);
  // A value that is not text gives an empty string but is still popped. A number is converted, so
  // 12 gives "12".
  EXPECT_EQ(script.PopString(), str(""));
  lua_pushnumber(L, 12);
  EXPECT_EQ(script.PopString(), str("12"));
  EXPECT_EQ(lua_gettop(L), 0);

  // A value already on the stack shows that SetGlobalString removes what it pushes and nothing
  // more.
  lua_pushnumber(L, 1);
  script.SetGlobalString("greeting", "hello");
  EXPECT_EQ(lua_gettop(L), 1);
  lua_pop(L, 1);
  EXPECT_EQ(Eval(script, "return greeting"), "hello");
  script.DoLuaString("return LUA_PATH", -1, 1);
  EXPECT_EQ(script.PopString(), TScript::mLuaPath);
}

// Counts deletions of deferred wrappers.
class CountedTable : public TLuaTable {
 public:
  // The counter is written from the destructor, so it has to outlive the wrapper.
  CountedTable(lua_State* L, int* deleted) : TLuaTable(L), mDeleted(deleted) {}
  ~CountedTable() override { ++*mDeleted; }

 private:
  int* mDeleted;
};

TEST_F(ScriptTest, DeferredTablesLiveUntilTheNextCall) {
  // Declared outside the block, because the second wrapper is deleted only while the script is
  // being destroyed.
  int deleted = 0;
  {
    TScript script;
    lua_State* L = script.GetState();
    lua_newtable(L);
    CountedTable* table = new CountedTable(L, &deleted);
    TLuaTable::DeferDelete(table);
    // Deferring does not delete at once, so the wrapper can still be used until the next call into
    // the script.
    EXPECT_EQ(table->GetSize(), 0);
    EXPECT_EQ(deleted, 0);
    script.DoLuaString("x = 1");
    EXPECT_EQ(deleted, 1);
    lua_newtable(L);
    // No call follows this one, so closing the script has to free the wrapper, which brings the
    // count to 2.
    TLuaTable::DeferDelete(new CountedTable(L, &deleted));
  }
  EXPECT_EQ(deleted, 2);
}

}  // namespace
