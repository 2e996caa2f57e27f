// The patrol, its door and the light: the guard of a sneaking scene walks
// to the door, the door state fades the screen until the player is caught
// unless the room is dark, and light switches toggle the darkness and the
// light sources. The mid-scene save calls the patrol's own save hooks.
#include <algorithm>

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/hidden/darkness.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenpatrol.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

constexpr int kPatrolLayer = 1500;
constexpr int kFadeLayer = 4000;
constexpr float kFadeMs = 3000.0f;
constexpr const char* kFadeTexture = "ui/common/bg/fade";
constexpr const char* kLightSwitchSound = "audio/sound/lightswitch.ogg";

}  // namespace

void HiddenView::InitPatrol(TLuaTable& level) {
  std::unique_ptr<TLuaTable> patrol(level.GetTable("patrol"));
  if (!patrol) return;
  mPatrol = HiddenPatrol::Create(kPatrolLayer, *patrol);
  mPatrol->SetClock(AnimationClock());
  mRoot->AddChild(mPatrol);
  mPatrolRoom = 0;
  const int door = SearchObjectByName(patrol->GetString("door", ""));
  if (door < 0) return;
  mDoorObject = door;
  mObjects[size_t(door)]->SetState(HiddenObject::kDoor);
  ShowDoorOpen(false);
}

void HiddenView::EvolvePatrol() {
  if (mLightSourcesGoOut) {
    // The rooms were shown after loading: the light sources go dark now.
    mLightSourcesGoOut = false;
    ShowLightSources(false);
  }
  if (!mPatrol) return;
  if (mRoom != mPatrolRoom) {
    mPatrol->SetRoomIndex(mRoom);
    mPatrolRoom = mRoom;
  }
  if (std::all_of(mObjects.begin(), mObjects.end(), [](const auto& o) { return o->IsComplete(); })) return;
  mPatrol->Evolve();
  if (mPatrol->GetState() == HiddenPatrol::kAtDoor) {
    SetState(kDoorOpen);
    InitStateDoorOpen();
  }
}

void HiddenView::SavePatrolProgress(const str& level) {
  if (mPatrol) mPatrol->SaveProgress(level);
}

void HiddenView::LoadPatrolProgress(const str& level) {
  if (mPatrol) mPatrol->LoadProgress(level);
}

void HiddenView::SetPatrolDarkness(bool dark) {
  if (mPatrol) mPatrol->SetDarkness(dark);
}

// ---- The door state ----

void HiddenView::ShowDoorOpen(bool show) {
  if (mDoorObject < 0) return;
  HiddenObject& door = *mObjects[size_t(mDoorObject)];
  if (door.GetFolderIndex() == mRoom) door.SetVisible(show);
}

void HiddenView::InitFade() {
  mFadeOverlay = TSprite::Create(kFadeLayer, hud::LoadTexture(kFadeTexture));
  mFadeOverlay->mSpec.mAlpha = 0.5f;
  hud::SetSpritePosition(*mFadeOverlay, 400, 300);
  mFadeOverlay->SetVisible(false);
  mRoot->AddChild(mFadeOverlay);
}

void HiddenView::HideFade() {
  if (mFadeOverlay) mFadeOverlay->SetVisible(false);
}

// Every visit to the door gives the player the same 3 s to be in the dark.
void HiddenView::InitStateDoorOpen() {
  mChainGroup = -1;
  mChainLength = 0;
  mChainTimer = kChainMs;
  mDoorTimer = kDoorEscapeMs;
  ShowDoorOpen(true);
  mFadeOverlay->mSpec.mAlpha = 0;
  mFadeOverlay->SetVisible(true);
}

void HiddenView::EvolveDoorOpen() {
  if (mPatrol) mPatrol->Evolve();
  if (mDoorTimer > 0) {
    mDoorTimer -= FrameTime();
    if (mDoorTimer <= 0 && mDarkness->IsVisible()) {
      // The escape: the guard gives up as after a long darkness, waits,
      // and comes again after a new interval.
      WriteDbg("HiddenView: the player escapes in the dark");
      mDarkness->SetFlashLight(true);
      if (mPatrol) mPatrol->SetState(HiddenPatrol::kInterval);
      ShowDoorOpen(false);
      SetState(kNormal);
      return;
    }
  }
  float& alpha = mFadeOverlay->mSpec.mAlpha;
  if (alpha < 1) {
    alpha += float(FrameTime()) / kFadeMs;
    if (alpha > 1) {
      alpha = 1;
      if (HiddenList* list = mOwner ? mOwner->GetList() : nullptr) list->SetVisible(false);
    }
  }
}

bool HiddenView::OnDoorOpenMouseMove(const TPoint& point) {
  mDarkness->SetPosition(float(point.x), float(point.y));
  return false;
}

bool HiddenView::IsCaught() { return mState == kDoorOpen && mFadeOverlay && mFadeOverlay->mSpec.mAlpha >= 1; }

// ---- Light ----

void HiddenView::PresetLightSwitches(TLuaTable& level) {
  std::unique_ptr<TLuaTable> names(level.GetTable("lightswitches"));
  if (!names) return;
  for (int i = 1; i <= names->GetSize(); ++i) {
    const str name = names->GetString(double(i), "");
    for (const auto& object : mObjects)
      if (object->GetName() == name) object->SetState(HiddenObject::kLightSwitch);
  }
}

// Names beyond the tenth are not light sources.
void HiddenView::InitLightSources(TLuaTable& level) {
  mLightSources.fill(-1);
  std::unique_ptr<TLuaTable> names(level.GetTable("lightsources"));
  const int count = names ? std::min(names->GetSize(), kMaxLightSources) : 0;
  for (int k = 0; k < count; ++k) {
    const str name = names->GetString(double(k + 1), "");
    for (size_t i = 0; i < mObjects.size(); ++i) {
      if (!(mObjects[i]->GetName() == name)) continue;
      mObjects[i]->SetState(HiddenObject::kInactive);
      mLightSources[size_t(k)] = int(i);
    }
  }
  if (level.GetInt("dark", 0) == 1) SetLight(false);
}

// The light as a switch would leave it: the darkness, the flashlight, what
// the patrol knows, and the light sources, which go out on the next frame
// (the rooms are shown after loading and show them again).
void HiddenView::SetLight(bool on) {
  mDarkness->SetDarkness(!on);
  mDarkness->SetFlashLight(!on);
  SetPatrolDarkness(!on);
  mLightSourcesGoOut = !on;
}

bool HiddenView::PressLightSwitch(int) {
  hud::PlaySound(kLightSwitchSound);
  const bool dark = mDarkness->ToggleDarkness();
  SetPatrolDarkness(dark);
  mDarkness->SetFlashLight(mDarkness->IsVisible());
  ShowLightSources(!mDarkness->IsVisible());
  return true;
}

void HiddenView::ShowLightSources(bool show) {
  for (int k = 0; k < kMaxLightSources && mLightSources[size_t(k)] >= 0; ++k) {
    HiddenObject& source = *mObjects[size_t(mLightSources[size_t(k)])];
    if (source.GetState() == HiddenObject::kInactive && source.GetFolderIndex() == mRoom) source.SetVisible(show);
  }
}
