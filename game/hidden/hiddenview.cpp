/*
 * Runs a hidden-object scene from loading to its end as a state machine. mState decides which
 * per-frame step and which pointer handlers run, while the clicks, inventory, rooms, patrol and
 * save pieces do the work on the shared mScene. They answer through return values or call back
 * into the view, and the view changes state through SetState, which also runs the entry action.
 * LoadObjects has to come first, because it creates the HUD that Init and the pieces use; Init
 * then builds the scene from the level table, and LoadProgress lays a saved scene over it.
 */
#include "game/hidden/hiddenview.h"

#include <algorithm>
#include <cmath>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/levelmanager.h"
#include "game/core/particlemanager.h"
#include "game/core/screenscripts.h"
#include "game/core/screenservices.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenlist.h"
#include "game/hud/extendedtext.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudclicks.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/hud/triggerpopups.h"

VODAD_IMPLEMENT_WINDOW(HiddenView)

namespace {

const TColor kYellow(1, 1, 0, 1);
constexpr const char* kSelectInventorySound = "audio/sound/selectobject_inventory.ogg";
constexpr const char* kCountdownSound = "audio/sound/countdown.ogg";
constexpr const char* kOverSound = "audio/sound/congratulation1.ogg";
// Shorter than a usual frame: at 16 ms a frame, EvolveOver takes 10 to 0 in one step.
constexpr int kOverDelayMs = 10;

}  // namespace

// The pieces keep references to mScene, and the save also to the patrol piece and to the view as
// its Pieces, so these must outlive them and must not move.
HiddenView::HiddenView()
    : mPatrolAndLight(mScene),
      mRoomsAndTriggers(mScene),
      mInventory(mScene, *this),
      mClicks(mScene, mPatrolAndLight, mInventory, *this),
      mSave(mScene, mPatrolAndLight, *this) {
  // The root comes before all else because every later sprite, the HUD and the feedback layer are
  // hung under it.
  mScene.mRoot = TSprite::Create(0);
  RegisterLuaGlobals();
  mClicks.InitSprites();
  // The flags are global game state, so values left by an earlier scene are zeroed here. A
  // successful restore later puts the saved ones back.
  for (const char* flag : kSceneFlags) gamestate::Set(flag, 0);
}

// The release comes first, so that the way out no longer holds a view that is being destroyed.
// Slot -1 means no item; putting it down here, in the body, happens while the pieces are still
// alive.
HiddenView::~HiddenView() {
  wayout::Release(this);
  PickInventory(-1);
}

// Without a script host nothing can save the scene, the way out neither.
void HiddenView::RegisterLuaGlobals() {
  if (!TWindowManager::GetScriptState()) return;
  BindLuaGlobal("HiddenViewSaveProgress", &HiddenView::SaveProgress);
  BindLuaGlobal("HiddenViewOnBtnArrowLeftClick", &HiddenView::OnBtnArrowLeftClick);
  BindLuaGlobal("HiddenViewOnBtnArrowRightClick", &HiddenView::OnBtnArrowRightClick);
  BindLuaGlobal("HiddenViewUnregisterSaveScript", &HiddenView::UnregisterSaveScript);
  // From here on the way out can reach SaveOnTheWayOut. The hold lasts until a save, the
  // unregister call or the destructor releases it.
  wayout::Hold(this);
}

// ---- The mid-scene save ----

void HiddenView::SaveProgress() {
  // The level code comes from the game state, whereas LoadProgress looks under CurrentLevel();
  // both must name the same level for the record to be found again. A view that is not loaded
  // writes nothing but still unregisters.
  if (IsLoaded()) mSave.Save(gamestate::Get("hog_progress_level"));
  UnregisterSaveScript();
}

void HiddenView::SaveOnTheWayOut() { SaveProgress(); }

// After this neither the way out nor a script using the global can save the scene again, which
// keeps a later call from writing over the record. The arrow button globals stay bound.
void HiddenView::UnregisterSaveScript() {
  wayout::Release(this);
  if (lua_State* L = TWindowManager::GetScriptState())
    LuaSetGlobalValue(L, "HiddenViewSaveProgress", static_cast<const char*>(nullptr));
}

// Needs the HUD from LoadObjects and the feedback layer from Init, since a restore writes into
// both. When there is no record, or one for another number of objects, the scene stays as Init
// made it, the HUD starts over and the bell is set up anew.
void HiddenView::LoadProgress() {
  if (mSave.Restore(CurrentLevel())) return;
  mScene.mHud->RestartProgress();
  InitBell();
}

// Null when the view has no modal parent; the HUD, the feedback layer, the hint glass and the
// patrol are all handed this result as it is.
TClock* HiddenView::AnimationClock() {
  TModalWindow* modal = FindParentModal();
  return modal ? modal->GetClock() : nullptr;
}

int HiddenView::FrameTime() const { return hud::FrameTime(); }

