/*
 * Runs the thoughts, tooltips, tutorial popups, pointers and brief effects shown over a game
 * screen. The Add and Start methods show a sprite and set a state or a timer, which Evolve works
 * through frame by frame; the Remove methods start a fade-out rather than delete anything. The
 * bubbles share one fade routine, and the two effect pools share one slot search and one update.
 * SetClock has to come before Init, which hands the clock to the pointers, and LoadProgress after
 * it, because Init sets the level time to zero.
 */
#include "game/hud/feedback.h"

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/hud/hudservices.h"
#include "game/hud/popup.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"

namespace {

// The tutorial flags every new layer resets, in the order they are saved.
struct TFlag {
  const char* mKey;
  int mReset;
};
constexpr TFlag kResetOrder[] = {
    {"tut_silhouette_done", 0}, {"tut_silhouettte_obj", -1}, {"tut_silhouettte_started", 0},
    {"tut_inventory_done", 0},  {"tut_battery_done", 0},     {"tut_hint_done", 0},
    {"tut_ctd_done", 0},        {"tut_popup_yes", 0},        {"tut_popup_no", 0},
};
// The same nine keys as above, used for saving and loading alike. A new flag belongs in both
// tables, or it would be reset without being restored. The keys are looked up as spelled, three
// t's included.
constexpr const char* kSaveOrder[] = {
    "tut_silhouette_done", "tut_silhouettte_started", "tut_silhouettte_obj", "tut_inventory_done", "tut_battery_done",
    "tut_hint_done",       "tut_ctd_done",            "tut_popup_yes",       "tut_popup_no",
};

constexpr int kThoughtTile = 32;
constexpr unsigned kThoughtLineHeight = 16;
constexpr unsigned kThoughtMaxColumns = 7;
constexpr int kTooltipMaxColumns = 10;
constexpr int kScreenWidth = 800;
constexpr int kPointerLayer = 100;
constexpr float kSparkleOffset = 100;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFxStartAlpha = 0.5f;
// From the starting alpha of 0.5 an effect is opaque after 125 ms, and it fades from 1 to 0 in 250
// ms.
constexpr float kFxAlphaPerMs = 0.004f;
constexpr unsigned kCaptionFlags = 6;
constexpr unsigned kCaptionLineHeight = 12;

// Stands in until a real bubble is made, so that the update and mouse code can use the bubble
// pointers without a null check; alpha 0 makes OnMouseDown treat it as not shown.
std::shared_ptr<SpeechBubble> HiddenBubble() {
  auto bubble = SpeechBubble::Create(0, 2, 2, 0, "", "", "", 0);
  bubble->SetAlpha(0);
  return bubble;
}

TGameState* State() { return TGameState::GetInstance(); }

}  // namespace

int Feedback::ClassId() { return int(reinterpret_cast<intptr_t>(&Feedback::ClassId) & 0x7fffffff); }

Feedback::Feedback(int layer) : TSprite(layer) {
  mPopupBubble = HiddenBubble();
  mThoughtBubble = HiddenBubble();
  mTooltip.mBubble = HiddenBubble();
  if (TGameState* state = State())
    for (const TFlag& flag : kResetOrder) state->SetState(flag.mKey, flag.mReset);
}

Feedback::~Feedback() = default;

std::shared_ptr<Feedback> Feedback::Create(int layer) { return std::make_shared<Feedback>(layer); }

void Feedback::SetClock(TClock* clock) { mClock = clock; }

void Feedback::Init(int tutorialId, bool showInitialThought) {
  mLevelTime = 0;
  mTutorialId = tutorialId;
  InitGeneral();
  InitArrowPointer();
  InitSparkle();
  if (showInitialThought) DisplayInitialThought();
}

void Feedback::InitGeneral() {}

void Feedback::EvolveGeneral() {}

