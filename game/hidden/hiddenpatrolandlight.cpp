// The patrol, its door and the light: the guard of a sneaking scene walks
// to the door, the door state fades the screen until the player is caught
// unless the room is dark, and light switches toggle the darkness and the
// light sources. The mid-scene save calls the patrol's own save hooks.
#include "game/hidden/hiddenpatrolandlight.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/hidden/darkness.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenpatrol.h"
#include "game/hidden/hiddenscene.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

constexpr int kPatrolLayer = 1500;
constexpr int kFadeLayer = 4000;
constexpr float kFadeMs = 3000.0f;
constexpr const char* kFadeTexture = "ui/common/bg/fade";
constexpr const char* kLightSwitchSound = "audio/sound/lightswitch.ogg";

}  // namespace

void HiddenPatrolAndLight::InitDarkness(int layer) {
  mDarkness = Darkness::Create(layer);
  mScene.mRoot->AddChild(mDarkness);
}

void HiddenPatrolAndLight::InitPatrol(TLuaTable& level, TClock* clock) {
  std::unique_ptr<TLuaTable> patrol = level.GetOwnedTable("patrol");
  if (!patrol) return;
  mPatrol = HiddenPatrol::Create(kPatrolLayer, *patrol);
  mPatrol->SetClock(clock);
  mScene.mRoot->AddChild(mPatrol);
  mPatrolRoom = 0;
  const int door = mScene.SearchObjectByName(patrol->GetString("door", ""));
  if (door < 0) return;
  mDoorObject = door;
  mScene.mObjects[size_t(door)]->SetState(HiddenObject::kDoor);
  ShowDoorOpen(false);
}

bool HiddenPatrolAndLight::EvolvePatrol() {
  if (mLightSourcesGoOut) {
    // The rooms were shown after loading: the light sources go dark now.
    mLightSourcesGoOut = false;
    ShowLightSources(false);
  }
  if (!mPatrol) return false;
  if (mScene.mRoom != mPatrolRoom) {
    mPatrol->SetRoomIndex(mScene.mRoom);
    mPatrolRoom = mScene.mRoom;
  }
  if (mScene.AllObjectsComplete()) return false;
  mPatrol->Evolve();
  return mPatrol->GetState() == HiddenPatrol::kAtDoor;
}

void HiddenPatrolAndLight::SavePatrolProgress(const str& level) {
  if (mPatrol) mPatrol->SaveProgress(level);
}

void HiddenPatrolAndLight::LoadPatrolProgress(const str& level) {
  if (mPatrol) mPatrol->LoadProgress(level);
}

void HiddenPatrolAndLight::SetPatrolDarkness(bool dark) {
  if (mPatrol) mPatrol->SetDarkness(dark);
}

// ---- The door state ----

void HiddenPatrolAndLight::ShowDoorOpen(bool show) {
  if (mDoorObject < 0) return;
  HiddenObject& door = *mScene.mObjects[size_t(mDoorObject)];
  if (mScene.IsInRoomShown(door)) door.SetVisible(show);
}

void HiddenPatrolAndLight::InitFade() {
  mFadeOverlay = TSprite::Create(kFadeLayer, hud::LoadTexture(kFadeTexture));
  mFadeOverlay->mSpec.mAlpha = 0.5f;
  hud::SetSpritePosition(*mFadeOverlay, 400, 300);
  mFadeOverlay->SetVisible(false);
  mScene.mRoot->AddChild(mFadeOverlay);
}

void HiddenPatrolAndLight::HideFade() {
  if (mFadeOverlay) mFadeOverlay->SetVisible(false);
}

// Every visit to the door gives the player the same 3 s to be in the dark.
void HiddenPatrolAndLight::InitStateDoorOpen() {
  mDoorTimer = kDoorEscapeMs;
  ShowDoorOpen(true);
  mFadeOverlay->mSpec.mAlpha = 0;
  mFadeOverlay->SetVisible(true);
}

