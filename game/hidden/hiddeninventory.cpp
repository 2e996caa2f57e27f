// The scene inventory and its puzzles: items found in the scene or handed
// out by the level table fill ten slots shown four at a time on the HUD's
// inventory tab; an item picked up from its slot hangs on the pointer and
// solves the puzzle object it fits, which puts other objects away or
// reveals them.
#include "game/hidden/hiddeninventory.h"

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "game/core/hogprogress.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenscreens.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

constexpr const char* kInventorySound = "audio/sound/clickobject_inventory.ogg";
constexpr const char* kSolvedSound = "audio/sound/click_generic.ogg";
constexpr const char* kCountFont = "fonts/gilsans.mvec";
constexpr const char* kPointerAnimation = "ui/hiddenobject/pointeranim/pointeranim";
constexpr int kSlotLayer = 1000;
constexpr int kFallingLayer = 998;
// Shown slots sit at x 295, 385, 475 and 565.
constexpr float kSlotX = 295;
constexpr float kSlotStep = 90;
constexpr float kSlotY = 560;
constexpr float kIconSize = 56;
// From 0 to 1 this takes 500 ms.
constexpr float kFadePerMs = 0.002f;
constexpr float kFallSpeed = 400;
constexpr float kFallGravity = 1000;
constexpr float kCursorLift = -24;
constexpr double kPi = 3.14159265358979323846;

const TColor kBlack(0, 0, 0, 1);

// The texture's size, 0 x 0 without one.
TVec2 TextureSize(const TSprite& sprite) {
  const std::shared_ptr<TTexture>& texture = sprite.GetTexture();
  return texture ? TVec2(float(texture->GetWidth()), float(texture->GetHeight())) : TVec2();
}

// A string id the table has a text for.
bool HasText(const str& id) {
  // An empty id, an empty text and the text "#####" all count as having none, so PressPuzzle shows
  // no thought for them.
  if (!id.length()) return false;
  const str text = hud::Text(id);
  return text.length() > 0 && !(text == "#####");
}

}  // namespace

// ---- Slots ----

const HiddenInventory::Slot* HiddenInventory::GetInventory(int slot) const {
  // A slot of -1, nothing picked up, gives null too, which CheckPuzzleRequirement relies on.
  return slot >= 0 && slot < mNumInventory ? &mSlots[size_t(slot)] : nullptr;
}

// Items of the level table are added with object index -1, so EvolveInventory fades them in
// without waiting for anything to land. Without the table the tab button is set to its disabled
// state, 3.
void HiddenInventory::InitInventory(TLuaTable& level) {
  std::unique_ptr<TLuaTable> items = level.GetOwnedTable("inventory");
  if (!items) {
    mScene.mHud->SetButtonState(GameHud::kInventoryTab, 3);
    return;
  }
  items->ForEachTable([this](int, TLuaTable& item) {
    const str icon = item.GetString("icon", "");
    AddInventory(item.GetString("name", ""), hud::LoadTexture(icon), icon, -1);
  });
}

void HiddenInventory::AddInventory(str name, std::shared_ptr<TTexture> icon, str iconName, int objectIndex) {
  // A namesake only counts up, even with every slot in use: the item found
  // is not lost.
  for (int k = 0; k < mNumInventory; ++k) {
    if (mSlots[size_t(k)].mName == name) {
      ++mSlots[size_t(k)].mCount;
      UpdateInventoryPage();
      return;
    }
  }
  // Reached just for a new name: with ten different names held, an eleventh is not taken in.
  if (mNumInventory >= kMaxInventory) return;
  const int k = mNumInventory;
  Slot& slot = mSlots[size_t(k)];
  slot.mName = name;
  slot.mSprite = TSprite::Create(kSlotLayer, std::move(icon));
  // Starts invisible; EvolveInventory raises the alpha once the item may show.
  slot.mSprite->mSpec.mAlpha = 0;
  mScene.mRoot->AddChild(slot.mSprite);
  slot.mCount = 1;
  slot.mObjectIndex = objectIndex;
  slot.mIcon = iconName;
  ++mNumInventory;
  // Scrolls just far enough to make the new slot the last one shown. With k = 5 on page 0, 5 - 0 +
  // 1 = 6 exceeds 4, so the page becomes 2 and slots 2 to 5 show.
  if (k - mInventoryPage + 1 > kInventoryShown) mInventoryPage = k - (kInventoryShown - 1);
  UpdateInventoryPage();
}

