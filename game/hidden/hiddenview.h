#pragma once
// The window in which a hidden-object scene is played, "HiddenView" (the
// child "view" of the game window). Everything it shows is a sprite under
// one root that it draws: the scene objects, the heads-up display, the
// feedback layer, the object list's entries, darkness and lightning, and
// its own effects (chain halos and lines, texts, the hint magnifier, the
// sleep animation). A state machine decides what a press does:
//   0 normal        the press goes to the prompts, the HUD, then the objects
//   1 combo chain   a drag over same-named objects strings them together
//   2 exhausted     after more than four quick misses: 5 s of sleep
//   3 evidence      a trigger's popup shows
//   4 door open     the patrol stands at the door
//   5 tutorial      the feedback layer shows a popup; game time is frozen
//   6 intro         the countdown of a timed scene
//   7 over          every object is done; the scene ends shortly
// The game window loads it (LoadObjects, Init, LoadProgress), evolves it
// every frame and asks IsComplete and IsCaught. The view reports nothing to
// its parent window; it writes the scene's counters and the
// "ConnectTheDotsExit" report into the game-state store. It offers its
// script HiddenViewSaveProgress, HiddenViewUnregisterSaveScript and the
// inventory arrows HiddenViewOnBtnArrowLeftClick and ...RightClick. While a
// script may save it, the way out of the program saves it too.
// Main thread only.
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/ui/window.h"
#include "game/core/wayout.h"
#include "game/hidden/hiddenclicksandcombos.h"
#include "game/hidden/hiddeninventory.h"
#include "game/hidden/hiddenobject.h"
#include "game/hidden/hiddenpatrolandlight.h"
#include "game/hidden/hiddenroomsandtriggers.h"
#include "game/hidden/hiddensave.h"
#include "game/hidden/hiddenscene.h"
#include "game/hud/carrygesture.h"

class ExtendedText;
class GameHud;
class HiddenFeedback;
class HiddenGame;
class TClock;
class TLuaTable;
class TTexture;
struct HogProgress;

