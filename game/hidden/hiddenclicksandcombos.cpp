// Presses in a scene: finding an object, misses and the exhausted heroine,
// combo chains, the hint magnifier and the two collectibles, batteries and
// bells. The order of tests of a normal press is the view's.
#include "game/hidden/hiddenclicksandcombos.h"

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/core/transitionmanager.h"
#include "game/hidden/darkness.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddeninventory.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenpatrolandlight.h"
#include "game/hidden/hiddenscreens.h"
#include "game/hud/battery.h"
#include "game/hud/bellbar.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

constexpr const char* kSelectInventorySound = "audio/sound/selectobject_inventory.ogg";
constexpr const char* kCorrectSound = "audio/sound/clickobject_correct1.ogg";
constexpr const char* kEvidenceSound = "audio/sound/evidencepopup.ogg";
constexpr const char* kErrorSound = "audio/sound/clickobject_error.ogg";
constexpr const char* kComboSound = "audio/sound/clickobject_combo.ogg";
constexpr const char* kHintSound = "audio/sound/click_hint.ogg";
constexpr const char* kBatterySound = "audio/sound/clickbattery.ogg";
constexpr const char* kBellSound = "audio/sound/clickbell.ogg";
constexpr const char* kPenaltySound = "audio/sound/penalty_loop.ogg";
constexpr const char* kHaloAnimation = "ui/hiddenobject/combohaloanim/combohaloanim";
constexpr const char* kLinkTexture = "ui/hiddenobject/combo_line";
constexpr const char* kZzzAnimation = "minigames/hidden/anim/anim_zzz";
constexpr const char* kHintGlassAnimation = "ui/hiddenobject/magnifyingglassanim/mag_glassanim";
const TColor kYellow(1, 1, 0, 1);
constexpr int kCrossMs = 1500;
constexpr float kFallSpeed = 400;
constexpr float kFallGravity = 1000;
const TVec2 kBatteryTarget(50, 530);
const TVec2 kBellTarget(787, 576);
const TPoint kLightningTarget(50, 520);

void SetAlpha(TSprite& sprite, float alpha) { sprite.mSpec.mAlpha = alpha; }

TPoint ToPoint(const TVec2& v) { return TPoint(int(v.x), int(v.y)); }

str CurrentLevel() { return LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str(); }

// The metric report of a finished chain.
void WriteComboReport() {
  gamestate::Set("begin-status", "ConnectTheDotsExit");
  gamestate::Set("add-state", "Venue");
  gamestate::Set("add-state", "Combo");
  gamestate::Set("add-state", "ItemType");
  gamestate::Set("end-status", "ConnectTheDotsExit");
}

}  // namespace

// Grows by 12.25 percent per member: a chain of 2 gives 1.1225^2 - 1, about 0.26, and one of 3
// about 0.41. Chains longer than kLongestCountedChain earn no more than one of that length.
float HiddenClicksAndCombos::ChainBonus(int n) {
  return float(std::pow(1.1225, std::min(n, kLongestCountedChain)) - 1.0);
}

HiddenClicksAndCombos::HiddenClicksAndCombos(HiddenScene& scene, HiddenPatrolAndLight& patrolAndLight,
                                             HiddenInventory& inventory, Host& host)
    : mScene(scene), mPatrolAndLight(patrolAndLight), mInventory(inventory), mHost(host) {}

// If the scene goes away while the heroine is exhausted, EndExhausted has not run, so the penalty
// sound is stopped here.
HiddenClicksAndCombos::~HiddenClicksAndCombos() {
  if (mPenaltySound) mPenaltySound->Kill();
}

// ---- Sprites ----

