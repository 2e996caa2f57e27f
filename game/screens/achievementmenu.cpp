/*
 * Exposes three click handlers to the menu's Lua script as globals; each hands a script path to
 * one small helper, which passes it to the level manager. Separately, a timer started during
 * initialisation has the window manager redraw the screen on each tick.
 */
#include "game/screens/achievementmenu.h"

#include "core/ui/windowmanager.h"
#include "game/core/levelmanager.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(AchievementMenu)

namespace {

void Launch(const char* script) {
  // A click is dropped when there is no level manager; nothing is queued for later.
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchGame(script);
}

}  // namespace

AchievementMenu::AchievementMenu() {
  BindLuaGlobal("AchievementMenuOnBtnHiscoreClick", &AchievementMenu::OnBtnHiscoreClick);
  BindLuaGlobal("AchievementMenuOnBtnMedalClick", &AchievementMenu::OnBtnMedalClick);
  BindLuaGlobal("AchievementMenuOnBtnQuitClick", &AchievementMenu::OnBtnQuitClick);
}

AchievementMenu::~AchievementMenu() = default;

void AchievementMenu::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

bool AchievementMenu::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}

void AchievementMenu::OnBtnHiscoreClick() { Launch(kHiscoreScript); }
void AchievementMenu::OnBtnMedalClick() { Launch(kMedalsScript); }
void AchievementMenu::OnBtnQuitClick() { Launch(LevelManager::kMainMenuScript); }
