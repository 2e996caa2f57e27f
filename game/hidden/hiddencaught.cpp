/*
 * Runs the caught window: the constructor binds two global functions for the window's script, Init
 * plays the sound and starts the animation, and the two handlers pass a press to the level
 * manager, or do nothing when there is none.
 */
#include "game/hidden/hiddencaught.h"

#include "game/core/levelmanager.h"
#include "game/hidden/hiddenscreens.h"
#include "game/hud/hudservices.h"

VODAD_IMPLEMENT_WINDOW(HiddenCaught)

HiddenCaught::HiddenCaught() {
  BindLuaGlobal("HiddenCaughtOnBtnQuitClick", &HiddenCaught::OnBtnQuitClick);
  BindLuaGlobal("HiddenCaughtOnBtnReplayClick", &HiddenCaught::OnBtnReplayClick);
}

void HiddenCaught::Init(TWindowStyle& style) {
  TWindow::Init(style);
  hud::PlaySound(kCaughtSound);
  StartWindowAnimation(16, true, true, false);
}

bool HiddenCaught::OnTaskAnimate() {
  hidden::TickScreen();
  return true;
}

void HiddenCaught::OnBtnQuitClick() {
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchGame(LevelManager::kMainMenuScript);
}

void HiddenCaught::OnBtnReplayClick() {
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchAgain();
}
