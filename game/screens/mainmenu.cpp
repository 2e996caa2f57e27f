#include "game/screens/mainmenu.h"

#include "core/script/luabind.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(MainMenu)

namespace {
constexpr const char* kScreenTimer = "MainMenuScreenTime";
}  // namespace

MainMenu::MainMenu() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TWindowScript* script = manager ? manager->GetWindowScript() : nullptr)
    LuaBindGlobal(script->GetState(), "MainMenuOnBtnPlaygameClick", this, &MainMenu::OnBtnPlaygameClick);
  Settings::SetMetricTimer(kScreenTimer, true);
}

MainMenu::~MainMenu() { Settings::SetMetricTimer(kScreenTimer, false); }

void MainMenu::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

bool MainMenu::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  if (Settings::mInstance__) Settings::mInstance__->Update();
  return true;
}

void MainMenu::OnBtnPlaygameClick() {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  if (profile->IsGameStarted()) {
    profile->Load();
    return;
  }
  profile->Reset();
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchGame(kNewGameLevel);
}
