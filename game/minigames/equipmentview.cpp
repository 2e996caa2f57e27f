/*
 * Runs a puzzle in which loose parts are carried to their homes in a machine, some of them only
 * after the part before. Load builds the sprites; a press lifts a waiting part through PickPart,
 * mouse moves carry it, and a second press or the end of a drag goes through PutDown to DropPart,
 * which decides where it ends up. These steps share mDragPart, the index in mParts of the part in
 * hand or -1, which SetDrag updates. Each normal frame ends by testing whether all parts are in
 * place, and if so enters the over state.
 */
#include "game/minigames/equipmentview.h"

#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "game/core/statekeys.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/equipmentpart.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(EquipmentView)

namespace {

// Taken off both coordinates in StartSparkle: a part at (300, 250) puts the sparkle sprite at
// (200, 150).
constexpr float kSparkleOffset = 100;
constexpr float kNoteX = 260;
constexpr float kNoteY = 540;

}  // namespace

EquipmentView::EquipmentView() : MiniGameFrame(kPreset, kCongratulationLayer) {}

// The view may close while a part is in hand, and the hand cursor must not outlive it.
EquipmentView::~EquipmentView() { SetCursorGeneric(); }

// ---- load ---------------------------------------------------------------------------------

void EquipmentView::Load(TLuaTable& level) {
  LoadBackground(level);
  LoadParts(level);
  // The parts occupy layers from 0 up, so they are loaded first and the display goes above them:
  // five parts give layer 6.
  const int hudLayer = GetNumParts() + 1;
  LoadHud(level, hudLayer);
  LoadFeedback(EquipmentFeedback::Create(kFeedbackLayer), level);
  // Must exist before the first frame or drop, because EvolveSparkle and StartSparkle use it
  // unchecked.
  mSparkle = TAnimatedSprite::Create(kSparkleLayer);
  mSparkle->SetTexture(TAnimatedTexture::Get(kSparkleAnimation, "", ""));
  mSparkle->SetClock(GetViewClock());
  mSparkle->SetVisible(false);
  mRoot->AddChild(mSparkle);
  LoadNote(level, hudLayer);
  FinishLoad();
}

void EquipmentView::LoadParts(TLuaTable& level) {
  std::unique_ptr<TLuaTable> parts = level.GetOwnedTable("parts");
  if (!parts) return;
  const int count = parts->GetSize();
  if (count > kMaxParts) WriteDbg("ERROR: EquipmentView: %d parts, only the first %d are used", count, kMaxParts);
  // An entry that is no table is a part of defaults.
  parts->ForEachEntry([this](int i, TLuaTable* entry) {
    auto text = [&](const char* key) { return entry ? entry->GetString(key, "") : str(); };
    auto number = [&](const char* key) { return entry ? entry->GetNumber(key, 0) : 0.0; };
    // The level's "require" is a flag, not an index: when it is nonzero, part 2 waits for part 1.
    // Part 0 has none before it and gets -1.
    const int require = (i > 0 && entry && entry->GetInt("require", 0) != 0) ? i - 1 : -1;
    auto part = EquipmentPart::Create(i, require, text("unready"), float(number("unreadyX")),
                                      float(number("unreadyY")), text("ready"), float(number("readyX")),
                                      float(number("readyY")), text("drag"));
    // A missing, zero or negative "tol" keeps the default radius of 20, so a part exactly on its
    // home always counts as placed.
    if (number("tol") > 0) part->SetTol(float(number("tol")));
    mRoot->AddChild(part);
    mParts.push_back(std::move(part));
  }, kMaxParts);
}

void EquipmentView::LoadNote(TLuaTable& level, int hudLayer) {
  str note = level.GetString("note", "");
  if (note.length() == 0) return;
  mNote = TTextSprite::Create(450, 80, 0, "fonts/newsroom_font01.mvec", 10, TColor(0, 0, 0, 1), hudLayer + 1);
  mNote->SetText(hud::Text(note));
  hud::SetSpritePosition(*mNote, kNoteX, kNoteY);
  mNote->SetLineHeight(20);
  mRoot->AddChild(mNote);
}

