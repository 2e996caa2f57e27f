/*
 * Runs the jigsaw from scattering the pieces to reporting the win. Load fills mPieces; PickUp and
 * Drop then move one piece at a time, with mDragPiece naming the carried one (-1 for none) and
 * SetDrag keeping the layers in step. Mouse input, hints and skipping all go through this same
 * pair, so whichever places the last piece reaches FinishPuzzle. The win is not declared there:
 * EvolveStateNormal polls IsPuzzleSolved and enters the over state once the popup has closed.
 */
#include "game/minigames/tornpictureview.h"

#include <cmath>

#include "core/base/random.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(TornPictureView)

namespace {

constexpr float kScreenCentreX = 400;
constexpr float kScreenCentreY = 300;

// Without settings each draw is 0, and StartPose then puts every piece at (600, 300), turned by
// -180 degrees.
double DrawUnit() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetRandom(true)->RandDouble() : 0.0;
}

float SignOf(double r) { return (int64_t(std::trunc(r * 2)) % 2) != 0 ? -1.0f : 1.0f; }

}  // namespace

TornPictureView::TornPictureView() : MiniGameFrame(kSkipAware, kTopLayer), mPopups(*mRoot, kPopupLayer) {}

TornPictureView::~TornPictureView() = default;

// ---- load ---------------------------------------------------------------------------------

void TornPictureView::Load(TLuaTable& level) {
  LoadHud(level, kHudLayer);
  mBackground = TSprite::Create(kBackgroundLayer, TTexture::Get(kBackgroundImage, 0));
  hud::SetSpritePosition(*mBackground, kScreenCentreX, kScreenCentreY);
  mRoot->AddChild(mBackground);
  InitPuzzle(level);
  LoadFeedback(TornPictureFeedback::Create(kTopLayer), level);
  mPopups.InitPopup(level);
  FinishLoad();
}

// The tilt is a whole number from -180 to 180; x lies 200 to 300 pixels left or right of the
// centre, y up to 200 above or below it. Draws of 0.5, 0.5, 0.5, 0.25, 0.5 give tilt 0, x 400 -
// 250 = 150 and y 300 + 100 = 400.
TornPictureView::Pose TornPictureView::StartPose(double r1, double r2, double r3, double r4, double r5) {
  Pose pose;
  pose.mAngle = float(std::trunc(r1 * 361) - 180);
  const float x = kScreenCentreX + SignOf(r2) * float(std::trunc(r3 * 101) + 200);
  const float y = kScreenCentreY + SignOf(r4) * float(std::trunc(r5 * 201));
  pose.mPosition = TVec2(x, y);
  return pose;
}

void TornPictureView::InitPuzzle(TLuaTable& level) {
  const str folder = LevelManager::ReadFolder(level, "folder");
  // Each early return leaves mPieces empty, which EvolveStateNormal treats as a solved puzzle.
  if (folder.length() == 0) return;
  std::unique_ptr<TLuaTable> objects = level.GetOwnedTable("objects");
  if (!objects) return;
  const int count = objects->GetSize();
  std::vector<std::unique_ptr<TLuaTable>> items;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TLuaTable> entry = objects->GetOwnedTable(double(i + 1));
    if (!entry) continue;
    const str type = entry->GetString("type", "");
    if (type == "scenery") {
      auto scenery = TSprite::Create(i, TTexture::Get(folder + entry->GetString("image", ""), 0));
      hud::SetSpritePosition(*scenery, float(entry->GetNumber("imageX", 0)), float(entry->GetNumber("imageY", 0)));
      mRoot->AddChild(scenery);
    } else if (type == "item") {
      items.push_back(std::move(entry));
    }
  }
  if (items.empty()) return;
  mNextLayer = 1;
  for (const auto& entry : items) {
    Piece piece;
    piece.mHome = TVec2(float(entry->GetNumber("wholeX", 0)), float(entry->GetNumber("wholeY", 0)));
    piece.mSprite = TSprite::Create(mNextLayer++, TTexture::Get(folder + entry->GetString("whole", ""), 0));
    // Drawn into locals because C++ leaves the order of evaluating call arguments open; this way
    // r1 is always the first draw.
    const double r1 = DrawUnit(), r2 = DrawUnit(), r3 = DrawUnit(), r4 = DrawUnit(), r5 = DrawUnit();
    const Pose pose = StartPose(r1, r2, r3, r4, r5);
    piece.mAngle = pose.mAngle;
    piece.mSprite->mSpec.mMatrix.Rotate(pose.mAngle * kDegreesToRadians);
    hud::SetSpritePosition(*piece.mSprite, pose.mPosition.x, pose.mPosition.y);
    mRoot->AddChild(piece.mSprite);
    mPieces.push_back(std::move(piece));
  }
}

