/*
 * Groups scene objects by name into entries, lays the entries out in a grid and answers the mouse
 * over them. Init belongs before LoadObjects, which builds, orders and places the entries with the
 * row and column counts it read. Each Evolve lets the entries advance themselves, then reads their
 * states back and trades the places of crossed-out and waiting ones. A click steps through the
 * objects of one entry and passes the chosen one to both the lens and the game window. Without a
 * game set, clicks are refused.
 */
#include "game/hidden/hiddenlist.h"

#include <set>
#include <string>

#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/script/luaobject.h"
#include "game/core/statekeys.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"

VODAD_IMPLEMENT_WINDOW(HiddenList)

namespace {

constexpr const char* kErrorSound = "audio/sound/clickobject_error.ogg";
constexpr const char* kClickSound = "audio/sound/clicklistitem.ogg";
constexpr const char* kOverSound = "audio/sound/mouseover2.ogg";
// A crossed-out entry with no waiting one to take its place fades in 1.5 s.
constexpr float kLonelyFadeMs = 1500.0f;

// The crossed states count as done here, so the reported number drops when the stroke ends, while
// IsComplete still waits for kDone.
bool IsDoneState(int state) {
  return state == HiddenListItem::kDone || state == HiddenListItem::kCrossedListed ||
         state == HiddenListItem::kCrossedWaiting;
}

}  // namespace

HiddenList::HiddenList() : mHintItem(HiddenHintItem::Create(0)), mRoot(TSprite::Create(999)) {
  mRoot->AddChild(mHintItem);
}

HiddenList::~HiddenList() = default;

// The empty scope draws no names: the sprites hang under mRoot, which LoadObjects hands to the
// view.
void HiddenList::Draw() { TBegin2d scope; }

void HiddenList::Init(TLuaTable& level) {
  mRows = level.GetInt("numListRow", 0);
  mColumns = level.GetInt("numListCol", 0);
  // One bad value discards both: 2 rows with 0 columns gives 3 by 4. InitPositions divides by both
  // counts, so zero must not get through.
  if (mRows <= 0 || mColumns <= 0) {
    mRows = kDefaultRows;
    mColumns = kDefaultColumns;
  }
}

// SetParent has to come first, or the root reaches no view. A further call adds to the entries
// already held.
void HiddenList::LoadObjects(const std::vector<std::shared_ptr<HiddenObject>>& objects, TLuaTable& level) {
  InitItems(objects);
  InitOrder(level);
  InitPositions();
  if (HiddenView* view = mGame ? mGame->GetView() : nullptr) view->AddSprite(mRoot);
}

// Null without a parent modal or a window animation; the new entry's stroke is then given a null
// clock.
TClock* HiddenList::AnimationClock() {
  if (!FindParentModal()) return nullptr;
  TAnimTask* anim = GetWindowAnim();
  return anim ? anim->GetClock() : nullptr;
}

// Objects in other states get no entry. Those sharing a name share an entry, so three listed
// objects named alike make one line and count as one name left.
void HiddenList::InitItems(const std::vector<std::shared_ptr<HiddenObject>>& objects) {
  for (const auto& object : objects) {
    if (object->GetState() != HiddenObject::kListed && object->GetState() != HiddenObject::kHidden) continue;
    std::shared_ptr<HiddenListItem> entry;
    for (const auto& item : mItems)
      if (item->GetName() == object->GetName()) entry = item;
    if (!entry) {
      entry = HiddenListItem::Create(0);
      entry->SetAnimClock(AnimationClock());
      mItems.push_back(entry);
    }
    entry->SetObject(object);
  }
  ReportItemsLeft(int(mItems.size()));
}

// Moves the entries into the order of the level's "objects" table, with repeated names dropped.
// Entries A, B, C with the order C, A become C, B, A after the first name and C, A, B after the
// second.
void HiddenList::InitOrder(TLuaTable& level) {
  std::vector<str> names;
  std::set<std::string> seen;
  if (std::unique_ptr<TLuaTable> order = level.GetOwnedTable("objects")) {
    for (int i = 1; i <= order->GetSize(); ++i) {
      str name = order->GetString(i, "");
      if (seen.insert(name.c_str()).second) names.push_back(name);
    }
  }
  // With more distinct names than entries, the slot index k could run past mItems, so the whole
  // order is skipped.
  if (mItems.size() < names.size()) return;
  for (size_t k = 0; k < names.size(); ++k)
    for (size_t i = 0; i < mItems.size(); ++i)
      if (i != k && mItems[i]->GetName() == names[k]) SwapContents(*mItems[i], *mItems[k]);
}

