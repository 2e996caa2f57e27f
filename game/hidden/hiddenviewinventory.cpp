// The scene inventory and its puzzles: a stand-in until they are built. The
// view answers as a scene without inventory and puzzles: the inventory tab
// is disabled, no item is ever held, and no object is a puzzle.
#include "game/hidden/hiddenscreens.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/gamehud.h"

void HiddenView::InitInventory(TLuaTable&) { mHud->SetButtonState(GameHud::kInventoryTab, 3); }

void HiddenView::AddInventory(const std::shared_ptr<HiddenObject>&) {}

void HiddenView::TakeIntoInventory(int) {}

bool HiddenView::EvolveInventoryPick(const TPoint&) { return false; }

void HiddenView::EvolveInventoryMove(const TPoint&) {}

void HiddenView::EvolveInventory() {}

void HiddenView::UpdateInventoryPage() {
  for (const char* arrow : {"buttonleft", "buttonright"})
    if (TWindow* button = GetChildWindow(arrow, -1)) button->SetFlags(button->GetFlags() & ~kWindowVisible);
}

void HiddenView::SetTabPage(int) {}

// The list tab stays the one shown: a press on either tab is taken.
bool HiddenView::HandleTabChange(int hudCode) {
  return hudCode == GameHud::kListTab || hudCode == GameHud::kInventoryTab;
}

void HiddenView::EvolveReturnTab() {}

void HiddenView::InitPuzzle(TLuaTable&) {}

void HiddenView::EvolvePuzzleMove(const TPoint&) {}

bool HiddenView::EvolvePuzzleDown(const TPoint&) { return false; }

void HiddenView::HidePuzzleMouseAnim() {}

void HiddenView::PickInventory(int slot) {
  mPickedSlot = slot;
  if (slot < 0) hidden::SetStateInt("inventory_picked_up", 0);
}

void HiddenView::OnBtnArrowLeftClick() {}

void HiddenView::OnBtnArrowRightClick() {}