// ---- carrying -----------------------------------------------------------------------------

void EquipmentView::SetDrag(int index) {
  // Reads the old mDragPart, so this must run before the index is overwritten. With nothing in
  // hand, SetDrag(-1) touches no layer and may be repeated.
  if (mDragPart != -1) mParts[size_t(mDragPart)]->SetLayer(kLetGoLayer);
  if (index != -1) mParts[size_t(index)]->SetLayer(kCarriedLayer);
  mDragPart = index;
  FollowMouse(index != -1);
}

bool EquipmentView::PickPart(const TPoint& point) {
  // Part i is created on layer i, so counting down tries the later, higher parts first. Only
  // waiting parts qualify; one that is in place cannot be lifted out again.
  for (int i = GetNumParts() - 1; i >= 0; --i) {
    EquipmentPart& part = *mParts[size_t(i)];
    if (part.GetState() != EquipmentPart::kUnready || !hud::HitsInTree(part, point, 1)) continue;
    part.SetState(EquipmentPart::kCarried);
    SetDrag(i);
    hud::PlaySound(kPickupSound);
    return true;
  }
  return false;
}

bool EquipmentView::IsRequirementMet(const EquipmentPart& part) const {
  const int require = part.GetRequire();
  return require == -1 || mParts[size_t(require)]->GetState() == EquipmentPart::kReady;
}

void EquipmentView::Think(const char* id) {
  if (mFeedback) mFeedback->AddCurrentThought(id, false, false);
}

// Leaves the part ready or waiting, never carried. True means it was dropped on its home, even if
// it was sent back for want of the part before it. With the default radii, a drop 10 pixels away
// (100 < 400) is at home, 30 away (900 < 4096) is near and goes back without a thought, and 70
// away (4900) also brings the no-fit thought.
bool EquipmentView::DropPart(int index) {
  EquipmentPart& part = *mParts[size_t(index)];
  if (part.IsAtHome()) {
    if (IsRequirementMet(part)) {
      part.SetState(EquipmentPart::kReady);
      hud::PlaySound(kPlaceSound);
      const TVec2 at = part.GetPosition();
      StartSparkle(TPoint(int(at.x), int(at.y)));
      Think(kFitThought);
    } else {
      part.SetState(EquipmentPart::kUnready);
      SetDrag(-1);
      hud::PlaySound(kResetSound);
      Think(kNeedAnotherThought);
    }
    return true;
  }
  if (part.IsNearHome()) {
    part.SetState(EquipmentPart::kUnready);
    hud::PlaySound(kResetSound);
    return false;
  }
  Think(kNoFitThought);
  part.SetState(EquipmentPart::kUnready);
  hud::PlaySound(kResetSound);
  return false;
}

// An empty list counts as solved, so a level without parts is over at its first normal frame.
bool EquipmentView::IsPuzzleSolved() const {
  for (const auto& part : mParts)
    if (part->GetState() != EquipmentPart::kReady) return false;
  return true;
}

// ---- sparkle ------------------------------------------------------------------------------

void EquipmentView::StartSparkle(const TPoint& point) {
  hud::SetSpritePosition(*mSparkle, float(point.x) - kSparkleOffset, float(point.y) - kSparkleOffset);
  mSparkle->SetVisible(true);
  mSparkle->Play("DoAnim");
}

void EquipmentView::EvolveSparkle() {
  // Acts only once the animation has reached its last frame; frame 0 is restored for the next
  // placement.
  if (!mSparkle->IsPlaying(-1) || mSparkle->GetCurrentFrame() < mSparkle->GetNumFrames() - 1) return;
  mSparkle->Stop();
  mSparkle->SetVisible(false);
  mSparkle->SetCurrentFrame(0);
}

