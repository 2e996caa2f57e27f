/*
 * Wraps the level manager, profile, settings, transitions and window manager for the screens. Each
 * function fetches its service at the moment of the call and falls back to null, an empty string,
 * false or no action when it is absent, so callers need no checks of their own. LookWatch alone
 * keeps state between calls, one per screen.
 */
#include "game/screens/screensupport.h"

#include "core/render/sprite.h"
#include "core/render/spritelook.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/window.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/core/transitionmanager.h"
#include "game/hud/hudbutton.h"
#include "game/screens/screenwindows.h"

namespace screens {

namespace {
constexpr const char* kMissingText = "#####";
}  // namespace

std::unique_ptr<TLuaTable> LevelTable(TWindowStyle& style, bool nextLink) {
  LevelManager* levels = LevelManager::mInstance__;
  if (!levels) return nullptr;
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  // The flow table is only borrowed through get(), so it must stay alive until InitNextLink has
  // read it as well.
  std::unique_ptr<TLuaTable> level = levels->ExtractLevelTable(flow.get());
  if (nextLink) levels->InitNextLink(flow.get());
  return level;
}

str CurrentLevel() {
  LevelManager* levels = LevelManager::mInstance__;
  return levels ? levels->mCurrent : str();
}

void CompleteCurrentLevel() {
  if (CurProfile* profile = CurProfile::mInstance__) profile->SetInt(CurrentLevel(), 1, true);
}

str FirstOpenLevel(TLuaTable* levels) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!levels || !profile) return str();
  int count = levels->GetSize();
  // Lua lists count from 1, so the last index is count itself.
  for (int i = 1; i <= count; ++i) {
    str level = levels->GetString(double(i), "");
    if (!profile->IsLevelCompleted(level)) return level;
  }
  return str();
}

bool AllLevelsCompleted(TLuaTable& levels) {
  CurProfile* profile = CurProfile::mInstance__;
  int count = levels.GetSize();
  for (int i = 1; i <= count; ++i) {
    // Without a profile a list with entries is not completed, while an empty one still is, since
    // the loop never runs.
    if (!profile || !profile->IsLevelCompleted(levels.GetString(double(i), ""))) return false;
  }
  return true;
}

bool IsTransitionRunning() {
  TransitionManager* transitions = TransitionManager::mInstance__;
  return transitions && transitions->IsRunning();
}

void UpdateFrame() {
  Invalidate();
  UpdateClock();
}

void UpdateClock() {
  if (Settings* settings = Settings::mInstance__) settings->Update();
}

void Invalidate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

void LookWatch::Tick(const TSprite* root) {
  if (!root) {
    Invalidate();
    return;
  }
  TSpriteLook look;
  root->AddLook(look, -1);
  // mSeen forces a request on the first tick, when the digest could happen to equal mLast's
  // initial 0.
  if (mSeen && look.Digest() == mLast) return;
  mSeen = true;
  mLast = look.Digest();
  Invalidate();
}

str TextOrLabel(str label) {
  str text = StringText(label);
  // An existing but empty text is returned as it is; only the "#####" marker brings back the
  // label. HasText counts both as no text.
  return text == kMissingText ? label : text;
}

bool HasText(str label) {
  str text = StringText(label);
  return text.length() > 0 && !(text == kMissingText);
}

std::shared_ptr<HudButton> AddButton(TSprite& root, int x, int y, TLuaTable& images, const char* up,
                                     const char* down, const char* over, const char* disabled) {
  auto image = [&images](const char* key) { return TTexture::Get(images.GetString(key, ""), 0); };
  auto button = HudButton::Create(10, HudButton::kButton);
  button->Init(image(up), image(down), image(over), image(disabled));
  button->SetPosition(float(x), float(y));
  root.AddChild(button);
  return button;
}

TClock* AnimationClock(TWindow& window) {
  TModalWindow* modal = window.GetCast<TModalWindow>();
  // The window may itself be the modal layer, so its parents are searched only when the cast
  // fails.
  if (!modal) modal = window.FindParentModal();
  return modal ? modal->GetClock() : nullptr;
}

void OpenPause(TWindow* parent) {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(parent, kPauseSource);
}

void OpenModalScript(const char* script) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return;
  auto* modal = new TModalWindow();
  // Pushed before the script runs, so the script builds into a layer the manager already holds.
  manager->PushModal(modal);
  manager->RunScript(modal, script);
}

}  // namespace screens
