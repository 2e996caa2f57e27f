/*
 * Sends frames and mouse events by one test, IsOver: before the over state they reach the derived
 * view's hooks, after it frames run EvolveStateOver and mouse events return false. The load
 * helpers hang the background, HUD and prompt under mRoot, the one tree that Draw walks.
 * EnterStateOver adds the congratulation line there, EvolveCongratulation enlarges it while
 * mOverTimer runs down, and IsComplete reports when the timer is at zero. LoadHud and LoadFeedback
 * take their clock from the parent modal window, so the view must already sit under it.
 */
#include "game/minigames/minigameframe.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/basewindow.h"
#include "game/core/levelmanager.h"
#include "game/core/statekeys.h"
#include "game/hud/extendedtext.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudclicks.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(MiniGameFrame)

namespace {

constexpr float kScreenCentreX = 400;
constexpr float kScreenCentreY = 300;

// Each form is set on its own, so an image that is not found leaves that form's cursor alone and
// does not hold back the other.
void SetCursorPair(const char* software, const char* hardware) {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return;
  if (auto image = TTexture::GetSimple(software)) platform->SetCursor(image, 0, 0, false);
  if (auto image = TTexture::Get(hardware, 0)) platform->SetCursor(image, 0, 0, true);
}

}  // namespace

MiniGameFrame::MiniGameFrame(ECongratulation kind, int congratulationLayer, int overState)
    : mRoot(TSprite::Create(0)), mKind(kind), mCongratulationLayer(congratulationLayer), mOverState(overState) {}

MiniGameFrame::~MiniGameFrame() = default;

TClock* MiniGameFrame::GetViewClock() {
  TModalWindow* modal = FindParentModal();
  return modal ? modal->GetClock() : nullptr;
}

// ---- load ---------------------------------------------------------------------------------

void MiniGameFrame::LoadBackground(TLuaTable& level) {
  mBackground = TSprite::Create(0, TTexture::Get(level.GetString("bgimage", ""), 0));
  hud::SetSpritePosition(*mBackground, kScreenCentreX, kScreenCentreY);
  mRoot->AddChild(mBackground);
}

void MiniGameFrame::LoadHud(TLuaTable& level, int layer) {
  mHud = GameHud::Create(layer, GetViewClock());
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  // Without a level manager or a parent level the map button keeps the state it was created with.
  LevelManager* levels = LevelManager::mInstance__;
  if (levels && levels->mParent.length() > 0) mHud->SetButtonState(GameHud::kMap, 0);
  mHud->SetButtonState(GameHud::kMenu, 0);
  mHud->SetInstructionText(level.GetString("instruction", ""));
  mRoot->AddChild(mHud);
}

// The pointer must not be null, as it is used at once; other users test mFeedback because a view
// may never call this helper.
void MiniGameFrame::LoadFeedback(std::shared_ptr<Feedback> feedback, TLuaTable& level) {
  mFeedback = std::move(feedback);
  mFeedback->SetClock(GetViewClock());
  mFeedback->Init(level.GetInt("tutorialid", 0), true);
  mRoot->AddChild(mFeedback);
}

void MiniGameFrame::FinishLoad() {
  mState = kNormal;
  WriteDbg("%s: loaded", GetTypeName().c_str());
}

// ---- frames and states ------------------------------------------------------------------

void MiniGameFrame::Evolve() {
  if (IsOver())
    EvolveStateOver();
  else
    EvolveStateNormal();
}

// In a preset view each poll before the over state refills mOverTimer. A skip-aware view is not
// refilled here, since InitStateOver picks its time.
bool MiniGameFrame::IsComplete() {
  if (mKind == kSkipAware) return IsOver() && mOverTimer <= 0;
  if (IsOver()) return mOverTimer <= 0;
  // The over state always starts with the full time.
  mOverTimer = kOverMs;
  return false;
}

bool MiniGameFrame::IsSkipCompleting() { return gamestate::Is("minigame_skip", "1"); }

void MiniGameFrame::EnterStateOver() {
  // IsOver holds from here on, also while InitStateOver asks ShowsFullCongratulation. Enter once
  // only: a second call would add a second line to the root.
  mState = mOverState;
  InitStateOver();
}