void Feedback::Evolve() {
  if (mLevelTime <= kLevelTimeLimit && !IsPopup()) mLevelTime += hud::FrameTime();
  EvolveGeneral();
  EvolveCurrentPopup();
  EvolveThoughtBubble();
  EvolveTooltip();
  EvolveArrowPointer();
  EvolveSparkle();
  EvolveSpriteFx();
  EvolveAnimFx();
}

// Returns true on the frame that ends a fade as well, so a tooltip's countdown starts one frame
// after it is fully shown. Reaching either end sets the state back to 0, and a bubble that has
// faded out is hidden too.
bool Feedback::EvolveFade(SpeechBubble& bubble, int& state) {
  const float t = float(hud::FrameTime(true));
  float alpha = bubble.GetAlpha();
  if (state == 1) {
    if (alpha < 1) alpha += t;
    // At the boundary too, so that a bubble never stays half-way in a state.
    if (alpha >= 1) {
      alpha = 1;
      state = 0;
    }
  } else if (state == 2) {
    if (alpha > 0) alpha -= t;
    if (alpha <= 0) {
      bubble.SetVisible(false);
      alpha = 0;
      state = 0;
    }
  } else {
    return false;
  }
  bubble.SetAlpha(alpha);
  return true;
}

// ---- thoughts -------------------------------------------------------------------------

void Feedback::AddCurrentThought(str key, bool remember, bool instant) {
  // With 20 thoughts stored a further one is still shown but not remembered. The cursor moves to
  // the newest entry, where ShowLastThought begins.
  if (remember && mThoughtCount < kMaxThoughts) {
    mThoughts[size_t(mThoughtCount)].mKey = key;
    mThoughtCursor = mThoughtCount;
    ++mThoughtCount;
  }
  const str text = hud::Text(key);
  int columns = 1, rows = 1;
  SpeechBubble::ComputeTileDimensions(columns, rows, text, kThoughtFont, kThoughtLineHeight, kThoughtTile,
                                      kThoughtMaxColumns);
  TPoint position;
  ComputeThoughtPos(position, columns, rows);
  RemoveChild(mThoughtBubble);
  mThoughtBubble = SpeechBubble::Create(0, columns, rows, 0, "", "", "", 1);
  mThoughtState = 1;
  mThoughtBubble->SetAlpha(instant ? 1.0f : 0.0f);
  mThoughtBubble->SetPosition(float(position.x), float(position.y));
  mThoughtBubble->SetInput(text);
  mThoughtBubble->Skip();
  mThoughtBubble->SetVisible(true);
  AddChild(mThoughtBubble);
  mCurrentThought = key;
  WriteDbg("Feedback: thought %s", key.c_str());
}

// Walks back through the history, wrapping from the oldest to the newest. With three thoughts and
// number 2 on show, repeated calls give 1, 0 and 2 again. A hidden bubble shows the cursor's
// thought first and steps afterwards, so calls that each find it hidden give 2, 1, 0. Passing
// remember as false keeps a replay out of the history.
void Feedback::ShowLastThought() {
  if (mThoughtCount == 0) return;
  auto stepBack = [this] {
    if (--mThoughtCursor < 0) mThoughtCursor = mThoughtCount - 1;
  };
  if (mThoughtBubble->IsVisible()) {
    stepBack();
    AddCurrentThought(mThoughts[size_t(mThoughtCursor)].mKey, false, false);
  } else {
    AddCurrentThought(mThoughts[size_t(mThoughtCursor)].mKey, false, false);
    stepBack();
  }
}

void Feedback::RemoveCurrentThought() { mThoughtState = 2; }

void Feedback::EvolveThoughtBubble() {
  mThoughtBubble->Evolve();
  EvolveFade(*mThoughtBubble, mThoughtState);
}

