/*
 * Runs the journal either as a dialog over a paused game or as a level of its own. Once the
 * children exist, the view loads its own data first and is then given a level table, which is null
 * in popup mode. The two buttons end the journal in the way that fits the mode. A count of live
 * windows controls the "recap" flag in the game state.
 */
#include "game/journal/recap.h"

#include <memory>

#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/script/luaobject.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/levelmanager.h"
#include "game/journal/journalwindows.h"
#include "game/journal/recapview.h"

VODAD_IMPLEMENT_WINDOW(Recap)

int Recap::sLive = 0;

namespace {

void SetRecapState(int value) {
  if (TGameState* state = TGameState::GetInstance()) state->SetState("recap", value);
}

}  // namespace

Recap::Recap() {
  BindLuaGlobal("RecapOnBtnContinueClick", &Recap::OnBtnContinueClick);
  BindLuaGlobal("RecapOnBtnRestartClick", &Recap::OnBtnRestartClick);
  ++sLive;
  SetRecapState(1);
}

Recap::~Recap() {
  // A second journal built before the first one goes keeps "recap" at 1.
  if (--sLive == 0) SetRecapState(0);
}

void Recap::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void Recap::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mView = TWindow::GetCast<RecapView>(GetChildWindow("view", -1));
  if (!mView) {
    WriteDbg("Recap: no window \"view\" of type RecapView");
    return;
  }
  mView->Load();
  if (IsPopupMode()) {
    InitAsPopup(style);
  } else {
    InitAsScreen(style);
  }
}

// Asked afresh on each button click rather than stored, so "pause" must keep its value for as long
// as the window is open. If it changed, a popup's Continue would launch a level instead of closing
// the popup.
bool Recap::IsPopupMode() {
  TGameState* state = TGameState::GetInstance();
  return state && state->GetState("pause") == "1";
}

void Recap::InitAsPopup(TWindowStyle&) {
  mView->LoadLevel(nullptr);
  // No restart over a running game.
  journal::ShowChildWindow(this, "restart", false);
}

void Recap::InitAsScreen(TWindowStyle& style) {
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  LevelManager* levels = LevelManager::mInstance__;
  // Without a level manager the view gets a null table, the same as in popup mode.
  std::unique_ptr<TLuaTable> level = levels ? levels->ExtractLevelTable(flow.get()) : nullptr;
  mView->LoadLevel(level.get());
  if (levels) levels->InitNextLink(flow.get());
}

bool Recap::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  // The view is null when the script built none, and the window then only redraws.
  if (mView) mView->Evolve();
  return true;
}

void Recap::OnBtnContinueClick() {
  if (IsPopupMode()) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PopModal("Recap");
  } else if (LevelManager::mInstance__) {
    LevelManager::mInstance__->LaunchNext();
  }
}

void Recap::OnBtnRestartClick() {
  if (IsPopupMode()) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PopModal("Recap");
  } else if (LevelManager::mInstance__) {
    LevelManager::mInstance__->LaunchAgain();
  }
}
