#include "game/hidden/hiddenscreens.h"

#include "core/base/gamestate.h"
#include "core/platform/platform.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/settings.h"

namespace hidden {

void TickScreen() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  if (Settings::mInstance__) Settings::mInstance__->Update();
}

TModalWindow* OpenModalScript(const char* script) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return nullptr;
  TModalWindow* layer = new TModalWindow();
  manager->PushModal(layer);
  manager->RunScript(layer, script);
  return layer;
}

void RunLuaLine(TWindow* parent, const char* line) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (manager) manager->DoLuaString(parent, line);
}

void ShowSystemCursor(bool show) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(show);
}

str GetStateText(const char* key) {
  TGameState* store = TGameState::GetInstance();
  return store ? store->GetState(key) : str();
}

int GetStateInt(const char* key) { return GetStateText(key).to_int(); }

void SetStateText(const char* key, const str& value) {
  if (TGameState* store = TGameState::GetInstance()) store->SetState(key, value);
}

void SetStateInt(const char* key, int value) {
  if (TGameState* store = TGameState::GetInstance()) store->SetState(key, value);
}

}  // namespace hidden