// The 64 adds the width of one 32-pixel tile on each side. For 7 columns and 3 rows the bubble is
// 288 by 160, so its centre is (600, 448).
void Feedback::ComputeThoughtPos(TPoint& out, int columns, int rows) {
  out.x = 744 - ((columns * kThoughtTile + 64) >> 1);
  out.y = 528 - ((rows * kThoughtTile + 64) >> 1);
}

void Feedback::EvolveThoughtConditions(str key, int index, int minTime, str stateKey, int minValue, bool remember) {
  if (index < 0 || index >= kSteps) return;
  // The sentinel is set only once every condition holds, so a step that comes too early is simply
  // tried again on the next call. Sentinels are saved with the progress, so a thought already
  // shown stays away after a reload.
  if (mSentinels[size_t(index)] != 0 || mLevelTime < minTime) return;
  if (stateKey.length()) {
    TGameState* state = State();
    const int value = state ? state->GetState(stateKey).to_int() : 0;
    if (value < minValue) return;
  }
  AddCurrentThought(key, remember, false);
  mSentinels[size_t(index)] = 1;
}

void Feedback::DisplayInitialThought() {
  LevelManager* levels = LevelManager::mInstance__;
  str key = str("thought_") + (levels ? levels->mCurrent : str()) + "_00";
  key.downcase();
  const str text = hud::Text(key);
  if (!text.length() || text == "#####") return;
  AddCurrentThought(key, true, false);
  mPopupSound = TSound::Get(kPopupSound, false, 1);
  if (mPopupSound) mPopupSound->Play(false);
}

// ---- tooltips -------------------------------------------------------------------------

void Feedback::AddCurrentTooltip(const TPoint& at, str line1, str line2) {
  const str& sizing = line2.length() > line1.length() ? line2 : line1;
  int columns = 1, lines = 0;
  // Looks for the narrowest width that holds the sizing text on one line. If none up to 10 columns
  // does, the loop ends with columns at 11, hence the clamp, and lines keeps the count found at
  // 10.
  for (; columns <= kTooltipMaxColumns; ++columns) {
    lines = SpeechBubble::ComputeNumLine(columns, sizing, kThoughtLineHeight, 5);
    if (lines <= 1) break;
  }
  columns = std::min(columns, kTooltipMaxColumns);
  if (line2.length()) ++lines;
  // Two 16-pixel text lines share a tile row, rounded up: 3 lines need 2 rows.
  const int rows = lines / 2 + lines % 2;
  const int half = columns * 16 + 16;
  // A tooltip of 4 columns has a half width of 80, so its centre is held between x 80 and 720.
  const int x = std::max(std::min(at.x, kScreenWidth - half), half);

  RemoveChild(mTooltip.mBubble);
  mTooltip.mBubble = SpeechBubble::Create(0, columns, rows, 0, "", "", "", 0);
  mTooltip.mBubble->SetAlpha(0);
  mTooltip.mBubble->SetPosition(float(x), float(at.y));
  mTooltip.mState = 1;
  mTooltip.mBubble->SetVisible(true);
  AddChild(mTooltip.mBubble);
  mTooltip.mBubble->SetInput(line2.length() ? line1 + "<br>" + line2 : line1);
  mTooltip.mBubble->Skip();
  mTooltip.mTimer = kTooltipMs;
}

// Restarts the countdown only; a fade-out already running goes on.
void Feedback::RefreshCurrentTooltip() { mTooltip.mTimer = kTooltipMs; }

void Feedback::RemoveCurrentTooltip() { mTooltip.mState = 2; }

// The timer stands still during a fade. Once it has run out the state alternates between 2 and 0
// with the bubble hidden, so mState alone does not tell whether a tooltip is on screen.
void Feedback::EvolveTooltip() {
  mTooltip.mBubble->Evolve();
  if (EvolveFade(*mTooltip.mBubble, mTooltip.mState)) return;
  if (mTooltip.mTimer < 1)
    mTooltip.mState = 2;
  else
    mTooltip.mTimer -= hud::FrameTime(true);
}