// Hit tests on the HUD and the feedback layer start from the root's own spec, because both are
// drawn as its children.
TDrawSpec HiddenView::RootSpec() const { return mScene.mRoot->mSpec; }

// An empty code without a level manager, which makes a restore look for a record under no level.
str HiddenView::CurrentLevel() const { return LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str(); }

// ---- Loading ----

void HiddenView::LoadObjects(const std::vector<std::shared_ptr<HiddenObject>>& objects) {
  // Only the pointers are copied: the view and the game window share the same objects, so a state
  // set here is seen there too.
  mScene.mObjects = objects;
  for (const auto& object : mScene.mObjects) mScene.mRoot->AddChild(object);
  // The HUD has to exist before the next two lines, which take their layers from it: the hint
  // glass goes one above the HUD, the darkness one below, so the HUD stays clear of the dark.
  InitHud();
  mClicks.InitHintGlass(mScene.mHud->GetLayer() + 1, AnimationClock());
  mPatrolAndLight.InitDarkness(mScene.mHud->GetLayer() - 1);
}

// Starts with the list tab at 1 and the inventory tab at 0. The owner must already be set, or the
// test for a non-game scene at the end is skipped and the bell and score bars stay on.
void HiddenView::InitHud() {
  mScene.mHud = GameHud::Create(999, AnimationClock());
  mScene.mHud->SetButtonState(GameHud::kListTab, 1);
  mScene.mHud->SetButtonType(GameHud::kListTab, 1);
  mScene.mHud->SetButtonState(GameHud::kInventoryTab, 0);
  mScene.mHud->SetButtonType(GameHud::kInventoryTab, 1);
  // The map button leads to the parent level through LeaveForMap, so its state is set just where
  // the level has a parent.
  if (LevelManager::mInstance__ && LevelManager::mInstance__->mParent.length())
    mScene.mHud->SetButtonState(GameHud::kMap, 0);
  mScene.mHud->ShowTime(true);
  mScene.mHud->ShowBellBar(true);
  mScene.mHud->ShowScoreBar(true);
  mScene.mHud->SetScoreBarTarget(0);
  mScene.mRoot->AddChild(mScene.mHud);
  if (mScene.mOwner && mScene.mOwner->IsNonGame()) {
    mScene.mHud->ShowBellBar(false);
    mScene.mHud->ShowScoreBar(false);
  }
}

// The order of steps matters. The feedback layer is made first, then the objects get their found,
// puzzle and excluded marks, and only then are the ones to find picked, since the picks look at
// state and type. ShowRoom comes after the picks, and the inventory page is refreshed at the very
// end.
void HiddenView::Init(TLuaTable& level) {
  mSceneType = level.GetString("type", "");
  mStoryLevel = level.GetInt("storylevel", 0);
  mClicks.InitLightning();
  mScene.mFeedback = HiddenFeedback::Create(2001);
  mScene.mFeedback->SetClock(AnimationClock());
  mScene.mFeedback->Init(level.GetInt("tutorialid", 0), true);
  mScene.mFeedback->SetGame(mScene.mOwner);
  mScene.mRoot->AddChild(mScene.mFeedback);
  SetFoundObjects(level);
  InitHintItem();
  InitBell();
  InitInventory(level);
  InitTrigger(level);
  InitPatrol(level);
  InitPortal(level);
  InitFade();
  InitPuzzle(level);
  // The number of picks the scene asks for. Names taken from the level's own list count towards it
  // and chance fills the rest: with num 12 and 5 preset names, 7 are drawn at random.
  const int num = level.GetInt("num", 0);
  // Must run before both picks, so that they test the objects with their changed type.
  ExcludeObjects(level);
  const int preset = PresetObjects(level, num);
  PresetLightSwitches(level);
  InitLightSources(level);
  RandomActivateObjects(num - preset);
  // Waits until the list is settled, as the random picks above still change which objects are
  // listed.
  IdentifyCombo();
  InitTimeMode(level);
  // The first room is shown for a fresh scene; a restore afterwards switches to the saved one.
  ShowRoom(0);
  InitMouseOverAnim();
  mInventory.InitPointer();
  InitLighting(level);
  InitComboTextFx();
  UpdateInventoryPage();
}

// Every object named by the array at key gets the action.
template <class Action>
static void ForNamedObjects(TLuaTable& level, const char* key, const std::vector<std::shared_ptr<HiddenObject>>& objects,
                            Action action) {
  std::unique_ptr<TLuaTable> names = level.GetOwnedTable(key);
  if (!names) return;
  // Lua arrays count from 1, so the last name sits at GetSize() itself.
  for (int i = 1; i <= names->GetSize(); ++i) {
    str name = names->GetString(i, "");
    // The search does not stop at the first match: several objects may share a name and each of
    // them gets the action.
    for (const auto& object : objects)
      if (object->GetName() == name) action(*object);
  }
}

