#pragma once
// What the scene view shares with its pieces (clicks, inventory, rooms,
// patrol and light, save): the scene objects, the sprite root everything is
// drawn under, the HUD, the feedback layer, the game window, the room shown
// and the scene's counters. The view owns it and fills it while it loads;
// each piece holds a reference to it and keeps the rest of its state to
// itself. Main thread only.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "game/hidden/hiddenobject.h"

class GameHud;
class HiddenFeedback;
class HiddenGame;
class TAnimatedSprite;
class TSprite;

// A cursor sprite that follows the pointer, mYOffset pixels below it.
struct HiddenCursorAnim {
  std::shared_ptr<TAnimatedSprite> mSprite;
  float mYOffset = 0;
};

struct HiddenScene {
  // In scene order; the game window built them.
  std::vector<std::shared_ptr<HiddenObject>> mObjects;
  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<GameHud> mHud;
  std::shared_ptr<HiddenFeedback> mFeedback;
  // Not owned.
  HiddenGame* mOwner = nullptr;
  int mRoom = 0;

  // The counters the save keeps and the game window reads.
  int mItemsFound = 0;
  int mHintsUsed = 0;
  int mMissedClicks = 0;
  int mHighCombo = 0;
  int mComboScore = 0;

  // Each object belongs to the room of its assets folder.
  bool IsInRoomShown(const HiddenObject& object) const { return object.GetFolderIndex() == mRoom; }
  bool AllObjectsComplete() const {
    return std::all_of(mObjects.begin(), mObjects.end(), [](const auto& o) { return o->IsComplete(); });
  }
  int CountObjects(unsigned state) const {
    return int(std::count_if(mObjects.begin(), mObjects.end(),
                             [state](const auto& o) { return o->GetState() == state; }));
  }
  // The index of the first object of the name, -1 when none has it.
  int SearchObjectByName(const str& name) const {
    for (size_t i = 0; i < mObjects.size(); ++i)
      if (mObjects[i]->GetName() == name) return int(i);
    return -1;
  }
};
