/*
 * Plays an alignment puzzle: two pictures start shifted to opposite sides of the centre and at a
 * drawn scale, and the player moves and scales them with held buttons until they coincide, then
 * presses the expose button. The mouse handlers only set mPadTarget and mZoomTarget, where a
 * negative point means that no button is held; each normal frame turns those targets into motion.
 * HandlePictureSnap watches for alignment, locks the controls and enables the expose button. The
 * press sets mExposed and triggers the popup, and once that has closed EvolveStateNormal enters
 * the over state.
 */
#include "game/minigames/photoexposeview.h"

#include <algorithm>
#include <cmath>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(PhotoExposeView)

namespace {

constexpr const char* kFolder = "minigames/photo/exposures/";
constexpr float kExposeX = 36;
constexpr float kExposeY = 278;
constexpr float kZoomX = 708;
constexpr float kZoomY = 178;
constexpr float kPadX = 674;
constexpr float kPadY = 281;
constexpr float kArrowX = 36;
constexpr float kArrowY = 258;
constexpr float kSnappedAlpha = 0.4f;
constexpr float kUnalignedAlpha = 0.2f;
constexpr float kStartAlpha = 0.25f;

// A cell of a 3 x 3 grid without its middle, the turn of the arrow drawn on it, and the way the
// picture moves. The offsets all have length 50 (35.355 is 50 / sqrt 2), so diagonals are about as
// fast as straight moves.
struct PadDirection {
  int column;
  int row;
  float angle;
  TVec2 offset;
};

const PadDirection kPad[PhotoExposeView::kPadButtons] = {
    {0, 0, -45, TVec2(-35.355f, -35.355f)}, {1, 0, 0, TVec2(0, -50)},       {2, 0, 45, TVec2(35.355f, -35.355f)},
    {0, 1, -90, TVec2(-50, 0)},             {2, 1, 90, TVec2(50, 0)},       {0, 2, -135, TVec2(-35.355f, 35.355f)},
    {1, 2, 180, TVec2(0, 50)},              {2, 2, 135, TVec2(35.355f, 35.355f)}};

std::shared_ptr<TTexture> Image(const char* name) { return TTexture::Get(str(kFolder) + name, 0); }

// Without settings each draw is 0, which StartPlacement turns into the offset (-300, -150) and the
// scale 0.5.
double DrawUnit() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetRandom(true)->RandDouble() : 0.0;
}

bool IsNegative(const TPoint& point) { return point.x < 0 || point.y < 0; }

void SetScale(TSprite& sprite, float scale) {
  sprite.mSpec.mMatrix[0][0] = scale;
  sprite.mSpec.mMatrix[1][1] = scale;
}

}  // namespace

// The base constructor has already created mRoot when mPopups takes a reference to the sprite.
PhotoExposeView::PhotoExposeView() : MiniGameFrame(kSkipAware, kCongratulationLayer), mPopups(*mRoot, kPopupLayer) {}

PhotoExposeView::~PhotoExposeView() = default;

// ---- load ---------------------------------------------------------------------------------

void PhotoExposeView::Load(TLuaTable& level) {
  LoadBackground(level);
  LoadHud(level, kHudLayer);
  LoadFeedback(PhotoExposeFeedback::Create(kFeedbackLayer), level);
  InitPictures(level);
  InitButtons();
  mPopups.InitPopup(level);
  FinishLoad();
}

PhotoExposeView::Placement PhotoExposeView::StartPlacement(int width, double r1, double r2, double r3) {
  Placement placement;
  placement.mOffset = TPoint(int(std::trunc(r1 * 601)) - 300, int(std::trunc(r2 * 301)) - 150);
  placement.mScale = float(std::trunc(r3 * 101) + 50) / 100.0f;
  const float off = float(width) * placement.mScale - kReferenceWidth;
  if (off * off < 100) placement.mScale = 0.7f;
  const TPoint& o = placement.mOffset;
  if (o.x * o.x + o.y * o.y < 4) placement.mOffset = TPoint(150, 75);
  return placement;
}

