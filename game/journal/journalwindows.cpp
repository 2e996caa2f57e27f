#include "game/journal/journalwindows.h"

#include "core/ui/window.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"

namespace journal {

void ShowChildWindow(TWindow* scope, const char* name, bool shown) {
  TWindow* window = scope ? scope->GetChildWindow(name, -1) : nullptr;
  if (!window) return;
  unsigned flags = window->GetFlags() & ~unsigned(TWindow::kWindowVisible);
  window->SetFlags(shown ? flags | TWindow::kWindowVisible : flags);
}

lua_State* ScriptState() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

}  // namespace journal