void HiddenClicksAndCombos::InitSprites() {
  // Slot i of mHalos, mLinks and mChain belongs to the i-th member of a chain. The sprites are
  // made once and reused by each chain; InitStateCombo gives them their textures.
  for (int i = 0; i < kMaxChain; ++i) {
    mHalos[size_t(i)] = TAnimatedSprite::Create(1000);
    mLinks[size_t(i)] = TAnimatedSprite::Create(1000);
    for (const auto& sprite : {mHalos[size_t(i)], mLinks[size_t(i)]}) {
      sprite->SetVisible(false);
      mScene.mRoot->AddChild(sprite);
    }
  }
  mChainText = TTextSprite::Create(200, 200, 5, "", 30, kYellow, 1000);
  // Out of sight by alpha, not by visibility: EvolveComboFadeInNormalState stops early when this
  // text is not visible.
  mChainText->mSpec.mAlpha = 0;
  mScene.mRoot->AddChild(mChainText);
  mZzzAnim = TAnimatedSprite::Create(3000);
  mZzzAnim->SetTexture(hud::LoadAnimation(kZzzAnimation));
  mZzzAnim->SetVisible(false);
  mScene.mRoot->AddChild(mZzzAnim);
  // Started and paused at once, so the exhausted state only has to unpause it. It waits off screen
  // until PlaceZzz moves it.
  mZzzAnim->Play("DoAnim");
  mZzzAnim->Pause(true, -1);
  hud::SetSpritePosition(*mZzzAnim, -1000, -1000);
}

void HiddenClicksAndCombos::InitHintGlass(int layer, TClock* clock) {
  mHintGlass = TAnimatedSprite::Create(layer);
  mHintGlass->SetTexture(hud::LoadAnimation(kHintGlassAnimation));
  mHintGlass->SetClock(clock);
  mHintGlass->Play("DoAnim");
  mHintGlass->SetVisible(false);
  mHintGlass->SetAlpha(0);
  mScene.mRoot->AddChild(mHintGlass);
}

// Has to run before the first chain ends and before EvolveLightning, since both use mLightning
// without a null test.
void HiddenClicksAndCombos::InitLightning() {
  mLightning = Lightning::Create(999);
  mScene.mRoot->AddChild(mLightning);
}

void HiddenClicksAndCombos::InitComboTextFx() {
  mComboText.mPlusText = TTextSprite::Create(200, 30, 5, "", 30, kYellow, 999);
  mComboText.mPlusText->mSpec.mAlpha = 0;
  // Drawn, so that the "+" of every joined object shows by its halo.
  mScene.mRoot->AddChild(mComboText.mPlusText);
  mComboText.mDescText = TTextSprite::Create(800, 70, 5, "", 70, kYellow, 999);
  mComboText.mDescText->mSpec.mAlpha = 0;
  mScene.mRoot->AddChild(mComboText.mDescText);
}

void HiddenClicksAndCombos::EvolveLightning() { mLightning->Evolve(); }

// ---- Finding an object ----

bool HiddenClicksAndCombos::PressObjects(const TPoint& point) {
  HiddenList* list = mScene.mOwner ? mScene.mOwner->GetList() : nullptr;
  const TDrawSpec spec(TVec2(), 1.0f, 1.0f, 0);
  for (int i = int(mScene.mObjects.size()) - 1; i >= 0; --i) {
    HiddenObject& object = *mScene.mObjects[size_t(i)];
    if (object.GetState() == HiddenObject::kLightSwitch) {
      if (object.HitTest(point, spec, 0, -1)) return mPatrolAndLight.PressLightSwitch();
      continue;
    }
    if (!object.IsClickable()) continue;
    const bool listed = list && list->IsObjectOnActiveList(object.GetName());
    // Batteries and bells are pickups, which can be taken without being on the active list.
    if (!listed && object.GetState() != HiddenObject::kPickup) continue;
    if (object.HitTest(point, spec, 0, -1)) return PressObject(i);
  }
  return false;
}

void HiddenClicksAndCombos::ClearListFocusOn(int index) {
  if (!mScene.mOwner || !mScene.mOwner->GetList()) return;
  if (mScene.mObjects[size_t(index)]->GetObjectIndex() == mScene.mOwner->GetMagnifiedObject()) mScene.mOwner->GetList()->SetFocus(-1);
}