void PhotoExposeView::InitPictures(TLuaTable& level) {
  // Drawn in separate statements because C++ does not fix the order in which call arguments are
  // evaluated, and the order decides which draw becomes x, y and scale.
  const double r1 = DrawUnit();
  const double r2 = DrawUnit();
  const double r3 = DrawUnit();
  mPicture1 = TSprite::Create(kPictureLayer, TTexture::Get(level.GetString("picture1", ""), 0));
  if (PictureWidth() == 0) WriteDbg("ERROR: PhotoExposeView: picture1 has no width; its size counts as aligned");
  const Placement start = StartPlacement(PictureWidth(), r1, r2, r3);
  mPicture2 = TSprite::Create(kPictureLayer, TTexture::Get(level.GetString("picture2", ""), 0));
  for (TSprite* picture : {mPicture1.get(), mPicture2.get()}) {
    picture->mSpec.mAlpha = kStartAlpha;
    SetScale(*picture, start.mScale);
  }
  PlaceBoth(kCentreX + float(start.mOffset.x), kCentreY + float(start.mOffset.y));
  mRoot->AddChild(mPicture1);
  mRoot->AddChild(mPicture2);
}

// The pad and zoom buttons pass their up image as the disabled one, so they look the same when
// DisableControls locks them; the expose button shows its down image until it is enabled.
std::shared_ptr<HudButton> PhotoExposeView::MakeButton(const char* up, const char* down, const char* over,
                                                       const char* disabled) {
  auto button = HudButton::Create(0, HudButton::kButton);
  button->Init(Image(up), Image(down), Image(over), Image(disabled));
  return button;
}

void PhotoExposeView::InitButtons() {
  InitUpdown();
  InitEightPoints();
  mExposeButton = MakeButton("exposebutton_up", "exposebutton_down", "exposebutton_over", "exposebutton_down");
  mExposeButton->SetPosition(kExposeX, kExposeY);
  mExposeButton->SetState(HudButton::kDisabled);
  mRoot->AddChild(mExposeButton);
}

void PhotoExposeView::InitUpdown() {
  std::shared_ptr<TTexture> upImage = Image("zoomup_up");
  const float height = upImage ? float(upImage->GetHeight()) : 0;
  mZoomButtons[0] = MakeButton("zoomup_up", "zoomup_down", "zoomup_over", "zoomup_up");
  mZoomButtons[0]->SetPosition(kZoomX, kZoomY);
  mZoomButtons[1] = MakeButton("scaledown_up", "scaledown_down", "scaledown_over", "scaledown_up");
  mZoomButtons[1]->SetPosition(kZoomX, kZoomY + height);
  for (const auto& button : mZoomButtons) {
    button->SetSound("audio/sound/zoomclick.ogg", "audio/sound/mouseover.ogg");
    mRoot->AddChild(button);
  }
  // Halfway between the two buttons' positions, so that HandlePictureScale can tell them apart by
  // y: with a height of 40 they are at 178 and 218 and this is 198.
  mZoomCentre = TPoint(int(kZoomX), int(std::trunc(kZoomY + height / 2)));
}

void PhotoExposeView::InitEightPoints() {
  std::shared_ptr<TTexture> base = Image("drbutton_up");
  const float width = base ? float(base->GetWidth()) - 4 : -4;
  const float height = base ? float(base->GetHeight()) - 2 : -2;
  for (int d = 0; d < kPadButtons; ++d) {
    const PadDirection& cell = kPad[d];
    auto button = MakeButton("drbutton_up", "drbutton_down", "drbutton_over", "drbutton_up");
    button->AddSprite(Image("arbutton_up"), Image("arbutton_down"), Image("arbutton_over"), Image("arbutton_up"), 0,
                      0, cell.angle);
    // After the overlay, which puts the default sounds back.
    button->SetSound("audio/sound/focusclick.ogg", "audio/sound/mouseover.ogg");
    button->SetPosition(kPadX + width * float(cell.column), kPadY + height * float(cell.row));
    mRoot->AddChild(button);
    mPadButtons[size_t(d)] = std::move(button);
  }
  // The position of the empty middle cell, from which directions are measured. A 34 x 32 image
  // gives steps of 30 and 30, hence (704, 311).
  mPadCentre = TPoint(int(std::trunc(kPadX + width)), int(std::trunc(kPadY + height)));
}

