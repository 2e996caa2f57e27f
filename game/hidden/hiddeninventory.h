#pragma once
// The scene inventory and its puzzles, as a piece of the scene view: items
// found in the scene or handed out by the level table fill ten slots shown
// four at a time on the HUD's inventory tab from x 295 every 90 pixels at
// y 560; an item picked up from its slot hangs on the pointer and solves the
// puzzle object it fits, which puts other objects away or reveals them. The
// HUD's tabs switch between the object list and the inventory. What it needs
// of the view beyond the shared scene (a revealed object's trigger, the
// arrow buttons) it asks through HiddenInventory::Host. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/hidden/hiddenscene.h"

class TAnimatedSprite;
class TLuaTable;
class TSprite;
class TTexture;
struct HogProgress;

class HiddenInventory {
 public:
  static constexpr int kMaxInventory = 10;
  static constexpr int kInventoryShown = 4;
  static constexpr int kReturnTabMs = 1500;
  struct Slot {
    str mName;
    str mIcon;
    std::shared_ptr<TSprite> mSprite;
    int mCount = 0;
    // The scene object that gave the item; -1 for the level table's.
    int mObjectIndex = -1;
  };
  // What the inventory asks of the view.
  class Host {
   public:
    // A puzzle revealed the object as found: its trigger may fire.
    virtual bool TriggerEvent(int index) = 0;
    // Shows or hides the view's arrow button of the name.
    virtual void ShowArrow(const char* name, bool show) = 0;

   protected:
    ~Host() = default;
  };

  HiddenInventory(HiddenScene& scene, Host& host) : mScene(scene), mHost(host) {}

  // Slots.
  void InitInventory(TLuaTable& level);
  void AddInventory(str name, std::shared_ptr<TTexture> icon, str iconName, int objectIndex);
  // An inventory-type object found: it falls towards its new slot.
  void AddInventory(const std::shared_ptr<HiddenObject>& object);
  // An inventory-type object found: the inventory tab for 1500 ms.
  void TakeIntoInventory(int index, bool withSound);
  void RemoveInventory(int slot);
  void ClearInventory();
  void PickInventory(int slot);
  void EvolveInventory();
  void UpdateInventory(int slot);
  void UpdateInventoryPage();
  void SetInventoryVisible(bool visible);
  void OnBtnArrowLeftClick();
  void OnBtnArrowRightClick();
  // The mid-scene save's part; RestoreProgress gives the slots filled.
  void SaveProgress(HogProgress& record) const;
  int RestoreProgress(const HogProgress& record);

  // Tabs: 0 the object list, 1 the inventory.
  void SetTabPage(int tab);
  bool HandleTabChange(int hudCode);
  void EvolveReturnTab();

  // Picking and carrying.
  bool EvolveInventoryPick(const TPoint& point);
  void EvolveInventoryMove(const TPoint& point);
  // An item dragged with the button held and let go: used on the puzzle
  // there as a press would, else (and when it does not fit) back in the
  // inventory.
  void LetGoOfItem(const TPoint& point);

  // Puzzles.
  void InitPuzzle(TLuaTable& level);
  void InitPointer();
  void EvolvePuzzleMove(const TPoint& point);
  bool EvolvePuzzleDown(const TPoint& point);
  bool CheckPuzzleRequirement(int index) const;
  bool CheckPuzzleRequirementInPossession(int index) const;
  void ActivateNextPuzzle(int index);
  void HidePuzzleMouseAnim();
  void HidePuzzleCursor();
  void SetIndicator(bool visible, int x, int y, float degrees);

  // Null outside the used slots.
  const Slot* GetInventory(int slot) const;
  int GetNumInventory() const { return mNumInventory; }
  int GetInventoryPage() const { return mInventoryPage; }
  int GetTab() const { return mTab; }
  int GetPickedSlot() const { return mPickedSlot; }
  int GetReturnTab() const { return mReturnTab; }
  const HiddenCursorAnim& GetPuzzleCursor() const { return mPuzzleCursor; }
  const std::shared_ptr<TAnimatedSprite>& GetPointer() const { return mPointer; }

 private:
  void SetCountLabel(Slot& slot, float scale);
  void PressPuzzle(int index);

  HiddenScene& mScene;
  Host& mHost;
  std::array<Slot, kMaxInventory> mSlots;
  int mNumInventory = 0;
  int mInventoryPage = 0;
  int mPickedSlot = -1;
  int mTab = 0;
  // The tab to go back to after a pick-up, -1 none.
  int mReturnTab = 0;
  int mReturnTabTimer = 0;
  HiddenCursorAnim mPuzzleCursor;
  std::shared_ptr<TAnimatedSprite> mPointer;
};
