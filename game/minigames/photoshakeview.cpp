/*
 * Runs the tracing game frame by frame and move by move. A press on the bottle starts a shake,
 * each mouse move then feeds points to EvolveShake, and a good finish goes through AdvancePattern,
 * which swaps the pictures and counts the shake. mShaking says that the bottle is in hand, while
 * mTraceColor says that the start area has been entered; samples are stored only when both hold.
 * The frame update runs the clock, the fade and the check for the end. Load must come first, since
 * the input and frame methods use the bottle and texts it makes.
 */
#include "game/minigames/photoshakeview.h"

#include <algorithm>

#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "game/core/statekeys.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(PhotoShakeView)

const TColor32 PhotoShakeView::kWhite(255, 255, 255, 255);
// Map pixels are matched exactly against these colours, so a blended shade at the edge of a path
// is not on the path, though ComputeScore still counts it as off white.
const TColor32 PhotoShakeView::kStart(0, 0, 255, 255);
const TColor32 PhotoShakeView::kFinish(255, 0, 0, 255);
// The place of a colour here is also its index in mCheckpoints.
const std::array<TColor32, PhotoShakeView::kCheckpoints> PhotoShakeView::kCheckpointColors = {
    TColor32(0, 255, 0, 255), TColor32(255, 255, 0, 255), TColor32(255, 0, 255, 255), TColor32(0, 255, 255, 255),
    TColor32(0, 0, 0, 255)};

namespace {

constexpr float kPatternX = 400;
constexpr float kPatternY = 300;
constexpr float kTextWidth = 150;
constexpr float kTextHeight = 40;

}  // namespace

// The trail gets its full size at once because EvolveShake writes into it by index. The attempt
// count must be 0 here, as any other value lets the clock run in EvolveHud.
PhotoShakeView::PhotoShakeView() : MiniGameFrame(kPreset, kCongratulationLayer), mTrail(kTrailSize, kWhite) {
  mTraceColor = kWhite;
  gamestate::Set("photoshake_num_attempt", 0);
  gamestate::Set("photoshake_shaking", 0);
}

PhotoShakeView::~PhotoShakeView() = default;

// ---- load ---------------------------------------------------------------------------------

void PhotoShakeView::Load(TLuaTable& level) {
  // Both numbers are read before InitHud, which already writes them into the counter texts.
  mShakesNeeded = level.GetInt("minshake", 0);
  mTimeLeft = level.GetInt("shaketime", 0);
  LoadBackground(level);
  InitHud(level);
  InitPatterns(level);
  mBottle = TSprite::Create(1, TTexture::Get(kBottleImage, 0));
  hud::SetSpritePosition(*mBottle, kBottleX, kBottleY);
  mRoot->AddChild(mBottle);
  FinishLoad();
}

std::shared_ptr<TTextSprite> PhotoShakeView::MakeCounterText(float x, float y) {
  auto text = TTextSprite::Create(unsigned(kTextWidth), unsigned(kTextHeight), 6, "fonts/dialogfont.mvec", 36,
                                  TColor(1, 1, 0, 1), kTextLayer);
  hud::SetSpritePosition(*text, x, y);
  return text;
}

void PhotoShakeView::InitHud(TLuaTable& level) {
  LoadHud(level, kHudLayer);
  LoadFeedback(PhotoShakeFeedback::Create(kFeedbackLayer), level);
  mTimeText = MakeCounterText(kTextWidth, kTextHeight);
  // The text size doubles as the margin: the time stands at x 150 and the shakes at 800 - 150 =
  // 650, both at y 40.
  mShakeText = MakeCounterText(800 - kTextWidth, kTextHeight);
  UpdateTimeText();
  UpdateShakeText();
  mRoot->AddChild(mTimeText);
  mRoot->AddChild(mShakeText);
}