// ---- the pictures -------------------------------------------------------------------------

int PhotoExposeView::PictureWidth() const {
  const std::shared_ptr<TTexture>& texture = mPicture1 ? mPicture1->GetTexture() : nullptr;
  return texture ? texture->GetWidth() : 0;
}

TVec2 PhotoExposeView::Picture1Position() const { return hud::GetSpritePosition(*mPicture1); }

// Picture 2 is the mirror image of picture 1 through the centre: 30 right and 10 above puts it 30
// left and 10 below. The two therefore meet only at the centre, and testing picture 1 is enough.
void PhotoExposeView::PlaceBoth(float x1, float y1) {
  hud::SetSpritePosition(*mPicture1, x1, y1);
  hud::SetSpritePosition(*mPicture2, 2 * kCentreX - x1, 2 * kCentreY - y1);
}

void PhotoExposeView::ScaleBoth(float scale) {
  SetScale(*mPicture1, scale);
  SetScale(*mPicture2, scale);
}

void PhotoExposeView::SetPictureAlphas(float alpha) {
  mPicture1->mSpec.mAlpha = alpha;
  mPicture2->mSpec.mAlpha = alpha;
}

bool PhotoExposeView::IsSizeAligned() const {
  const int width = PictureWidth();
  // A picture without width could never reach the reference width. Answering true also keeps
  // ActivateGameHint from dividing by zero.
  if (width == 0) return true;
  const float off = float(width) * mPicture1->mSpec.mMatrix[0][0] - kReferenceWidth;
  // Less than 10 pixels off in width: 9 gives 81 and passes, 10 gives 100 and fails.
  return off * off < 100;
}

bool PhotoExposeView::IsAligned() const {
  const TVec2 at = Picture1Position();
  const float dx = at.x - kCentreX;
  const float dy = at.y - kCentreY;
  // Less than 2 pixels from the centre: (1, 1) gives 2 and passes, (2, 0) gives 4 and fails.
  return IsSizeAligned() && dx * dx + dy * dy < 4;
}

void PhotoExposeView::UpdateEightPointsDirection(int direction) {
  if (direction < 0 || direction >= kPadButtons) {
    mPadTarget = TPoint(-1, -1);
    return;
  }
  const TVec2& offset = kPad[direction].offset;
  mPadTarget = TPoint(int(float(mPadCentre.x) + offset.x), int(float(mPadCentre.y) + offset.y));
}

void PhotoExposeView::HandlePictureMove() {
  if (IsNegative(mPadTarget)) return;
  const float t = float(hud::FrameTime());
  const TVec2 velocity(float(mPadTarget.x - mPadCentre.x) * kMoveRate * t,
                       float(mPadTarget.y - mPadCentre.y) * kMoveRate * t);
  TVec2 at = Picture1Position() + velocity;
  at.x = std::clamp(at.x, 0.0f, 800.0f);
  at.y = std::clamp(at.y, 0.0f, 600.0f);
  PlaceBoth(at.x, at.y);
  // Reached in every frame with a pad button held, so this counts frames of movement and not
  // presses; "SizingClicks" works the same way.
  gamestate::Count("FocuserClicks");
}

void PhotoExposeView::HandlePictureScale() {
  if (IsNegative(mZoomTarget)) return;
  const float t = float(hud::FrameTime());
  const float step = mZoomTarget.y < mZoomCentre.y ? kZoomRate * t : -kZoomRate * t;
  for (TSprite* picture : {mPicture1.get(), mPicture2.get()}) {
    TMat3& matrix = picture->mSpec.mMatrix;
    matrix[0][0] = std::clamp(matrix[0][0] + step, kMinScale, kMaxScale);
    matrix[1][1] = std::clamp(matrix[1][1] + step, kMinScale, kMaxScale);
  }
  gamestate::Count("SizingClicks");
}