// Takes one of two ways. An object with a listed partner opens a chain and is only marked
// kChained, its fate being settled in FadeCombo when the chain ends; any other object is found at
// once through HandleClick. Batteries, bells and inventory items are credited first, whichever way
// follows.
bool HiddenClicksAndCombos::PressObject(int index) {
  const std::shared_ptr<HiddenObject>& object = mScene.mObjects[size_t(index)];
  ClearListFocusOn(index);
  if (object->GetName() == "hintitem") AddBattery(index);
  if (object->GetName() == "bell") AddBell(index);
  if (object->IsTypeInventory()) mInventory.TakeIntoInventory(index, true);
  const char* sound = nullptr;
  if (IsComboAble(index)) {
    // The combo state has to be set up before the object joins: InitStateCombo hides every halo
    // and resets the timer, which would undo what AddConnected shows.
    mHost.EnterComboState();
    AddConnected(object);
    object->SetState(HiddenObject::kChained);
    mChainGroup = object->GetComboGroup();
    sound = kCorrectSound;
  } else {
    HandleClick(index);
    // HandleClick has already played the correct sound, so this way adds a sound only when the
    // object triggers an event.
    if (mHost.TriggerEvent(index)) sound = kEvidenceSound;
  }
  if (sound) hud::PlaySound(sound);
  return true;
}

void HiddenClicksAndCombos::HandleClick(int index) {
  HiddenObject& object = *mScene.mObjects[size_t(index)];
  gamestate::Set("clicked", 1);
  if (object.IsTypeInventory()) {
    object.SetLayer(1000);
  } else if (object.GetState() == HiddenObject::kPickup) {
    // A pickup flies to the heads-up display, so it is lifted to layer 1000. An ordinary object
    // goes just one layer above the object count: 41 in a scene of 40.
    object.SetLayer(1000);
    object.FallTo(object.GetName() == "hintitem" ? kBatteryTarget : kBellTarget, kFallSpeed, kFallGravity);
  } else {
    object.SetLayer(int(mScene.mObjects.size()) + 1);
  }
  object.Click();
  // Batteries and bells do not count as items found, and AddBattery or AddBell has already played
  // their sound.
  if (!(object.GetName() == "hintitem" || object.GetName() == "bell")) {
    ++mScene.mItemsFound;
    hud::PlaySound(kCorrectSound);
  }
  // Counted after Click, so the count includes whatever state change the click made.
  gamestate::Set("one_item_left", mScene.CountObjects(HiddenObject::kListed) == 1 ? 1 : 0);
}

// ---- Misses and the exhausted heroine ----

void HiddenClicksAndCombos::Miss(const TPoint& point) {
  if (mHost.IsNormalState()) {
    mScene.mFeedback->AddSpriteFx(kCrossTexture, kCrossMs, point);
    ++mScene.mMissedClicks;
    ++mRecentMisses;
    hud::PlaySound(kErrorSound);
    if (mRecentMisses > kMaxRecentMisses) mHost.EnterExhaustedState();
  }
  gamestate::Count("num_missclick");
}

// Forgets one recent miss per kMissDecayMs. A further miss does not restart the timer: with two
// misses close together, the first is forgotten after one period and the second after about two.
// The timer stands still while there are none.
void HiddenClicksAndCombos::EvolveMissDecay() {
  if (mRecentMisses <= 0) return;
  mMissTimer -= hud::FrameTime();
  if (mMissTimer < 0) {
    --mRecentMisses;
    mMissTimer = kMissDecayMs;
  }
}

