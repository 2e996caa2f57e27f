#pragma once
// The game services on a scratch folder (gamecoretestsupport.h, or the
// HUD's fixture with its OpenGL context) under a window manager with the
// window-script host and the game's window types, as the program has them:
// screens are built by their Lua scripts and their globals live in the
// host's Lua state. A modal layer "screen" holds what a test builds.
// Nothing reaches the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ui/windowscript.h"
#include "core/windowtestsupport.h"
#include "game/core/gamecoretestsupport.h"
#include "game/core/registerwindows.h"
#include "lua.h"

namespace screentest {

template <class Base>
class ScreenFixtureOn : public Base {
 protected:
  void SetUp() override {
    TWindowPlatformLink::SetCurrent(&mLink);
    TWindowPainter::SetCurrent(&mPainter);
    mManager = std::make_unique<TWindowManager>();
    mManager->SetScreen(new TScreen());
    mHost = new TWindowScript();
    mManager->AttachWindowScript(mHost);  // the link's task list owns it
    RegisterWindows();
    Base::SetUp();
    mLayer = new TModalWindow();
    mLayer->SetName("screen");
    mManager->PushModal(mLayer);
  }
  void TearDown() override {
    PopAll();
    Base::TearDown();
    mManager->AttachWindowScript(nullptr);
    mManager.reset();
    TWindowPainter::SetCurrent(nullptr);
    TWindowPlatformLink::SetCurrent(nullptr);
  }

  // Pops every modal window and deletes the popped windows.
  void PopAll() {
    while (mManager->GetTopModalWindow()) mManager->_PopModal();
    mManager->ClearDestroyedWindows();
    mLayer = nullptr;
  }

  void Run(const std::string& source) { mHost->DoLuaString(source.c_str()); }
  // A global as text: "nil", "true"/"false", or its string or number.
  std::string Global(const char* name) {
    lua_State* L = mHost->GetState();
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    std::string value = lua_isnil(L, -1)         ? "nil"
                        : lua_isboolean(L, -1)   ? (lua_toboolean(L, -1) ? "true" : "false")
                        : lua_isstring(L, -1)    ? lua_tostring(L, -1)
                                                 : "?";
    lua_pop(L, 1);
    return value;
  }
  // Runs the expression and gives its value as Global does.
  std::string Eval(const std::string& expression) {
    Run("__value = " + expression);
    return Global("__value");
  }
  // The window animations of the top layer after ms more.
  void Tick(uint32_t ms) {
    this->mTimer.Advance(ms);
    if (TModalWindow* top = mManager->GetTopModalWindow()) top->DoModalProcess(TTask::kEventPass);
  }
  static bool Visible(TWindow* root, const char* name) {
    TWindow* window = root ? root->GetChildWindow(name, -1) : nullptr;
    return window && window->HasFlag(TWindow::kWindowVisible);
  }

  windowtest::TFakePlatformLink mLink;
  windowtest::TFakePainter mPainter;
  std::unique_ptr<TWindowManager> mManager;
  TWindowScript* mHost = nullptr;
  TModalWindow* mLayer = nullptr;
};

using ScreenFixture = ScreenFixtureOn<gamecoretest::GameCoreFixture>;

}  // namespace screentest
