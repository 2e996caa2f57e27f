#include "game/hidden/hiddenview.h"

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/levelmanager.h"
#include "game/core/particlemanager.h"
#include "game/core/screenscripts.h"
#include "game/core/screenservices.h"
#include "game/core/settings.h"
#include "game/hidden/darkness.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenscreens.h"
#include "game/hud/extendedtext.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudclicks.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/hud/triggerpopups.h"

VODAD_IMPLEMENT_WINDOW(HiddenView)

namespace {

const TColor kYellow(1, 1, 0, 1);
constexpr const char* kZzzAnimation = "minigames/hidden/anim/anim_zzz";
constexpr const char* kHintGlassAnimation = "ui/hiddenobject/magnifyingglassanim/mag_glassanim";
constexpr const char* kPointerAnimation = "ui/hiddenobject/pointeranim/pointeranim";
constexpr const char* kCountdownSound = "audio/sound/countdown.ogg";
constexpr const char* kOverSound = "audio/sound/congratulation1.ogg";
constexpr int kOverDelayMs = 10;

}  // namespace

HiddenView::HiddenView() : mRoot(TSprite::Create(0)) {
  RegisterLuaGlobals();
  InitChainSprites();
  mChainText = TTextSprite::Create(200, 200, 5, "", 30, kYellow, 1000);
  mChainText->mSpec.mAlpha = 0;
  mRoot->AddChild(mChainText);
  mZzzAnim = TAnimatedSprite::Create(3000);
  mZzzAnim->SetTexture(hud::LoadAnimation(kZzzAnimation));
  mZzzAnim->SetVisible(false);
  mRoot->AddChild(mZzzAnim);
  mZzzAnim->Play("DoAnim");
  mZzzAnim->Pause(true, -1);
  hud::SetSpritePosition(*mZzzAnim, -1000, -1000);
  for (const char* flag : kSceneFlags) hidden::SetStateInt(flag, 0);
}

HiddenView::~HiddenView() {
  wayout::Release(this);
  PickInventory(-1);
  // A sleep that a transition cut short must not loop on under the next screen.
  if (mPenaltySound) mPenaltySound->Kill();
}

void HiddenView::RegisterLuaGlobals() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
  if (!script) return;
  lua_State* L = script->GetState();
  LuaBindGlobal(L, "HiddenViewSaveProgress", this, &HiddenView::SaveProgress);
  LuaBindGlobal(L, "HiddenViewOnBtnArrowLeftClick", this, &HiddenView::OnBtnArrowLeftClick);
  LuaBindGlobal(L, "HiddenViewOnBtnArrowRightClick", this, &HiddenView::OnBtnArrowRightClick);
  LuaBindGlobal(L, "HiddenViewUnregisterSaveScript", this, &HiddenView::UnregisterSaveScript);
  wayout::Hold(this);
}

void HiddenView::InitChainSprites() {
  for (int i = 0; i < kMaxChain; ++i) {
    mHalos[size_t(i)] = TAnimatedSprite::Create(1000);
    mLinks[size_t(i)] = TAnimatedSprite::Create(1000);
    for (const auto& sprite : {mHalos[size_t(i)], mLinks[size_t(i)]}) {
      sprite->SetVisible(false);
      mRoot->AddChild(sprite);
    }
  }
}

TClock* HiddenView::AnimationClock() {
  TModalWindow* modal = FindParentModal();
  return modal ? modal->GetClock() : nullptr;
}

int HiddenView::FrameTime() const { return hud::FrameTime(); }

TDrawSpec HiddenView::RootSpec() const { return mRoot->mSpec; }

str HiddenView::CurrentLevel() const { return LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str(); }

// ---- Loading ----

void HiddenView::LoadObjects(const std::vector<std::shared_ptr<HiddenObject>>& objects) {
  mObjects = objects;
  for (const auto& object : mObjects) mRoot->AddChild(object);
  InitHud();
  mHintGlass = TAnimatedSprite::Create(mHud->GetLayer() + 1);
  mHintGlass->SetTexture(hud::LoadAnimation(kHintGlassAnimation));
  mHintGlass->SetClock(AnimationClock());
  mHintGlass->Play("DoAnim");
  mHintGlass->SetVisible(false);
  mHintGlass->SetAlpha(0);
  mRoot->AddChild(mHintGlass);
  mDarkness = Darkness::Create(mHud->GetLayer() - 1);
  mRoot->AddChild(mDarkness);
}