// Objects marked done here are no longer inactive, so neither the preset nor the random pick
// chooses them.
void HiddenView::SetFoundObjects(TLuaTable& level) {
  ForNamedObjects(level, "found", mScene.mObjects, [](HiddenObject& object) { object.SetState(HiddenObject::kDone); });
}

void HiddenView::ExcludeObjects(TLuaTable& level) {
  ForNamedObjects(level, "exclude", mScene.mObjects, [](HiddenObject& object) { object.SetType("scenery"); });
}

// Returns the number of names taken, not of objects: two objects of one name count once. A name
// with no inactive item is passed over without using up a place, so with num 3 and the names a, b,
// c, d, where b matches nothing, a, c and d are listed and the result is 3. A name given twice
// counts once, because its objects are already listed the second time.
int HiddenView::PresetObjects(TLuaTable& level, int num) {
  std::unique_ptr<TLuaTable> names = level.GetOwnedTable("objects");
  if (!names) return 0;
  int activated = 0;
  for (int i = 1; i <= names->GetSize() && activated < num; ++i) {
    str name = names->GetString(i, "");
    bool taken = false;
    for (const auto& object : mScene.mObjects) {
      if (object->IsItem() && object->GetState() == HiddenObject::kInactive && object->GetName() == name) {
        object->SetState(HiddenObject::kListed);
        taken = true;
      }
    }
    if (taken) ++activated;
  }
  return activated;
}

// Each of the n picks draws a start index and walks on, wrapping at the end, to the first inactive
// item. With 10 objects and a draw of 0.37 the walk starts at 3; if 3 and 4 do not qualify, 5 is
// chosen. An n of zero or less, as when the preset names filled the quota, does nothing.
void HiddenView::RandomActivateObjects(int n) {
  const int count = int(mScene.mObjects.size());
  if (n <= 0 || count == 0 || !Settings::mInstance__) return;
  TRandom* random = Settings::mInstance__->GetRandom(false);
  constexpr int kMostTries = 2001;
  for (int k = 0; k < n; ++k) {
    // The remainder keeps the index in range even if the draw times count should come out as count
    // itself.
    int index = int(std::floor(random->RandDouble() * count)) % count;
    int tries = 0;
    while (!(mScene.mObjects[size_t(index)]->GetState() == HiddenObject::kInactive && mScene.mObjects[size_t(index)]->IsItem())) {
      // Ends the whole function, not just this pick: once no inactive item is left, the walk would
      // otherwise circle forever, and further picks would fare no better.
      if (++tries >= kMostTries) return;
      index = (index + 1) % count;
    }
    HiddenObject& chosen = *mScene.mObjects[size_t(index)];
    // Objects of one name go on the list together and use up a single pick of n, as in
    // PresetObjects.
    for (const auto& object : mScene.mObjects)
      if (object.get() != &chosen && object->GetName() == chosen.GetName()) object->SetState(HiddenObject::kListed);
    chosen.SetState(HiddenObject::kListed);
  }
}

// With several objects of one name, the first in scene order wins.
int HiddenView::SearchObjectByName(const str& name) const {
  for (size_t i = 0; i < mScene.mObjects.size(); ++i)
    if (mScene.mObjects[i]->GetName() == name) return int(i);
  return -1;
}

int HiddenView::CountObject(unsigned state) const { return mScene.CountObjects(state); }

// Only the value 1 makes a timed scene, which opens with the intro and shows the clock. Any other
// value starts in the normal state and hides the clock that InitHud had switched on.
void HiddenView::InitTimeMode(TLuaTable& level) {
  mTimeMode = level.GetInt("timemode", 0);
  SetState(mTimeMode == 1 ? kIntro : kNormal);
  mScene.mHud->ShowTime(mTimeMode == 1);
}

void HiddenView::InitLighting(TLuaTable& level) {
  mLightingImage = level.GetString("lighting", "");
  if (!mLightingImage.length()) return;
  mLighting = TSprite::Create(int(mScene.mObjects.size()), hud::LoadTexture(mLightingImage));
  hud::SetSpritePosition(*mLighting, 400, 300);
  mScene.mRoot->AddChild(mLighting);
}

void HiddenView::AddSprite(std::shared_ptr<TSprite> sprite) { mScene.mRoot->AddChild(std::move(sprite)); }

int HiddenView::GetNumBattery() const { return mScene.mHud ? mScene.mHud->GetBatteryUnit() : 0; }

// The reserve in thousandths, cut to a whole number: 0.25 gives 250. Zero before the HUD exists.
int HiddenView::GetNumReserve() const { return mScene.mHud ? int(mScene.mHud->mPowerReserve * 1000) : 0; }

// ---- States ----

void HiddenView::SetState(int state) {
  // The freeze is lifted on every change and set again only by the tutorial's entry below, so any
  // way out of the tutorial lets time run on. Setting the current state again repeats its entry
  // action.
  if (Settings::mInstance__) Settings::mInstance__->mFreezeTime = false;
  mState = state;
  EnterState(state);
}