// True once the pictures are locked, which makes the frame skip moving, scaling and the HUD.
// Alignment has to last until mSnapHold runs out, and one unaligned frame restarts it, so sweeping
// across the centre does not snap. With 40 ms left and 16 ms frames it goes 24, 8, -8 and snaps on
// the fourth frame.
bool PhotoExposeView::HandlePictureSnap() {
  if (mSnapped) return true;
  if (!IsAligned()) {
    SetPictureAlphas(kUnalignedAlpha);
    gamestate::Set("photoexpose_won", 0);
    mSnapped = false;
    mSnapHold = kSnapHoldMs;
    return false;
  }
  if (mSnapHold > 0) {
    mSnapHold -= hud::FrameTime();
    return false;
  }
  // Only the position is made exact; the scale stays as the player left it, within the tolerance.
  PlaceBoth(kCentreX, kCentreY);
  SetPictureAlphas(kSnappedAlpha);
  gamestate::Set("photoexpose_won", 1);
  // A pad or zoom button may still be held, but from now on the early return above keeps its
  // target from moving the pictures.
  mSnapped = true;
  if (mFeedback) mFeedback->StartArrowPointer(TPoint(int(kArrowX), int(kArrowY)), 180, true, 0);
  DisableControls();
  mExposeButton->SetState(HudButton::kUp);
  return true;
}

void PhotoExposeView::DisableControls() {
  for (const auto& button : mPadButtons) button->SetState(HudButton::kDisabled);
  for (const auto& button : mZoomButtons) button->SetState(HudButton::kDisabled);
  HideSkipWindow();
}

// Does for a skip what aligning and exposing do for a player. Unlike the snap it also sets the
// exact scale, where the width allows the division.
void PhotoExposeView::SolvePuzzle() {
  PlaceBoth(kCentreX, kCentreY);
  if (PictureWidth() > 0) ScaleBoth(kReferenceWidth / float(PictureWidth()));
  mSnapped = true;
  mExposed = true;
  mPopups.TriggerEvent(0, mFeedback.get());
}

// ---- frames -------------------------------------------------------------------------------

void PhotoExposeView::EvolveStateNormal() {
  if (mPopups.IsShown() && mPopups.Evolve(mFeedback.get())) return;
  // Must come before the skip branch, which returns in every frame: after SolvePuzzle has set both
  // flags, this test is what ends the game when the popup has closed.
  if (mExposed && !mPopups.IsShown() && mSnapped) {
    EnterStateOver();
    return;
  }
  if (IsSkipCompleting()) {
    if (!mSnapped) SolvePuzzle();
    return;
  }
  EvolveIdleTime();
  if (mFeedback) mFeedback->Evolve();
  if (HandlePictureSnap()) return;
  HandlePictureMove();
  HandlePictureScale();
  EvolveHud();
}

void PhotoExposeView::ActivateGameHint() {
  const TVec2 at = Picture1Position();
  const float dx = at.x - kCentreX;
  const float dy = at.y - kCentreY;
  // One hint corrects one thing: first x, then y, then the size. Both pictures go to the centre
  // line together, which keeps them mirrored.
  if (std::fabs(dx) > 2) {
    hud::SetSpritePosition(*mPicture1, kCentreX, at.y);
    hud::SetSpritePosition(*mPicture2, kCentreX, hud::GetSpritePosition(*mPicture2).y);
  } else if (std::fabs(dy) > 2) {
    hud::SetSpritePosition(*mPicture1, at.x, kCentreY);
    hud::SetSpritePosition(*mPicture2, hud::GetSpritePosition(*mPicture2).x, kCentreY);
  } else if (!IsSizeAligned()) {
    ScaleBoth(kReferenceWidth / float(PictureWidth()));
  }
}

// ---- controls -----------------------------------------------------------------------------

bool PhotoExposeView::OnEightPointsMouseDown(const TPoint& point) {
  bool taken = false;
  for (int d = 0; d < kPadButtons; ++d) {
    if (!mPadButtons[size_t(d)]->OnMouseDown(point)) continue;
    UpdateEightPointsDirection(d);
    taken = true;
  }
  return taken;
}