void HiddenInventory::AddInventory(const std::shared_ptr<HiddenObject>& object) {
  object->SetLayer(kFallingLayer);
  // The slot remembers which scene object it came from, because its icon stays invisible until
  // that object reaches kDone. An object that is not in the scene's list leaves -1, which counts
  // as landed.
  int index = -1;
  for (size_t i = 0; i < mScene.mObjects.size(); ++i)
    if (mScene.mObjects[i] == object) index = int(i);
  AddInventory(object->GetName(), object->GetIcon(), object->GetIconPath(), index);
  if (mNumInventory <= 0) return;
  const TVec2 target = hud::GetSpritePosition(*mSlots[size_t(mNumInventory - 1)].mSprite);
  object->FallTo(target, kFallSpeed, kFallGravity);
}

void HiddenInventory::TakeIntoInventory(int index, bool withSound) {
  // A second find while the inventory tab is still up keeps the tab remembered by the first one
  // and restarts the 1500 ms.
  if (mTab != 1) mReturnTab = mTab;
  // The tab must change before the item is added: UpdateInventoryPage places icons on the
  // inventory tab alone, and the falling object takes its target from the slot's position.
  SetTabPage(1);
  mReturnTabTimer = kReturnTabMs;
  AddInventory(mScene.mObjects[size_t(index)]);
  if (withSound) hud::PlaySound(kInventorySound);
}

// Takes out the whole slot, whatever its count. A slot outside the used range, such as -1 for
// nothing picked, is ignored.
void HiddenInventory::RemoveInventory(int slot) {
  if (slot < 0 || slot >= mNumInventory) return;
  mScene.mRoot->RemoveChild(mSlots[size_t(slot)].mSprite);
  // Later slots move down one so that the used ones stay packed from 0: removing slot 1 of four
  // moves 2 to 1 and 3 to 2, then resets 3. mPickedSlot is not adjusted, so a caller must clear it
  // afterwards, as PressPuzzle does.
  for (int k = slot; k + 1 < mNumInventory; ++k) mSlots[size_t(k)] = std::move(mSlots[size_t(k + 1)]);
  mSlots[size_t(mNumInventory - 1)] = Slot();
  --mNumInventory;
  if (mNumInventory <= kInventoryShown) mInventoryPage = 0;
  if (mNumInventory == 0) {
    SetTabPage(0);
    // SetTabPage has just set this button to 0, so the disabled state has to come after it.
    mScene.mHud->SetButtonState(GameHud::kInventoryTab, 3);
  }
  UpdateInventoryPage();
}

// Empties the slots but leaves the tab and its HUD button alone; RestoreProgress sets the button
// itself once it knows the new count.
void HiddenInventory::ClearInventory() {
  PickInventory(-1);
  for (int k = 0; k < mNumInventory; ++k) {
    mScene.mRoot->RemoveChild(mSlots[size_t(k)].mSprite);
    mSlots[size_t(k)] = Slot();
  }
  mNumInventory = 0;
  mInventoryPage = 0;
}

// ---- The inventory's part of the mid-scene save ----

void HiddenInventory::SaveProgress(HogProgress& record) const {
  // The lists are appended to, so the record must arrive with them empty for entry k to describe
  // slot k. The object index is not saved, and restored slots get -1.
  record.mNumInventory = mNumInventory;
  for (int k = 0; k < mNumInventory; ++k) {
    record.mInventoryNames.push_back(mSlots[size_t(k)].mName);
    record.mInventoryIcons.push_back(mSlots[size_t(k)].mIcon);
    record.mInventoryCounts.push_back(mSlots[size_t(k)].mCount);
  }
}

