// Evidence popups, rooms and portals: a stand-in until they are built. The
// view answers as a scene without them: no trigger fires and the scene has
// one room.
#include "game/hidden/hiddenscreens.h"
#include "game/hidden/hiddenview.h"

void HiddenView::InitTrigger(TLuaTable&) {}

bool HiddenView::TriggerEvent(int) { return false; }

void HiddenView::EvolveTrigger() {}

bool HiddenView::OnTriggerMouseDown(const TPoint&) { return false; }

bool HiddenView::OnTriggerMouseUp(const TPoint&) { return false; }

bool HiddenView::OnTriggerMouseMove(const TPoint&) { return false; }

void HiddenView::InitPortal(TLuaTable&) {}

bool HiddenView::EvolvePortal(const TPoint&) { return false; }

// With one room every object belongs to it: hidden objects stay hidden,
// done ones keep their look, every other is shown.
void HiddenView::ShowRoom(int room) {
  hidden::SetStateInt("room_id", room);
  mRoom = room;
  for (const auto& object : mObjects) {
    const unsigned state = object->GetState();
    if (state == HiddenObject::kHidden)
      object->SetVisible(false);
    else if ((state != HiddenObject::kDone || object->IsTypeObserve()) && state != HiddenObject::kDoor)
      object->SetVisible(true);
  }
}

void HiddenView::InitMouseOverAnim() {}

void HiddenView::EvolveMouseOverAnim(const TPoint&) {}

void HiddenView::ClearPortalMouseIcon() {}