void HiddenView::InitHud() {
  mHud = GameHud::Create(999, AnimationClock());
  mHud->SetButtonState(GameHud::kListTab, 1);
  mHud->SetButtonType(GameHud::kListTab, 1);
  mHud->SetButtonState(GameHud::kInventoryTab, 0);
  mHud->SetButtonType(GameHud::kInventoryTab, 1);
  if (LevelManager::mInstance__ && LevelManager::mInstance__->mParent.length())
    mHud->SetButtonState(GameHud::kMap, 0);
  mHud->ShowTime(true);
  mHud->ShowBellBar(true);
  mHud->ShowScoreBar(true);
  mHud->SetScoreBarTarget(0);
  mRoot->AddChild(mHud);
  if (mOwner && mOwner->IsNonGame()) {
    mHud->ShowBellBar(false);
    mHud->ShowScoreBar(false);
  }
}

void HiddenView::Init(TLuaTable& level) {
  mSceneType = level.GetString("type", "");
  mStoryLevel = level.GetInt("storylevel", 0);
  mLightning = Lightning::Create(999);
  mRoot->AddChild(mLightning);
  mFeedback = HiddenFeedback::Create(2001);
  mFeedback->SetClock(AnimationClock());
  mFeedback->Init(level.GetInt("tutorialid", 0), true);
  mFeedback->SetGame(mOwner);
  mRoot->AddChild(mFeedback);
  SetFoundObjects(level);
  InitHintItem();
  InitBell();
  InitInventory(level);
  InitTrigger(level);
  InitPatrol(level);
  InitPortal(level);
  InitFade();
  InitPuzzle(level);
  const int num = level.GetInt("num", 0);
  ExcludeObjects(level);
  const int preset = PresetObjects(level, num);
  PresetLightSwitches(level);
  InitLightSources(level);
  RandomActivateObjects(num - preset);
  IdentifyCombo();
  InitTimeMode(level);
  ShowRoom(0);
  InitMouseOverAnim();
  InitPointer();
  InitLighting(level);
  InitComboTextFx();
  UpdateInventoryPage();
}

// Every object named by the array at key gets the action.
template <class Action>
static void ForNamedObjects(TLuaTable& level, const char* key, const std::vector<std::shared_ptr<HiddenObject>>& objects,
                            Action action) {
  std::unique_ptr<TLuaTable> names(level.GetTable(key));
  if (!names) return;
  for (int i = 1; i <= names->GetSize(); ++i) {
    str name = names->GetString(i, "");
    for (const auto& object : objects)
      if (object->GetName() == name) action(*object);
  }
}

void HiddenView::SetFoundObjects(TLuaTable& level) {
  ForNamedObjects(level, "found", mObjects, [](HiddenObject& object) { object.SetState(HiddenObject::kDone); });
}

void HiddenView::ExcludeObjects(TLuaTable& level) {
  ForNamedObjects(level, "exclude", mObjects, [](HiddenObject& object) { object.SetType("scenery"); });
}

int HiddenView::PresetObjects(TLuaTable& level, int num) {
  std::unique_ptr<TLuaTable> names(level.GetTable("objects"));
  if (!names) return 0;
  int activated = 0;
  for (int i = 1; i <= names->GetSize() && activated < num; ++i) {
    str name = names->GetString(i, "");
    bool taken = false;
    for (const auto& object : mObjects) {
      if (object->IsItem() && object->GetState() == HiddenObject::kInactive && object->GetName() == name) {
        object->SetState(HiddenObject::kListed);
        taken = true;
      }
    }
    if (taken) ++activated;
  }
  return activated;
}

void HiddenView::RandomActivateObjects(int n) {
  const int count = int(mObjects.size());
  if (n <= 0 || count == 0 || !Settings::mInstance__) return;
  TRandom* random = Settings::mInstance__->GetRandom(false);
  constexpr int kMostTries = 2001;
  for (int k = 0; k < n; ++k) {
    int index = int(std::floor(random->RandDouble() * count)) % count;
    int tries = 0;
    while (!(mObjects[size_t(index)]->GetState() == HiddenObject::kInactive && mObjects[size_t(index)]->IsItem())) {
      if (++tries >= kMostTries) return;
      index = (index + 1) % count;
    }
    HiddenObject& chosen = *mObjects[size_t(index)];
    for (const auto& object : mObjects)
      if (object.get() != &chosen && object->GetName() == chosen.GetName()) object->SetState(HiddenObject::kListed);
    chosen.SetState(HiddenObject::kListed);
  }
}

int HiddenView::SearchObjectByName(const str& name) const {
  for (size_t i = 0; i < mObjects.size(); ++i)
    if (mObjects[i]->GetName() == name) return int(i);
  return -1;
}