// Replaces whatever is held with the record's items. The icons are not placed here; that takes a
// call of UpdateInventoryPage on the inventory tab.
int HiddenInventory::RestoreProgress(const HogProgress& record) {
  ClearInventory();
  // The smallest figure wins, so lists of unequal length are not read past their end: 6 items with
  // 6 names but 5 icons restore 5 slots.
  const int count = std::min<int>({record.mNumInventory, kMaxInventory, int(record.mInventoryNames.size()),
                                   int(record.mInventoryIcons.size()), int(record.mInventoryCounts.size())});
  // An empty inventory keeps its tab disabled, as when its last item went.
  mScene.mHud->SetButtonState(GameHud::kInventoryTab, count > 0 ? 0 : 3);
  for (int k = 0; k < count; ++k) {
    Slot& slot = mSlots[size_t(k)];
    slot.mName = record.mInventoryNames[size_t(k)];
    slot.mIcon = record.mInventoryIcons[size_t(k)];
    // A used slot holds at least one item, so a saved count of 0 or less becomes 1.
    slot.mCount = std::max(1, record.mInventoryCounts[size_t(k)]);
    slot.mObjectIndex = -1;
    slot.mSprite = TSprite::Create(kSlotLayer, hud::LoadTexture(slot.mIcon));
    mScene.mRoot->AddChild(slot.mSprite);
  }
  mNumInventory = count;
  return count;
}

// Any negative slot means nothing is held. The store's flag is only cleared here;
// EvolveInventoryPick sets it to 1. The icon does not move back by itself, so callers follow up
// with UpdateInventoryPage.
void HiddenInventory::PickInventory(int slot) {
  mPickedSlot = slot;
  if (slot < 0) gamestate::Set("inventory_picked_up", 0);
}

// Level-table items fade in at once, found ones once they have landed; an
// item behind a fading one fades with it, so the slots fill in order.
void HiddenInventory::EvolveInventory() {
  bool fading = false;
  for (int k = 0; k < mNumInventory; ++k) {
    Slot& slot = mSlots[size_t(k)];
    TSprite& sprite = *slot.mSprite;
    if (sprite.mSpec.mAlpha >= 1) continue;
    if (!fading) {
      // An index outside the scene's list counts as landed, otherwise its icon could never appear.
      // A slot still waiting is passed over, and the ones behind it are tested in their own right.
      const bool landed = slot.mObjectIndex < 0 || slot.mObjectIndex >= int(mScene.mObjects.size()) ||
                          mScene.mObjects[size_t(slot.mObjectIndex)]->GetState() == HiddenObject::kDone;
      if (!landed) continue;
      fading = true;
    }
    // A 16 ms frame adds 0.032.
    sprite.mSpec.mAlpha += kFadePerMs * float(hud::FrameTime());
    if (sprite.mSpec.mAlpha >= 1) {
      // Once at 1 the slot is skipped at the top of the loop, so it is counted as found a single
      // time.
      sprite.mSpec.mAlpha = 1;
      gamestate::Count("inventory_found");
    }
  }
}

// Lays out one slot for the current page, which also brings a carried icon back from the pointer.
// Slots off the page are hidden and keep their old position.
void HiddenInventory::UpdateInventory(int k) {
  Slot& slot = mSlots[size_t(k)];
  TSprite& sprite = *slot.mSprite;
  const int shown = k - mInventoryPage;
  sprite.SetVisible(shown >= 0 && shown < kInventoryShown);
  if (!sprite.IsVisible()) return;
  const TVec2 size = TextureSize(sprite);
  const float larger = std::max(size.x, size.y);
  // Icons only shrink: a 112 x 80 texture gets 56 / 112 = 0.5, a 40 x 40 one stays at 1. Without a
  // texture the larger side is 0, which takes the 1.0 branch and avoids the division.
  const float scale = larger > kIconSize ? kIconSize / larger : 1.0f;
  // Starting from identity keeps repeated calls from multiplying the scale.
  sprite.mSpec.mMatrix.Identity();
  if (scale != 1.0f) sprite.mSpec.mMatrix.Scale(scale, scale);
  hud::SetSpritePosition(sprite, kSlotX + kSlotStep * float(shown), kSlotY);
  SetCountLabel(slot, scale);
}

