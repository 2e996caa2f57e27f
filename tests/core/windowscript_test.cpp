// ctest-labels: windows;lua
#include "core/ui/windowscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ui/button.h"
#include "core/base/gamestate.h"
#include "core/ui/imagewindow.h"
#include "core/script/luaobject.h"
#include "core/ui/xsellwindow.h"
#include "lua.h"
#include "windowtestsupport.h"

namespace {

using windowtest::Text;

// Runs Lua through a script host attached to the fixture's window manager. A test usually pushes a
// layer, starts source with Run, then moves time with Tick or hands messages to the host, and
// reads the outcome through Global. Lua code under test must leave its results in globals, since a
// local cannot be read from here.
class WindowScriptTest : public windowtest::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    mHost = new TWindowScript();
    mManager->AttachWindowScript(mHost);  // the fake link's task list owns it
  }
  // Undoes SetUp in reverse: the manager lets go of the host before the base fixture takes the
  // rest down. There is no delete, because the task list owns the host.
  void TearDown() override {
    mManager->AttachWindowScript(nullptr);
    WindowFixture::TearDown();
  }

  // A chunk that returns a function starts that function as the waiting script, which can be
  // suspended and resumed; other chunks just run.
  void Run(const char* source) { mHost->DoLuaString(source); }
  // An unset global reads as the text "nil", which tests use to show that a script has not reached
  // a line yet.
  std::string Global(const char* name) { return windowtest::LuaGlobalText(mHost->GetState(), name); }
  // One pass of the platform's task list after the time moved on.
  void Tick(uint32_t ms = 1) {
    // The clock moves first, so the pass sees the new time when it decides which waits are over.
    mTimer.Advance(ms);
    mLink.RunPlatformTasks(TTask::kEventPass);
  }

  TWindowScript* mHost = nullptr;
};

TEST(WindowScriptLabels, HotkeysAreTakenFromAndMarkedInLabels) {
  struct Case {
    const char* label;
    const char* stripped;
    const char* key;
  };
  // Only the first ampersand counts: "Sa&ve &As" loses one and keeps the other. The key is "@"
  // plus the letter as written, without a change of case. With nothing after the ampersand, or
  // with a character outside ASCII, the ampersand still goes but the key stays empty.
  for (const Case& c : {Case{"&OK", "OK", "@O"}, Case{"Save&", "Save", ""}, Case{"Plain", "Plain", ""},
                        Case{"Sa&ve &As", "Save &As", "@v"}, Case{"&\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", ""}}) {
    str stripped, key;
    TWindowScript::StripKeyFromLabel(c.label, &stripped, &key);
    EXPECT_EQ(Text(stripped), c.stripped) << c.label;
    EXPECT_EQ(Text(key), c.key) << c.label;
  }
  // The key may come with or without its "@". Its first match in the label is underlined; a key
  // that does not occur, or an empty one, leaves the label as it was.
  EXPECT_EQ(Text(TWindowScript::TagHotKey("@O", "Options", "")), "<u>O</u>ptions");
  EXPECT_EQ(Text(TWindowScript::TagHotKey("x", "Exit", "")), "E<u>x</u>it");
  EXPECT_EQ(Text(TWindowScript::TagHotKey("q", "Exit", "")), "Exit");
  EXPECT_EQ(Text(TWindowScript::TagHotKey("", "Exit", "")), "Exit");
}

TEST_F(WindowScriptTest, LibraryHelpersAndLookups) {
  // Colour parts are given as 0 to 255 and stored as 0 to 1, so 255 becomes 1; a missing fourth
  // part becomes 1. The doubled escapes leave one backslash after Zed in the Lua string, and
  // escaping puts one before "<" and doubles that one.
  Run("c1 = Color(255, 0, 0); c2 = Color(255, 255, 255, 0)\n"
      "colours = c1[1]..','..c1[2]..','..c1[3]..','..c1[4]..' '..c2[4]\n"
      "hello = GetString('#Hello')\n"
      "missing = GetLabel('foo')\n"
      "a, b = StripKeyFromLabel('&OK')\n"
      "strip = a .. '|' .. b\n"
      "SetDefaultStyle({ colour = 'default' })\n"
      "tag = GetTag({ parent = { colour = 'parent' } }, 'colour')\n"
      "escaped = EscapeTextMarkup('<b>Zed\\\\')\n");
  EXPECT_EQ(Global("colours"), "1,0,0,1 0");
  EXPECT_EQ(Global("hello"), "Hello");
  EXPECT_EQ(Global("strip"), "OK|@O");
  // The table's own parent holds "parent", yet the default style answers: GetTag does not follow
  // the parent link of the table it is given.
  EXPECT_EQ(Global("tag"), "default");
  EXPECT_EQ(Global("escaped"), "\\<b>Zed\\\\");  // a name shows as typed in a Text window

  EXPECT_EQ(Global("missing"), "foo_is_not_found");
}