int HiddenView::CountObject(unsigned state) const {
  return int(std::count_if(mObjects.begin(), mObjects.end(),
                           [state](const std::shared_ptr<HiddenObject>& o) { return o->GetState() == state; }));
}

void HiddenView::InitTimeMode(TLuaTable& level) {
  mTimeMode = level.GetInt("timemode", 0);
  SetState(mTimeMode == 1 ? kIntro : kNormal);
  mHud->ShowTime(mTimeMode == 1);
}

void HiddenView::InitPointer() {
  mPointer = TAnimatedSprite::Create(3000);
  mPointer->SetTexture(hud::LoadAnimation(kPointerAnimation));
  mPointer->Play("DoAnim");
  mPointer->SetVisible(false);
  mRoot->AddChild(mPointer);
}

void HiddenView::InitLighting(TLuaTable& level) {
  mLightingImage = level.GetString("lighting", "");
  if (!mLightingImage.length()) return;
  mLighting = TSprite::Create(int(mObjects.size()), hud::LoadTexture(mLightingImage));
  hud::SetSpritePosition(*mLighting, 400, 300);
  mRoot->AddChild(mLighting);
}

void HiddenView::InitComboTextFx() {
  mComboText.mPlusText = TTextSprite::Create(200, 30, 5, "", 30, kYellow, 999);
  mComboText.mPlusText->mSpec.mAlpha = 0;
  // Drawn, so that the "+" of every joined object shows by its halo.
  mRoot->AddChild(mComboText.mPlusText);
  mComboText.mDescText = TTextSprite::Create(800, 70, 5, "", 70, kYellow, 999);
  mComboText.mDescText->mSpec.mAlpha = 0;
  mRoot->AddChild(mComboText.mDescText);
}

void HiddenView::AddSprite(std::shared_ptr<TSprite> sprite) { mRoot->AddChild(std::move(sprite)); }

int HiddenView::GetNumBattery() const { return mHud ? mHud->GetBatteryUnit() : 0; }

int HiddenView::GetNumReserve() const { return mHud ? int(mHud->mPowerReserve * 1000) : 0; }

// ---- States ----

void HiddenView::SetState(int state) {
  if (Settings::mInstance__) Settings::mInstance__->mFreezeTime = false;
  mState = state;
  EnterState(state);
}

void HiddenView::EnterState(int state) {
  switch (state) {
    case kNormal:
      mChainGroup = -1;
      mChainLength = 0;
      break;
    case kCombo:
      InitStateCombo();
      break;
    case kExhausted:
      InitStateExhausted();
      break;
    case kTutorial:
      if (Settings::mInstance__) Settings::mInstance__->mFreezeTime = true;
      mChainGroup = -1;
      mChainLength = 0;
      break;
    case kIntro:
      mIntroTimer = kIntroMs;
      mIntroStep = 0;
      if (mOwner) {
        mOwner->PauseGameTime(true);
        mOwner->ResetTime();
      }
      if (mBannerText) mRoot->RemoveChild(mBannerText);
      mBannerText = ExtendedText::Create(800, 50, 5, "", 40, kYellow, 999);
      hud::SetSpritePosition(*mBannerText, 400, 300);
      mRoot->AddChild(mBannerText);
      break;
    case kOver:
      mOverDelay = kOverDelayMs;
      hud::PlaySound(kOverSound);
      // The scene ends a frame or two later; the congratulation plays on
      // over the way out.
      WriteDbg("HiddenView: all found, congratulating");
      break;
    case kTrigger:
      InitStateTrigger();
      break;
    default:
      // The open door (4) belongs to the patrol.
      break;
  }
}

void HiddenView::Evolve() {
  if (!IsLoaded()) return;
  if (mOwner) mHud->SetTime(mOwner->GetTimeLeft());
  for (const auto& object : mObjects) object->Evolve();
  EvolveHint();
  EvolveInventory();
  mLightning->Evolve();
  switch (mState) {
    case kNormal:
      mFeedback->Evolve();
      EvolveNormal();
      EvolveReturnTab();
      EvolveComboFadeInNormalState();
      break;
    case kCombo:
      EvolveCombo();
      break;
    case kExhausted:
      EvolveExhausted();
      break;
    case kTrigger:
      mFeedback->Evolve();
      EvolveTrigger();
      break;
    case kDoorOpen:
      mFeedback->Evolve();
      EvolveDoorOpen();
      break;
    case kTutorial:
      mFeedback->Evolve();
      break;
    case kIntro:
      mFeedback->Evolve();
      EvolveIntro();
      break;
    case kOver:
      EvolveOver();
      break;
    default:
      break;
  }
}

