/*
 * Runs the pouring puzzle: it places the bottles at random, lets the player carry bottles and
 * labels by clicks, pours into the canister and gives hints. The pieces keep their own states,
 * which this class reads back to learn what is carried. A label hangs under the sprite root or
 * under the bottle that refers to it, and a move between them changes both the sprite tree and the
 * bottle's reference. Each frame lets pour and glide run on, then ends the game once the shown
 * value has reached the winning one.
 */
#include "game/minigames/photopourview.h"

#include <cmath>

#include "core/base/random.h"
#include "core/script/luaobject.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"
#include "game/minigames/photopourpieces.h"

VODAD_IMPLEMENT_WINDOW(PhotoPourView)

namespace {

constexpr float kCanisterX = 240;
constexpr float kCanisterY = 280;
constexpr float kGridX = 465;
constexpr float kGridY = 210;
constexpr float kGridColumnStep = 103;
constexpr float kGridRowStep = 170;
constexpr int kGridColumns = 3;
constexpr float kLabelX = 761;
constexpr float kLabelY = 73;
constexpr float kLabelStep = 40;

// Gives 0 without settings; InitBottles then hands out the cells in level order.
double DrawUnit() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetRandom(true)->RandDouble() : 0.0;
}

}  // namespace

PhotoPourView::PhotoPourView() : MiniGameFrame(kPreset, kCongratulationLayer) {}

PhotoPourView::~PhotoPourView() = default;

void PhotoPourView::Load(TLuaTable& level) {
  LoadBackground(level);
  LoadHud(level, kHudLayer);
  LoadFeedback(PhotoPourFeedback::Create(kFeedbackLayer), level);
  InitCanister(level);
  InitBottles(level);
  FinishLoad();
}

void PhotoPourView::InitCanister(TLuaTable& level) {
  mCanister = PhotoPourCanister::Create(0);
  hud::SetSpritePosition(*mCanister, kCanisterX, kCanisterY);
  mRoot->AddChild(mCanister);
  mCanister->SetValue(level.GetInt("initialvalue", 0));
}

TPoint PhotoPourView::PositionOf(const PhotoPourBottle& bottle) {
  const TVec2 at = bottle.GetPosition();
  return TPoint(int(at.x), int(at.y));
}

void PhotoPourView::InitBottles(TLuaTable& level) {
  std::unique_ptr<TLuaTable> deltas = level.GetOwnedTable("bottles");
  if (!deltas) return;
  const int size = deltas->GetSize();
  const int count = size <= kMaxBottles ? size : kMaxBottles;
  // Each bottle takes a random free cell among the first ones.
  std::vector<int> cells(size_t(count), -1);
  for (int i = 0; i < count; ++i) {
    // Needs a draw below 1: with 5 bottles, 0.99 gives 4. A taken slot is passed by stepping on
    // with wrap-around, which ends because fewer than count slots are taken.
    int k = int(std::trunc(double(count) * DrawUnit()));
    while (cells[size_t(k)] != -1) k = (k + 1) % count;
    cells[size_t(k)] = i;
  }
  for (int p = 0; p < count; ++p) {
    const int c = cells[size_t(p)];
    // Cell 4 is column 1, row 1, at (568, 380).
    TVec2 home(kGridX + kGridColumnStep * float(c % kGridColumns), kGridY + kGridRowStep * float(c / kGridColumns));
    auto bottle = PhotoPourBottle::Create(0, home);
    bottle->mDelta = deltas->GetInt(double(p + 1), 0);
    mRoot->AddChild(bottle);
    mBottles.push_back(bottle);
    // The labels are listed in level order while the bottles are shuffled, so a label's row says
    // nothing about its bottle's place.
    auto label = PhotoPourLabel::Create(0, TVec2(kLabelX, kLabelY + kLabelStep * float(p)));
    label->SetState(PhotoPourLabel::kAtHome);
    label->SetValue(bottle->mDelta);
    label->SetColor(bottle->mDelta > 0 ? TColor(0, 0, 1, 1) : TColor(1, 0, 0, 1));
    mRoot->AddChild(label);
    mLabels.push_back(label);
  }
  std::unique_ptr<TLuaTable> labeled = level.GetOwnedTable("labeled");
  const int stuck = labeled ? labeled->GetSize() : 0;
  for (int i = 0; i < stuck; ++i) {
    // The entries are bottle numbers counted from 0; a missing one reads as -1 and is skipped like
    // those out of range.
    const int d = labeled->GetInt(double(i + 1), -1);
    if (d < 0 || d >= count) continue;
    for (int l = 0; l < count; ++l) {
      if (mLabels[size_t(l)]->GetValue() != mBottles[size_t(d)]->mDelta) continue;
      DropLabelOnBottles(l, PositionOf(*mBottles[size_t(d)]));
      break;
    }
  }
}