// Only objects and colour change sides; the two sprites stay in their slots of mItems. Copy also
// puts both cursors back to the first object.
void HiddenList::SwapContents(HiddenListItem& a, HiddenListItem& b) {
  auto spare = HiddenListItem::Create(0);
  spare->Copy(a);
  a.Copy(b);
  b.Copy(*spare);
}

void HiddenList::InitPositions() {
  // Four columns and three rows give cells of 98 by 22. Integer division drops any remainder.
  const int width = kCellsWidth / mColumns;
  const int height = kCellsHeight / mRows;
  for (size_t i = 0; i < mItems.size(); ++i) {
    HiddenListItem& item = *mItems[i];
    item.SetTextRect(unsigned(width), unsigned(height));
    const int row = int(i) / mColumns;
    const int column = int(i) % mColumns;
    item.SetPosition(kCellsLeft + column * int(item.GetTextWidth()), kCellsTop + row * int(item.GetTextHeight()));
    // At most three rows start out listed, even when the level asks for more. Later entries still
    // get a cell position, which HandOverPlace trades when their turn comes.
    if (row >= mRows || row > 2) item.SetState(HiddenListItem::kWaiting);
    mRoot->AddChild(mItems[i]);
  }
}

void HiddenList::Evolve() {
  for (const auto& item : mItems) item->Evolve();
  mHintItem->Evolve();
  unsigned done = 0;
  for (const auto& item : mItems)
    if (IsDoneState(item->GetState())) ++done;
  // Runs after every entry has evolved, so a stroke that ends in this frame gives up its place in
  // the same frame.
  for (size_t i = 0; i < mItems.size(); ++i) {
    const int state = mItems[i]->GetState();
    if (state == HiddenListItem::kCrossedListed || state == HiddenListItem::kCrossedWaiting) HandOverPlace(i);
  }
  if (done != mDoneCount) {
    ReportItemsLeft(int(mItems.size()) - int(done));
    mDoneCount = done;
  }
}

// Takes the first waiting entry in list order and exchanges cells with it. If there is none, the
// crossed entry keeps its cell and fades a little on each call until it becomes kDone.
void HiddenList::HandOverPlace(size_t index) {
  HiddenListItem& crossed = *mItems[index];
  for (const auto& waiting : mItems) {
    if (waiting->GetState() != HiddenListItem::kWaiting) continue;
    const TPoint from = crossed.GetCellPosition();
    const TPoint to = waiting->GetCellPosition();
    crossed.SetPosition(to.x, to.y);
    waiting->SetPosition(from.x, from.y);
    // An entry that was itself waiting when crossed out has no visible row to give, so the other
    // one goes on waiting.
    if (crossed.GetState() == HiddenListItem::kCrossedListed) waiting->SetState(HiddenListItem::kListed);
    crossed.SetState(HiddenListItem::kDone);
    return;
  }
  float& alpha = crossed.mSpec.mAlpha;
  // The rate is measured from full alpha: an entry dimmed to 0.8 by its stroke is gone after 1200
  // ms.
  if (alpha > 0) alpha -= float(hud::FrameTime()) / kLonelyFadeMs;
  if (alpha <= 0) {
    alpha = 0;
    crossed.SetState(HiddenListItem::kDone);
  }
}

bool HiddenList::IsComplete() const {
  for (const auto& item : mItems)
    if (item->GetState() != HiddenListItem::kDone) return false;
  return true;
}

// Checking the object at the cursor is enough, because InitItems puts only objects of one name
// into an entry. Waiting and crossed entries do not count.
bool HiddenList::IsObjectOnActiveList(const str& name) const {
  for (const auto& item : mItems) {
    if (item->GetState() != HiddenListItem::kListed) continue;
    std::shared_ptr<HiddenObject> object = item->GetObject(false);
    if (object && object->GetName() == name) return true;
  }
  return false;
}

