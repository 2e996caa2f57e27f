// Evidence popups, rooms and portals. A trigger named after an object
// fires when that object is found (or revealed as found by a puzzle): the
// heroine thinks its line and, with a picture, the evidence popup shows
// (state 3) while the particles stand still, and the profile records the
// evidence as "found_<picture's file name>". A scene's objects belong to the
// room of their assets folder; portal objects switch rooms, with the door
// cursor over them.
#include "game/hidden/hiddenroomsandtriggers.h"

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/script/luaobject.h"
#include "game/core/curprofile.h"
#include "game/core/particlemanager.h"
#include "game/core/statekeys.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenscreens.h"
#include "game/hud/hudpopup.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/hud/triggerpopups.h"

namespace {

constexpr const char* kDoorCursorAnimation = "ui/hiddenobject/doorcursoranim/doorcursoranim";
constexpr const char* kEnterSound = "audio/sound/odeapt_clicktoenter_bathroom.ogg";
constexpr const char* kExitSound = "audio/sound/odeapt_clicktoexit_bathroom.ogg";
constexpr int kDoorCursorLayer = 2000;
constexpr float kCursorLift = -24;

}  // namespace

HiddenRoomsAndTriggers::HiddenRoomsAndTriggers(HiddenScene& scene) : mScene(scene) {}

HiddenRoomsAndTriggers::~HiddenRoomsAndTriggers() = default;

// ---- Triggers and the evidence popup ----

int HiddenRoomsAndTriggers::TriggerCloseDelay(int shown) {
  return shown < TriggerPopups::kOpenAtLeastMs ? TriggerPopups::kOpenAtLeastMs - shown
                                               : TriggerPopups::kCloseAfterPressMs;
}

void HiddenRoomsAndTriggers::InitTrigger(TLuaTable& level) {
  mTriggers = std::make_unique<TriggerPopups>(*mScene.mRoot, kTriggerLayer);
  mTriggers->InitPopup(level);
}

bool HiddenRoomsAndTriggers::TriggerEvent(int index) {
  if (!mTriggers || mTriggers->GetNumTriggers() == 0) return false;
  const str& name = mScene.mObjects[size_t(index)]->GetName();
  for (int t = 0; t < mTriggers->GetNumTriggers(); ++t) {
    const TriggerPopups::Trigger& trigger = mTriggers->GetTrigger(t);
    if (!(trigger.mObject == name)) continue;
    if (trigger.mSpeech.length()) mScene.mFeedback->AddCurrentThought(trigger.mSpeech, true, true);
    // A trigger without a picture only speaks.
    if (!trigger.mBg.length()) return false;
    mTriggers->TriggerEvent(t, nullptr);
    mActiveTrigger = t;
    RecordEvidence(trigger.mBg);
    return true;
  }
  return false;
}

// The evidence is the picture's file name; a picture outside a folder (or
// right under a one-letter one) names none.
void HiddenRoomsAndTriggers::RecordEvidence(const str& picture) {
  const std::string path = picture.c_str();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash < 2 || !CurProfile::mInstance__) return;
  const str key = str("found_") + str(path.substr(slash + 1).c_str());
  CurProfile::mInstance__->SetInt(key, 1, true);
  WriteDbg("HiddenView: evidence %s recorded", LogSafe(key.c_str()).c_str());
}

void HiddenRoomsAndTriggers::InitStateTrigger() {
  if (ParticleManager::mInstance__) ParticleManager::mInstance__->Pause();
  gamestate::Set("hog_trigger", 1);
  hidden::ShowSystemCursor(true);
  const bool paused = ParticleManager::mInstance__ && ParticleManager::mInstance__->IsPaused();
  WriteDbg("HiddenView: the evidence popup %d shows, particles %s", mActiveTrigger, paused ? "paused" : "running");
}

bool HiddenRoomsAndTriggers::EvolveTrigger() {
  if (!mTriggers || !mTriggers->Evolve(mScene.mFeedback.get())) return false;
  CloseTrigger();
  return true;
}

// The popup itself has gone and the prompt layer has heard its press at
// (-1, -1); the scene goes on.
void HiddenRoomsAndTriggers::CloseTrigger() {
  if (ParticleManager::mInstance__) ParticleManager::mInstance__->Resume();
  gamestate::Set("hog_trigger", 0);
  WriteDbg("HiddenView: the evidence popup closed");
}