// ---- input ------------------------------------------------------------------------------

bool Feedback::OnMouseDown(const TPoint& point) {
  if (mPopupBubble->GetAlpha() > 0) {
    mPopupBubble->OnMouseDown(point);
    RemoveCurrentPopup();
    return true;
  }
  // The Popup gets the press before it is told to fade out. Closing it does not by itself take the
  // press: the hit test at the end decides, and mPopup is still set then.
  if (mPopup) {
    mPopup->OnMouseDown(point);
    RemoveCurrentPopup();
  }
  if (mThoughtBubble->GetAlpha() > 0) RemoveCurrentThought();
  return HitTest(point, hud::ParentSpec(*this), 1, -1);
}

bool Feedback::TakesPress(const TPoint& point) {
  // Asked before the press, which closes any popup.
  const bool popup = IsPopup();
  return OnMouseDown(point) || popup;
}

bool Feedback::OnMouseMove(const TPoint& point) {
  return mPopupBubble->OnMouseMove(point) || (mPopup && mPopup->OnMouseMove(point) >= 0);
}

bool Feedback::OnMouseUp(const TPoint& point) {
  return mPopupBubble->OnMouseUp(point) || (mPopup && mPopup->OnMouseUp(point) >= 0);
}

// Arrows, sparkle, tooltips and effects are left out, so a press on them goes on to the screen
// beneath.
bool Feedback::HitTest(const TPoint& point, const TDrawSpec& parent, int, int depth) {
  const TDrawSpec spec = mSpec.Combine(parent);
  if (mPopup && mPopup->HitTest(point, spec, 1, depth)) return true;
  return mPopupBubble->HitTest(point, spec, 1, depth) || mThoughtBubble->HitTest(point, spec, 1, depth);
}

// ---- progress -----------------------------------------------------------------------------

void Feedback::SaveProgress(str prefix) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  // A prefix "x" gives the keys x_sentinel_0 to x_sentinel_19 and x_time. The flags below go in
  // without the prefix, so all levels share one set per profile.
  for (int i = 0; i < kSteps; ++i)
    profile->SetInt(prefix + str::getFormatted("_sentinel_%d", i), mSentinels[size_t(i)], true);
  profile->SetInt(prefix + "_time", mLevelTime, true);
  TGameState* state = State();
  for (const char* flag : kSaveOrder) profile->SetInt(flag, state ? state->GetState(flag).to_int() : 0, true);
}

void Feedback::LoadProgress(str prefix) {
  CurProfile* profile = CurProfile::mInstance__;
  // The "_progress" entry is not written by SaveProgress; -1 there means nothing was saved for
  // this level, and the fields keep their present values.
  if (!profile || profile->GetInt(prefix + "_progress") == -1) return;
  for (int i = 0; i < kSteps; ++i) mSentinels[size_t(i)] = profile->GetInt(prefix + str::getFormatted("_sentinel_%d", i));
  mLevelTime = profile->GetInt(prefix + "_time");
  if (TGameState* state = State())
    for (const char* flag : kSaveOrder) state->SetState(flag, profile->GetInt(flag));
}

// ---- popups ---------------------------------------------------------------------------------

void Feedback::AddCurrentPopup(std::shared_ptr<Popup> popup) {
  if (!popup) return;
  // Arrows of the previous step are stopped here, so a step has to start its own arrows after
  // adding its popup.
  StopArrowPointer();
  mPopupState = 3;
  if (mPopup) RemoveChild(mPopup);
  mPopup = popup;
  mPopup->BeginFade(true);
  AddChild(mPopup);
  hud::PlaySound(kPopupSound);
  auto caption = TTextSprite::Create(unsigned(mPopup->GetWidth()), unsigned(mPopup->GetHeight()), kCaptionFlags,
                                     kCaptionFont, kCaptionLineHeight, TColor(0, 0, 0, 1), 0);
  caption->SetText(hud::Text(kCaptionId));
  const int tile = mPopup->GetTileSize();
  hud::SetSpritePosition(*caption, float(mPopup->GetTileWidth() * tile) * 0.5f - 6,
                         float(mPopup->GetTileHeight() * tile) * 0.5f - 6);
  mPopup->AddChild(caption);
}