// The count in black at the icon's lower-left corner, drawn at full size
// whatever the icon's scale.
void HiddenInventory::SetCountLabel(Slot& slot, float scale) {
  TSprite& sprite = *slot.mSprite;
  // The label is rebuilt on each call, since the count may have changed; a count of 1 shows none.
  sprite.RemoveChildren();
  if (slot.mCount <= 1) return;
  const TVec2 size = TextureSize(sprite);
  std::shared_ptr<TTextSprite> label = TTextSprite::Create(16, 16, 5, kCountFont, 16, kBlack, 0);
  label->SetText(Settings::IntToStr(slot.mCount));
  // The label is a child and inherits the icon's scale, so the inverse cancels it: 0.5 is met by
  // 2. Its position stays in unscaled texture units; for a 112 x 80 icon (-56, 40) ends up 28 left
  // of and 20 below the centre.
  label->mSpec.mMatrix.Scale(1 / scale, 1 / scale);
  hud::SetSpritePosition(*label, -size.x / 2, size.y / 2);
  sprite.AddChild(label);
}

void HiddenInventory::UpdateInventoryPage() {
  const bool onInventory = mTab == 1;
  for (int k = 0; k < mNumInventory; ++k) {
    if (onInventory)
      UpdateInventory(k);
    else
      mSlots[size_t(k)].mSprite->SetVisible(false);
  }
  // The right arrow shows while slots remain beyond the four shown: with 6 items on pages 0 and 1,
  // but not on 2. With four items or fewer it stays hidden on page 0.
  mHost.ShowArrow("buttonright", onInventory && mInventoryPage < mNumInventory - kInventoryShown);
  mHost.ShowArrow("buttonleft", onInventory && mInventoryPage > 0);
}

void HiddenInventory::SetInventoryVisible(bool visible) {
  for (int k = 0; k < mNumInventory; ++k) mSlots[size_t(k)].mSprite->SetVisible(visible);
}

void HiddenInventory::OnBtnArrowRightClick() {
  // Repeats the arrow's own condition, so a click that arrives at the last page cannot scroll past
  // it.
  if (mInventoryPage >= mNumInventory - kInventoryShown) return;
  ++mInventoryPage;
  UpdateInventoryPage();
}

void HiddenInventory::OnBtnArrowLeftClick() {
  if (mInventoryPage <= 0) return;
  --mInventoryPage;
  UpdateInventoryPage();
}

// ---- Tabs ----

void HiddenInventory::SetTabPage(int tab) {
  // Only a real change is counted, but the rest runs either way, so a call with the current tab
  // refreshes it. Any value other than 1 selects the list.
  if (tab != mTab) gamestate::Count("tab_change");
  HiddenList* list = mScene.mOwner ? mScene.mOwner->GetList() : nullptr;
  const bool inventory = tab == 1;
  mTab = inventory ? 1 : 0;
  if (list) list->SetVisible(!inventory);
  // This shows or hides every slot alike. The UpdateInventoryPage call at the end, which reads the
  // new mTab, then hides those off the page and places the others.
  SetInventoryVisible(inventory);
  mScene.mHud->SetButtonState(GameHud::kListTab, inventory ? 0 : 1);
  mScene.mHud->SetButtonState(GameHud::kInventoryTab, inventory ? 1 : 0);
  gamestate::Set("cur_tab", mTab);
  UpdateInventoryPage();
}

