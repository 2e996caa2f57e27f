#include "game/screens/screenwindows.h"

#include "core/ui/textwindow.h"
#include "game/hud/hudservices.h"

namespace screens {

void ShowWindow(TWindow* window, bool show) {
  if (!window) return;
  unsigned flags = window->GetFlags();
  window->SetFlags(show ? flags | TWindow::kWindowVisible : flags & ~unsigned(TWindow::kWindowVisible));
}

void SetWindowText(TWindow* window, const str& text) {
  if (TText* textWindow = TWindow::GetCast<TText>(window)) textWindow->SetText(text);
}

// The HUD's lookup: the platform's table, or the one a test gives it.
str StringText(const str& id, const str& argument) { return hud::Text(id, argument, str()); }

}  // namespace screens