// ---- pieces -------------------------------------------------------------------------------

TPoint TornPictureView::HomePoint(const Piece& piece) { return TPoint(int(piece.mHome.x), int(piece.mHome.y)); }

void TornPictureView::PlaceUpright(Piece& piece, float x, float y) {
  piece.mSprite->mSpec.mMatrix.Identity();
  hud::SetSpritePosition(*piece.mSprite, x, y);
}

// Strictly closer than 30 pixels: an offset of (18, 24) has a squared length of exactly 900 and
// misses, while (17, 24) with 865 snaps.
bool TornPictureView::AtHome(int index) const {
  const Piece& piece = mPieces[size_t(index)];
  return (hud::GetSpritePosition(*piece.mSprite) - piece.mHome).LengthSquared() < kSnapDistanceSq;
}

void TornPictureView::SetDrag(int index) {
  if (mDragPiece != -1) {
    mPieces[size_t(mDragPiece)].mSprite->SetLayer(mNextLayer);
    // Keeps loose pieces below the popups: counting up, 2147483631 is the last layer handed out,
    // and 1 follows it. The sum is taken in 64 bits because SetNextLayer accepts values up to the
    // int limit.
    mNextLayer = int64_t(mNextLayer) + 1 >= kPopupLayer ? 1 : mNextLayer + 1;
  }
  if (index != -1) mPieces[size_t(index)].mSprite->SetLayer(kCarriedLayer);
  mDragPiece = index;
  FollowMouse(index != -1);
}

void TornPictureView::PickUp(int index, const TPoint& point) {
  SetDrag(index);
  Piece& piece = mPieces[size_t(index)];
  PlaceUpright(piece, float(point.x), float(point.y));
  piece.mPlaced = false;
  hud::PlaySound(kPickupSound);
}

bool TornPictureView::AllPlaced() const {
  for (const Piece& piece : mPieces)
    if (!piece.mPlaced) return false;
  return true;
}

void TornPictureView::FinishPuzzle() {
  mPopups.TriggerEvent(0, mFeedback.get());
  mSolved = true;
  HideSkipWindow();
}

bool TornPictureView::Drop(int index, const TPoint& point) {
  // Must come before the snap: SetDrag gives the piece a loose layer, which kPlacedLayer then
  // replaces so that it lies under the loose pieces.
  SetDrag(-1);
  Piece& piece = mPieces[size_t(index)];
  if (AtHome(index)) {
    PlaceUpright(piece, piece.mHome.x, piece.mHome.y);
    piece.mPlaced = true;
    piece.mSprite->SetLayer(kPlacedLayer);
    if (AllPlaced()) FinishPuzzle();
    hud::PlaySound(kPlaceSound);
    return true;
  }
  PlaceUpright(piece, float(point.x), float(point.y));
  // PlaceUpright has just reset the matrix, so the piece returns to its own tilt however often it
  // is dropped.
  piece.mSprite->mSpec.mMatrix.Rotate(piece.mAngle * kDegreesToRadians);
  hud::PlaySound(kResetSound);
  return false;
}

// More than a query: when it returns true it has also written the win to the game state.
bool TornPictureView::IsPuzzleSolved() {
  if (mPopups.IsShown() || !AllPlaced() || !mSolved) return false;
  gamestate::Set("minigame_won", 1);
  return true;
}

void TornPictureView::SolvePuzzle() {
  for (int i = 0; i < GetNumPieces(); ++i) {
    if (mPieces[size_t(i)].mPlaced) continue;
    // HomePoint cuts the home to whole pixels, less than 1 off on each axis and so well inside the
    // snap distance. If the player was carrying another piece, SetDrag first puts that one down.
    const TPoint home = HomePoint(mPieces[size_t(i)]);
    PickUp(i, home);
    Drop(i, home);
  }
}