void HiddenClicksAndCombos::InitStateExhausted() {
  if (TransitionManager::mInstance__ && TransitionManager::mInstance__->IsRunning()) return;
  mScene.mHud->SetOdetteSleep(true);
  mScene.mFeedback->AddCurrentThought("hog_odette_exhausted", false, false);
  // The same timer serves the miss decay and the length of the exhaustion, so EndExhausted has to
  // set it back to kMissDecayMs.
  mMissTimer = kExhaustedMs;
  mZzzAnim->Pause(false, -1);
  mZzzAnim->SetVisible(true);
  hidden::ShowSystemCursor(false);
  mPenaltySound = TSound::Get(kPenaltySound, true, 1);
  if (mPenaltySound) mPenaltySound->Play(true);
}

void HiddenClicksAndCombos::EvolveExhausted() {
  mScene.mFeedback->Evolve();
  if (mMissTimer > 0) mMissTimer -= hud::FrameTime();
  if (mMissTimer <= 0) EndExhausted();
}

void HiddenClicksAndCombos::EndExhausted() {
  mHost.EnterNormalState();
  mScene.mHud->SetOdetteSleep(false);
  mMissTimer = kMissDecayMs;
  mScene.mFeedback->OnMouseDown(TPoint(0, 0));
  // Without this the count would still be above the limit, and the very next miss would exhaust
  // her again.
  mRecentMisses = 0;
  mZzzAnim->SetVisible(false);
  mZzzAnim->Pause(true, -1);
  hidden::ShowSystemCursor(true);
  if (mPenaltySound) mPenaltySound->Kill();
}

void HiddenClicksAndCombos::PlaceZzz(const TPoint& point) {
  hud::SetSpritePosition(*mZzzAnim, float(point.x), float(point.y));
}

// ---- Combo chains ----

void HiddenClicksAndCombos::IdentifyCombo() {
  int group = 0;
  for (size_t n = 0; n < mScene.mObjects.size(); ++n) {
    HiddenObject& first = *mScene.mObjects[n];
    if (first.GetState() != HiddenObject::kListed || first.GetComboGroup() != -1) continue;
    bool joined = false;
    for (size_t m = 0; m < mScene.mObjects.size(); ++m) {
      HiddenObject& other = *mScene.mObjects[m];
      if (m == n || other.GetState() != HiddenObject::kListed || other.GetComboGroup() != -1) continue;
      if (!(other.GetName() == first.GetName())) continue;
      other.SetComboGroup(group);
      joined = true;
    }
    if (joined) first.SetComboGroup(group++);
  }
}

// The object needs a partner that is still listed. Once the rest of its group has been found, the
// last member is pressed like an ordinary object.
bool HiddenClicksAndCombos::IsComboAble(int index) const {
  const int group = mScene.mObjects[size_t(index)]->GetComboGroup();
  if (group == -1) return false;
  for (size_t i = 0; i < mScene.mObjects.size(); ++i)
    if (int(i) != index && mScene.mObjects[i]->GetState() == HiddenObject::kListed && mScene.mObjects[i]->GetComboGroup() == group)
      return true;
  return false;
}

// Resets the timer and the sprites but not mChainLength; DropChain does that, and must have run
// since the last chain or new members would be added behind the old ones.
void HiddenClicksAndCombos::InitStateCombo() {
  gamestate::Set("num_object_chained", 0);
  mChainTimer = kChainMs;
  for (int i = 0; i < kMaxChain; ++i) {
    TAnimatedSprite& halo = *mHalos[size_t(i)];
    halo.SetTexture(hud::LoadAnimation(kHaloAnimation));
    halo.Play("DoAnim");
    halo.SetVisible(false);
    mLinks[size_t(i)]->SetTexture(hud::LoadTexture(kLinkTexture));
    mLinks[size_t(i)]->SetVisible(false);
  }
}

