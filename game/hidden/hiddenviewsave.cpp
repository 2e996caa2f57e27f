// The mid-scene save: a stand-in until it is built. The view answers as a
// scene without a save record: it writes none, and loading starts the scene
// afresh (the bell bar's progress restarted, the bells set up again).
#include "core/script/luabind.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/gamehud.h"

void HiddenView::SaveProgress() { UnregisterSaveScript(); }

void HiddenView::UnregisterSaveScript() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TWindowScript* script = manager ? manager->GetWindowScript() : nullptr)
    LuaSetGlobalValue(script->GetState(), "HiddenViewSaveProgress", static_cast<const char*>(nullptr));
}

void HiddenView::LoadProgress() {
  mHud->RestartProgress();
  InitBell();
}