// Cell positions are in screen coordinates, so the window's top is taken off y. The borders are
// outside: a 98 by 22 cell at 229, 535 takes x 230 to 326 and y 34 to 54.
bool HiddenList::IsInBox(const HiddenListItem& item, const TPoint& point) const {
  const TPoint at = item.GetCellPosition();
  const int top = at.y - kWindowTop;
  return point.x > at.x && point.x < at.x + int(item.GetTextWidth()) && point.y > top &&
         point.y < top + int(item.GetTextHeight());
}

bool HiddenList::OnMouseMove(const TPoint& point) {
  for (const auto& item : mItems) {
    if (!item->IsVisible() || item->IsFound() || item->IsHidden()) continue;
    const bool inside = IsInBox(*item, point);
    // Acts on crossing the border only, so the sound plays on entering a name and not on each move
    // inside it.
    if (inside && !item->IsShowingPopText()) {
      item->ShowPopText(true);
      hud::PlaySound(kOverSound);
    } else if (!inside && item->IsShowingPopText()) {
      item->ShowPopText(false);
    }
  }
  return false;
}

bool HiddenList::OnMouseDown(const TPoint& point) {
  if (!mGame || mGame->GetViewState() != 0) return false;
  for (size_t i = 0; i < mItems.size(); ++i) {
    HiddenListItem& item = *mItems[i];
    if (!item.IsVisible() || !IsInBox(item, point)) continue;
    // Must come before the IsFound test: an entry whose objects are all hidden has none listed and
    // would pass as found, without the error sound or the state key.
    if (item.IsHidden()) {
      gamestate::Set("red_item_clicked", 1);
      hud::PlaySound(kErrorSound);
      return false;
    }
    if (item.IsFound()) return false;
    std::shared_ptr<HiddenObject> next = item.GetObject(false);
    // IsFound has just shown that some object is still listed, but the cursor may stand on a
    // different one.
    if (next && next->GetState() != HiddenObject::kListed) {
      // An object still in its found animation: the lens goes off and the
      // next click takes the entry's following object.
      item.GetObject(true);
      hud::PlaySound(kErrorSound);
      SetFocus(-1);
      return true;
    }
    ShowInLens(int(i));
    hud::PlaySound(kClickSound);
    gamestate::Set("mag_glass_used", 1);
    gamestate::Count("MagnifyingGlass");
    return true;
  }
  return false;
}

// Reading with advance makes repeated clicks walk through an entry's objects and round again. The
// index must be valid; an empty entry leaves the lens as it was.
void HiddenList::ShowInLens(int index) {
  std::shared_ptr<HiddenObject> object = mItems[size_t(index)]->GetObject(true);
  if (!object) return;
  mHintItem->Init(object->GetSilhouette());
  SetMagnifiedObject(object->GetObjectIndex());
  // Init has already set the focused state and restarted the fade, so this call changes nothing
  // after it.
  mHintItem->Focus(true);
  mFocusedItem = index;
  mFocusedObject = object->GetObjectIndex();
}

// Any index outside the list, not just -1, takes the lens off.
void HiddenList::SetFocus(int index) {
  if (index < 0 || size_t(index) >= mItems.size()) {
    mHintItem->Focus(false);
    SetMagnifiedObject(-1);
    mFocusedItem = -1;
    mFocusedObject = -1;
    return;
  }
  ShowInLens(index);
}

// Entries with no listed object are passed over, including those whose objects are all hidden. If
// none qualifies, the focus stays as it is.
void HiddenList::FocusFirst() {
  for (size_t i = 0; i < mItems.size(); ++i)
    if (!mItems[i]->IsFound()) {
      SetFocus(int(i));
      return;
    }
}

// Hiding lasts only while "cur_tab" is not 0: on tab 0 a listed entry shows itself again in its
// next Evolve.
void HiddenList::SetVisible(bool visible) {
  for (const auto& item : mItems) item->SetVisible(visible);
}

void HiddenList::SetMagnifiedObject(int objectIndex) {
  if (mGame) mGame->SetMagnifiedObject(objectIndex);
}

void HiddenList::ReportItemsLeft(int count) {
  WriteDbg("HiddenList: %d names left", count);
  HiddenView* view = mGame ? mGame->GetView() : nullptr;
  if (GameHud* hud = view ? view->GetHud() : nullptr) hud->SetNumListItems(count);
}