class HiddenView : public TWindow,
                   private UnsavedProgress,
                   private HiddenSave::Pieces,
                   private HiddenInventory::Host,
                   private HiddenClicksAndCombos::Host {
  VODAD_WINDOW_CLASS(HiddenView, TWindow)

 public:
  enum EViewState : int {
    kNormal = 0,
    kCombo = 1,
    kExhausted = 2,
    kTrigger = 3,
    kDoorOpen = 4,
    kTutorial = 5,
    kIntro = 6,
    kOver = 7,
  };
  static constexpr int kIntroMs = 5000;
  // The flags the feedback layer's tutorial scripts read: reset for every
  // scene, kept per player by the save.
  static constexpr const char* kSceneFlags[] = {
      "only_puzzle_left", "room_id",          "portal_used",  "clicked",        "num_found",
      "num_missclick",    "combo_remind",     "hintused",     "battery_used",   "tab_change",
      "inventory_found",  "cur_tab",          "inventory_picked_up", "combo_strung", "mag_glass_used",
      "one_item_left",    "puzzle_item_clicked", "red_item_clicked", "num_object_chained"};

  HiddenView();
  ~HiddenView() override;

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // Loading, in the order the game window calls it.
  void SetOwner(HiddenGame* owner) { mScene.mOwner = owner; }
  void LoadObjects(const std::vector<std::shared_ptr<HiddenObject>>& objects);
  void Init(TLuaTable& level);
  void LoadProgress();

  // A view its game window never loaded (its scene failed to set up)
  // takes no event and does not evolve.
  bool IsLoaded() const { return mScene.mHud && mScene.mFeedback; }
  void Evolve();
  bool IsComplete();
  bool IsCaught();
  void SetState(int state);
  int GetState() const { return mState; }

  void AddSprite(std::shared_ptr<TSprite> sprite);
  GameHud* GetHud() const { return mScene.mHud.get(); }
  // The HUD's batteries, and its power reserve in thousandths of a cell.
  int GetNumBattery() const;
  int GetNumReserve() const;
  int GetHighCombo() const { return mScene.mHighCombo; }
  int GetComboScore() const { return mScene.mComboScore; }
  int GetMissedClicks() const { return mScene.mMissedClicks; }
  int GetHintsUsed() const { return mScene.mHintsUsed; }
  int GetItemsFound() const { return mScene.mItemsFound; }
  // The shortest chain that counts (1; a tutorial raises it).
  void SetMinChain(int n) { mClicks.SetMinChain(n); }
  int GetRoom() const { return mScene.mRoom; }
  int GetTimeMode() const { return mTimeMode; }
  int GetNumInventory() const { return mInventory.GetNumInventory(); }
  HiddenFeedback* GetFeedback() const { return mScene.mFeedback.get(); }
  const std::shared_ptr<TSprite>& GetRoot() const { return mScene.mRoot; }
  const std::shared_ptr<ExtendedText>& GetBanner() const { return mBannerText; }

  // Scene set-up queries (also for the tests).
  int SearchObjectByName(const str& name) const;
  int CountObject(unsigned state) const;
  bool IsOnlyPuzzleLeft() const;
  int PresetObjects(TLuaTable& level, int num);
  void RandomActivateObjects(int n);
  void IdentifyCombo();
  bool IsComboAble(int index) const;
  int CountCombo() const { return CountObject(HiddenObject::kChained); }
  void InitHintItem();
  void InitBell();
  // The hint of the HUD's hint button: the magnifier on the list's focus.
  void ActivateHint();

  // The mid-scene save (bound to Lua). Once the scene is saved or finished
  // (UnregisterSaveScript) neither a script nor the way out saves it again.
  void SaveProgress();
  void UnregisterSaveScript();
  void OnBtnArrowLeftClick();
  void OnBtnArrowRightClick();
  void HidePuzzleMouseAnim();

  // Inventory and puzzles (mInventory).
  using Inventory = HiddenInventory::Slot;
  using MouseAnim = HiddenCursorAnim;
  void AddInventory(str name, std::shared_ptr<TTexture> icon, str iconName, int objectIndex);
  void RemoveInventory(int slot);
  bool CheckPuzzleRequirement(int index) const;
  bool CheckPuzzleRequirementInPossession(int index) const;
  void ActivateNextPuzzle(int index);
  void SetIndicator(bool visible, int x, int y, float degrees);
  // 0 the object list, 1 the inventory.
  void SetTabPage(int tab);

  // The pieces, for the tests that drive them through the view.
  HiddenPatrolAndLight& GetPatrolAndLight() { return mPatrolAndLight; }
  const HiddenRoomsAndTriggers& GetRoomsAndTriggers() const { return mRoomsAndTriggers; }
  const HiddenInventory& GetSceneInventory() const { return mInventory; }
  const HiddenClicksAndCombos& GetClicksAndCombos() const { return mClicks; }

 private:
  void SaveOnTheWayOut() override;

  using ComboTextFx = HiddenClicksAndCombos::ComboTextFx;

  // Construction and loading.
  void RegisterLuaGlobals();
  void InitHud();
  void SetFoundObjects(TLuaTable& level);
  void ExcludeObjects(TLuaTable& level);
  void InitTimeMode(TLuaTable& level);
  void InitLighting(TLuaTable& level);
  void InitComboTextFx();

  // State machine and input dispatch.
  void EnterState(int state);
  void EvolveNormal();
  void EvolveIntro();
  void EvolveOver();
  bool OnNormalMouseUp(const TPoint& point);
  bool OnNormalMouseMove(const TPoint& point);
  // The HUD code of a release: normal is the normal state's table.
  void HandleHudRelease(const TPoint& point, bool normal);
  bool OnTutorialMouseDown(const TPoint& point);
  bool OnTutorialMouseUp(const TPoint& point);
  bool OnTutorialMouseMove(const TPoint& point);
  bool OnIntroMouseDown(const TPoint& point);
  void OpenPause();
  void OpenJournal(bool withHudValues);
  void LeaveForMap();
  void CheckDeveloperSkip(const TPoint& point);
  bool HudHits(const TPoint& point);
  TDrawSpec RootSpec() const;
  TClock* AnimationClock();
  int FrameTime() const;

  // Clicks, misses, chains, hints and collectibles (mClicks). A press that
  // closed a tutorial popup goes on to the scene, but on nothing there it
  // is no miss.
  bool OnNormalMouseDown(const TPoint& point, bool closedPopup = false);
  void HandleClick(int index);
  void InitStateExhausted();
  void EvolveExhausted();
  bool OnExhaustedMouseDown(const TPoint& point);
  bool OnExhaustedMouseMove(const TPoint& point);
  void InitStateCombo();
  void AddConnected(const std::shared_ptr<HiddenObject>& object);
  void EvolveConnections(const TPoint& pointer);
  bool OnComboMouseMove(const TPoint& point);
  bool OnComboMouseUp(const TPoint& point);
  void FadeCombo();
  void EvolveCombo();
  void EvolveComboFadeInNormalState();
  void AddComboTextFx(int which, TVec2 position, str text);
  void EvolveHint();
  void AddBattery(int index);
  void AddBell(int index);
  void ActivateBattery();
  str CurrentLevel() const;
  // The state machine, as the clicks see it.
  void EnterComboState() override;
  void EnterExhaustedState() override;
  void EnterNormalState() override;
  bool IsNormalState() const override;

  // Inventory and puzzles (mInventory).
  void InitInventory(TLuaTable& level);
  void AddInventory(const std::shared_ptr<HiddenObject>& object);
  bool EvolveInventoryPick(const TPoint& point);
  void EvolveInventoryMove(const TPoint& point);
  void EvolveInventory();
  void UpdateInventory(int slot);
  void UpdateInventoryPage() override;
  void SetInventoryVisible(bool visible);
  bool HandleTabChange(int hudCode);
  void EvolveReturnTab();
  void InitPuzzle(TLuaTable& level);
  void EvolvePuzzleMove(const TPoint& point);
  bool EvolvePuzzleDown(const TPoint& point);
  void PickInventory(int slot);
  void ShowArrow(const char* name, bool show) override;

  // Triggers, rooms and portals (mRoomsAndTriggers).
  void InitTrigger(TLuaTable& level);
  bool TriggerEvent(int index) override;
  void EvolveTrigger();
  bool OnTriggerMouseDown(const TPoint& point);
  bool OnTriggerMouseUp(const TPoint& point);
  bool OnTriggerMouseMove(const TPoint& point);
  void InitStateTrigger();
  void InitPortal(TLuaTable& level);
  bool EvolvePortal(const TPoint& point);
  void ShowRoom(int room) override;
  void InitMouseOverAnim();
  void EvolveMouseOverAnim(const TPoint& point);
  void ClearPortalMouseIcon();

  // The patrol, its door and the light (mPatrolAndLight).
  void InitPatrol(TLuaTable& level);
  void ShowDoorOpen(bool show);
  // The guard stands at the door: the chain in progress is dropped.
  void InitStateDoorOpen();
  void EvolveDoorOpen();
  bool OnDoorOpenMouseMove(const TPoint& point);
  void InitFade();
  void PresetLightSwitches(TLuaTable& level);
  void InitLightSources(TLuaTable& level);
  void ShowLightSources(bool show);

  // The inventory's part of the mid-scene save.
  void SaveInventory(HogProgress& record) const override;
  int RestoreInventory(const HogProgress& record) override;

 private:
  // What the pieces share, then the pieces.
  HiddenScene mScene;
  HiddenPatrolAndLight mPatrolAndLight;
  HiddenRoomsAndTriggers mRoomsAndTriggers;
  HiddenInventory mInventory;
  HiddenClicksAndCombos mClicks;
  HiddenSave mSave;

  int mState = kNormal;
  CarryGesture mItemCarry;
  str mSceneType;
  int mStoryLevel = 0;
  int mOverDelay = 5;
  std::shared_ptr<TSprite> mLighting;
  str mLightingImage;
  std::shared_ptr<ExtendedText> mBannerText;
  int mIntroTimer = 0;
  int mIntroStep = 0;
  int mTimeMode = 0;
};