TEST_F(WindowScriptTest, WindowTablesBuildTheTreeUnderTheCurrentWindow) {
  TModalWindow* layer = PushLayer("layer");
  ASSERT_EQ(mHost->GetCurrentWindow(), layer);
  // The trailing call builds the window that the table describes. Nonsense is an undefined global,
  // so "Nonsense and ..." gives nil without calling anything and the "or" side supplies the window
  // 'last'.
  Run("Window{ name = 'panel', x = 10, y = 20, w = 400, h = 300,\n"
      "  Window{ name = 'inner', w = 50, h = 40 },\n"
      "  Bitmap{ name = 'picture' },\n"
      "  Nonsense and Nonsense{ name = 'never' } or Window{ name = 'last', w = 1, h = 1 },\n"
      "}()\n"
      "spread = table.concat(DistributeX(3), ',')\n");
  TWindow* panel = layer->GetChildWindow("panel", -1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetParent(), layer);
  // The rect holds edges, not sizes: 10 + 400 = 410 and 20 + 300 = 320.
  EXPECT_EQ(panel->GetRect(), TRect(10, 20, 410, 320));
  // The search starts at the layer but finds a grandchild, so lookup by name goes down the tree.
  TWindow* inner = layer->GetChildWindow("inner", -1);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParent(), panel);
  EXPECT_NE(TWindow::GetCast<TImage>(layer->GetChildWindow("picture", -1)), nullptr);
  // The window stack is back to the modal layer once the table is done.
  EXPECT_EQ(mHost->GetWindowStackSize(), 1u);
  // The last window made was 'last', of width 1; DistributeX spreads over it.
  EXPECT_EQ(Global("spread"), "0.25,0.5,0.75");
}

TEST_F(WindowScriptTest, AttachingTheHostRegistersTheCrossSellWindow) {
  EXPECT_EQ(mHost->FindWindowType("XSellWindow"), TXSellWindow::ClassId());
}

TEST_F(WindowScriptTest, RegisteringATypeAgainReplacesItsClass) {
  TModalWindow* layer = PushLayer("layer");
  // The later registration wins: Button in Lua now makes an image, which the cast below proves.
  mManager->AddWindowType("Button", TImage::ClassId());
  Run("Button{ name = 'b' }()");
  EXPECT_NE(TWindow::GetCast<TImage>(layer->GetChildWindow("b", -1)), nullptr);
  // A type name that was not registered creates nothing, and the chunk leaves no window 'u'
  // behind.
  Run("Unknown = nil; GenericCreate({ typename = 'Unknown', name = 'u' })");
  EXPECT_EQ(layer->GetChildWindow("u", -1), nullptr);
  // A name that is not a Lua identifier never reaches the Lua source.
  mManager->AddWindowType("x() end; injected = 1; function y", TImage::ClassId());
  EXPECT_EQ(Global("injected"), "nil");
  // Zero means that no such type is known, so the name was refused altogether and not just kept
  // out of the Lua source.
  EXPECT_EQ(mHost->FindWindowType("x() end; injected = 1; function y"), 0);
}