void MiniGameFrame::InitStateOver() {
  mCongratsText = ExtendedText::Create(800, 50, 5, "", 40, TColor(1, 1, 0, 1), mCongratulationLayer);
  hud::SetSpritePosition(*mCongratsText, kScreenCentreX, kScreenCentreY);
  mCongratsText->SetText(hud::Text(kCongratulationId));
  mCongratsText->mSpec.mMatrix[0][0] = 0;
  mCongratsText->mSpec.mMatrix[1][1] = 0;
  bool full = true;
  if (mKind == kSkipAware) {
    mOverTimer = kShortOverMs;
    full = ShowsFullCongratulation();
  }
  if (full) {
    mCongratsText->Emboss(true);
    if (mKind == kSkipAware) mOverTimer = kOverMs;
    hud::PlaySound(kCongratulationSound);
  }
  mRoot->AddChild(mCongratsText);
  HideSkipWindow();
  WriteDbg("%s: over, %s", GetTypeName().c_str(), full ? "embossed" : "plain");
}

void MiniGameFrame::EvolveStateOver() { EvolveCongratulation(); }

void MiniGameFrame::EvolveCongratulation() {
  const int elapsed = hud::FrameTime(true);
  // The time left also bounds the growth: at 1/1500 per ms the line reaches about 1000 / 1500 =
  // 0.67 of full size in 1000 ms and 0.33 in 500 ms. The cap of 1 matters only after a very long
  // frame.
  if (mOverTimer <= 0) return;
  // Held at zero when a frame overshoots; with 16 ms frames 1000 ms takes 63 of them, as 62 * 16
  // is 992.
  mOverTimer = std::max(0, mOverTimer - elapsed);
  if (!mCongratsText) return;
  TMat3& matrix = mCongratsText->mSpec.mMatrix;
  if (matrix[0][0] < 1) {
    matrix[0][0] = std::min(1.0f, matrix[0][0] + float(elapsed) * kCongratulationGrowthPerMs);
    matrix[1][1] = matrix[0][0];
  }
}

void MiniGameFrame::EvolveIdleTime() { minigame::AddIdleTime(hud::FrameTime()); }

void MiniGameFrame::EvolveHud() {
  if (mHud && !FeedbackShowsPopup()) mHud->Evolve();
}

void MiniGameFrame::HideSkipWindow() { ShowWindow(GetChildWindow("skip", -1), false); }

// ---- input --------------------------------------------------------------------------------

bool MiniGameFrame::OnMouseDown(const TPoint& point) { return !IsOver() && OnNormalMouseDown(point); }

bool MiniGameFrame::OnMouseUp(const TPoint& point) { return !IsOver() && OnNormalMouseUp(point); }

bool MiniGameFrame::OnMouseMove(const TPoint& point) { return !IsOver() && OnNormalMouseMove(point); }

bool MiniGameFrame::OnMouseLeave() { return !IsOver() && OnNormalMouseLeave(); }

void MiniGameFrame::FollowMouse(bool on) {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetMouseListener(this, on);
}

bool MiniGameFrame::FeedbackTakesPress(const TPoint& point) {
  return mFeedback && mFeedback->TakesPress(point);
}

bool MiniGameFrame::FeedbackShowsPopup() const { return mFeedback && mFeedback->IsPopup(); }

bool MiniGameFrame::HudTakesPress(const TPoint& point) {
  if (!mHud) return false;
  // The HUD gets the press wherever it falls; the answer comes from the separate hit test, not
  // from the result of OnMouseDown.
  mHud->OnMouseDown(point);
  return mHud->HitTest(point, hud::ParentSpec(*mHud), 1, -1);
}

bool MiniGameFrame::HudRelease(const TPoint& point) {
  if (mHud) OnHudClick(mHud->OnMouseUp(point));
  return false;
}

void MiniGameFrame::OnHudClick(int code) {
  // The calls before Route only fill a temporary click table, so Route, which takes the code, has
  // to come last.
  HudClicks()
      .MenuPauses(this)
      .MapToParent()
      .JournalOpens()
      .Portrait([this] {
        if (mFeedback) mFeedback->ShowLastThought();
      })
      .Hint([this] { ActivateHint(); })
      .Battery([this] {
        if (mHud) mHud->ActivateBattery();
      })
      .Route(code);
}

void MiniGameFrame::ActivateHint() {
  ++mHintsUsed;
  // The store receives this view's own count, which starts at 0, not a sum with the stored value:
  // after a stored 3 the first hint here writes 1.
  gamestate::Set("HintsUsed", mHintsUsed);
  hud::PlaySound(kHintSound);
  ActivateGameHint();
}

// ---- drawing and cursors ------------------------------------------------------------------

void MiniGameFrame::Draw() {
  TBegin2d block;
  mRoot->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
}

void MiniGameFrame::SetCursorHand() {
  SetCursorPair("ui/common/cursors/handcursorsoftware", "ui/common/cursors/handcursorhardware");
}

void MiniGameFrame::SetCursorGeneric() {
  SetCursorPair("ui/common/cursors/genericcursorsoftware", "ui/common/cursors/genericcursorhardware");
}
