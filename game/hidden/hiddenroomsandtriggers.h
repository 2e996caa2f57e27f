#pragma once
// The evidence popups, rooms and portals of a scene, as a piece of the scene
// view. A trigger named after an object fires when that object is found (or
// revealed as found by a puzzle): the heroine thinks its line and, with a
// picture, the evidence popup shows while the particles stand still, and the
// profile records the evidence as "found_<picture's file name>". A scene's
// objects belong to the room of their assets folder; portal objects switch
// rooms, with the door cursor over them. The piece reports the popup's
// opening and closing to the view through return values; the view's state
// machine decides. Main thread only.
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/hidden/hiddenscene.h"

class TLuaTable;
class TriggerPopups;

class HiddenRoomsAndTriggers {
 public:
  static constexpr int kTriggerLayer = 2000;
  struct Portal {
    int mObject = -1;
    int mRoom = -1;
  };

  explicit HiddenRoomsAndTriggers(HiddenScene& scene);
  ~HiddenRoomsAndTriggers();

  // The popup's close countdown for a first press at time shown (ms since
  // it opened): at 2000 ms after it opened, or 500 ms after a later press.
  static int TriggerCloseDelay(int shown);
  void InitTrigger(TLuaTable& level);
  // The found object's trigger; true when its popup opened.
  bool TriggerEvent(int index);
  void InitStateTrigger();
  // A frame of the popup; true when it closed.
  bool EvolveTrigger();
  bool OnTriggerMouseDown(const TPoint& point);
  void OnTriggerMouseUp(const TPoint& point);
  void OnTriggerMouseMove(const TPoint& point);

  void InitPortal(TLuaTable& level);
  // A press on a portal: true when it took the player to its room.
  bool EvolvePortal(const TPoint& point);
  void ShowRoom(int room);
  void InitMouseOverAnim();
  void EvolveMouseOverAnim(const TPoint& point);
  void ClearPortalMouseIcon();

  const std::vector<Portal>& GetPortals() const { return mPortals; }
  const HiddenCursorAnim& GetDoorCursor() const { return mDoorCursor; }
  const TriggerPopups* GetTriggerPopups() const { return mTriggers.get(); }
  int GetActiveTrigger() const { return mActiveTrigger; }

 private:
  void CloseTrigger();
  void RecordEvidence(const str& picture);
  // The portal under the point, null when none.
  const Portal* PortalAt(const TPoint& point) const;

  HiddenScene& mScene;
  std::unique_ptr<TriggerPopups> mTriggers;
  int mActiveTrigger = -1;
  std::vector<Portal> mPortals;
  HiddenCursorAnim mDoorCursor;
};