// Windows that bind their members to the screens' globals.
class TCounterWindow : public TWindow {
 public:
  // Covers three shapes of member: one with an argument and no result, a const one with a result,
  // and one declared in the base class.
  void BindAll() {
    BindLuaGlobal("CounterBump", &TCounterWindow::Bump);
    BindLuaGlobal("CounterTotal", &TCounterWindow::Total);
    BindLuaGlobal("CounterRename", &TWindow::SetName);  // a member of a base
  }
  // Takes a pointer to a member of whatever class, so a test can pass one that does not belong to
  // this window and see it refused at run time.
  template <class Method>
  void BindAs(const char* name, Method method) {
    BindLuaGlobal(name, method);
  }
  void Bump(int by) { mCount += by; }
  int Total() const { return mCount; }
  int mCount = 0;
};

// A sibling of TCounterWindow: both derive from TWindow but neither from the other, so Touch must
// not be called on a counter window.
class TOtherWindow : public TWindow {
 public:
  void Touch() { ++mTouches; }
  int mTouches = 0;
};

TEST_F(WindowScriptTest, AWindowBindsItsMembersInOneLineAndTheyGoWithIt) {
  EXPECT_EQ(TWindowManager::GetScriptState(), mHost->GetState());
  auto* window = new TCounterWindow();
  window->BindAll();
  // 2 + 3 makes the total of 5, read both from the member and through the bound getter. The rename
  // shows a Lua string reaching a base class member.
  Run("CounterBump(2) CounterBump(3) total = CounterTotal() CounterRename('renamed')");
  EXPECT_EQ(window->mCount, 5);
  EXPECT_EQ(Global("total"), "5");
  EXPECT_EQ(Text(window->GetName()), "renamed");
  delete window;
  testing::internal::CaptureStderr();
  // The Lua global outlives the window. Calling it now logs a message and does nothing else, and
  // the chunk goes on to its next statement instead of ending with an error.
  Run("CounterBump(1) after = 'ran on'");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no longer exists"), std::string::npos);
  EXPECT_EQ(Global("after"), "ran on");
}

TEST_F(WindowScriptTest, AMemberOfAClassTheWindowIsNotIsRefused) {
  TCounterWindow window;
  window.SetName("counter");
  testing::internal::CaptureStderr();
  window.BindAs("OtherTouch", &TOtherWindow::Touch);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: TWindow cannot bind OtherTouch to a member of a class it is not; not bound\n");
  // A refused binding leaves the global unset, so Lua sees nil and not a function that fails when
  // called.
  EXPECT_EQ(Global("OtherTouch"), "nil");
}

TEST_F(WindowScriptTest, WithoutAHostNothingIsBound) {
  mManager->AttachWindowScript(nullptr);
  EXPECT_EQ(TWindowManager::GetScriptState(), nullptr);
  TCounterWindow window;
  window.BindAll();
  // Detaching did not destroy the host, so it can be attached again; its Lua state then shows that
  // BindAll left nothing behind.
  mManager->AttachWindowScript(mHost);
  EXPECT_EQ(Global("CounterBump"), "nil");
}

// Uses plain TEST because the fixture would create a window manager. The first check makes sure
// that no earlier test left one alive.
TEST(WindowBinding, WithoutAWindowManagerNothingIsBound) {
  ASSERT_EQ(TWindowManager::GetInstance(), nullptr);
  EXPECT_EQ(TWindowManager::GetScriptState(), nullptr);
  TCounterWindow window;
  window.BindAll();
  EXPECT_EQ(window.mCount, 0);
}

TEST_F(WindowScriptTest, MessagesPostedWhileTheScriptRunsAreQueuedNewestFirst) {
  PushLayer("layer");
  mHost->DeliverMessage(new TMessage(3, "A"), nullptr);
  mHost->DeliverMessage(new TMessage(3, "B"), nullptr);
  // No script was waiting when A and B came, so both were kept. Each wait takes the newest one
  // left and returns at once, without suspending.
  Run("m1 = WaitForMessage().name; m2 = WaitForMessage().name");
  EXPECT_EQ(Global("m1"), "B");
  EXPECT_EQ(Global("m2"), "A");
}