// Puts the object in the next free slot and adds kChainJoinMs to the time left. A full chain is
// left unchanged, so the caller must check the length before it marks the object kChained.
void HiddenClicksAndCombos::AddConnected(const std::shared_ptr<HiddenObject>& object) {
  const int n = mChainLength;
  if (n >= kMaxChain) return;
  const TVec2 at = object->GetPosition();
  mChain[size_t(n)] = object;
  TAnimatedSprite& halo = *mHalos[size_t(n)];
  halo.SetVisible(true);
  hud::SetSpritePosition(halo, at.x, at.y);
  SetAlpha(halo, 1);
  hud::SetSpritePosition(*mChainText, at.x, at.y);
  SetAlpha(*mChainText, 1);
  // n is the length before joining, so the "+" first appears with the third member, while the
  // counter reads x1, x2, x3 from the start.
  if (n > 1) {
    const float haloHeight = halo.GetTexture() ? float(halo.GetTexture()->GetHeight()) : 0.0f;
    AddComboTextFx(0, TVec2(at.x, at.y - haloHeight), "+");
  }
  mChainLength = n + 1;
  mChainTimer += kChainJoinMs;
  mChainText->SetText(str("x") + Settings::IntToStr(mChainLength));
}

// Joins each listed member of the chain's group under the pointer; several that overlap can join
// in one move. The chain ends by itself when a move finds no listed member left, which is the move
// after the last one joined, as the joining move still counts it.
bool HiddenClicksAndCombos::OnComboMouseMove(const TPoint& point) {
  mPatrolAndLight.FollowPointer(point);
  const TDrawSpec spec(TVec2(), 1.0f, 1.0f, 0);
  bool groupLeft = false;
  for (int i = int(mScene.mObjects.size()) - 1; i >= 0; --i) {
    const std::shared_ptr<HiddenObject>& object = mScene.mObjects[size_t(i)];
    if (object->GetState() != HiddenObject::kListed || object->GetComboGroup() != mChainGroup) continue;
    groupLeft = true;
    // A full chain takes no further members; they stay listed.
    if (mChainLength >= kMaxChain || !object->HitTest(point, spec, 0, -1)) continue;
    object->SetState(HiddenObject::kChained);
    AddConnected(object);
    if (object->IsTypeInventory()) mInventory.TakeIntoInventory(i, false);
    ClearListFocusOn(i);
    // The second to fifth members play sounds 2 to 5 in order. From the sixth on the number is
    // random: 2 + floor(r * 4), so r = 0.3 gives 3 and r = 0.9 gives 5.
    int d = mChainLength;
    if (d > 5 && Settings::mInstance__)
      d = 2 + int(std::floor(Settings::mInstance__->GetRandom(false)->RandDouble() * 4));
    hud::PlaySound(str::getFormatted("audio/sound/clickobject_correct%d.ogg", std::clamp(d, 1, 5)));
  }
  EvolveConnections(point);
  if (!groupLeft) OnComboMouseUp(point);
  return true;
}

// Works back from the pointer: the newest halo is linked to the pointer, and each older halo to
// the one that followed it. Links beyond the chain's length stay hidden.
void HiddenClicksAndCombos::EvolveConnections(const TPoint& pointer) {
  for (const auto& link : mLinks) link->SetVisible(false);
  TVec2 c(float(pointer.x), float(pointer.y));
  for (int k = mChainLength - 1; k >= 0; --k) {
    const TVec2 halo = hud::GetSpritePosition(*mHalos[size_t(k)]);
    const TVec2 v = c - halo;
    TAnimatedSprite& link = *mLinks[size_t(k)];
    // At least 1, because the stretch divides by it. With a halo at (100, 100), the pointer at
    // (100, 300) and a picture 50 wide, the link is scaled by 4, turned 90 degrees and centred on
    // (100, 200).
    const float width = link.GetTexture() ? float(std::max(1, link.GetTexture()->GetWidth())) : 1.0f;
    link.mSpec.mMatrix.Identity();
    link.mSpec.mMatrix.Scale(v.Length() / width, 1.0f);
    link.mSpec.mMatrix.Rotate(std::atan2(v.y, v.x));
    hud::SetSpritePosition(link, halo.x + v.x / 2, halo.y + v.y / 2);
    link.SetVisible(true);
    c = halo;
  }
}

