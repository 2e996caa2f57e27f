/*
 * Registers a mini-game screen and its view with the window manager, and plays the view with
 * nothing but a HUD in it. Load() builds the HUD under the sprite root, Evolve() adds up play time
 * and logs it, and mouse events go to the HUD, whose click codes are routed on release. The script
 * ends the game through a Lua global that sets the flag IsComplete() reports.
 */
#include "fakeminigame.h"

#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/script/luabind.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/app/registerwindows.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudclicks.h"

VODAD_IMPLEMENT_WINDOW(FakeMiniGame)
VODAD_IMPLEMENT_WINDOW(FakeMiniGameView)

namespace {

MiniGameShell::Rules FakeRules() {
  MiniGameShell::Rules rules;
  rules.skipGlobal = "FakeMiniGameOnBtnSkipClick";
  rules.reportName = "FakeMiniGameExit";
  rules.reportCounters = {"HintsUsed"};
  return rules;
}

void RegisterFakeMiniGame() {
  TWindowManager* windows = TWindowManager::GetInstance();
  if (!windows) return;
  windows->AddWindowType("FakeMiniGame", FakeMiniGame::ClassId());
  windows->AddWindowType("FakeMiniGameView", FakeMiniGameView::ClassId());
}

// The comma expression adds the hook while the program's static objects are set up; the window
// types themselves are registered when the hook is called.
const bool sRegistered = (AddWindowTypesHook(&RegisterFakeMiniGame), true);

}  // namespace

FakeMiniGame::FakeMiniGame() : MiniGameShell(FakeRules()) {}

// Without a manager or a script the view is still built, but the Lua global is missing.
FakeMiniGameView::FakeMiniGameView() : mRoot(TSprite::Create(0)) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TWindowScript* script = manager ? manager->GetWindowScript() : nullptr)
    LuaBindGlobal(script->GetState(), "FakeMiniGameViewComplete", this, &FakeMiniGameView::Complete);
}

FakeMiniGameView::~FakeMiniGameView() = default;

void FakeMiniGameView::Load(TLuaTable& level) {
  TModalWindow* modal = FindParentModal();
  mHud = GameHud::Create(1, modal ? modal->GetClock() : nullptr);
  mRoot->AddChild(mHud);
  str instruction = level.GetString("instruction", "");
  if (instruction.length() > 0) mHud->SetInstructionText(instruction);
  WriteDbg("FakeMiniGameView: loaded");
}

// Later calls change nothing, so the completion line is logged once.
void FakeMiniGameView::Complete() {
  if (mComplete) return;
  mComplete = true;
  WriteDbg("FakeMiniGameView: complete at %d ms", mPlayTime);
}

void FakeMiniGameView::Evolve() {
  Settings* settings = Settings::mInstance__;
  mPlayTime += settings ? settings->GetTimeElapsed(false) : 0;
  if (mHud) mHud->Evolve();
  if (mComplete) WriteDbg("FakeMiniGameView: evolve %d ms", mPlayTime);
  // One long frame can pass several marks, and each gets its own line: from 240 ms, a step of 520
  // gives 760 and logs 250, 500 and 750, leaving 1000 as the next mark.
  while (mPlayTime >= mNextReport) {
    WriteDbg("FakeMiniGameView: play %d ms", mNextReport);
    mNextReport += kPlayReportMs;
  }
}

void FakeMiniGameView::Draw() {
  TBegin2d block;
  mRoot->Draw(TDrawSpec(), -1);
}

bool FakeMiniGameView::OnMouseDown(const TPoint& point) {
  if (!mHud) return false;
  int code = mHud->OnMouseDown(point);
  if (code != GameHud::kClickNone) WriteDbg("FakeMiniGameView: press %d", code);
  return code != GameHud::kClickNone;
}

bool FakeMiniGameView::OnMouseUp(const TPoint& point) {
  if (!mHud) return false;
  int code = mHud->OnMouseUp(point);
  if (code == GameHud::kClickNone) return false;
  WriteDbg("FakeMiniGameView: release %d", code);
  OnHudClick(code);
  return true;
}

bool FakeMiniGameView::OnMouseMove(const TPoint& point) { return mHud && mHud->OnMouseMove(point); }

// The reactions every game view shares.
void FakeMiniGameView::OnHudClick(int code) {
  // The lambda uses mHud unchecked; OnMouseUp(), the caller, has already returned if it is null.
  HudClicks().MenuPauses(this).MapToParent().JournalOpens().Battery([this] { mHud->ActivateBattery(); }).Route(code);
}