void PhotoShakeView::InitPatterns(TLuaTable& level) {
  mFadeDelay = kFadeDelayMs;
  std::unique_ptr<TLuaTable> patterns = level.GetOwnedTable("patterns");
  if (!patterns) return;
  patterns->ForEachEntry([this](int, TLuaTable* entry) {
    ShakePattern pattern;
    if (entry) {
      pattern.mMap = entry->GetString("map", "");
      pattern.mUi = entry->GetString("ui", "");
      pattern.mOver = entry->GetString("over", "");
    }
    // An entry that is no table still adds a blank pattern, so later patterns keep their places in
    // the order.
    mPatterns.push_back(std::move(pattern));
  }, kMaxPatterns);
  if (!mPatterns.empty()) PrepPattern(0);
}

// Both pictures start at alpha 0 for EvolvePattern to fade in. The index must be valid; it is not
// checked.
void PhotoShakeView::PrepPattern(int index) {
  ShakePattern& pattern = mPatterns[size_t(index)];
  pattern.mMapPixels = TTexture::Get(pattern.mMap + "?slow", 0);
  pattern.mUiSprite = TSprite::Create(0, TTexture::Get(pattern.mUi, 0));
  pattern.mOverSprite = TSprite::Create(0, TTexture::Get(pattern.mOver, 0));
  for (TSprite* sprite : {pattern.mUiSprite.get(), pattern.mOverSprite.get()}) {
    hud::SetSpritePosition(*sprite, kPatternX, kPatternY);
    sprite->mSpec.mAlpha = 0;
  }
  pattern.mOverSprite->SetVisible(false);
  mRoot->AddChild(pattern.mUiSprite);
  mRoot->AddChild(pattern.mOverSprite);
}

// Only the sprites are dropped. The names stay in the entry, so PrepPattern can build the same
// pattern again when the round comes back to it.
void PhotoShakeView::ClearPattern(int index) {
  ShakePattern& pattern = mPatterns[size_t(index)];
  mRoot->RemoveChild(pattern.mUiSprite);
  mRoot->RemoveChild(pattern.mOverSprite);
  pattern.mUiSprite.reset();
  pattern.mOverSprite.reset();
}

PhotoShakeView::ShakePattern* PhotoShakeView::CurrentPattern() {
  return mPatterns.empty() ? nullptr : &mPatterns[size_t(mCurPattern)];
}

// ---- the trace ----------------------------------------------------------------------------

bool PhotoShakeView::CompareColors(const TColor32& a, const TColor32& b) { return a.mColor == b.mColor; }

bool PhotoShakeView::IsOnPath(const TColor32& colour) {
  if (CompareColors(colour, kStart) || CompareColors(colour, kFinish)) return true;
  for (const TColor32& checkpoint : kCheckpointColors)
    if (CompareColors(colour, checkpoint)) return true;
  return false;
}

TColor32 PhotoShakeView::QueryPatternColor(const TPoint& point) {
  ShakePattern* pattern = CurrentPattern();
  TTexture* map = pattern ? pattern->mMapPixels.get() : nullptr;
  // View coordinates serve directly as map pixels, with no offset for the place of the pattern
  // picture. The bounds must be checked here because the pixels are read raw below.
  if (!map || point.x < 0 || point.y < 0 || point.x >= map->GetWidth() || point.y >= map->GetHeight()) return kWhite;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!map->Lock(&pixels, &pitch) || !pixels) return kWhite;
  // The pitch is added to an index of TColor32, so it counts pixels, not bytes.
  const TColor32 sample = pixels[size_t(point.y) * pitch + size_t(point.x)];
  map->Unlock();
  return sample;
}

int PhotoShakeView::ComputeScore() const {
  int coloured = 0;
  // The loop includes index mTrailCount because EvolveShake asks for the score before it moves the
  // count on. With a count of 99 and 90 coloured samples the result is 9000 / 99 = 90, a pass; 89
  // coloured give 89.
  for (int i = 0; i <= mTrailCount; ++i)
    if (!CompareColors(mTrail[size_t(i)], kWhite)) ++coloured;
  return coloured * 100 / std::max(mTrailCount, 1);
}

