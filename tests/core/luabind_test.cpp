// ctest-labels: foundation
// Binding engine functions to Lua globals: argument and result conversion,
// raw functions, invalidation when the object goes, and the game-state
// globals built on it.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/base/gamestate.h"
#include "core/script/luabind.h"
#include "core/script/luagamestate.h"
#include "core/script/luastack.h"
#include "core/script/script.h"
#include "core/ui/window.h"
#include "lua.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Has one method for each kind of conversion under test. The TLuaBindTarget base is what makes its
// bindings go dead when the object is destroyed.
class Counter : public TLuaBindTarget {
 public:
  void Bump() { ++bumps; }
  str Describe(int n, float f, str s, bool b) {
    return str::getFormatted("%d %.2f %s %s", n, f, s.c_str(), b ? "yes" : "no");
  }
  int Clamp(int n) const { return n; }
  // A pointer parameter accepts a wrong argument and arrives as null, here answered with -1. The
  // reference in Size below cannot be null, so there a wrong argument raises a Lua error before
  // the method runs.
  double Sum(TLuaTable* table) { return table ? table->GetNumber(1, 0) + table->GetNumber(2, 0) : -1; }
  int Size(TLuaTable& table) { return table.GetSize(); }
  // A null result reaches the script as nil.
  const char* Echo(const char* text) { return *text ? text : nullptr; }
  // Taking the lua_State bypasses conversion: the method reads its arguments from the stack and
  // returns how many results it pushed. The count must be taken before the pushes change the top.
  int Raw(lua_State* L) {
    lua_pushnumber(L, lua_gettop(L));
    lua_pushstring(L, "raw");
    return 2;
  }
  int bumps = 0;
};

// No TLuaBindTarget base: forgotten only on request.
struct Plain {
  void Touch() { ++touches; }
  int touches = 0;
};

// Stores a closure for the method under a global name. lua_settable pops both the name and the
// closure, so the stack ends as it began. Unlike LuaBindGlobal it respects metamethods on the
// globals table.
template <class Object, class Method>
void Bind(lua_State* L, const char* name, Object* object, Method method) {
  lua_pushstring(L, name);
  lua_pushdirectclosure(L, object, method, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
}

class LuaBindTest : public ::testing::Test {
 protected:
  // Runs the source for one result and pops it as text, so numbers are compared in their printed
  // form and the stack stays level.
  std::string Eval(const char* source) {
    mScript.DoLuaString(source, -1, 1);
    return mScript.PopString().c_str();
  }
  lua_State* L() { return mScript.GetState(); }

  TScript mScript;
};

TEST_F(LuaBindTest, ArgumentsAndResultsConvert) {
  Counter counter;
  Bind(L(), "Describe", &counter, &Counter::Describe);
  Bind(L(), "Clamp", &counter, &Counter::Clamp);
  Bind(L(), "Sum", &counter, &Counter::Sum);
  Bind(L(), "Size", &counter, &Counter::Size);
  Bind(L(), "Echo", &counter, &Counter::Echo);
  // Convertible arguments are converted, so '7' becomes 7 and 12 becomes text. Missing ones become
  // 0, empty text and false, which leaves two spaces in "0 0.00  no". Numbers outside the int
  // range stop at its ends, and 0/0 gives 0.
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"return Describe(3, 0.5, 'hi', true)", "3 0.50 hi yes"},
      {"return Describe('7', '1.25', 12, nil)", "7 1.25 12 no"},
      {"return Describe()", "0 0.00  no"},
      {"return Clamp(1e300)", "2147483647"},
      {"return Clamp(-1e300)", "-2147483648"},
      {"return Clamp(0/0)", "0"},
      {"return Sum({2, 5})", "7"},
      {"return Sum(4)", "-1"},
      {"return Size({1, 2, 3})", "3"},
      {"local ok, e = pcall(Size, 1) return e", "bad argument #1 (table expected)"},
      {"return Echo('abc')", "abc"},
      {"return tostring(Echo(''))", "nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.source), c.expected) << c.source;
}

TEST_F(LuaBindTest, RawFunctionsReadTheStackThemselves) {
  Counter counter;
  Bind(L(), "Raw", &counter, &Counter::Raw);
  // Three arguments give n = 3, and joining it to the second result gives "3raw".
  EXPECT_EQ(Eval("local n, s = Raw(1, 2, 3) return n .. s"), "3raw");
}

TEST_F(LuaBindTest, LaterBindingReplacesTheEarlier) {
  Counter first, second;
  Bind(L(), "Bump", &first, &Counter::Bump);
  mScript.DoLuaString("Bump()");
  // The same name now holds a closure for the second object, so the first keeps its single bump
  // and the second gets two.
  Bind(L(), "Bump", &second, &Counter::Bump);
  mScript.DoLuaString("Bump() Bump()");
  EXPECT_EQ(first.bumps, 1);
  EXPECT_EQ(second.bumps, 2);
}

TEST_F(LuaBindTest, DestroyedObjectsBindingsDoNothing) {
  // Allocated on the heap so the test can end its life while the script still holds the binding.
  Counter* counter = new Counter;
  Bind(L(), "Bump", counter, &Counter::Bump);
  mScript.DoLuaString("Bump()");
  EXPECT_EQ(counter->bumps, 1);
  delete counter;
  // A new object at the same address must not answer the old binding.
  Counter* reborn = new Counter;
  CaptureStderr();
  // A call through a dead binding is logged but raises no Lua error, so the assignment after it in
  // the same chunk still runs.
  mScript.DoLuaString("Bump() after = 'ran on'");
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("no longer exists"), std::string::npos) << log;
  EXPECT_EQ(reborn->bumps, 0);
  EXPECT_EQ(Eval("return after"), "ran on");
  delete reborn;

  Plain plain;
  Bind(L(), "Touch", &plain, &Plain::Touch);
  mScript.DoLuaString("Touch()");
  // Plain cannot announce its own end, so its owner has to make this call before the object goes.
  // The object is still alive here, which lets the test read its counter afterwards.
  LuaForgetBindings(&plain);
  CaptureStderr();
  mScript.DoLuaString("Touch()");
  // Ends the capture and drops the text, since the unchanged counter is what this part checks.
  GetCapturedStderr();
  EXPECT_EQ(plain.touches, 1);
}