bool HiddenInventory::HandleTabChange(int hudCode) {
  if (hudCode == GameHud::kInventoryTab) {
    SetTabPage(1);
    return true;
  }
  if (hudCode == GameHud::kListTab) {
    SetTabPage(0);
    return true;
  }
  return false;
}

void HiddenInventory::EvolveReturnTab() {
  // A return tab of -1 cancels the switch back. Otherwise it happens once, on the frame that
  // brings the timer to 0 or below: with 16 ms frames, the 94th after a find. Later calls stop
  // here until the next find.
  if (mReturnTabTimer <= 0 || mReturnTab == -1) return;
  mReturnTabTimer -= hud::FrameTime();
  if (mReturnTabTimer <= 0) SetTabPage(mReturnTab);
}

// ---- Picking and carrying ----

bool HiddenInventory::EvolveInventoryPick(const TPoint& point) {
  // A press first puts the held item back, then looks for a new one. The old slot is remembered
  // and skipped, so pressing an item's own slot returns it instead of picking it up again.
  const int held = mPickedSlot;
  PickInventory(-1);
  // The carried icon sits at the pointer, so it must be back in its slot before the hit tests.
  UpdateInventoryPage();
  if (mTab != 1) return false;
  for (int k = 0; k < mNumInventory; ++k) {
    if (k == held || !hud::HitsSprite(*mSlots[size_t(k)].mSprite, point, -1)) continue;
    PickInventory(k);
    gamestate::Set("inventory_picked_up", 1);
    // Calls off a pending return to the list, which would hide the item now being carried.
    mReturnTab = -1;
    UpdateInventoryPage();
    return true;
  }
  return false;
}

void HiddenInventory::EvolveInventoryMove(const TPoint& point) {
  if (mPickedSlot < 0 || mPickedSlot >= mNumInventory) return;
  TSprite& sprite = *mSlots[size_t(mPickedSlot)].mSprite;
  const TVec2 size = TextureSize(sprite);
  // The offset is half the texture's size, so an unscaled 40 x 40 icon with the pointer at (100,
  // 200) is centred at (120, 220), its upper-left corner on the pointer.
  hud::SetSpritePosition(sprite, float(point.x) + size.x / 2, float(point.y) + size.y / 2);
}

// ---- Puzzles ----

void HiddenInventory::InitPuzzle(TLuaTable& level) {
  // The cursor is made even for a level without puzzles, because EvolvePuzzleMove uses it without
  // a null test.
  mPuzzleCursor.mSprite = TAnimatedSprite::Create(3000);
  mPuzzleCursor.mSprite->SetVisible(false);
  mPuzzleCursor.mYOffset = kCursorLift;
  mPuzzleCursor.mSprite->mSpec.mOffset = TVec2(9, 24);
  mPuzzleCursor.mSprite->mSpec.mFlags |= kDrawAtOffset;
  mScene.mRoot->AddChild(mPuzzleCursor.mSprite);
  std::unique_ptr<TLuaTable> puzzles = level.GetOwnedTable("puzzles");
  if (!puzzles) return;
  puzzles->ForEachTable([this](int, TLuaTable& entry) {
    const str name = entry.GetString("name", "");
    // Every object of the name gets the record, so the scene's objects must be built before this
    // runs.
    for (const auto& object : mScene.mObjects)
      if (object->GetName() == name) object->InitAsPuzzle(&entry);
  });
}

void HiddenInventory::InitPointer() {
  mPointer = TAnimatedSprite::Create(3000);
  mPointer->SetTexture(hud::LoadAnimation(kPointerAnimation));
  mPointer->Play("DoAnim");
  mPointer->SetVisible(false);
  mScene.mRoot->AddChild(mPointer);
}

