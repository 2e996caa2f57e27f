/*
 * Null-tolerant helpers between the screens and their script-built windows: visibility, texts,
 * string lookups and running Lua.
 */
#include "game/screens/screenwindows.h"

#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/hud/hudservices.h"

namespace screens {

void ShowWindow(TWindow* window, bool show) {
  if (!window) return;
  unsigned flags = window->GetFlags();
  // Only the visible bit changes; the window's other flags are written back as read.
  window->SetFlags(show ? flags | TWindow::kWindowVisible : flags & ~unsigned(TWindow::kWindowVisible));
}

void SetWindowText(TWindow* window, const str& text) {
  // The cast gives null for a window of another kind, which is then skipped.
  if (TText* textWindow = TWindow::GetCast<TText>(window)) textWindow->SetText(text);
}

// The HUD's lookup: the platform's table, or the one a test gives it.
str StringText(const str& id, const str& argument) { return hud::Text(id, argument, str()); }

lua_State* ScriptState() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
  // Null when the manager or its script is absent, so test it before use.
  return script ? script->GetState() : nullptr;
}

void RunLua(TWindow* context, const char* source) {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(context, source);
}

}  // namespace screens
