#pragma once
// The HUD fixture with a window manager, its root screen and the window
// script host, for the game screens: screens are built by Lua as their
// scripts build them, and their animation ticks are run by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ui/screenwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/windowtestsupport.h"
#include "hudtestsupport.h"

namespace hudtest {

class ScreenFixture : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (IsSkipped()) return;
    TWindowPlatformLink::SetCurrent(&mLink);
    TWindowPainter::SetCurrent(&mPainter);
    mManager = std::make_unique<TWindowManager>();
    mScreen = new TScreen();
    mManager->SetScreen(mScreen);
    mHost = new TWindowScript();
    mManager->AttachWindowScript(mHost);  // the fake link's task list owns it
  }
  void TearDown() override {
    // As the program ends: the services go before the window manager,
    // which deletes the transition's window with the overlays.
    StopServices();
    if (mManager) mManager->AttachWindowScript(nullptr);
    mManager.reset();
    TWindowPainter::SetCurrent(nullptr);
    TWindowPlatformLink::SetCurrent(nullptr);
    HudFixture::TearDown();
  }

  // Runs the Lua text in a new modal layer; the layer.
  TModalWindow* Build(const std::string& source) {
    auto* layer = new TModalWindow();
    mManager->PushModal(layer);
    mManager->DoLuaString(layer, str(source.c_str()));
    return layer;
  }
  void Run(const std::string& source) { mHost->DoLuaString(str(source.c_str())); }
  std::string Global(const char* name) { return windowtest::LuaGlobalText(mHost->GetState(), name); }
  std::string Get(const char* key) { return State().GetState(key).c_str(); }
  int Depth() const {
    int depth = 0;
    for (TWindow* w = mManager->GetTopModalWindow(); w; w = w->GetParent()) ++depth;
    return depth;
  }

  windowtest::TFakePlatformLink mLink;
  windowtest::TFakePainter mPainter;
  std::unique_ptr<TWindowManager> mManager;
  TScreen* mScreen = nullptr;
  TWindowScript* mHost = nullptr;
};

}  // namespace hudtest