void HiddenInventory::EvolvePuzzleMove(const TPoint& point) {
  TAnimatedSprite& cursor = *mPuzzleCursor.mSprite;
  // Searches from the end of the list, and the first object hit decides: if it has no puzzle, the
  // search ends and a puzzle object earlier in the list gets no cursor.
  for (int i = int(mScene.mObjects.size()) - 1; i >= 0; --i) {
    HiddenObject& object = *mScene.mObjects[size_t(i)];
    if (!object.HitTest(point, mScene.mRoot->mSpec, 0, -1)) continue;
    HiddenPuzzle* puzzle = object.GetPuzzle();
    if (!puzzle) break;
    cursor.SetTexture(hud::LoadTexture(CheckPuzzleRequirement(i) ? puzzle->mMouseReady : puzzle->mMouseUnready));
    hidden::ShowSystemCursor(false);
    cursor.SetVisible(true);
    hud::SetSpritePosition(cursor, float(point.x), float(point.y) + mPuzzleCursor.mYOffset);
    return;
  }
  // Acts only when the puzzle cursor was showing, so ordinary moves leave the system cursor and
  // the indicator untouched.
  if (cursor.IsVisible()) HidePuzzleMouseAnim();
}

void HiddenInventory::HidePuzzleMouseAnim() {
  if (mPuzzleCursor.mSprite) mPuzzleCursor.mSprite->SetVisible(false);
  hidden::ShowSystemCursor(true);
  SetIndicator(false, 0, 0, 0);
}

// Unlike HidePuzzleMouseAnim, this does not bring the system cursor back or hide the indicator.
void HiddenInventory::HidePuzzleCursor() {
  if (mPuzzleCursor.mSprite) mPuzzleCursor.mSprite->SetVisible(false);
}

void HiddenInventory::SetIndicator(bool visible, int x, int y, float degrees) {
  if (!mPointer) return;
  mPointer->SetVisible(visible);
  // Resetting first makes the angle absolute; otherwise successive calls would add up. 90 degrees
  // become about 1.571 radians.
  mPointer->mSpec.mMatrix.Identity();
  mPointer->mSpec.mMatrix.Rotate(float(degrees * kPi / 180.0));
  hud::SetSpritePosition(*mPointer, float(x), float(y));
}

bool HiddenInventory::EvolvePuzzleDown(const TPoint& point) {
  // The visible cursor is the gate: a press counts only after EvolvePuzzleMove has found a puzzle
  // under the pointer. True means a puzzle took the press, even if its requirement was not met.
  if (!mPuzzleCursor.mSprite || !mPuzzleCursor.mSprite->IsVisible()) return false;
  for (size_t i = 0; i < mScene.mObjects.size(); ++i) {
    HiddenObject& object = *mScene.mObjects[i];
    if (!object.GetPuzzle() || !object.HitTest(point, mScene.mRoot->mSpec, 0, -1)) continue;
    PressPuzzle(int(i));
    return true;
  }
  if (mPickedSlot >= 0) gamestate::Count("InventoryClicksNotUseful");
  return false;
}

void HiddenInventory::LetGoOfItem(const TPoint& point) {
  EvolvePuzzleDown(point);
  // PressPuzzle clears the picked slot when the item solves the puzzle, so a slot still set here
  // means it was not used and goes back.
  if (mPickedSlot < 0) return;
  PickInventory(-1);
  UpdateInventoryPage();
}

void HiddenInventory::PressPuzzle(int index) {
  HiddenObject& object = *mScene.mObjects[size_t(index)];
  gamestate::Count("puzzle_item_clicked");
  if (!CheckPuzzleRequirement(index)) {
    const HiddenPuzzle& puzzle = *object.GetPuzzle();
    // Two hints are possible: the items are owned but not correctly in hand, or at least one is
    // missing from the inventory.
    mScene.mFeedback->AddCurrentThought(CheckPuzzleRequirementInPossession(index) ? puzzle.mPromptUse : puzzle.mPromptUnready,
                                 false, false);
    return;
  }
  gamestate::Count("InventoryClicksUseful");
  // The record goes with the object's next state; keep what the press needs.
  const str sfx = object.GetPuzzle()->mSfx;
  const str solved = object.GetPuzzle()->mPromptSolved;
  object.SetState(HiddenObject::kDone);
  ActivateNextPuzzle(index);
  // The slot must be removed before the pick is cleared, since mPickedSlot names it. A puzzle that
  // needs nothing may be solved with empty hands; the slot is then -1 and nothing is removed.
  RemoveInventory(mPickedSlot);
  PickInventory(-1);
  UpdateInventoryPage();
  hud::PlaySound(sfx.length() ? sfx : str(kSolvedSound));
  if (HasText(solved)) mScene.mFeedback->AddCurrentThought(solved, false, false);
}