int TornPictureView::PickPiece(const TPoint& point) {
  int picked = -1;
  for (int i = 0; i < GetNumPieces(); ++i) {
    const Piece& piece = mPieces[size_t(i)];
    if (piece.mPlaced || !hud::HitsInTree(*piece.mSprite, point, 1)) continue;
    if (picked == -1 || piece.mSprite->GetLayer() > mPieces[size_t(picked)].mSprite->GetLayer()) picked = i;
  }
  return picked;
}

// ---- frames -------------------------------------------------------------------------------

bool TornPictureView::ShowsFullCongratulation() { return gamestate::GetInt("minigame_skip") != 1; }

void TornPictureView::EvolveStateNormal() {
  if (mPopups.IsShown() && mPopups.Evolve(mFeedback.get())) return;
  // Nothing to place: solved at once, so that the game still ends.
  if (mPieces.empty() && !mSolved) FinishPuzzle();
  if (IsPuzzleSolved()) {
    EnterStateOver();
    return;
  }
  // A skipped game places all its pieces in one frame; later frames stop here until the popup
  // closes and the test above succeeds.
  if (IsSkipCompleting()) {
    if (!AllPlaced()) SolvePuzzle();
    return;
  }
  EvolveIdleTime();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
}

void TornPictureView::ActivateGameHint() {
  for (int i = 0; i < GetNumPieces(); ++i) {
    if (mPieces[size_t(i)].mPlaced) continue;
    const TPoint home = HomePoint(mPieces[size_t(i)]);
    PickUp(i, home);
    Drop(i, home);
    return;
  }
}

// ---- input --------------------------------------------------------------------------------

bool TornPictureView::OnMouseDown(const TPoint& point) {
  if (!IsOver() && OnNormalMouseDown(point)) {
    gamestate::Count("RegularClicksUseful");
    return true;
  }
  gamestate::Count("RegularClicksNotUseful");
  return false;
}

bool TornPictureView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  mCarry.Cancel();
  // The order decides who gets the press: popup, prompt and HUD come before the pieces, so a click
  // on a HUD button does not drop the carried piece.
  if (mPopups.IsShown()) return mPopups.OnMouseDown(point);
  if (IsSkipCompleting()) return true;
  if (FeedbackTakesPress(point)) return true;
  if (HudTakesPress(point)) return true;
  if (mDragPiece != -1) return Drop(mDragPiece, point);
  const int picked = PickPiece(point);
  if (picked == -1) return false;
  PickUp(picked, point);
  mCarry.Press(point, true);
  return true;
}

bool TornPictureView::OnNormalMouseMove(const TPoint& point) {
  if (mPopups.IsShown()) {
    mPopups.OnMouseMove(point);
    return true;
  }
  if (IsSkipCompleting() || FeedbackShowsPopup()) return true;
  if (mDragPiece == -1) {
    if (mHud) mHud->OnMouseMove(point);
    return false;
  }
  // Drop tests this position against the home, not the point it is given.
  hud::SetSpritePosition(*mPieces[size_t(mDragPiece)].mSprite, float(point.x), float(point.y));
  mCarry.Move(point);
  return true;
}

bool TornPictureView::OnNormalMouseUp(const TPoint& point) {
  // Released first on every path, so that an early return does not leave the gesture pressed.
  const bool dragEnds = mCarry.Release();
  if (mPopups.IsShown()) {
    mPopups.OnMouseUp(point);
    return true;
  }
  if (IsSkipCompleting() || FeedbackShowsPopup()) return true;
  // Let go after a drag: put down there, as a second click would.
  if (dragEnds && mDragPiece != -1) {
    Drop(mDragPiece, point);
    return true;
  }
  return HudRelease(point);
}

bool TornPictureView::OnNormalMouseLeave() {
  mCarry.Cancel();
  if (IsSkipCompleting()) return true;
  if (mDragPiece == -1) return false;
  // Put down at the centre so that the piece does not stay at the window's edge; if it was last
  // over its home, it snaps in there instead.
  Drop(mDragPiece, TPoint(int(kScreenCentreX), int(kScreenCentreY)));
  SetDrag(-1);
  return true;
}