// What is left to find waits behind a puzzle: the list holds no object to
// find, yet an item is still hidden or its puzzle dormant. A scene whose list
// simply ran out has no puzzle left, and its tutorials must not say so.
bool HiddenView::IsOnlyPuzzleLeft() const {
  if (CountObject(HiddenObject::kListed) > 0) return false;
  return std::any_of(mObjects.begin(), mObjects.end(), [](const auto& o) {
    const unsigned state = o->GetState();
    return !o->IsComplete() && (state == HiddenObject::kHidden || state == HiddenObject::kDormantPuzzle);
  });
}

void HiddenView::EvolveNormal() {
  if (hidden::GetStateInt("only_puzzle_left") == 0 && IsOnlyPuzzleLeft()) hidden::SetStateInt("only_puzzle_left", 1);
  mHud->Evolve();
  HideFade();
  if (mState == kNormal && mFeedback->IsPopup()) SetState(kTutorial);
  EvolvePatrol();
  EvolveMissDecay();
  if (std::all_of(mObjects.begin(), mObjects.end(), [](const auto& o) { return o->IsComplete(); })) SetState(kOver);
}

void HiddenView::EvolveIntro() {
  if (mFeedback->IsPopup()) return;
  mIntroTimer -= FrameTime();
  const int t = mIntroTimer;
  if (t <= 0) {
    mRoot->RemoveChild(mBannerText);
    mBannerText.reset();
    SetState(kNormal);
    if (mOwner) mOwner->PauseGameTime(false);
    if (Settings::mInstance__) Settings::mInstance__->PauseAllMusic(false);
    return;
  }
  // Steps: 1 the opening line, 2 to 4 the digits 3, 2, 1, 5 the closing line.
  const int step = t >= 4000 ? 1 : t >= 1000 ? 5 - t / 1000 : 5;
  if (step == mIntroStep) return;
  mIntroStep = step;
  const str shown = step == 1 ? hud::Text("timemodeintro_00")
                   : step == 5 ? hud::Text("timemodeintro_01")
                               : str::getFormatted("%d", 5 - step);
  mBannerText->SetText(shown);
  if (step > 1 && step < 5) hud::PlaySound(kCountdownSound);
  // Values of the string table go to the log as one line of plain text.
  WriteDbg("HiddenView: the intro shows %s at %d ms left", LogSafe(shown.c_str()).c_str(), t);
}

void HiddenView::EvolveOver() { mOverDelay = std::max(0, mOverDelay - hud::FrameTime(true)); }

bool HiddenView::IsComplete() {
  if (mTimeMode == 1 && mOwner && mOwner->GetTimeLeft() <= 0 && mState == kNormal) {
    hidden::SetStateInt("EndState", 1);
    return true;
  }
  HiddenList* list = mOwner ? mOwner->GetList() : nullptr;
  return mState == kOver && (!list || list->IsComplete()) && mOverDelay <= 0;
}

// ---- Drawing and input ----

void HiddenView::Draw() {
  TBegin2d scope;
  mRoot->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
  if (ParticleManager::mInstance__) ParticleManager::mInstance__->Draw();
}

bool HiddenView::OnMouseDown(const TPoint& point) {
  if (!IsLoaded()) return false;
  bool handled = false;
  switch (mState) {
    case kNormal:
      handled = OnNormalMouseDown(point);
      break;
    case kExhausted:
      handled = OnExhaustedMouseDown(point);
      break;
    case kTrigger:
      handled = OnTriggerMouseDown(point);
      break;
    case kTutorial:
      handled = OnTutorialMouseDown(point);
      break;
    case kIntro:
      handled = OnIntroMouseDown(point);
      break;
    default:
      break;
  }
  if (mPickedSlot == -1) hud::Count(handled ? "RegularClicksUseful" : "RegularClicksNotUseful");
  return handled;
}

bool HiddenView::OnMouseUp(const TPoint& point) {
  if (!IsLoaded()) return false;
  switch (mState) {
    case kNormal:
      return OnNormalMouseUp(point);
    case kCombo:
      return OnComboMouseUp(point);
    case kExhausted:
    case kIntro:
      HandleHudRelease(point, false);
      return false;
    case kTrigger:
      return OnTriggerMouseUp(point);
    case kTutorial:
      return OnTutorialMouseUp(point);
    default:
      return false;
  }
}