// Halos and links fade as the time runs out; time gained by joining holds them at full strength
// until less than kChainMs is left. Returns true once the time is up, so the caller can end the
// chain.
bool HiddenClicksAndCombos::EvolveCombo() {
  mScene.mFeedback->EvolveThoughtBubble();
  mScene.mHud->Evolve();
  const float a = std::min(float(mChainTimer) / kChainMs, 1.0f);
  for (int i = 0; i < kMaxChain; ++i) {
    SetAlpha(*mHalos[size_t(i)], a);
    SetAlpha(*mLinks[size_t(i)], 0.6f * a);
  }
  if (mChainTimer > 0) mChainTimer -= hud::FrameTime();
  return mChainTimer <= 0;
}

// Ends the chain, wherever the pointer is. Members are counted before FadeCombo, which moves them
// all out of kChained; counted later, n would be 0 and no bonus given.
bool HiddenClicksAndCombos::OnComboMouseUp(const TPoint&) {
  int n = 0;
  int last = -1;
  for (size_t i = 0; i < mScene.mObjects.size(); ++i)
    if (mScene.mObjects[i]->GetState() == HiddenObject::kChained) {
      ++n;
      last = int(i);
    }
  mScene.mComboScore += n;
  if (n >= mMinChain) gamestate::Set("num_found", gamestate::GetInt("num_found") + n);
  // Needs mChainLength to find the last halo, so it has to come before anything that calls
  // DropChain.
  FadeCombo();
  mHost.EnterNormalState();
  mChainTimer = 0;
  if (n > 1 && n >= mMinChain) {
    // Only a chain of two or more that also reaches mMinChain pays. The log reads the target back
    // from the display, so it shows the value really held.
    const float before = mScene.mHud->GetPowerReserveTarget();
    mScene.mHud->SetPowerReserveTarget(before + ChainBonus(n));
    WriteDbg("HiddenView: a chain of %d raises the power reserve from %.4f to %.4f", n, before,
             mScene.mHud->GetPowerReserveTarget());
  }
  ReportCombo(n, last);
  return true;
}

void HiddenClicksAndCombos::ReportCombo(int count, int lastIndex) {
  gamestate::Set("Combo", count);
  gamestate::Set("ItemType", lastIndex >= 0 ? mScene.mObjects[size_t(lastIndex)]->GetName() : str());
  WriteComboReport();
}

// Settles the chain as a whole: below mMinChain all members return to the list, otherwise all
// become found. With mMinChain at 3, a chain of 2 is undone and sets "combo_remind". The count is
// taken before the loop changes the states it rests on.
void HiddenClicksAndCombos::FadeCombo() {
  hud::PlaySound(kComboSound);
  int i = mScene.CountObjects(HiddenObject::kChained);
  for (const auto& object : mScene.mObjects)
    if (object->GetState() == HiddenObject::kChained)
      object->SetState(i < mMinChain ? HiddenObject::kListed : HiddenObject::kFoundAnim);
  // Chains that were too short count towards the highest combo too.
  mScene.mHighCombo = std::max(mScene.mHighCombo, i);
  if (i < mMinChain) {
    gamestate::Set("combo_remind", 1);
  } else if (i != 1 && mChainLength > 0) {
    gamestate::Count("combo_strung");
    // The bolt starts at the halo of the last member joined; the test of mChainLength above keeps
    // this index from going below 0.
    const TVec2 from = hud::GetSpritePosition(*mHalos[size_t(mChainLength - 1)]);
    mLightning->Show(true, ToPoint(from), kLightningTarget, 300);
  }
  gamestate::Set("num_object_chained", i);
  // The game state has received the true length by now; the cap serves the text key, so a chain of
  // 12 shows "combo_desc_10".
  i = std::min(i, 10);
  if (i <= 1) {
    gamestate::Set("combo_strung", 0);
    return;
  }
  if (i >= mMinChain) AddComboTextFx(1, TVec2(400, 300), hud::Text(str::getFormatted("combo_desc_%d", i)));
}

