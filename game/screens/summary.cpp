/*
 * Runs the summary window: it registers the script callback, starts the animation task and, after
 * the base class has handled the children, finds the view and has it build its sprites, while each
 * task tick invalidates the screen.
 */
#include "game/screens/summary.h"

#include "core/ui/windowmanager.h"
#include "game/screens/screenwindows.h"
#include "game/screens/summaryview.h"

VODAD_IMPLEMENT_WINDOW(Summary)

Summary::Summary() {
  BindLuaGlobal("SummaryOnBtnQuitClick", &Summary::OnBtnQuitClick);
}

Summary::~Summary() = default;

void Summary::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void Summary::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mView = screens::FindWindow<SummaryView>(this, "view");
  if (mView) mView->Load();
}

bool Summary::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}
