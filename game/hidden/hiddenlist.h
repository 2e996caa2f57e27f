#pragma once
// The object list of a hidden-object screen, the window "HiddenList" (the
// child "list" of the game window): the names still to be found in rows
// and columns below the scene, each crossed out once its last object is
// found and replaced by the first waiting name, and the magnifying glass
// whose lens shows the silhouette of the entry clicked last, which the
// scene's hint uses. The entries and the lens live in the scene view's
// sprite tree; the window only takes the mouse, in coordinates in which
// its top edge lies at screen y 502. It reports nothing to its parent; it
// tells the game window which object the lens shows, and the heads-up
// display how many names are left. Main thread only.
#include <memory>
#include <vector>

#include "core/ui/window.h"
#include "game/hidden/hiddenlistitem.h"

class HiddenGame;
class TLuaTable;

class HiddenList : public TWindow {
  VODAD_WINDOW_CLASS(HiddenList, TWindow)

 public:
  // Screen geometry of the cells and the lens.
  static constexpr int kCellsLeft = 229;
  static constexpr int kCellsTop = 535;
  static constexpr int kCellsWidth = 392;
  static constexpr int kCellsHeight = 66;
  static constexpr int kWindowTop = 502;
  static constexpr int kDefaultRows = 3;
  static constexpr int kDefaultColumns = 4;

  HiddenList();
  ~HiddenList() override;

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  void SetParent(HiddenGame* game) { mGame = game; }
  void Init(TLuaTable& level);
  void LoadObjects(const std::vector<std::shared_ptr<HiddenObject>>& objects, TLuaTable& level);
  void Evolve();

  // Every entry is done (also an empty list).
  bool IsComplete() const;
  bool IsObjectOnActiveList(const str& name) const;
  // -1 takes the lens off.
  void SetFocus(int index);
  void FocusFirst();
  void SetVisible(bool visible);

  int GetRows() const { return mRows; }
  int GetColumns() const { return mColumns; }
  int GetFocusedItem() const { return mFocusedItem; }
  int GetFocusedObject() const { return mFocusedObject; }
  const std::vector<std::shared_ptr<HiddenListItem>>& GetItems() const { return mItems; }
  const std::shared_ptr<HiddenHintItem>& GetHintItem() const { return mHintItem; }
  const std::shared_ptr<TSprite>& GetRoot() const { return mRoot; }

 private:
  void InitItems(const std::vector<std::shared_ptr<HiddenObject>>& objects);
  void InitOrder(TLuaTable& level);
  void InitPositions();
  void SwapContents(HiddenListItem& a, HiddenListItem& b);
  void HandOverPlace(size_t index);
  bool IsInBox(const HiddenListItem& item, const TPoint& point) const;
  // Puts the entry's next object into the lens.
  void ShowInLens(int index);
  void SetMagnifiedObject(int objectIndex);
  void ReportItemsLeft(int count);
  TClock* AnimationClock();

  std::vector<std::shared_ptr<HiddenListItem>> mItems;
  std::shared_ptr<HiddenHintItem> mHintItem;
  std::shared_ptr<TSprite> mRoot;
  HiddenGame* mGame = nullptr;
  int mColumns = kDefaultColumns;
  int mRows = kDefaultRows;
  unsigned mDoneCount = 0;
  int mFocusedItem = -1;
  int mFocusedObject = -1;
};
