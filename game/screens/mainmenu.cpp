#include "game/screens/mainmenu.h"

#include "core/files/file.h"
#include "core/text/textmarkup.h"
#include "core/ui/textwindow.h"
#include "game/core/basewindow.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/screens/mainmenuview.h"
#include "game/screens/screensupport.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(MainMenu)

namespace {

constexpr const char* kScreenTimer = "MainMenuScreenTime";

void Launch(const char* code) {
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchGame(code);
}

void SetTextOf(TWindow* window, str text) {
  if (TText* field = TWindow::GetCast<TText>(window)) field->SetText(text);
}

}  // namespace

MainMenu::MainMenu() {
  BindLuaGlobal("MainMenuOnBtnAchiementMenuClick", &MainMenu::OnBtnAchievementMenuClick);
  BindLuaGlobal("MainMenuOnBtnQuitClick", &MainMenu::OnBtnQuitClick);
  BindLuaGlobal("MainMenuOnBtnOptionsClick", &MainMenu::OnBtnOptionsClick);
  BindLuaGlobal("MainMenuOnBtnPlaygameClick", &MainMenu::OnBtnPlaygameClick);
  BindLuaGlobal("MainMenuOnBtnPlayDemoClick", &MainMenu::OnBtnPlayDemoClick);
  BindLuaGlobal("MainMenuOnBtnMoreClick", &MainMenu::OnBtnMoreClick);
  BindLuaGlobal("SetWelcomeName", &MainMenu::SetWelcomeName);
  Settings::SetMetricTimer(kScreenTimer, true);
}

MainMenu::~MainMenu() { Settings::SetMetricTimer(kScreenTimer, false); }

void MainMenu::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void MainMenu::PostChildrenInit(TWindowStyle& style) {
  SetWelcomeName();
  TWindow::PostChildrenInit(style);
  if (Settings* settings = Settings::mInstance__) {
    settings->StopAmbient();
    settings->StopMusic();
    settings->PlayMusic(kMusic);
  }
  mView = TWindow::GetCast<MainMenuView>(GetChildWindow("view", -1));
  if (mView) mView->Load();
  if (!TFile::Exists("xsell/xsell.xml")) ShowWindow(GetChildWindow("moregames", -1), false);
}

bool MainMenu::OnTaskAnimate() {
  screens::UpdateClock();
  if (mView) mView->Evolve();
  mLook.Tick(mView ? &mView->GetRoot() : nullptr);
  return true;
}

void MainMenu::SetWelcomeName() {
  TWindow* label = GetChildWindow("welcome_label", -1);
  Settings* settings = Settings::mInstance__;
  if (settings && settings->GetNumUsers() != 0) {
    // The name shows as typed, mark-up characters included.
    str name = EscapeTextMarkup(settings->GetCurrentUserName());
    SetTextOf(GetChildWindow("welcome", -1), screens::StringText("mainmenu_welcome", name));
    SetTextOf(label, screens::StringText(HasPlayed() ? "welcome_back" : "welcome_new"));
    return;
  }
  ShowWindow(GetChildWindow("welcome", -1), false);
  ShowWindow(GetChildWindow("changeplayer", -1), false);
  SetTextOf(label, screens::StringText("welcome"));
}

bool MainMenu::HasPlayed() {
  // Play starts every story at chapter 0; a player made a moment ago has
  // no chapter and no level yet.
  CurProfile* profile = CurProfile::mInstance__;
  return profile && (profile->IsGameStarted() || profile->GetCurChapter() >= 0);
}

void MainMenu::OnBtnAchievementMenuClick() { Launch(kAchievementScript); }

void MainMenu::OnBtnOptionsClick() { Launch(kOptionsScript); }

void MainMenu::OnBtnPlayDemoClick() { Launch(kDemoScript); }

void MainMenu::OnBtnPlaygameClick() {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  if (profile->IsGameStarted()) {
    profile->Load();
    return;
  }
  profile->Reset();
  Launch(kNewGameLevel);
}