TEST_F(WindowScriptTest, AWaitingScriptResumesWithMessagesCommandsAndTimeouts) {
  PushLayer("layer");
  Run("return function()\n"
      "  got = {}\n"
      "  while true do\n"
      "    local m = WaitForMessage()\n"
      "    table.insert(got, m and (m.type .. ':' .. m.name) or 'none')\n"
      "    if m and m.name == 'stop' then return end\n"
      "  end\n"
      "end");
  EXPECT_TRUE(mHost->IsWaitingForMessage());
  // A nil delay: the script comes back with nothing at the next task run.
  Tick();
  mHost->DeliverMessage(new TMessage(TMessage::kButtonPress, "ok"), nullptr);
  // Lua run by the engine meanwhile is handed to the script as a command
  // without a message.
  Run("function MarkCommand() ran = 'yes'; return 7 end");
  // A command with no message runs inside the script, which then sees a
  // command-only message with an empty name.
  lua_State* L = mHost->GetState();
  // lua_gettable replaces the name on the stack with the global's value, so the function is on top
  // when TLuaFunction is built from the state.
  lua_pushstring(L, "MarkCommand");
  lua_gettable(L, LUA_GLOBALSINDEX);
  TLuaFunction command(L);
  mHost->DeliverMessage(nullptr, &command);
  mHost->DeliverMessage(new TMessage(TMessage::kGeneric, "stop"), nullptr);
  Run("result = table.concat(got, ' ')");
  // In order: the tick gives "none", the press "3:ok", the Run that defines MarkCommand "none",
  // the command alone "8:" with its empty name, and the last message "0:stop".
  EXPECT_EQ(Global("result"), "none 3:ok none 8: 0:stop");
  EXPECT_EQ(Global("ran"), "yes");
  // The return value of a command run inside the script is left in gYieldResult.
  EXPECT_EQ(Global("gYieldResult"), "7");
  // The script returned on "stop", so it has ended and is not merely suspended.
  EXPECT_FALSE(mHost->CoroutineActive());
}

TEST_F(WindowScriptTest, ADelayedWaitTimesOutAndAnUntimedOneWaits) {
  PushLayer("layer");
  Run("return function()\n"
      "  first = HandleGetMessage(50) == nil and 'timeout' or 'message'\n"
      "  local m = HandleGetMessage()\n"
      "  second = m.name\n"
      "end");
  Tick(10);
  EXPECT_EQ(Global("first"), "nil");
  // 10 + 45 = 55 ms is past the 50 ms limit, so the first wait ends with nil; after 10 ms it was
  // still pending.
  Tick(45);
  EXPECT_EQ(Global("first"), "timeout");
  // Without a delay HandleGetMessage has no time limit, so even a full second leaves the script
  // waiting for a real message.
  Tick(1000);
  EXPECT_EQ(Global("second"), "nil");
  mHost->DeliverMessage(new TMessage(TMessage::kGeneric, "wake"), nullptr);
  EXPECT_EQ(Global("second"), "wake");
}

TEST_F(WindowScriptTest, ModalsCloseAndReturnValuesAndCloseMessagesAreRemembered) {
  PushLayer("base");
  // The close message for 'other' arrives while the script waits for the dialog's id. It must not
  // end that wait, but it must be recorded in gClosedWindows so that a later wait can find it.
  Run("return function()\n"
      "  local id = PushModal('dialog')\n"
      "  depth = GetWindowDepth()\n"
      "  gClosedWindows['other'] = nil\n"
      "  PostMessage(CreateNamedMessage(kModalClosed, 'other'))\n"
      "  CloseWindow('done')\n"
      "  WaitForCloseMessage(id)\n"
      "  value = gReturnValue\n"
      "  remembered = gClosedWindows['other'] and 'yes' or 'no'\n"
      "end");
  // The posted messages are dispatched: the close pops the dialog, whose
  // kModalClosed reaches the waiting script.
  for (int i = 0; i < 5 && Global("value") == "nil"; ++i) {
    // Each round dispatches, clears dead windows and then runs the tasks. Five rounds at most, so
    // a close message that never arrives ends in a failed check and not in a hang.
    mManager->DispatchMessages();
    mManager->ClearDestroyedWindows();
    Tick();
  }
  EXPECT_EQ(Global("depth"), "3");  // dialog, base, screen
  EXPECT_EQ(Global("value"), "done");
  EXPECT_EQ(Global("remembered"), "yes");
  EXPECT_EQ(Text(mManager->GetTopModalWindow()->GetName()), "base");
}