TEST_F(LuaBindTest, BindGlobalWritesRawAndBindsValues) {
  // A script that guards its globals cannot stop the engine's own.
  mScript.DoLuaString("setmetatable(_G, {__newindex = function() error('guarded') end})");
  Counter counter;
  // The guard raises an error on an ordinary write of a new global, so success here shows that the
  // write is raw.
  LuaBindGlobal(L(), "Bump", &counter, &Counter::Bump);
  // There is no object here: a free function is bound together with the value it returns when
  // called.
  LuaBindGlobal(L(), "Name", &luabind::ReturnValue, "slider");
  LuaSetGlobalValue(L(), "gReturnValue", str("pressed"));
  mScript.DoLuaString("Bump()");
  EXPECT_EQ(counter.bumps, 1);
  EXPECT_EQ(Eval("return Name() .. ' ' .. gReturnValue"), "slider pressed");
}

TEST_F(LuaBindTest, AStashedGlobalComesBackEvenWhenItWasAbsent) {
  mScript.DoLuaString("function Shadowed() return 'store' end");
  // These integers serve for their addresses, which identify a stash together with the name. A
  // restore has to pass the same address, and the values are never read.
  int keeper = 0, other = 0;
  LuaStashGlobal(L(), "Shadowed", &keeper);
  // Nothing is stored under this name yet. That absence is what the restore must bring back,
  // removing the 1 the script assigns.
  LuaStashGlobal(L(), "Missing", &other);
  mScript.DoLuaString("Shadowed = function() return 'window' end; Missing = 1");
  EXPECT_EQ(Eval("return Shadowed()"), "window");
  LuaRestoreGlobal(L(), "Shadowed", &keeper);
  LuaRestoreGlobal(L(), "Missing", &other);
  EXPECT_EQ(Eval("return Shadowed() .. ' ' .. tostring(Missing)"), "store nil");
  // The copy is gone: a second restore writes nil.
  LuaRestoreGlobal(L(), "Shadowed", &keeper);
  EXPECT_EQ(Eval("return tostring(Shadowed)"), "nil");
  // Stashing and restoring leave nothing behind on the Lua stack.
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaBindTest, AWindowsGlobalsGoWithIt) {
  // TWindow gets the same treatment as Counter: deleting the window kills its bindings with no
  // explicit LuaForgetBindings call.
  TWindow* window = new TWindow();
  LuaBindGlobal(L(), "Rename", window, &TWindow::SetName);
  mScript.DoLuaString("Rename('first')");
  EXPECT_EQ(window->GetName(), str("first"));
  delete window;
  CaptureStderr();
  mScript.DoLuaString("Rename('second')");
  EXPECT_NE(GetCapturedStderr().find("no longer exists"), std::string::npos);
}

TEST_F(LuaBindTest, GameStateGlobals) {
  // The store is not passed to the registration, yet what the script sets can be read from it and
  // the other way round, so the globals find it by themselves. It has to exist before the script
  // uses them.
  TGameState store;
  RegisterGameStateGlobals(L());
  // A name starting with ++ counts up and ignores the value given: found goes from absent to 1,
  // then 2. Plain values are kept as text, so level comes back as the string "3".
  mScript.DoLuaString("_SetState('level', 3) _SetState('++found', 'x') _SetState('++found', 'x')");
  EXPECT_EQ(Eval("return GetState('level') .. ':' .. type(GetState('level'))"), "3:string");
  EXPECT_EQ(store.GetState("found"), str("2"));
  EXPECT_EQ(Eval("return tostring(QueryMuteGame())"), "false");
  store.SetState("mute", "1");
  EXPECT_EQ(Eval("return tostring(QueryMuteGame())"), "true");
  EXPECT_EQ(Eval("return tostring(QueryRestartMode()) .. tostring(QueryJumpToMenu())"), "falsefalse");
  EXPECT_EQ(Eval("return GetState('never')"), "");
}

}  // namespace