void Feedback::RemoveCurrentPopup() {
  if (!IsPopup()) return;
  if (mPopupState == 3) {
    mPopupState = 0;
    // mPopup is kept, so EvolveCurrentPopup goes on updating it through its fade-out.
    mPopup->BeginFade(false);
  } else {
    mPopupState = 2;
  }
  StopArrowPointer();
}

bool Feedback::IsPopup() { return mPopup && mPopup->IsFadingIn(); }

bool Feedback::IsPopupClicked(const TPoint& point) {
  return mPopupBubble->HitTest(point, hud::TreeSpec(*this), 1, -1);
}

void Feedback::EvolveCurrentPopup() {
  mPopupBubble->Evolve();
  if (mPopup) mPopup->Evolve();
  if (mPopupState == 1 || mPopupState == 2) EvolveFade(*mPopupBubble, mPopupState);
}

void Feedback::ComputePopupTileDim(str text, int& columns, int& rows) {
  const int bytes = int(text.length());
  rows = 1;
  // Allows 4 pixels per byte and 32 per column. 60 bytes give 8 columns in one row; 200 bytes give
  // 26, which becomes 10 columns and 2 rows.
  columns = (4 * bytes) / 32 + 1;
  if (columns > 10) {
    rows = ((columns / 10) + 1) / 2 + 1;
    columns = 10;
  }
}

// ---- arrows and sparkle -----------------------------------------------------------------------

std::shared_ptr<TAnimatedSprite> Feedback::MakePointer(const char* animation) {
  auto pointer = TAnimatedSprite::Create(kPointerLayer);
  pointer->SetClock(mClock);
  pointer->SetTexture(TAnimatedTexture::Get(animation, "", ""));
  pointer->SetVisible(false);
  AddChild(pointer);
  return pointer;
}

void Feedback::InitArrowPointer() {
  for (std::shared_ptr<TAnimatedSprite>& arrow : mArrows) {
    if (arrow) RemoveChild(arrow);
    arrow = MakePointer(kArrowAnimation);
  }
}

void Feedback::InitSparkle() {
  if (mSparkle) RemoveChild(mSparkle);
  mSparkle = MakePointer(kSparkleAnimation);
}

void Feedback::StartArrowPointer(const TPoint& at, float angleDegrees, bool hold, int index) {
  if (index < 0 || index >= kArrows || !mArrows[size_t(index)]) return;
  TAnimatedSprite& arrow = *mArrows[size_t(index)];
  // Rotate works on the matrix as it stands, so a fresh one keeps the last use's angle from adding
  // to the new one.
  arrow.mSpec.mMatrix = TMat3();
  hud::SetSpritePosition(arrow, float(at.x), float(at.y));
  arrow.SetVisible(true);
  arrow.mSpec.mMatrix.Rotate(angleDegrees * kRadiansPerDegree);
  // One flag serves all seven arrows: the latest start decides whether any of them hides at its
  // end.
  mArrowHold = hold;
  arrow.Play("DoAnim");
}

void Feedback::StartSparkle(const TPoint& at, bool hold) {
  if (!mSparkle) return;
  hud::SetSpritePosition(*mSparkle, float(at.x) - kSparkleOffset, float(at.y) - kSparkleOffset);
  mSparkle->SetVisible(true);
  mSparkleHold = hold;
  mSparkle->Play("DoAnim");
}

void Feedback::EndPointerAtLastFrame(TAnimatedSprite* pointer, bool hold) {
  if (hold || !pointer || !pointer->IsPlaying(-1)) return;
  if (pointer->GetCurrentFrame() >= pointer->GetNumFrames() - 1) StopPointer(pointer);
}