// ---- labels and bottles -------------------------------------------------------------------

void PhotoPourView::TakeLabelOff(PhotoPourBottle& bottle) {
  std::shared_ptr<PhotoPourLabel> label = bottle.GetLabel();
  if (!label) return;
  bottle.RemoveChild(label);
  // mHome is in root coordinates, so the label must hang under the root again when it goes home.
  mRoot->AddChild(label);
  label->SetState(PhotoPourLabel::kAtHome);
  bottle.SetLabel(nullptr);
}

bool PhotoPourView::DropLabelOnBottles(int index, const TPoint& point) {
  std::shared_ptr<PhotoPourBottle> target;
  for (const auto& bottle : mBottles) {
    if (hud::HitsInTree(*bottle, point, -1)) {
      target = bottle;
      break;
    }
  }
  if (!target) return false;
  // The target's old label goes home first, then the dropped label leaves any other bottle that
  // holds it. After both steps it is a child of the root, as the RemoveChild below expects.
  TakeLabelOff(*target);
  const std::shared_ptr<PhotoPourLabel>& label = mLabels[size_t(index)];
  for (const auto& bottle : mBottles)
    if (bottle->GetLabel() == label) TakeLabelOff(*bottle);
  label->SetState(PhotoPourLabel::kStuck);
  mRoot->RemoveChild(label);
  target->AddChild(label);
  target->SetLabel(label);
  return true;
}

std::shared_ptr<PhotoPourLabel> PhotoPourView::PickLabelOffBottles(const TPoint& point) {
  for (const auto& bottle : mBottles) {
    if (bottle->GetState() == PhotoPourBottle::kCarried) return nullptr;
    std::shared_ptr<PhotoPourLabel> label = bottle->GetLabel();
    if (!label || !hud::HitsInTree(*label, point, -1)) continue;
    bottle->RemoveChild(label);
    mRoot->AddChild(label);
    bottle->SetLabel(nullptr);
    label->SetState(PhotoPourLabel::kCarried);
    // Its position was relative to the bottle, so it is moved to the pointer now instead of
    // waiting for the next mouse move.
    label->SetPosition(float(point.x), float(point.y));
    return label;
  }
  return nullptr;
}

int PhotoPourView::GetSelectedBottle() const {
  for (int i = 0; i < GetNumBottles(); ++i)
    if (mBottles[size_t(i)]->GetState() == PhotoPourBottle::kCarried) return i;
  return -1;
}

int PhotoPourView::GetSelectedLabel() const {
  for (int i = 0; i < int(mLabels.size()); ++i)
    if (mLabels[size_t(i)]->GetState() == PhotoPourLabel::kCarried) return i;
  return -1;
}

void PhotoPourView::UpdatePriority() {
  for (const auto& bottle : mBottles)
    bottle->SetLayer(bottle->GetState() == PhotoPourBottle::kCarried ? kCarriedLayer : 0);
  for (const auto& label : mLabels)
    label->SetLayer(label->GetState() == PhotoPourLabel::kCarried ? kCarriedLayer : 0);
}

// Asks for the shown value too, so the game does not end before the marker arrives. The float
// comparison holds because EvolveIndications finishes on the exact target.
bool PhotoPourView::IsPuzzleSolved() const {
  return mCanister->GetValue() == kWinValue && mCanister->GetDisplayValue() == float(kWinValue);
}

// ---- frames -------------------------------------------------------------------------------

void PhotoPourView::EvolveStateNormal() {
  EvolveIdleTime();
  // Both pour timers start together at 1500 ms, but the canister's ends a frame after the
  // bottle's, so the bottle is carried again before clicks count.
  mCanister->Evolve();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
  for (const auto& bottle : mBottles) bottle->Evolve();
  if (!IsPuzzleSolved()) return;
  gamestate::Set("photopour_won", 1);
  EnterStateOver();
}

bool PhotoPourView::IsRightlyStuck(const PhotoPourLabel& label) const {
  // Judged by value, not by pair: with two bottles of +3, either +3 label is right on either.
  for (const auto& bottle : mBottles)
    if (bottle->GetLabel().get() == &label) return label.GetValue() == bottle->mDelta;
  return false;
}

