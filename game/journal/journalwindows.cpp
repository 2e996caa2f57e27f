/*
 * Shows or hides a window found by name by changing its visible bit alone, so its other flags keep
 * their values.
 */
#include "game/journal/journalwindows.h"

#include "core/ui/window.h"

namespace journal {

void ShowChildWindow(TWindow* scope, const char* name, bool shown) {
  TWindow* window = scope ? scope->GetChildWindow(name, -1) : nullptr;
  if (!window) return;
  unsigned flags = window->GetFlags() & ~unsigned(TWindow::kWindowVisible);
  window->SetFlags(shown ? flags | TWindow::kWindowVisible : flags);
}

}  // namespace journal