void Feedback::StopPointer(TAnimatedSprite* pointer) {
  if (!pointer) return;
  pointer->Stop();
  pointer->SetVisible(false);
  pointer->SetCurrentFrame(0);
}

void Feedback::EvolveArrowPointer() {
  for (const auto& arrow : mArrows) EndPointerAtLastFrame(arrow.get(), mArrowHold);
}

void Feedback::StopArrowPointer() {
  for (const auto& arrow : mArrows) StopPointer(arrow.get());
}

void Feedback::EvolveSparkle() { EndPointerAtLastFrame(mSparkle.get(), mSparkleHold); }

void Feedback::StopSparkle() { StopPointer(mSparkle.get()); }

// ---- effects ----------------------------------------------------------------------------------

template <class Slot, size_t N>
Slot& Feedback::FreeSlot(std::array<Slot, N>& pool) {
  for (Slot& slot : pool)
    if (!slot.mSprite) return slot;
  // The remaining time is zero or below once an effect is fading out, so with 300, -20 and 90 left
  // the second is replaced.
  Slot* nearest = &pool[0];
  for (Slot& slot : pool)
    if (slot.mRemaining < nearest->mRemaining) nearest = &slot;
  RemoveChild(nearest->mSprite);
  nearest->mSprite.reset();
  return *nearest;
}

void Feedback::AddSpriteFx(str image, int durationMs, const TPoint& at) {
  SpriteFx& slot = FreeSlot(mSpriteFx);
  slot.mSprite = TSprite::Create(0, TTexture::Get(image, 0));
  AddChild(slot.mSprite);
  slot.mSprite->mSpec.mAlpha = kFxStartAlpha;
  hud::SetSpritePosition(*slot.mSprite, float(at.x), float(at.y));
  slot.mRemaining = durationMs;
}

void Feedback::AddAnimFx(str animation, int durationMs, const TPoint& at, const TVec2& scale) {
  AnimFx& slot = FreeSlot(mAnimFx);
  slot.mSprite = TAnimatedSprite::Create(0);
  slot.mSprite->SetClock(mClock);
  slot.mSprite->SetTexture(TAnimatedTexture::Get(animation, "", ""));
  AddChild(slot.mSprite);
  slot.mSprite->SetAlpha(kFxStartAlpha);
  hud::SetSpritePosition(*slot.mSprite, float(at.x), float(at.y));
  slot.mSprite->mSpec.mMatrix[0].x = scale.x;
  slot.mSprite->mSpec.mMatrix[1].y = scale.y;
  slot.mSprite->Play("DoAnim");
  slot.mSprite->SetCurrentFrame(0);
  slot.mRemaining = durationMs;
}

template <class Slot, size_t N>
void Feedback::EvolveFx(std::array<Slot, N>& pool) {
  const int ms = hud::FrameTime();
  const float step = float(ms) * kFxAlphaPerMs;
  for (Slot& slot : pool) {
    if (!slot.mSprite) continue;
    // This refers into the sprite, so it must not be read after the reset below.
    float& alpha = slot.mSprite->mSpec.mAlpha;
    // At 20 ms a frame alpha rises by 0.08, from 0.5 to 1 in seven frames. An effect given only
    // 100 ms would get to 0.9 before fading out.
    if (slot.mRemaining > 0) {
      slot.mRemaining -= ms;
      if (alpha < 1) alpha = std::min(1.0f, alpha + step);
    } else if (alpha > 0) {
      alpha -= step;
      if (alpha <= 0) {
        RemoveChild(slot.mSprite);
        slot.mSprite.reset();
      }
    }
  }
}

void Feedback::EvolveSpriteFx() { EvolveFx(mSpriteFx); }

void Feedback::EvolveAnimFx() { EvolveFx(mAnimFx); }