bool PhotoExposeView::OnEightPointsMouseMove(const TPoint& point) {
  bool taken = false;
  for (int d = 0; d < kPadButtons; ++d) {
    HudButton& button = *mPadButtons[size_t(d)];
    if (!button.OnMouseMove(point)) continue;
    // Only a pressed button steers, so merely hovering over the pad starts no movement.
    if (button.GetState() == HudButton::kDown) UpdateEightPointsDirection(d);
    taken = true;
  }
  return taken;
}

bool PhotoExposeView::OnEightPointsMouseUp(const TPoint& point) {
  bool taken = false;
  // The call stands before the || so that every button gets the release; the other way round, the
  // first one to take it would cut off the rest.
  for (const auto& button : mPadButtons) taken = button->OnMouseUp(point) || taken;
  return taken;
}

bool PhotoExposeView::OnUpdownMouseDown(const TPoint& point) {
  bool taken = false;
  for (const auto& button : mZoomButtons) {
    if (!button->OnMouseDown(point)) continue;
    mZoomTarget = button->GetPosition();
    taken = true;
  }
  return taken;
}

bool PhotoExposeView::OnUpdownMouseMove(const TPoint& point) {
  bool taken = false;
  for (const auto& button : mZoomButtons) {
    if (!button->OnMouseMove(point)) continue;
    if (button->GetState() == HudButton::kDown) mZoomTarget = button->GetPosition();
    taken = true;
  }
  return taken;
}

bool PhotoExposeView::OnUpdownMouseUp(const TPoint& point) {
  bool taken = false;
  for (const auto& button : mZoomButtons) taken = button->OnMouseUp(point) || taken;
  return taken;
}

// ---- input --------------------------------------------------------------------------------

void PhotoExposeView::ReleaseControls() {
  mPadTarget = TPoint(-1, -1);
  mZoomTarget = TPoint(-1, -1);
  FollowMouse(false);
}

bool PhotoExposeView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  if (mPopups.IsShown()) {
    mPopups.OnMouseDown(point);
    return true;
  }
  if (IsSkipCompleting()) return true;
  if (mFeedback && mFeedback->OnMouseDown(point)) {
    // The prompt took this press, so a release is run at once to clear the targets and stop
    // following the mouse.
    OnMouseUp(point);
    return true;
  }
  if (FeedbackShowsPopup()) return true;
  const bool pad = OnEightPointsMouseDown(point);
  const bool zoom = OnUpdownMouseDown(point);
  if (pad || zoom) {
    FollowMouse(true);
    return true;
  }
  if (mExposeButton->OnMouseDown(point)) {
    mExposed = true;
    if (mFeedback) mFeedback->StopArrowPointer();
    mPopups.TriggerEvent(0, mFeedback.get());
    hud::PlaySound(kExposeSound);
    HideSkipWindow();
    return true;
  }
  return HudTakesPress(point);
}

bool PhotoExposeView::OnNormalMouseUp(const TPoint& point) {
  // Unlike a press, a release goes on past the popup, because a control held when it opened must
  // still be let go.
  if (mPopups.IsShown()) mPopups.OnMouseUp(point);
  if (IsSkipCompleting()) return true;
  OnEightPointsMouseUp(point);
  OnUpdownMouseUp(point);
  mExposeButton->OnMouseUp(point);
  ReleaseControls();
  if (FeedbackShowsPopup()) return true;
  return HudRelease(point);
}

bool PhotoExposeView::OnNormalMouseMove(const TPoint& point) {
  if (mPopups.IsShown()) mPopups.OnMouseMove(point);
  if (IsSkipCompleting()) return true;
  // A prompt popup can appear while a button is held; the release stops the movement under it.
  if (FeedbackShowsPopup()) {
    OnMouseUp(point);
    return true;
  }
  const bool pad = OnEightPointsMouseMove(point);
  const bool zoom = OnUpdownMouseMove(point);
  if (pad || zoom) return true;
  mExposeButton->OnMouseMove(point);
  if (mHud) mHud->OnMouseMove(point);
  return false;
}

bool PhotoExposeView::OnNormalMouseLeave() {
  if (IsSkipCompleting()) return true;
  // Otherwise a target would stay set and the pictures would keep moving with the pointer outside.
  ReleaseControls();
  return false;
}