void HiddenClicksAndCombos::AddComboTextFx(int which, TVec2 position, str text) {
  TTextSprite& sprite = which == 0 ? *mComboText.mPlusText : *mComboText.mDescText;
  SetAlpha(sprite, 1);
  hud::SetSpritePosition(sprite, position.x, position.y);
  sprite.SetText(text);
}

// Fades what a finished chain left on screen. The description loses 0.0005 per ms and is gone
// after 2 seconds; halos and the counter lose 1.2 per second, so from full strength they last
// about 0.83 seconds.
void HiddenClicksAndCombos::EvolveComboFadeInNormalState() {
  const int ms = hud::FrameTime();
  TTextSprite& desc = *mComboText.mDescText;
  if (desc.mSpec.mAlpha > 0) SetAlpha(desc, std::max(0.0f, desc.mSpec.mAlpha - 0.0005f * float(ms)));
  if (!mChainText->IsVisible()) return;
  const float b = 1.2f * float(ms) / 1000.0f;
  for (int i = 0; i < kMaxChain; ++i) {
    TSprite& halo = *mHalos[size_t(i)];
    SetAlpha(halo, std::max(0.0f, halo.mSpec.mAlpha - b));
    // The same 0.6 share as in EvolveCombo, so the links do not jump in brightness when the state
    // changes.
    SetAlpha(*mLinks[size_t(i)], 0.6f * halo.mSpec.mAlpha);
  }
  SetAlpha(*mChainText, std::max(0.0f, mChainText->mSpec.mAlpha - b));
  if (mComboText.mPlusText->mSpec.mAlpha > 0) SetAlpha(*mComboText.mPlusText, mChainText->mSpec.mAlpha);
  mChainTimer -= ms;
}

// Forgets the chain but leaves its sprites alone, so their fade can go on. Old entries of mChain
// stay until AddConnected overwrites them.
void HiddenClicksAndCombos::DropChain() {
  mChainGroup = -1;
  mChainLength = 0;
}

void HiddenClicksAndCombos::InitStateDoorOpen() {
  DropChain();
  mChainTimer = kChainMs;
}

// ---- The hint ----

void HiddenClicksAndCombos::ActivateHint() {
  mScene.mHud->SetHintChargeMeter(1);
  if (mScene.CountObjects(HiddenObject::kListed) == 0) return;
  HiddenList* list = mScene.mOwner ? mScene.mOwner->GetList() : nullptr;
  auto focused = [this]() -> HiddenObject* {
    const int index = mScene.mOwner ? mScene.mOwner->GetMagnifiedObject() : -1;
    for (const auto& object : mScene.mObjects)
      if (index >= 0 && object->GetObjectIndex() == index) return object.get();
    return nullptr;
  };
  HiddenObject* object = focused();
  if (!object && list) {
    list->FocusFirst();
    object = focused();
  }
  // A focused object may no longer be listed, for instance once it is found, so its state is
  // tested as well.
  if (!object || object->GetState() != HiddenObject::kListed) {
    hud::PlaySound(kErrorSound);
    return;
  }
  hud::PlaySound(kHintSound);
  // For an object in another room the hint ends here: the sound has played, but the meter stays
  // full and no hint is counted.
  if (!mScene.IsInRoomShown(*object)) return;
  mScene.mHud->SetHintChargeMeter(0);
  ++mScene.mHintsUsed;
  gamestate::Set("hintused", mScene.mHintsUsed);
  mHintShowing = true;
  mHintTime = 0;
  const TVec2 at = object->GetPosition();
  hud::SetSpritePosition(*mHintGlass, at.x + 13.5f, at.y + 12.0f);
}