TEST_F(WindowScriptTest, WindowStackKeepsItsLastEntryAndVisibilityFollowsNames) {
  TModalWindow* layer = PushLayer("layer");
  // The stack holds one entry, so two pops try to empty it. The last entry stays, which leaves new
  // windows a parent.
  Run("PopWindow(); PopWindow()");
  EXPECT_EQ(mHost->GetCurrentWindow(), layer);
  // EnableWindow reports whether it found the window, not whether the window is now visible:
  // hiding 'box' gives "yes".
  Run("Window{ name = 'box', w = 10, h = 10 }()\n"
      "hidden = EnableWindow('box', false) and 'yes' or 'no'\n"
      "absent = EnableWindow('nothing', true) and 'yes' or 'no'\n");
  EXPECT_EQ(Global("hidden"), "yes");
  EXPECT_EQ(Global("absent"), "no");
  EXPECT_FALSE(layer->GetChildWindow("box", -1)->HasFlag(TWindow::kWindowVisible));
}

}  // namespace

namespace {

using windowtest::Text;

// Adds nothing; it gives the same fixture a second suite name for the tests of the Lua library.
class WindowScriptLibraryTest : public WindowScriptTest {};

TEST_F(WindowScriptLibraryTest, PauseEndsOnAKeyAndKeepsOtherMessagesForLater) {
  PushLayer("layer");
  Run("return function()\n"
      "  local started = GetTimer()\n"
      "  Pause(500, true)\n"
      "  paused = GetTimer() - started\n"
      "  later = WaitForMessage().name .. ',' .. WaitForMessage().name\n"
      "end");
  Tick(10);
  mHost->DeliverMessage(new TMessage(TMessage::kGeneric, "first"), nullptr);
  mHost->DeliverMessage(new TMessage(TMessage::kGeneric, "second"), nullptr);
  Tick(10);
  // The key ends the pause after 10 + 10 = 20 ms instead of 500. The script runs on within this
  // call, and its two waits take the kept messages newest first, so no further Tick is needed.
  mHost->DeliverMessage(new TMessage(TMessage::kPressAnyKey, "key"), nullptr);
  EXPECT_EQ(Global("paused"), "20");
  EXPECT_EQ(Global("later"), "second,first");
}

TEST_F(WindowScriptLibraryTest, SetStateWritesTruthValuesAsDigits) {
  TGameState store;
  Run("SetState('score', true); a = GetState('score'); SetState('score', 12); b = GetState('score')\n"
      "SetState('score', false); c = GetState('score')");
  // Truth values are stored as digits. In Lua even 0 counts as true, so a script must compare the
  // value it reads and not test it directly.
  EXPECT_EQ(Global("a"), "1");
  EXPECT_EQ(Global("b"), "12");
  EXPECT_EQ(Global("c"), "0");
}

TEST_F(WindowScriptLibraryTest, SplashWithNothingToShowLeavesTheModalStackAsItWas) {
  PushLayer("layer");
  size_t before = mManager->GetModalStack().size();
  // With neither argument given, the script finishes within this call: the 1000 ms are not waited
  // for.
  Run("return function() DisplaySplash(nil, nil, 1000); done = 'yes' end");
  EXPECT_EQ(Global("done"), "yes");
  EXPECT_EQ(mManager->GetModalStack().size(), before);
}

TEST_F(WindowScriptLibraryTest, ACommandForAScriptThatNeverWaitedRunsAtOnce) {
  PushLayer("layer");
  // Suspended by a plain yield, not waiting for a message.
  Run("function Mark() marked = 'yes' end");
  Run("return function() coroutine.yield() end");
  ASSERT_TRUE(mHost->CoroutineActive());
  ASSERT_FALSE(mHost->IsWaitingForMessage());
  lua_State* L = mHost->GetState();
  lua_pushstring(L, "Mark");
  lua_gettable(L, LUA_GLOBALSINDEX);
  TLuaFunction command(L);
  // The result is false because no script was waiting for the message, yet the command has already
  // run when the call returns.
  EXPECT_FALSE(mHost->DeliverMessage(new TMessage(TMessage::kGeneric, "lost"), &command));
  EXPECT_EQ(Global("marked"), "yes");
}

// A broken command or dialog ends alone: the waiting screen script goes on
// and gets its next message, each error is logged once, and a dialog whose
// script fails leaves no modal behind.
TEST_F(WindowScriptLibraryTest, ACommandOrDialogThatRaisesEndsAloneAndTheScriptWaitsOn) {
  PushLayer("layer");
  // A wait can come back with nothing, for instance when Lua is run meanwhile, hence the test of m
  // before its name is used.
  Run("return function()\n"
      "  got = {}\n"
      "  while true do\n"
      "    local m = WaitForMessage()\n"
      "    if m then table.insert(got, m.name) end\n"
      "  end\n"
      "end");
  const size_t modals = mManager->GetModalStack().size();
  lua_State* L = mHost->GetState();
  Run("function Broken() error('button broken') end");
  lua_pushstring(L, "Broken");
  lua_gettable(L, LUA_GLOBALSINDEX);
  TLuaFunction broken(L);
  // A command may be one of the engine's functions.
  lua_pushstring(L, "GetTimer");
  lua_gettable(L, LUA_GLOBALSINDEX);
  TLuaFunction engine(L);
  testing::internal::CaptureStderr();
  Run("error('injected broken')");
  Run("DoModal('screens/nowhere.lua')");
  // The message still reaches the script although its command raises, so "press" is in the list
  // below.
  mHost->DeliverMessage(new TMessage(TMessage::kButtonPress, "press"), &broken);
  mHost->DeliverMessage(new TMessage(TMessage::kButtonPress, "engine"), &engine);
  mHost->DeliverMessage(new TMessage(TMessage::kGeneric, "after"), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(mHost->IsWaitingForMessage());
  EXPECT_EQ(mManager->GetModalStack().size(), modals);
  Run("seen = table.concat(got, ' ')");
  EXPECT_EQ(Global("seen"), "press engine after");
  // One line each.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
  for (const char* error : {":1: injected broken", "nowhere.lua", ":1: button broken"})
    EXPECT_NE(log.find(error), std::string::npos) << error << "\n" << log;
}

// The engine learns that Lua it ran in the waiting script failed, as it does
// for Lua run outside one, so a quit confirmation that breaks can be
// noticed; Lua that works, or that waits, is a success.
TEST_F(WindowScriptLibraryTest, LuaRunInTheWaitingScriptReportsWhetherItFailed) {
  PushLayer("layer");
  Run("return function() while true do WaitForMessage() end end");
  ASSERT_TRUE(mHost->IsWaitingForMessage());
  lua_State* L = mHost->GetState();
  struct Case {
    const char* source;
    bool fails;
  } const cases[] = {
      {"ran = 'yes'", false},
      {"WaitForMessage()", false},
      {"error('broken')", true},
      {"local t = nil; t.x = 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The stack height is restored after each case, so whatever a run leaves there cannot reach
    // the next one.
    const int top = lua_gettop(L);
    // Loading leaves the compiled chunk on the stack for RunFunction. The assertion keeps a syntax
    // error from passing as the run-time failure that a case expects.
    ASSERT_EQ(LoadChunk(L, c.source, std::strlen(c.source), c.source), 0);
    testing::internal::CaptureStderr();
    const int status = mHost->RunFunction(0, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status != 0, c.fails);
    lua_settop(L, top);
    // Checked after failing cases too, since the next case needs the script to be waiting still.
    EXPECT_TRUE(mHost->IsWaitingForMessage());
  }
  EXPECT_EQ(Global("ran"), "yes");
}

TEST_F(WindowScriptLibraryTest, FillRectIsClippedToTheScreen) {
  windowtest::Place(mScreen, 0, 0, 800, 600);
  Run("FillRect({ -20, 10, 900, 50 }, Color(255, 0, 0))");
  ASSERT_EQ(mPainter.mFills.size(), 1u);
  // Left goes from -20 to 0 and right from 900 to 800; top and bottom lie within the screen and
  // stay.
  EXPECT_EQ(TRect(mPainter.mFills[0]), TRect(0, 10, 800, 50));
  // Zero means that every clip pushed while filling was popped again.
  EXPECT_EQ(mPainter.mClipDepth, 0);
}

}  // namespace
