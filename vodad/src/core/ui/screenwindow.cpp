/*
 * Paints the bottom layer: a colour fill when mFillAlways is set or this window is the top modal
 * one, then the manager's background texture over it, if there is one.
 */
#include "core/ui/screenwindow.h"

#include "core/ui/windowhost.h"
#include "core/ui/windowmanager.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(TScreen)

TScreen::TScreen() {
  RawSetFlags(GetFlags() | kWindowOpaque | kWindowCacheable);
  SetName("_screen_");
}

TScreen::~TScreen() = default;

void TScreen::Draw() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowPainter* painter = TWindowPainter::Current();
  bool top = manager && manager->GetTopModalWindow() == this;
  // mNeverFill wins over both other conditions.
  if (!mNeverFill && (mFillAlways || top)) {
    TRect viewport;
    painter->GetViewport(&viewport);
    painter->FillRect(TURect(viewport), mFillColor);
  }
  if (manager && manager->GetBackground()) painter->CopyTexture(manager->GetBackground());
}