// Tests the item in hand, not the whole inventory. A puzzle without requirements passes even with
// nothing held; one that needs 2 fails while the held slot counts 1.
bool HiddenInventory::CheckPuzzleRequirement(int index) const {
  const HiddenPuzzle* puzzle = mScene.mObjects[size_t(index)]->GetPuzzle();
  if (!puzzle) return false;
  const Slot* held = GetInventory(mPickedSlot);
  for (int r = 0; r < puzzle->mRequireCount; ++r) {
    const HiddenPuzzle::Require& need = puzzle->mRequire[r];
    if (!held || !(held->mName == need.mName) || held->mCount < need.mNum) return false;
  }
  return true;
}

// Compares names across all slots and ignores counts, since it only chooses which hint PressPuzzle
// gives.
bool HiddenInventory::CheckPuzzleRequirementInPossession(int index) const {
  const HiddenPuzzle* puzzle = mScene.mObjects[size_t(index)]->GetPuzzle();
  if (!puzzle) return false;
  for (int r = 0; r < puzzle->mRequireCount; ++r) {
    bool owned = false;
    for (int k = 0; k < mNumInventory; ++k) owned = owned || mSlots[size_t(k)].mName == puzzle->mRequire[r].mName;
    if (!owned) return false;
  }
  return true;
}

void HiddenInventory::ActivateNextPuzzle(int index) {
  const HiddenPuzzle* found = mScene.mObjects[size_t(index)]->GetPuzzle();
  if (!found) return;
  // The pieces may release their own records below; this one stays.
  const HiddenPuzzle puzzle = *found;
  for (int f = 0; f < puzzle.mFindCount; ++f) {
    const int i = mScene.SearchObjectByName(puzzle.mFind[f]);
    // Pieces that no longer carry a puzzle record are left as they are.
    if (i >= 0 && mScene.mObjects[size_t(i)]->GetPuzzle()) mScene.mObjects[size_t(i)]->SetState(HiddenObject::kDone);
  }
  for (int a = 0; a < puzzle.mActivateCount; ++a) {
    const int i = mScene.SearchObjectByName(puzzle.mActivate[a]);
    if (i < 0 || !mScene.mObjects[size_t(i)]->GetPuzzle()) continue;
    HiddenObject& piece = *mScene.mObjects[size_t(i)];
    // A piece of another room shows once that room does.
    if (mScene.IsInRoomShown(piece)) piece.SetVisible(true);
    // Copied as text because UninitPuzzle below ends the piece's record. A "dormant" piece skips
    // that call and stays a puzzle; the others become ordinary objects.
    const str initial = piece.GetPuzzle()->mInitialState;
    if (initial == "dormant") {
      piece.SetState(HiddenObject::kDormantPuzzle);
    } else if (initial == "item_clicked") {
      piece.SetState(HiddenObject::kFoundAnim);
      piece.UninitPuzzle();
      mHost.TriggerEvent(i);
    } else {
      // Any other text, an empty one included, puts the piece on the list of objects to find.
      piece.SetState(initial == "scenery" || initial == "item_scenery" ? HiddenObject::kInactive : HiddenObject::kListed);
      piece.UninitPuzzle();
    }
    WriteDbg("HiddenView: %s revealed in state %u", LogSafe(piece.GetName().c_str()).c_str(), piece.GetState());
  }
}