void HiddenView::EnterState(int state) {
  switch (state) {
    case kNormal:
      // A chain belongs to the combo state alone; dropping it here covers each path back to
      // normal.
      mClicks.DropChain();
      break;
    case kCombo:
      InitStateCombo();
      break;
    case kExhausted:
      InitStateExhausted();
      break;
    case kTutorial:
      if (Settings::mInstance__) Settings::mInstance__->mFreezeTime = true;
      mClicks.DropChain();
      break;
    case kIntro:
      mIntroTimer = kIntroMs;
      // No step of the intro has the number 0, so the first EvolveIntro sees a change and writes
      // the opening line.
      mIntroStep = 0;
      if (mScene.mOwner) {
        // The clock is stopped and reset here, and EvolveIntro starts it again when the countdown
        // ends, so the intro costs the player no time.
        mScene.mOwner->PauseGameTime(true);
        mScene.mOwner->ResetTime();
      }
      // Entering the intro again would otherwise leave the earlier banner hanging under the root.
      if (mBannerText) mScene.mRoot->RemoveChild(mBannerText);
      mBannerText = ExtendedText::Create(800, 50, 5, "", 40, kYellow, 999);
      hud::SetSpritePosition(*mBannerText, 400, 300);
      mScene.mRoot->AddChild(mBannerText);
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

// Objects, hint, inventory and lightning move on in every state; the switch adds what belongs to
// the current one. The feedback layer stands still during a chain, exhaustion and the end. The
// switch reads mState once, so when a step changes the state, the rest of its case still runs and
// the new state's step follows on the next frame.
void HiddenView::Evolve() {
  if (!IsLoaded()) return;
  if (mScene.mOwner) mScene.mHud->SetTime(mScene.mOwner->GetTimeLeft());
  for (const auto& object : mScene.mObjects) object->Evolve();
  EvolveHint();
  EvolveInventory();
  mClicks.EvolveLightning();
  switch (mState) {
    case kNormal:
      mScene.mFeedback->Evolve();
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
      mScene.mFeedback->Evolve();
      EvolveTrigger();
      break;
    case kDoorOpen:
      mScene.mFeedback->Evolve();
      EvolveDoorOpen();
      break;
    case kTutorial:
      mScene.mFeedback->Evolve();
      break;
    case kIntro:
      mScene.mFeedback->Evolve();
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
  // One listed object is enough to say no, whatever else waits behind a puzzle.
  if (CountObject(HiddenObject::kListed) > 0) return false;
  return std::any_of(mScene.mObjects.begin(), mScene.mObjects.end(), [](const auto& o) {
    const unsigned state = o->GetState();
    return !o->IsComplete() && (state == HiddenObject::kHidden || state == HiddenObject::kDormantPuzzle);
  });
}

void HiddenView::EvolveNormal() {
  // The flag is raised once and not lowered here; testing it first also spares the scan of the
  // objects on later frames.
  if (gamestate::GetInt("only_puzzle_left") == 0 && IsOnlyPuzzleLeft()) gamestate::Set("only_puzzle_left", 1);
  mScene.mHud->Evolve();
  mPatrolAndLight.HideFade();
  // A popup moves the scene into the tutorial state, which freezes time. The state is tested again
  // because the steps run earlier in this frame may already have left the normal one.
  if (mState == kNormal && mScene.mFeedback->IsPopup()) SetState(kTutorial);
  // EnterState has no case for the open door, so its entry action must be called here, after the
  // state is set.
  if (mPatrolAndLight.EvolvePatrol()) {
    SetState(kDoorOpen);
    InitStateDoorOpen();
  }
  mClicks.EvolveMissDecay();
  // Tested last, so completion wins over a popup or a door opened in the same frame. An empty list
  // of objects counts as complete too.
  if (std::all_of(mScene.mObjects.begin(), mScene.mObjects.end(), [](const auto& o) { return o->IsComplete(); })) SetState(kOver);
}

void HiddenView::EvolveIntro() {
  // The countdown waits while a popup is up; the timer loses nothing until it closes.
  if (mScene.mFeedback->IsPopup()) return;
  mIntroTimer -= FrameTime();
  const int t = mIntroTimer;
  // The end of the intro undoes its entry: the banner goes, the normal state begins and the game
  // clock runs again. The music is released here as well.
  if (t <= 0) {
    mScene.mRoot->RemoveChild(mBannerText);
    mBannerText.reset();
    SetState(kNormal);
    if (mScene.mOwner) mScene.mOwner->PauseGameTime(false);
    if (Settings::mInstance__) Settings::mInstance__->PauseAllMusic(false);
    return;
  }
  // Steps: 1 the opening line, 2 to 4 the digits 3, 2, 1, 5 the closing line.
  const int step = t >= 4000 ? 1 : t >= 1000 ? 5 - t / 1000 : 5;
  // Text and sound change only with the step, so the countdown sound plays once for a digit and
  // not on every frame.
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

// The scene ends in one of two ways. A timed scene ends when its time is up, but only in the
// normal state, so a running chain or an open popup is finished first; EndState is set to 1 on
// that path alone. Otherwise all objects must be found, the list, if there is one, must have
// finished and the end delay must have run out.
bool HiddenView::IsComplete() {
  if (mTimeMode == 1 && mScene.mOwner && mScene.mOwner->GetTimeLeft() <= 0 && mState == kNormal) {
    gamestate::Set("EndState", 1);
    return true;
  }
  HiddenList* list = mScene.mOwner ? mScene.mOwner->GetList() : nullptr;
  return mState == kOver && (!list || list->IsComplete()) && mOverDelay <= 0;
}

// ---- Drawing and input ----

void HiddenView::Draw() {
  // Has to live until the end of the function, so that the particles are drawn within the same 2D
  // block as the scene.
  TBegin2d scope;
  mScene.mRoot->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
  // Drawn after the root, so the particles lie over everything in the scene, the HUD included.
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
  // Counted after the handlers ran, so a press that picks up an item, or is made with one in hand
  // and leaves it there, enters neither count. States without a handler, such as a running chain,
  // count the press as not useful.
  if (mInventory.GetPickedSlot() == -1) gamestate::Count(handled ? "RegularClicksUseful" : "RegularClicksNotUseful");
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
    // Both states share the restricted release, in which hints and batteries are not spent.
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
      mScene.mHud->OnMouseMove(point);
      return false;
    default:
      return false;
  }
}

// The first test that takes the press ends it; a press nothing took is a miss.
bool HiddenView::OnNormalMouseDown(const TPoint& point, bool closedPopup) {
  CheckDeveloperSkip(point);
  // Ends any carry left from an earlier press, so the coming release cannot be taken for the end
  // of that drag.
  mItemCarry.Cancel();
  // Read before the feedback layer gets the press, because that press may close the popup and the
  // answer would then be lost.
  closedPopup = closedPopup || mScene.mFeedback->IsPopup();
  if (mScene.mFeedback->OnMouseDown(point) || mScene.mFeedback->HitTest(point, RootSpec(), 1, -1)) return true;
  if (HandleTabChange(mScene.mHud->OnMouseDown(point))) return true;
  if (EvolvePuzzleDown(point)) return true;
  // Picking an item also starts a carry, so the player may either click the item and click again,
  // or drag it and let go; OnNormalMouseUp tells the two apart.
  if (EvolveInventoryPick(point)) {
    hud::PlaySound(kSelectInventorySound);
    mItemCarry.Press(point, true);
    return true;
  }
  if (HudHits(point)) return true;
  // Objects are asked before portals, so an object lying over a doorway can still be picked up.
  if (mClicks.PressObjects(point)) return true;
  if (EvolvePortal(point)) return true;
  // "Click anywhere to continue": the press did what the popup asked.
  if (closedPopup) return true;
  mClicks.Miss(point);
  return false;
}

// Asleep, the heroine leaves the scene alone: only the prompts and the HUD take a press.
bool HiddenView::OnExhaustedMouseDown(const TPoint& point) {
  if (mScene.mFeedback->HitTest(point, RootSpec(), 1, -1)) return true;
  if (HandleTabChange(mScene.mHud->OnMouseDown(point))) return true;
  return HudHits(point);
}

// The hover effects of the scene are left out here, but the light still follows the pointer.
bool HiddenView::OnExhaustedMouseMove(const TPoint& point) {
  mClicks.PlaceZzz(point);
  mPatrolAndLight.FollowPointer(point);
  if (!mScene.mHud->OnMouseMove(point)) return false;
  ClearPortalMouseIcon();
  return true;
}

bool HiddenView::HudHits(const TPoint& point) { return mScene.mHud->HitTest(point, RootSpec(), 1, -1); }

void HiddenView::OpenPause() { screenservices::OpenPause(this); }

// The journal's display mirrors the scene's hint meter and batteries; its
// tree is complete once the script has run.
void HiddenView::OpenJournal(bool withHudValues) {
  screenservices::THudValues values;
  values.mHintMeter = mScene.mHud->GetHintChargeMeter();
  values.mBatteries = GetNumBattery();
  screenservices::OpenJournal(withHudValues ? &values : nullptr);
}

void HiddenView::LeaveForMap() {
  // Saved before the parent is launched, while the scene's objects and HUD are still in place.
  SaveProgress();
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchParent();
}

bool HiddenView::OnNormalMouseUp(const TPoint& point) {
  // Asked before anything can return, so the carry is over even when the feedback layer takes the
  // release.
  const bool dragEnds = mItemCarry.Release();
  if (mScene.mFeedback->OnMouseUp(point)) return true;
  // Only a drag drops the item where the pointer is. After a plain click the item stays in hand
  // for the next press.
  if (dragEnds && mInventory.GetPickedSlot() >= 0) {
    mInventory.LetGoOfItem(point);
    return true;
  }
  HandleHudRelease(point, true);
  return false;
}

// The HUD turns the release into a code and Route runs the matching action. When normal is false,
// as for an exhausted heroine or during the intro, the menu, map, journal and portrait still work,
// but the journal opens without the HUD's values and a battery press does nothing.
void HiddenView::HandleHudRelease(const TPoint& point, bool normal) {
  HudClicks()
      .Menu([this] { OpenPause(); })
      .Map([this] { LeaveForMap(); })
      .Journal([this, normal] { OpenJournal(normal); })
      .Portrait([this] { mScene.mFeedback->ShowLastThought(); })
      .Hint([this, normal] {
        // Outside the normal state the charge the HUD took is given back.
        if (normal)
          ActivateHint();
        else
          mScene.mHud->SetHintChargeMeter(1);
      })
      .Battery([this, normal] {
        if (normal) ActivateBattery();
      })
      .Route(mScene.mHud->OnMouseUp(point));
}

bool HiddenView::OnNormalMouseMove(const TPoint& point) {
  // The light, the cursors and the carried item follow the pointer before the feedback layer or
  // the HUD can claim the move, or they would stick at the edge of a panel.
  mPatrolAndLight.FollowPointer(point);
  EvolveMouseOverAnim(point);
  EvolveInventoryMove(point);
  mItemCarry.Move(point);
  EvolvePuzzleMove(point);
  if (mScene.mFeedback->OnMouseMove(point)) return true;
  if (mScene.mHud->OnMouseMove(point)) {
    // Over the HUD the door cursor that EvolveMouseOverAnim may just have shown is taken away
    // again.
    ClearPortalMouseIcon();
    return true;
  }
  return false;
}

bool HiddenView::OnTutorialMouseDown(const TPoint& point) {
  // The press unfreezes time and then acts as a normal one. If a popup is still up, EvolveNormal
  // brings the tutorial state back on the next frame.
  SetState(kNormal);
  // Asked before the feedback layer sees the press, and passed on so that a press that only closed
  // the popup is not counted as a miss.
  const bool closesPopup = mScene.mFeedback->IsPopup();
  if (mScene.mFeedback->OnMouseDown(point)) return true;
  return OnNormalMouseDown(point, closesPopup);
}

bool HiddenView::OnTutorialMouseUp(const TPoint& point) {
  if (mScene.mFeedback->OnMouseUp(point)) {
    // The handler of the release may itself have changed the state, which must not be overwritten.
    if (mState == kTutorial) SetState(kNormal);
    return true;
  }
  // In the tutorial the journal opens through the script's DoModal.
  return HudClicks()
      .Map([this] { LeaveForMap(); })
      .Journal([this] { screenservices::DoModal(this, screenscripts::kJournal); })
      .Menu([this] { OpenPause(); })
      .Route(mScene.mHud->OnMouseUp(point));
}

bool HiddenView::OnTutorialMouseMove(const TPoint& point) {
  mPatrolAndLight.FollowPointer(point);
  EvolveMouseOverAnim(point);
  EvolveInventoryMove(point);
  if (!mScene.mFeedback->OnMouseMove(point) && !mScene.mHud->OnMouseMove(point)) {
    EvolvePuzzleMove(point);
    ClearPortalMouseIcon();
  }
  return true;
}

bool HiddenView::OnIntroMouseDown(const TPoint& point) {
  if (mScene.mFeedback->OnMouseDown(point)) return true;
  // The code the HUD returns is dropped, so the tabs cannot be switched during the intro.
  mScene.mHud->OnMouseDown(point);
  return HudHits(point);
}

// With cheats enabled, a press in the bottom right corner, from x 790 and y 590 on, opens the
// result dialog as a skip. The keys are set before the dialog's script is opened. The press is not
// used up here and goes on through the normal tests.
void HiddenView::CheckDeveloperSkip(const TPoint& point) {
  if (!Settings::mInstance__ || !Settings::mInstance__->IsCheatEnabled()) return;
  if (point.x < 790 || point.y < 590) return;
  gamestate::Set("minigame_won", 0);
  gamestate::Set("minigame_skip", 1);
  gamestate::Set("minigame_skip_bodytext", "minigame_skip_general");
  screenservices::OpenModalScript(screenscripts::kResultDialog);
  gamestate::Set("hog_progress_level", "");
}

// ---- Clicks, misses, chains, hints and collectibles ----

void HiddenView::EnterComboState() { SetState(kCombo); }

void HiddenView::EnterExhaustedState() { SetState(kExhausted); }

void HiddenView::EnterNormalState() { SetState(kNormal); }

bool HiddenView::IsNormalState() const { return mState == kNormal; }

void HiddenView::HandleClick(int index) { mClicks.HandleClick(index); }

void HiddenView::InitStateExhausted() { mClicks.InitStateExhausted(); }

// No result comes back, unlike from EvolveTrigger and EvolveDoorOpen, so this call does not itself
// end the state.
void HiddenView::EvolveExhausted() { mClicks.EvolveExhausted(); }

void HiddenView::IdentifyCombo() { mClicks.IdentifyCombo(); }

bool HiddenView::IsComboAble(int index) const { return mClicks.IsComboAble(index); }

void HiddenView::InitStateCombo() { mClicks.InitStateCombo(); }

void HiddenView::AddConnected(const std::shared_ptr<HiddenObject>& object) { mClicks.AddConnected(object); }

void HiddenView::EvolveConnections(const TPoint& pointer) { mClicks.EvolveConnections(pointer); }

bool HiddenView::OnComboMouseMove(const TPoint& point) { return mClicks.OnComboMouseMove(point); }

bool HiddenView::OnComboMouseUp(const TPoint& point) { return mClicks.OnComboMouseUp(point); }

void HiddenView::FadeCombo() { mClicks.FadeCombo(); }

// The chain's timer ran out: the view's own release ends it.
void HiddenView::EvolveCombo() {
  // Goes through OnMouseUp and not straight to the piece, so the release follows the current state
  // like a real one. The point 0, 0 is only a filler, as there is no pointer event behind it.
  if (mClicks.EvolveCombo()) OnMouseUp(TPoint(0, 0));
}

void HiddenView::EvolveComboFadeInNormalState() { mClicks.EvolveComboFadeInNormalState(); }

void HiddenView::InitComboTextFx() { mClicks.InitComboTextFx(); }

void HiddenView::AddComboTextFx(int which, TVec2 position, str text) {
  mClicks.AddComboTextFx(which, position, std::move(text));
}

void HiddenView::ActivateHint() { mClicks.ActivateHint(); }

void HiddenView::EvolveHint() { mClicks.EvolveHint(); }

void HiddenView::InitHintItem() { mClicks.InitHintItem(); }

void HiddenView::InitBell() { mClicks.InitBell(); }

void HiddenView::AddBattery(int index) { mClicks.AddBattery(index); }

void HiddenView::AddBell(int index) { mClicks.AddBell(index); }

void HiddenView::ActivateBattery() { mScene.mHud->ActivateBattery(); }

// ---- The patrol, its door and the light ----

void HiddenView::InitPatrol(TLuaTable& level) { mPatrolAndLight.InitPatrol(level, AnimationClock()); }

void HiddenView::ShowDoorOpen(bool show) { mPatrolAndLight.ShowDoorOpen(show); }

// Called by EvolveNormal once the state is set: the clicks piece prepares for the open door before
// the patrol starts its part.
void HiddenView::InitStateDoorOpen() {
  mClicks.InitStateDoorOpen();
  mPatrolAndLight.InitStateDoorOpen();
}

void HiddenView::EvolveDoorOpen() {
  // The patrol says when the door scene is over; until then neither presses nor releases reach the
  // scene.
  if (mPatrolAndLight.EvolveDoorOpen()) SetState(kNormal);
}

bool HiddenView::OnDoorOpenMouseMove(const TPoint& point) {
  mPatrolAndLight.FollowPointer(point);
  return false;
}

// True only while the door state lasts, so it has to be asked before EvolveDoorOpen returns the
// scene to normal.
bool HiddenView::IsCaught() { return mState == kDoorOpen && mPatrolAndLight.IsFadedOut(); }

void HiddenView::InitFade() { mPatrolAndLight.InitFade(); }

void HiddenView::PresetLightSwitches(TLuaTable& level) { mPatrolAndLight.PresetLightSwitches(level); }

void HiddenView::InitLightSources(TLuaTable& level) { mPatrolAndLight.InitLightSources(level); }

void HiddenView::ShowLightSources(bool show) { mPatrolAndLight.ShowLightSources(show); }

// ---- Triggers, rooms and portals ----

void HiddenView::InitTrigger(TLuaTable& level) { mRoomsAndTriggers.InitTrigger(level); }

// The popup is opened first and the state set after it, because the state's entry action works on
// the open popup. False means that no popup opened, and the state stays as it was.
bool HiddenView::TriggerEvent(int index) {
  if (!mRoomsAndTriggers.TriggerEvent(index)) return false;
  SetState(kTrigger);
  return true;
}

// The popup stops the chain in progress and the puzzle cursor.
void HiddenView::InitStateTrigger() {
  mClicks.DropChain();
  mInventory.HidePuzzleCursor();
  mRoomsAndTriggers.InitStateTrigger();
}

void HiddenView::EvolveTrigger() {
  // The piece reports the closing once its popup is gone, and only then does the scene take
  // presses again.
  if (mRoomsAndTriggers.EvolveTrigger()) SetState(kNormal);
}

bool HiddenView::OnTriggerMouseDown(const TPoint& point) { return mRoomsAndTriggers.OnTriggerMouseDown(point); }

bool HiddenView::OnTriggerMouseUp(const TPoint& point) {
  mRoomsAndTriggers.OnTriggerMouseUp(point);
  // The popup has had the release, yet it is reported as not taken.
  return false;
}

bool HiddenView::OnTriggerMouseMove(const TPoint& point) {
  mRoomsAndTriggers.OnTriggerMouseMove(point);
  mPatrolAndLight.FollowPointer(point);
  return false;
}

void HiddenView::InitPortal(TLuaTable& level) { mRoomsAndTriggers.InitPortal(level); }

bool HiddenView::EvolvePortal(const TPoint& point) { return mRoomsAndTriggers.EvolvePortal(point); }

// Serves the save as well, which calls it through HiddenSave::Pieces to return to the saved room.
void HiddenView::ShowRoom(int room) { mRoomsAndTriggers.ShowRoom(room); }

void HiddenView::InitMouseOverAnim() { mRoomsAndTriggers.InitMouseOverAnim(); }

void HiddenView::EvolveMouseOverAnim(const TPoint& point) { mRoomsAndTriggers.EvolveMouseOverAnim(point); }

void HiddenView::ClearPortalMouseIcon() { mRoomsAndTriggers.ClearPortalMouseIcon(); }

// ---- Inventory and puzzles ----

void HiddenView::InitInventory(TLuaTable& level) { mInventory.InitInventory(level); }

void HiddenView::AddInventory(str name, std::shared_ptr<TTexture> icon, str iconName, int objectIndex) {
  mInventory.AddInventory(std::move(name), std::move(icon), std::move(iconName), objectIndex);
}

void HiddenView::AddInventory(const std::shared_ptr<HiddenObject>& object) { mInventory.AddInventory(object); }

void HiddenView::RemoveInventory(int slot) { mInventory.RemoveInventory(slot); }

// A slot of -1 puts the item in hand down without choosing another.
void HiddenView::PickInventory(int slot) { mInventory.PickInventory(slot); }

bool HiddenView::EvolveInventoryPick(const TPoint& point) { return mInventory.EvolveInventoryPick(point); }

void HiddenView::EvolveInventoryMove(const TPoint& point) { mInventory.EvolveInventoryMove(point); }

void HiddenView::EvolveInventory() { mInventory.EvolveInventory(); }

void HiddenView::UpdateInventory(int slot) { mInventory.UpdateInventory(slot); }

void HiddenView::UpdateInventoryPage() { mInventory.UpdateInventoryPage(); }

void HiddenView::SetInventoryVisible(bool visible) { mInventory.SetInventoryVisible(visible); }

void HiddenView::SetTabPage(int tab) { mInventory.SetTabPage(tab); }

// Takes the code the HUD returned for a press; true means that the press switched tabs and is used
// up.
bool HiddenView::HandleTabChange(int hudCode) { return mInventory.HandleTabChange(hudCode); }

void HiddenView::EvolveReturnTab() { mInventory.EvolveReturnTab(); }

void HiddenView::OnBtnArrowLeftClick() { mInventory.OnBtnArrowLeftClick(); }

void HiddenView::OnBtnArrowRightClick() { mInventory.OnBtnArrowRightClick(); }

void HiddenView::InitPuzzle(TLuaTable& level) { mInventory.InitPuzzle(level); }

void HiddenView::EvolvePuzzleMove(const TPoint& point) { mInventory.EvolvePuzzleMove(point); }

bool HiddenView::EvolvePuzzleDown(const TPoint& point) { return mInventory.EvolvePuzzleDown(point); }

// Only asks and changes nothing, as its const shows; ActivateNextPuzzle is the call that moves the
// puzzles on.
bool HiddenView::CheckPuzzleRequirement(int index) const { return mInventory.CheckPuzzleRequirement(index); }

bool HiddenView::CheckPuzzleRequirementInPossession(int index) const {
  return mInventory.CheckPuzzleRequirementInPossession(index);
}

void HiddenView::ActivateNextPuzzle(int index) { mInventory.ActivateNextPuzzle(index); }

void HiddenView::HidePuzzleMouseAnim() { mInventory.HidePuzzleMouseAnim(); }

void HiddenView::SetIndicator(bool visible, int x, int y, float degrees) {
  mInventory.SetIndicator(visible, x, y, degrees);
}

void HiddenView::ShowArrow(const char* name, bool show) {
  TWindow* button = GetChildWindow(name, -1);
  if (!button) return;
  // Sets or clears the visible bit alone, so the button's other flags keep their values. A window
  // without such a button is left as it is by the test above.
  button->SetFlags(show ? button->GetFlags() | kWindowVisible : button->GetFlags() & ~kWindowVisible);
}

// This and RestoreInventory answer the save's Pieces interface, so the save needs to know nothing
// of the inventory piece.
void HiddenView::SaveInventory(HogProgress& record) const { mInventory.SaveProgress(record); }

// Returns the number of slots filled, which the save writes to the log.
int HiddenView::RestoreInventory(const HogProgress& record) { return mInventory.RestoreProgress(record); }