bool HiddenRoomsAndTriggers::OnTriggerMouseDown(const TPoint& point) {
  if (!mTriggers || !mTriggers->GetPopup()) return false;
  if (mTriggers->IsClosing()) {
    mTriggers->GetPopup()->OnMouseDown(point);
    return false;
  }
  mTriggers->GetPopup()->OnMouseDown(point);
  mTriggers->OnMouseDown(point);
  WriteDbg("HiddenView: the evidence popup closes in %d ms", mTriggers->GetCloseTimer());
  return true;
}

void HiddenRoomsAndTriggers::OnTriggerMouseUp(const TPoint& point) {
  if (mTriggers) mTriggers->OnMouseUp(point);
}

void HiddenRoomsAndTriggers::OnTriggerMouseMove(const TPoint& point) {
  if (mTriggers) mTriggers->OnMouseMove(point);
}

// ---- Rooms and portals ----

void HiddenRoomsAndTriggers::InitPortal(TLuaTable& level) {
  mPortals.clear();
  std::unique_ptr<TLuaTable> portals = level.GetOwnedTable("portals");
  if (!portals) return;
  // A position that holds no table is a portal without a door, as one
  // whose door names no object.
  portals->ForEachEntry([this](int, TLuaTable* entry) {
    Portal portal;
    const int object = entry ? mScene.SearchObjectByName(entry->GetString("doorname", "")) : -1;
    if (object >= 0) {
      portal.mObject = object;
      portal.mRoom = entry->GetInt("level", 0);
    }
    mPortals.push_back(portal);
  });
}

void HiddenRoomsAndTriggers::ShowRoom(int room) {
  gamestate::Set("room_id", room);
  if (mScene.mOwner) mScene.mOwner->PlayAmbient(room);
  mScene.mRoom = room;
  for (const auto& object : mScene.mObjects) {
    const unsigned state = object->GetState();
    if (!mScene.IsInRoomShown(*object) || state == HiddenObject::kHidden)
      object->SetVisible(false);
    else if ((state != HiddenObject::kDone || object->IsTypeObserve()) && state != HiddenObject::kDoor)
      object->SetVisible(true);
  }
}

const HiddenRoomsAndTriggers::Portal* HiddenRoomsAndTriggers::PortalAt(const TPoint& point) const {
  for (const Portal& portal : mPortals)
    if (portal.mObject >= 0 && mScene.mObjects[size_t(portal.mObject)]->HitTest(point, mScene.mRoot->mSpec, 0, -1))
      return &portal;
  return nullptr;
}

bool HiddenRoomsAndTriggers::EvolvePortal(const TPoint& point) {
  const Portal* portal = PortalAt(point);
  if (!portal) return false;
  ShowRoom(portal->mRoom);
  gamestate::Set("portal_used", 1);
  hud::PlaySound(gamestate::GetInt("room_id") == 1 ? kEnterSound : kExitSound);
  return true;
}

void HiddenRoomsAndTriggers::InitMouseOverAnim() {
  mDoorCursor.mSprite = TAnimatedSprite::Create(kDoorCursorLayer);
  mDoorCursor.mSprite->SetTexture(hud::LoadAnimation(kDoorCursorAnimation));
  mDoorCursor.mSprite->SetVisible(false);
  mDoorCursor.mYOffset = kCursorLift;
  mScene.mRoot->AddChild(mDoorCursor.mSprite);
}

void HiddenRoomsAndTriggers::EvolveMouseOverAnim(const TPoint& point) {
  if (!mDoorCursor.mSprite) return;
  if (!PortalAt(point)) {
    ClearPortalMouseIcon();
    return;
  }
  TAnimatedSprite& cursor = *mDoorCursor.mSprite;
  if (!cursor.IsPlaying(-1)) {
    cursor.SetCurrentFrame(0);
    cursor.Play("DoAnim");
    cursor.SetVisible(true);
  }
  hud::SetSpritePosition(cursor, float(point.x), float(point.y) + mDoorCursor.mYOffset);
}

void HiddenRoomsAndTriggers::ClearPortalMouseIcon() {
  if (!mDoorCursor.mSprite || !mDoorCursor.mSprite->IsPlaying(-1)) return;
  mDoorCursor.mSprite->Stop();
  mDoorCursor.mSprite->SetVisible(false);
}