void PhotoShakeView::ShowUi() {
  ShakePattern* pattern = CurrentPattern();
  if (!pattern || !pattern->mUiSprite) return;
  pattern->mOverSprite->SetVisible(false);
  pattern->mUiSprite->SetVisible(true);
}

void PhotoShakeView::StartShake() {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursorPos(TPoint(kStartCursorX, kStartCursorY));
  // EndShake comes before the new state is set, since it clears mShaking, stops the mouse
  // following and puts the bottle back at full alpha.
  EndShake();
  ResetColors();
  mShaking = true;
  FollowMouse(true);
  // The point (-1, -1) means no earlier point, so the first move does not sample a place left from
  // the last trace.
  mLastPoint = TPoint(-1, -1);
  mBottle->mSpec.mAlpha = kShakingBottleAlpha;
  gamestate::Set("photoshake_shaking", 1);
}

void PhotoShakeView::EndShake() {
  mShaking = false;
  FollowMouse(false);
  gamestate::Set("photoshake_shaking", 0);
  hud::SetSpritePosition(*mBottle, kBottleX, kBottleY);
  mBottle->mSpec.mAlpha = 1;
  ShowUi();
}

void PhotoShakeView::ResetColors() {
  mTraceColor = kWhite;
  mTrailCount = 0;
  mCheckpoints.fill(false);
}

void PhotoShakeView::EvolveShake(const TPoint& point) {
  if (!mShaking) return;
  hud::SetSpritePosition(*mBottle, float(point.x), float(point.y));
  const TColor32 sample = QueryPatternColor(point);
  // Crossing the start area again during a trace changes nothing, because mTraceColor stays kStart
  // until ResetColors.
  if (CompareColors(sample, kStart) && !CompareColors(mTraceColor, kStart)) {
    mTraceColor = kStart;
    mTrailCount = 0;
    gamestate::Count("photoshake_num_attempt");
  }
  if (!CompareColors(mTraceColor, kStart)) return;
  mTrail[size_t(mTrailCount)] = sample;
  ShakePattern* pattern = CurrentPattern();
  if (pattern && pattern->mOverSprite) {
    if (IsOnPath(sample)) {
      pattern->mOverSprite->SetVisible(true);
      pattern->mUiSprite->SetVisible(false);
    } else if (pattern->mOverSprite->IsVisible()) {
      // ShowUi hides the over picture, so the wrong sound plays once on leaving the path and not
      // for each further sample beside it.
      ShowUi();
      hud::PlaySound(kWrongSound);
    }
  }
  // Visits are only recorded, so the checkpoints may be reached in any order.
  for (int k = 0; k < kCheckpoints; ++k)
    if (CompareColors(sample, kCheckpointColors[size_t(k)])) mCheckpoints[size_t(k)] = true;
  if (CompareColors(sample, kFinish)) {
    const bool allCheckpoints = std::all_of(mCheckpoints.begin(), mCheckpoints.end(), [](bool set) { return set; });
    if (ComputeScore() >= kPassScore && allCheckpoints) AdvancePattern();
    ShowUi();
    // A failed finish leaves mShaking set: the player can go back to the start area and try again
    // without letting go of the bottle.
    ResetColors();
    return;
  }
  // After 3660 samples the index returns to 0, which keeps writes inside mTrail; the score then
  // covers only the samples since the wrap.
  mTrailCount = (mTrailCount + 1) % kTrailSize;
}

void PhotoShakeView::AdvancePattern() {
  hud::PlaySound(kCorrectSound);
  if (!mPatterns.empty()) {
    // The old sprites go before the index moves. With a single pattern (0 + 1) % 1 is 0 again, and
    // clearing after PrepPattern would remove the new sprites.
    ClearPattern(mCurPattern);
    mCurPattern = (mCurPattern + 1) % GetNumPatterns();
    PrepPattern(mCurPattern);
  }
  ++mShakesDone;
  // Equality writes the win only on the shake that reaches the goal, not on later ones.
  if (mShakesDone == mShakesNeeded) gamestate::Set("minigame_won", 1);
  EndShake();
  ResetColors();
  gamestate::Count("NumShaken");
}