int PhotoPourView::HintLabelFor(int delta) const {
  // A label that already marks its bottle rightly is taken only when no
  // other label of the value is left.
  int fallback = -1;
  for (int l = 0; l < int(mLabels.size()); ++l) {
    const PhotoPourLabel& label = *mLabels[size_t(l)];
    if (label.GetValue() != delta) continue;
    if (!IsRightlyStuck(label)) return l;
    // InitBottles makes as many labels of a value as there are bottles with it, so a bottle
    // lacking its right label leaves one that is not rightly stuck, and this choice stays a
    // reserve.
    if (fallback == -1) fallback = l;
  }
  return fallback;
}

void PhotoPourView::ActivateGameHint() {
  for (const auto& bottle : mBottles) {
    const std::shared_ptr<PhotoPourLabel>& held = bottle->GetLabel();
    if (held && held->GetValue() == bottle->mDelta) continue;
    // A wrong label goes home before the right one is looked for. The loop ends with the first
    // bottle it marks, so one hint places one label.
    TakeLabelOff(*bottle);
    const int label = HintLabelFor(bottle->mDelta);
    if (label == -1) continue;
    DropLabelOnBottles(label, PositionOf(*bottle));
    return;
  }
}

// ---- input --------------------------------------------------------------------------------

bool PhotoPourView::OnNormalMouseMove(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  for (const auto& label : mLabels) {
    // A carried piece returns true on each move; it is let through here so that the other pieces
    // and the HUD still follow the pointer and the sound does not repeat.
    if (label->OnMouseMove(point) && label->GetState() != PhotoPourLabel::kCarried) {
      hud::PlaySound(kOverSound);
      return true;
    }
  }
  for (const auto& bottle : mBottles) {
    if (bottle->OnMouseMove(point) && bottle->GetState() != PhotoPourBottle::kCarried) {
      hud::PlaySound(kOverSound);
      return true;
    }
  }
  if (mHud) mHud->OnMouseMove(point);
  return false;
}

void PhotoPourView::Pour() {
  const int carried = GetSelectedBottle();
  // Without a carried bottle, a click on the canister just plays the sound.
  if (carried != -1) {
    PhotoPourBottle& bottle = *mBottles[size_t(carried)];
    bottle.SetState(PhotoPourBottle::kPouring);
    // The canister was highlighted while the bottle was carried, so it returns to that look after
    // the pour, when the bottle is carried again.
    mCanister->SetState(PhotoPourCanister::kPouring);
    mCanister->ChangeValue(bottle.mDelta);
    // Counted even when the clamp leaves the value unchanged; PhotoPourGame lists this counter for
    // its exit report.
    gamestate::Count("NumPours");
  }
  hud::PlaySound(mPourToggle ? kPourSound1 : kPourSound2);
  mPourToggle = !mPourToggle;
}

bool PhotoPourView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  if (FeedbackTakesPress(point)) return true;
  // Every click is lost during a pour.
  if (mCanister->GetState() == PhotoPourCanister::kPouring) return true;
  if (HudTakesPress(point)) return true;
  const int carriedLabel = GetSelectedLabel();
  if (carriedLabel != -1) {
    if (!DropLabelOnBottles(carriedLabel, point)) mLabels[size_t(carriedLabel)]->OnMouseDown(point);
    hud::PlaySound(kStickLabelSound);
    return true;
  }
  if (PickLabelOffBottles(point)) {
    UpdatePriority();
    hud::PlaySound(kPickLabelSound);
    return true;
  }
  // Tested before the carried bottle, or a click meant to pour would send the bottle home.
  if (hud::HitsInTree(*mCanister, point, 1)) {
    Pour();
    return true;
  }
  const int carriedBottle = GetSelectedBottle();
  if (carriedBottle != -1) {
    // A carried bottle goes home whether or not the point hits it, so the result is not needed.
    mBottles[size_t(carriedBottle)]->OnMouseDown(point);
    mCanister->SetState(PhotoPourCanister::kNormal);
    hud::PlaySound(kPutBottleSound);
    return true;
  }
  bool taken = false;
  for (const auto& label : mLabels)
    if ((taken = label->OnMouseDown(point))) break;
  UpdatePriority();
  if (taken) {
    hud::PlaySound(kPickLabelSound);
    return true;
  }
  for (const auto& bottle : mBottles) {
    if (!bottle->OnMouseDown(point)) continue;
    mCanister->SetState(PhotoPourCanister::kHighlighted);
    UpdatePriority();
    hud::PlaySound(kPickBottleSound);
    return true;
  }
  UpdatePriority();
  return false;
}

bool PhotoPourView::OnNormalMouseUp(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  // One click picks a piece up and a later one puts it down, so the release in between is
  // swallowed here and does not reach the HUD.
  if (GetSelectedBottle() != -1 || GetSelectedLabel() != -1) return true;
  return HudRelease(point);
}