// ---- frames -------------------------------------------------------------------------------

void EquipmentView::EvolveStateNormal() {
  EvolveIdleTime();
  EvolveSparkle();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
  if (IsPuzzleSolved()) EnterStateOver();
}

void EquipmentView::EvolveStateOver() {
  // EvolveSparkle runs only in the normal state, so the sparkle of the part that solved the puzzle
  // is hidden here.
  if (mSparkle->IsVisible() && mSparkle->GetCurrentFrame() == mSparkle->GetNumFrames() - 1) {
    mSparkle->Pause(true, -1);
    mSparkle->SetVisible(false);
  }
  MiniGameFrame::EvolveStateOver();
}

// Places the highest-numbered part that can go in now. If parts 0 to 2 each need the one before
// and none is in, 2 and 1 are skipped and 0 is placed. The lowest part not yet in always
// qualifies, so a hint finds one until the puzzle is solved.
void EquipmentView::ActivateGameHint() {
  for (int i = GetNumParts() - 1; i >= 0; --i) {
    EquipmentPart& part = *mParts[size_t(i)];
    if (part.GetState() == EquipmentPart::kReady || !IsRequirementMet(part)) continue;
    part.SetState(EquipmentPart::kCarried);
    SetDrag(i);
    // Exactly at home with its requirement met, the part takes DropPart's success path, with the
    // same sound, sparkle and thought as a player's drop.
    part.SetPosition(part.GetReadyPos().x, part.GetReadyPos().y);
    DropPart(i);
    // DropPart's success path does not release the part, so it is let go here.
    SetDrag(-1);
    return;
  }
}

// ---- input --------------------------------------------------------------------------------

bool EquipmentView::OnMouseDown(const TPoint& point) {
  // Once the game is over, the press is not handled at all and counts as not useful.
  if (!IsOver() && OnNormalMouseDown(point)) {
    gamestate::Count("RegularClicksUseful");
    return true;
  }
  gamestate::Count("RegularClicksNotUseful");
  return false;
}

bool EquipmentView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  mCarry.Cancel();
  if (FeedbackTakesPress(point)) return true;
  // Comes before the display's turn, so a press with a part in hand puts it down even over a
  // button. The result decides how OnMouseDown counts the click.
  if (mDragPart != -1) return PutDown();
  if (HudTakesPress(point)) return true;
  if (!PickPart(point)) return false;
  SetCursorHand();
  mCarry.Press(point, true);
  return true;
}

bool EquipmentView::PutDown() {
  // The index is passed by value, so DropPart may clear mDragPart while it works; the SetDrag
  // after it is then harmless.
  const bool result = DropPart(mDragPart);
  SetDrag(-1);
  SetCursorGeneric();
  return result;
}

bool EquipmentView::OnNormalMouseUp(const TPoint& point) {
  // Released before the popup test, so that the press is finished even when a popup takes the
  // event.
  const bool dragEnds = mCarry.Release();
  if (FeedbackShowsPopup()) return true;
  // Let go after a drag: put down there, as a second click would.
  if (dragEnds && mDragPart != -1) {
    PutDown();
    return true;
  }
  // A plain click leaves the part in hand until the next press, and the display does not see this
  // release.
  if (mDragPart != -1) return true;
  return HudRelease(point);
}

bool EquipmentView::OnNormalMouseMove(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  if (mDragPart == -1) {
    if (mHud) mHud->OnMouseMove(point);
    return false;
  }
  mParts[size_t(mDragPart)]->SetPosition(float(point.x), float(point.y));
  mCarry.Move(point);
  return true;
}

bool EquipmentView::OnNormalMouseLeave() {
  mCarry.Cancel();
  if (mDragPart == -1) return false;
  // A part carried out of the window returns to its waiting place, with no sound or thought.
  mParts[size_t(mDragPart)]->SetState(EquipmentPart::kUnready);
  SetDrag(-1);
  SetCursorGeneric();
  return true;
}