// EndShake leaves the trail and the checkpoints alone, so an abandoned trace needs ResetColors as
// well.
void PhotoShakeView::StopTrace() {
  EndShake();
  ResetColors();
  hud::SetSpritePosition(*mBottle, kBottleX, kBottleY);
}

// ---- frames -------------------------------------------------------------------------------

void PhotoShakeView::EvolveHud() {
  if (!gamestate::Is("photoshake_num_attempt", "0")) mTimeLeft = std::max(0, mTimeLeft - hud::FrameTime());
  UpdateTimeText();
  UpdateShakeText();
}

// Whole seconds are cut off, not rounded: 1999 ms shows 1, and 999 ms shows 0 while the game still
// runs.
void PhotoShakeView::UpdateTimeText() { mTimeText->SetText(str::getFormatted("%d", mTimeLeft / 1000)); }

void PhotoShakeView::UpdateShakeText() {
  mShakeText->SetText(str::getFormatted("%d / %d", mShakesDone, mShakesNeeded));
}

void PhotoShakeView::EvolvePattern() {
  // The delay is set only in InitPatterns, so it holds back the first pattern; later ones start to
  // fade at once.
  if (mFadeDelay > 0) {
    mFadeDelay -= hud::FrameTime();
    return;
  }
  ShakePattern* pattern = CurrentPattern();
  if (!pattern || !pattern->mUiSprite) return;
  float& alpha = pattern->mUiSprite->mSpec.mAlpha;
  // At 0.0015 per ms a 16 ms frame adds 0.024, and the full fade takes about 667 ms. The over
  // picture gets the same alpha, so swapping the two shows no jump in brightness.
  if (alpha < 1) alpha = std::min(1.0f, alpha + float(hud::FrameTime()) * kFadePerMs);
  pattern->mOverSprite->mSpec.mAlpha = alpha;
}

void PhotoShakeView::EvolveStateNormal() {
  EvolveIdleTime();
  if (mFeedback) {
    mFeedback->Evolve();
    // A popup stops the clock, the fade and the check for the end until it is gone.
    if (mFeedback->IsPopup()) return;
  }
  EvolveHud();
  EvolvePattern();
  if (mHud) mHud->Evolve();
  if (mTimeLeft <= 0 || mShakesDone >= mShakesNeeded) EnterStateOver();
}

// This also ends a trace in progress, as AdvancePattern calls EndShake.
void PhotoShakeView::ActivateGameHint() { AdvancePattern(); }

// ---- input --------------------------------------------------------------------------------

bool PhotoShakeView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  if (FeedbackTakesPress(point) || mShaking) return true;
  if (!mPatterns.empty() && hud::HitsInTree(*mBottle, point, -1)) {
    StartShake();
    hud::PlaySound(kStartSound);
  }
  // The press that picks up the bottle is still offered to the HUD.
  return HudTakesPress(point);
}

bool PhotoShakeView::OnNormalMouseMove(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  if (!mShaking) {
    if (mHud) mHud->OnMouseMove(point);
    return false;
  }
  // The previous point is sampled again before the new one, so every move after the first can add
  // two samples. If the first call completes the pattern, mShaking is off and the second does
  // nothing.
  if (mLastPoint != TPoint(-1, -1)) EvolveShake(mLastPoint);
  EvolveShake(point);
  mLastPoint = point;
  return true;
}

bool PhotoShakeView::OnNormalMouseUp(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  if (mShaking) {
    StopTrace();
    hud::PlaySound(kCancelSound);
    return true;
  }
  return HudRelease(point);
}

// Leaving the window drops the trace without the cancel sound that a release plays.
bool PhotoShakeView::OnNormalMouseLeave() {
  StopTrace();
  return false;
}
