#include "game/hidden/hiddencaught.h"

#include "core/script/luabind.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/levelmanager.h"
#include "game/core/screenservices.h"
#include "game/hud/hudservices.h"

VODAD_IMPLEMENT_WINDOW(HiddenCaught)

HiddenCaught::HiddenCaught() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TWindowScript* script = manager ? manager->GetWindowScript() : nullptr) {
    LuaBindGlobal(script->GetState(), "HiddenCaughtOnBtnQuitClick", this, &HiddenCaught::OnBtnQuitClick);
    LuaBindGlobal(script->GetState(), "HiddenCaughtOnBtnReplayClick", this, &HiddenCaught::OnBtnReplayClick);
  }
}

void HiddenCaught::Init(TWindowStyle& style) {
  TWindow::Init(style);
  hud::PlaySound(kCaughtSound);
  StartWindowAnimation(16, true, true, false);
}

bool HiddenCaught::OnTaskAnimate() {
  screenservices::TickFrame();
  return true;
}

void HiddenCaught::OnBtnQuitClick() {
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchGame(LevelManager::kMainMenuScript);
}

void HiddenCaught::OnBtnReplayClick() {
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchAgain();
}