// Fades the glass in over the first 200 ms and out over the last 200: at t = 50 and at kHintMs -
// 50 the alpha is 0.25. In between the alpha is left as the fade-in set it. When the time is over
// the flag drops, and the next call hides the sprite.
void HiddenClicksAndCombos::EvolveHint() {
  mHintGlass->SetVisible(mHintShowing);
  if (!mHintShowing) return;
  const int t = mHintTime;
  if (t > kHintMs) {
    mHintShowing = false;
    return;
  }
  if (t > kHintMs - 200)
    mHintGlass->SetAlpha(float(kHintMs - t) / 200);
  else if (t < 200)
    mHintGlass->SetAlpha(float(t) / 200);
  mHintTime += hud::FrameTime();
}

// ---- Batteries and bells ----

void HiddenClicksAndCombos::InitHintItem() {
  if (mScene.mOwner && mScene.mOwner->IsNonGame()) return;
  const str level = CurrentLevel();
  std::vector<int> candidates;
  int collected = 0;
  for (size_t i = 0; i < mScene.mObjects.size(); ++i) {
    if (!(mScene.mObjects[i]->GetName() == "hintitem")) continue;
    mScene.mObjects[i]->SetState(HiddenObject::kDone);
    // The save id is built from the object's index, so changing the order of a scene's objects
    // would attach old saves to other batteries.
    const bool found = CurProfile::mInstance__ && CurProfile::mInstance__->GetInt(Battery::MakeBatterySaveId(int(i), level)) == 1;
    if (found)
      ++collected;
    else
      candidates.push_back(int(i));
  }
  if (candidates.empty() || collected > 1 || !Settings::mInstance__) return;
  TRandom* random = Settings::mInstance__->GetRandom(false);
  const int offers = std::min(2 - collected, int(candidates.size()));
  for (int k = 0; k < offers; ++k) {
    // With four candidates a random 0.6 gives floor(2.4) = 2. If that one is already offered, the
    // next free one is taken, going round; one is always free because offers never exceeds the
    // number of candidates.
    size_t pick = size_t(std::floor(random->RandDouble() * double(candidates.size()))) % candidates.size();
    while (mScene.mObjects[size_t(candidates[pick])]->GetState() == HiddenObject::kPickup) pick = (pick + 1) % candidates.size();
    mScene.mObjects[size_t(candidates[pick])]->SetState(HiddenObject::kPickup);
  }
}

// Sets each bell from the profile. One recorded under its id goes to the bar as saved; one
// recorded only under "_temp" goes through AddBell, as a bell pressed now does; both are gone from
// the scene. Any other bell, or every bell when there is no profile, can be picked up.
void HiddenClicksAndCombos::InitBell() {
  if (mScene.mOwner && mScene.mOwner->IsNonGame()) return;
  const str level = CurrentLevel();
  bool any = false;
  for (size_t i = 0; i < mScene.mObjects.size(); ++i) {
    HiddenObject& object = *mScene.mObjects[i];
    if (!(object.GetName() == "bell")) continue;
    any = true;
    const str id = BellBar::MakeBellSaveId(int(i), level);
    CurProfile* profile = CurProfile::mInstance__;
    if (profile && profile->GetInt(id) == 1) {
      object.SetState(HiddenObject::kDone);
      mScene.mHud->AddBellSaved(int(i), level);
    } else if (profile && profile->GetInt(id + "_temp") == 1) {
      object.SetState(HiddenObject::kDone);
      mScene.mHud->AddBell(int(i), level);
    } else {
      object.SetState(HiddenObject::kPickup);
    }
  }
  if (!any) mScene.mHud->SetBellNone();
}

// The index is the object's place in mObjects, the same number InitHintItem uses to look the
// battery up.
void HiddenClicksAndCombos::AddBattery(int index) {
  hud::PlaySound(kBatterySound);
  mScene.mHud->AddBattery(index, CurrentLevel());
}

void HiddenClicksAndCombos::AddBell(int index) {
  hud::PlaySound(kBellSound);
  mScene.mHud->AddBell(index, CurrentLevel());
}
