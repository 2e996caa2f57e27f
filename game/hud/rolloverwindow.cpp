/*
 * Tracks whether the mouse is over the area and switches the named window to match. The first move
 * inside registers the area as a mouse listener; leaving, a popped dialog or destruction all end
 * in StopHovering, which undoes both the registration and the display.
 */
#include "game/hud/rolloverwindow.h"

#include "core/ui/modalwindow.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(RolloverWindow)

RolloverWindow::~RolloverWindow() {
  // Without this the manager would go on holding a listener that no longer exists.
  if (mHovering) StopHovering();
}

void RolloverWindow::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mActivate = style.GetString("activate", "");
  mText = style.GetString("text", "");
}

bool RolloverWindow::OnMouseMove(const TPoint& point) {
  if (!mHovering) {
    mHovering = true;
    // As a listener it hears the move that leaves the area, wherever it lands.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->AddMouseListener(this);
    Activate(true);
    return false;
  }
  TRect client;
  GetClientRect(&client);
  if (!client.Contains(point)) StopHovering();
  return false;
}

bool RolloverWindow::OnMouseLeave() {
  if (mHovering) StopHovering();
  return false;
}

void RolloverWindow::OnParentModalPopped() {
  if (mHovering) StopHovering();
}

void RolloverWindow::StopHovering() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
  mHovering = false;
  Activate(false);
}

void RolloverWindow::Activate(bool on) {
  // With an empty name or no modal above the area there is no window to switch.
  TModalWindow* modal = mActivate.length() ? FindParentModal() : nullptr;
  if (TWindow* target = modal ? modal->GetChildWindow(mActivate, -1) : nullptr) {
    unsigned flags = target->GetFlags();
    // Just the visible bit changes; the target's other flags are kept.
    target->SetFlags(on ? flags | kWindowVisible : flags & ~unsigned(kWindowVisible));
    if (on && mText.length()) {
      if (TText* text = TWindow::GetCast<TText>(target)) text->SetText(mText);
    }
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}