bool HiddenPatrolAndLight::EvolveDoorOpen() {
  if (mPatrol) mPatrol->Evolve();
  if (mDoorTimer > 0) {
    mDoorTimer -= hud::FrameTime();
    if (mDoorTimer <= 0 && mDarkness->IsVisible()) {
      // The escape: the guard gives up as after a long darkness, waits,
      // and comes again after a new interval.
      WriteDbg("HiddenView: the player escapes in the dark");
      mDarkness->SetFlashLight(true);
      if (mPatrol) mPatrol->SetState(HiddenPatrol::kInterval);
      ShowDoorOpen(false);
      return true;
    }
  }
  float& alpha = mFadeOverlay->mSpec.mAlpha;
  if (alpha < 1) {
    alpha += float(hud::FrameTime()) / kFadeMs;
    if (alpha > 1) {
      alpha = 1;
      if (HiddenList* list = mScene.mOwner ? mScene.mOwner->GetList() : nullptr) list->SetVisible(false);
    }
  }
  return false;
}

bool HiddenPatrolAndLight::IsFadedOut() const { return mFadeOverlay && mFadeOverlay->mSpec.mAlpha >= 1; }

// ---- Light ----

void HiddenPatrolAndLight::FollowPointer(const TPoint& point) { mDarkness->SetPosition(float(point.x), float(point.y)); }

bool HiddenPatrolAndLight::IsDark() const { return mDarkness && mDarkness->IsVisible(); }

void HiddenPatrolAndLight::PresetLightSwitches(TLuaTable& level) {
  std::unique_ptr<TLuaTable> names = level.GetOwnedTable("lightswitches");
  if (!names) return;
  for (int i = 1; i <= names->GetSize(); ++i) {
    const str name = names->GetString(double(i), "");
    for (const auto& object : mScene.mObjects)
      if (object->GetName() == name) object->SetState(HiddenObject::kLightSwitch);
  }
}

// Names beyond the tenth are not light sources.
void HiddenPatrolAndLight::InitLightSources(TLuaTable& level) {
  mLightSources.fill(-1);
  std::unique_ptr<TLuaTable> names = level.GetOwnedTable("lightsources");
  const int count = names ? std::min(names->GetSize(), kMaxLightSources) : 0;
  for (int k = 0; k < count; ++k) {
    const str name = names->GetString(double(k + 1), "");
    for (size_t i = 0; i < mScene.mObjects.size(); ++i) {
      if (!(mScene.mObjects[i]->GetName() == name)) continue;
      mScene.mObjects[i]->SetState(HiddenObject::kInactive);
      mLightSources[size_t(k)] = int(i);
    }
  }
  if (level.GetInt("dark", 0) == 1) SetLight(false);
}

// The light as a switch would leave it: the darkness, the flashlight, what
// the patrol knows, and the light sources, which go out on the next frame
// (the rooms are shown after loading and show them again).
void HiddenPatrolAndLight::SetLight(bool on) {
  mDarkness->SetDarkness(!on);
  mDarkness->SetFlashLight(!on);
  SetPatrolDarkness(!on);
  mLightSourcesGoOut = !on;
}

bool HiddenPatrolAndLight::PressLightSwitch() {
  hud::PlaySound(kLightSwitchSound);
  const bool dark = mDarkness->ToggleDarkness();
  SetPatrolDarkness(dark);
  mDarkness->SetFlashLight(mDarkness->IsVisible());
  ShowLightSources(!mDarkness->IsVisible());
  return true;
}

void HiddenPatrolAndLight::ShowLightSources(bool show) {
  for (int k = 0; k < kMaxLightSources && mLightSources[size_t(k)] >= 0; ++k) {
    HiddenObject& source = *mScene.mObjects[size_t(mLightSources[size_t(k)])];
    if (source.GetState() == HiddenObject::kInactive && mScene.IsInRoomShown(source)) source.SetVisible(show);
  }
}
