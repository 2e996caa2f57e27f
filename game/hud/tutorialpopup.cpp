/*
 * A question window that takes its two texts from string ids in the game state and leaves the
 * answer there as a flag. The texts are filled in once the child windows exist, since they are
 * looked up by name. Each button writes its own key and leaves the other as it was, so whoever
 * reads the answer has to reset both before asking again.
 */
#include "game/hud/tutorialpopup.h"

#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/platform/platform.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"

VODAD_IMPLEMENT_WINDOW(TutorialPopup)

TutorialPopup::TutorialPopup() {
  BindLuaGlobal("TutorialPopupOnBtnYesClick", &TutorialPopup::OnBtnYesClick);
  BindLuaGlobal("TutorialPopupOnBtnNoClick", &TutorialPopup::OnBtnNoClick);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(true);
}

TutorialPopup::~TutorialPopup() = default;

void TutorialPopup::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void TutorialPopup::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  FillText("header", kHeaderKey);
  FillText("bodytext", kBodyKey);
  WriteDbg("TutorialPopup: asking");
}

void TutorialPopup::FillText(const char* child, const char* stateKey) {
  TGameState* state = TGameState::GetInstance();
  const str id = state ? state->GetState(stateKey) : str();
  // With no id stored, or no game state at all, the child keeps the text it was built with.
  if (!id.length()) return;
  if (TText* text = TWindow::GetCast<TText>(GetChildWindow(child, -1))) text->SetText(hud::Text(id));
}

bool TutorialPopup::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  if (Settings::mInstance__) Settings::mInstance__->Update();
  return true;
}

void TutorialPopup::OnBtnYesClick() {
  if (TGameState* state = TGameState::GetInstance()) state->SetState(kYesKey, 1);
}

void TutorialPopup::OnBtnNoClick() {
  if (TGameState* state = TGameState::GetInstance()) state->SetState(kNoKey, 1);
}