bool HiddenView::OnMouseMove(const TPoint& point) {
  if (!IsLoaded()) return false;
  switch (mState) {
    case kNormal:
      return OnNormalMouseMove(point);
    case kCombo:
      return OnComboMouseMove(point);
    case kExhausted:
      return OnExhaustedMouseMove(point);
    case kTrigger:
      return OnTriggerMouseMove(point);
    case kDoorOpen:
      return OnDoorOpenMouseMove(point);
    case kTutorial:
      return OnTutorialMouseMove(point);
    case kIntro:
      mHud->OnMouseMove(point);
      return false;
    default:
      return false;
  }
}

bool HiddenView::HudHits(const TPoint& point) { return mHud->HitTest(point, RootSpec(), 1, -1); }

void HiddenView::OpenPause() { screenservices::OpenPause(this); }

// The journal's display mirrors the scene's hint meter and batteries; its
// tree is complete once the script has run.
void HiddenView::OpenJournal(bool withHudValues) {
  screenservices::THudValues values;
  values.mHintMeter = mHud->GetHintChargeMeter();
  values.mBatteries = GetNumBattery();
  screenservices::OpenJournal(withHudValues ? &values : nullptr);
}

void HiddenView::LeaveForMap() {
  SaveProgress();
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchParent();
}

bool HiddenView::OnNormalMouseUp(const TPoint& point) {
  const bool dragEnds = mItemCarry.Release();
  if (mFeedback->OnMouseUp(point)) return true;
  if (dragEnds && mPickedSlot >= 0) {
    LetGoOfItem(point);
    return true;
  }
  HandleHudRelease(point, true);
  return false;
}

void HiddenView::HandleHudRelease(const TPoint& point, bool normal) {
  HudClicks()
      .Menu([this] { OpenPause(); })
      .Map([this] { LeaveForMap(); })
      .Journal([this, normal] { OpenJournal(normal); })
      .Portrait([this] { mFeedback->ShowLastThought(); })
      .Hint([this, normal] {
        // Outside the normal state the charge the HUD took is given back.
        if (normal)
          ActivateHint();
        else
          mHud->SetHintChargeMeter(1);
      })
      .Battery([this, normal] {
        if (normal) ActivateBattery();
      })
      .Route(mHud->OnMouseUp(point));
}

bool HiddenView::OnNormalMouseMove(const TPoint& point) {
  mDarkness->SetPosition(float(point.x), float(point.y));
  EvolveMouseOverAnim(point);
  EvolveInventoryMove(point);
  mItemCarry.Move(point);
  EvolvePuzzleMove(point);
  if (mFeedback->OnMouseMove(point)) return true;
  if (mHud->OnMouseMove(point)) {
    ClearPortalMouseIcon();
    return true;
  }
  return false;
}

bool HiddenView::OnTutorialMouseDown(const TPoint& point) {
  SetState(kNormal);
  const bool closesPopup = mFeedback->IsPopup();
  if (mFeedback->OnMouseDown(point)) return true;
  return OnNormalMouseDown(point, closesPopup);
}

bool HiddenView::OnTutorialMouseUp(const TPoint& point) {
  if (mFeedback->OnMouseUp(point)) {
    if (mState == kTutorial) SetState(kNormal);
    return true;
  }
  // In the tutorial the journal opens through the script's DoModal.
  return HudClicks()
      .Map([this] { LeaveForMap(); })
      .Journal([this] { screenservices::DoModal(this, screenscripts::kJournal); })
      .Menu([this] { OpenPause(); })
      .Route(mHud->OnMouseUp(point));
}

bool HiddenView::OnTutorialMouseMove(const TPoint& point) {
  mDarkness->SetPosition(float(point.x), float(point.y));
  EvolveMouseOverAnim(point);
  EvolveInventoryMove(point);
  if (!mFeedback->OnMouseMove(point) && !mHud->OnMouseMove(point)) {
    EvolvePuzzleMove(point);
    ClearPortalMouseIcon();
  }
  return true;
}

bool HiddenView::OnIntroMouseDown(const TPoint& point) {
  if (mFeedback->OnMouseDown(point)) return true;
  mHud->OnMouseDown(point);
  return HudHits(point);
}

void HiddenView::CheckDeveloperSkip(const TPoint& point) {
  if (!Settings::mInstance__ || !Settings::mInstance__->IsCheatEnabled()) return;
  if (point.x < 790 || point.y < 590) return;
  hidden::SetStateInt("minigame_won", 0);
  hidden::SetStateInt("minigame_skip", 1);
  hidden::SetStateText("minigame_skip_bodytext", "minigame_skip_general");
  screenservices::OpenModalScript(screenscripts::kResultDialog);
  hidden::SetStateText("hog_progress_level", "");
}
