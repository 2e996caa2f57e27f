/*
 * Hosts the dossier view. Once the child tree has been built, it finds the child "view", keeps a
 * plain pointer to it and has it load its contents. After that, each animation tick only asks for
 * the whole screen to be redrawn.
 */
#include "game/journal/profile.h"

#include "core/ui/windowmanager.h"
#include "game/journal/journalwindows.h"
#include "game/journal/profileview.h"

VODAD_IMPLEMENT_WINDOW(Profile)

Profile::Profile() {
  BindLuaGlobal("ProfileOnBtnQuitClick", &Profile::OnBtnQuitClick);
}

Profile::~Profile() = default;

void Profile::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void Profile::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mView = TWindow::GetCast<ProfileView>(GetChildWindow("view", -1));
  // A script that builds no dossier view gets an empty screen, not a crash.
  if (mView) {
    mView->Load();
  } else {
    WriteDbg("Profile: no window \"view\" of type ProfileView");
  }
}

bool Profile::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}
