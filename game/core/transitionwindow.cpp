/*
 * Plays one transition in steps driven by Update. FadeTo records the request, resets the state and
 * builds the sprites the effect needs; each Update then moves either the window's own alpha (the
 * fades) or the sprites under mRoot (circle, bars, grayscale copy). While mCovering is true the
 * old screen is being hidden; at full cover LoadTarget swaps the screens, mCovering turns false
 * and the effect runs back until EndEffect detaches the overlay and Update answers false. FadeTo
 * has to come first, because it sets the type by which Update picks its branch.
 */
#include "game/core/transitionwindow.h"

#include <algorithm>

#include "core/base/color.h"
#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/basewindow.h"
#include "game/core/blackfillsprite.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(TransitionWindow)

namespace {

constexpr const char* kFadeImage = "ui/common/bg/fade";
constexpr const char* kCircleImage = "ui/common/bg/transition_circle_shrink";
// Alpha per millisecond, so 250 ms from clear to full. A 16 ms step adds 0.064, and the 16th step
// passes 1 (1.024).
constexpr float kFadePerMs = 4.0f / 1000.0f;
constexpr float kGrayscalePerMs = 2.0f / 1000.0f;
constexpr float kGrayscaleHoldMs = 1000.0f;
// The share of the current scale lost or gained per millisecond: a 16 ms step multiplies the scale
// by 0.85 while closing and by 1.15 while opening.
constexpr float kCircleRatePerMs = 0.009375f;
// Multiplying alone never brings the scale to 0, so anything below this counts as closed.
constexpr float kCircleClosed = 0.005f;
// Where a long frame leaves the shrinking circle: past closed, yet above 0,
// so that it can grow back.
constexpr float kCircleSmallest = 0.004f;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Row 2 of the matrix holds the position; rows 0 and 1 hold the scales used below.
void Place(TSprite& sprite, float x, float y) {
  sprite.mSpec.mMatrix[2].x = x;
  sprite.mSpec.mMatrix[2].y = y;
}

void Anchor(TSprite& sprite, float x, float y) {
  sprite.mSpec.mFlags |= kDrawAtOffset;
  sprite.mSpec.mOffset = TVec2(x, y);
}

float ScaleX(const TSprite& sprite) { return sprite.mSpec.mMatrix[0].x; }
float ScaleY(const TSprite& sprite) { return sprite.mSpec.mMatrix[1].y; }
void MultiplyScale(TSprite& sprite, float sx, float sy) {
  sprite.mSpec.mMatrix[0].x *= sx;
  sprite.mSpec.mMatrix[1].y *= sy;
}

// Edges may coincide: a box shrunk to a single point is not empty and still steers the bars.
bool IsEmpty(const TRect& rect) { return rect.left > rect.right || rect.top > rect.bottom; }

void Invalidate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

// The weights add up to 1 and the 0.9 darkens the result: white gives 229.5, cut to 229, so the
// value always fits the byte.
unsigned char Gray(const TColor32& pixel) {
  float gray = (0.3f * float(pixel.Red()) + 0.59f * float(pixel.Green()) + 0.11f * float(pixel.Blue())) * 0.9f;
  return static_cast<unsigned char>(gray);
}

}  // namespace

TransitionWindow::TransitionWindow() : TImage(true) {
  mRoot = TSprite::Create(0);
  // Sprites below the root are placed relative to the screen's centre: position 0, 0 is 400, 300
  // on screen.
  Place(*mRoot, float(kScreenWidth / 2), float(kScreenHeight / 2));
}

// The window may go in mid-effect, and the manager must not keep an overlay that no longer exists.
TransitionWindow::~TransitionWindow() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->OrphanOverlayWindow(this);
}

void TransitionWindow::FadeTo(const char* target, TransitionData data) {
  mTarget = target ? target : "";
  mType = data.mType >= kTypeFade && data.mType <= kTypeGrayscaleCircle ? data.mType : kTypeFade;
  mFadeCircleX = data.mFadeCircleX;
  mFadeCircleY = data.mFadeCircleY;
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TModalWindow* top = manager ? manager->GetTopModalWindow() : nullptr) {
    // The old screen stands still while it is covered.
    if (TWindow* screen = top->GetChildWindow("basewindow", -1)) screen->StopWindowAnimation();
  }
  // The same window serves one transition after another, so nothing of the last one's progress may
  // remain.
  mCover = 0;
  SetAlpha(0);
  mCovering = true;
  mLoaded = false;
  mShowingThrough = false;
  if (manager) {
    // Leaving before joining keeps the overlay from being adopted twice if it is still attached.
    manager->OrphanOverlayWindow(this);
    manager->AdoptOverlayWindow(this);
  }
  switch (mType) {
    case kTypeGrayscale:
      InitFadeGrayscale();
      break;
    case kTypeGrayscaleCircle:
      InitFadeGrayscaleWithCircle();
      break;
    case kTypeCircle:
      // EndEffect leaves an earlier effect's grayscale layer on the root, so it is hidden here to
      // keep it out of the plain circle.
      if (mGrayscaleLayer) mGrayscaleLayer->SetVisible(false);
      InitFadeCircle();
      break;
    // The two fades need no sprites; they work through this window's alpha alone.
    default:
      break;
  }
}

bool TransitionWindow::Update(float ms) {
  // LoadTarget runs inside a step, so the new screen can show only after a later one. A step of 0
  // ms moves nothing and does not count.
  if (mLoaded && !mShowingThrough && ms > 0) {
    mShowingThrough = true;
    // The frame after this step is the first the new screen shows in.
    WriteDbg("TransitionWindow: %s shows through at %u ms", LogSafe(mTarget.c_str()).c_str(), TPlatform::Timer());
  }
  switch (mType) {
    case kTypeSlowFade:
      return UpdateFade(ms * 0.25f);
    case kTypeCircle:
      return UpdateFadeCircle(ms);
    case kTypeGrayscale:
      return UpdateFadeGrayscale(ms);
    case kTypeGrayscaleCircle:
      return UpdateFadeGrayscaleWithCircle(ms);
    default:
      return UpdateFade(ms);
  }
}

// ---- the plain fade -------------------------------------------------------------

bool TransitionWindow::UpdateFade(float ms) {
  if (mCovering) {
    mCover += kFadePerMs * ms;
    // A long frame's excess is dropped: steps of 100 ms give 0.4, 0.8, then 1.2, which is set back
    // to 1 so that uncovering starts from full cover.
    if (mCover > 1) {
      LoadTarget();
      mCovering = false;
      mCover = 1;
    }
  } else {
    mCover -= kFadePerMs * ms;
    if (mCover < 0) {
      EndEffect();
      return false;
    }
  }
  SetAlpha(mCover);
  Invalidate();
  return true;
}

bool TransitionWindow::LoadAtFullCover() {
  if (mType != kTypeFade && mType != kTypeSlowFade) return false;
  LoadTarget();
  // The covering half is skipped: the next step already lowers the cover.
  mCovering = false;
  mCover = 1;
  SetAlpha(mCover);
  Invalidate();
  return true;
}

// ---- the circle -------------------------------------------------------------------

float TransitionWindow::GetCircleScale() const { return mCircle ? ScaleX(*mCircle) : 0.0f; }

// Needs mCircleHolder. The holder's and root's specs are combined by hand, so a sprite can be
// measured before it is added to the tree, as InitFadeCircle does.
TRect TransitionWindow::ScreenRect(const std::shared_ptr<TSprite>& sprite) {
  TDrawSpec holder = mCircleHolder->mSpec.Combine(mRoot->mSpec.Combine(TDrawSpec()));
  return sprite->GetRect(holder, 0);
}

TRect TransitionWindow::GetCircleRect() { return mCircle ? ScreenRect(mCircle) : TRect(); }

TRect TransitionWindow::GetBarRect(int bar) {
  // The order is the index callers pass: 0 left, 1 right, 2 top, 3 bottom. Other indexes, or bars
  // not yet built, give a default rectangle.
  const std::shared_ptr<TBlackFillSprite>* bars[] = {&mLeftBar, &mRightBar, &mTopBar, &mBottomBar};
  if (bar < 0 || bar > 3 || !*bars[bar]) return TRect();
  return ScreenRect(*bars[bar]);
}

void TransitionWindow::InitFadeCircle() {
  // The holder and its sprites are built anew each time, so no scale is left over from the last
  // circle.
  if (mCircleHolder) mRoot->RemoveChild(mCircleHolder);
  mCircleHolder = TSprite::Create(0);
  mRoot->AddChild(mCircleHolder);
  mCircle = TSprite::Create(0, TTexture::Get(kCircleImage, 0));
  Anchor(*mCircle, float(kScreenWidth / 2), float(kScreenHeight / 2));
  // Turns screen coordinates into root coordinates: a centre at 500, 300 becomes 100, 0.
  Place(*mCircle, float(mFadeCircleX - kScreenWidth / 2), float(mFadeCircleY - kScreenHeight / 2));
  TRect circle = ScreenRect(mCircle);
  float l = float(circle.left), t = float(circle.top), r = float(circle.right), b = float(circle.bottom);

  std::shared_ptr<TTexture> fade = TTexture::Get(kFadeImage, 0);
  mLeftBar = TBlackFillSprite::Create(0, fade);
  Anchor(*mLeftBar, 800, 300);
  Place(*mLeftBar, l - 399, 0);
  // Later changes multiply the scale, so a bar that began at 0 could never grow; a gap under one
  // pixel therefore still gets an eighth. Otherwise the scale is the gap's share of the width: l =
  // 200 gives 0.25.
  MultiplyScale(*mLeftBar, l < 1 ? 0.125f : l / 800, 1);
  mRightBar = TBlackFillSprite::Create(0, fade);
  Anchor(*mRightBar, 0, 300);
  Place(*mRightBar, r - 400, 0);
  MultiplyScale(*mRightBar, r >= 800 ? 0.125f : (800 - r) / 800, 1);
  mTopBar = TBlackFillSprite::Create(0, fade);
  Anchor(*mTopBar, 400, 600);
  Place(*mTopBar, 0, t - 299);
  // One percent more than the gap's share of the height: t = 150 gives 0.25 * 1.01 = 0.2525.
  MultiplyScale(*mTopBar, 1, t < 1 ? 0.08f : (t / 600) * 1.01f);
  mBottomBar = TBlackFillSprite::Create(0, fade);
  Anchor(*mBottomBar, 400, 0);
  Place(*mBottomBar, 0, b - 300);
  MultiplyScale(*mBottomBar, 1, b >= 600 ? 0.08f : (600 - b) / 600);

  mCircleHolder->AddChild(mCircle);
  mCircleHolder->AddChild(mLeftBar);
  mCircleHolder->AddChild(mRightBar);
  mCircleHolder->AddChild(mTopBar);
  mCircleHolder->AddChild(mBottomBar);
}

bool TransitionWindow::UpdateFadeCircle(float ms) {
  Invalidate();
  if (!mCircle) return false;
  float scale = ScaleX(*mCircle);
  float rate = ms * kCircleRatePerMs;
  if (mCovering) {
    if (scale < kCircleClosed) {
      // In the grayscale circle effect the gray copy has to go before the circle opens, or it
      // would still lie over the new screen.
      if (mGrayscaleLayer && mGrayscaleLayer->IsVisible()) mRoot->RemoveChild(mGrayscaleLayer);
      mCovering = false;
      LoadTarget();
      // The scale is left alone in this step, so the circle is still closed when the new screen is
      // loaded and opens from the next step on.
      return true;
    }
    // A frame longer than about 107 ms would turn the factor negative.
    float shrunk = std::max(scale * (1 - rate), kCircleSmallest);
    // Dividing by the old scale turns the clamped target back into a factor for MultiplyScale.
    MultiplyScale(*mCircle, shrunk / scale, shrunk / scale);
  } else {
    if (scale >= 1) {
      EndEffect();
      return false;
    }
    // From 0.004, steps of 16 ms take 40 multiplications by 1.15 to reach 1.
    MultiplyScale(*mCircle, 1 + rate, 1 + rate);
  }
  StretchBars();
  return true;
}

// Bars follow the circle's box and only ever grow.
void TransitionWindow::StretchBars() {
  TRect circle = ScreenRect(mCircle);
  // Without a box to follow, the bars keep their last place and size.
  if (IsEmpty(circle)) return;
  float l = float(circle.left), t = float(circle.top), r = float(circle.right), b = float(circle.bottom);

  Place(*mLeftBar, l - 399, 0);
  TRect left = ScreenRect(mLeftBar);
  float w = float(left.right - left.left);
  if (l > 0 && w > 0 && w < l) MultiplyScale(*mLeftBar, (l / w) / ScaleX(*mLeftBar), 1);

  Place(*mRightBar, r - 400, 0);
  TRect right = ScreenRect(mRightBar);
  w = float(right.right - right.left);
  // The factor is wanted width over present width: with r = 600 and w = 100 it is 2, and the bar
  // becomes 200 wide.
  if (r < 800 && w > 0 && w < 800 - r) MultiplyScale(*mRightBar, (800 - r) / w, 1);

  Place(*mTopBar, 0, t - 299);
  TRect top = ScreenRect(mTopBar);
  float h = float(top.bottom - top.top);
  if (t > 0 && h > 0 && h < t) MultiplyScale(*mTopBar, 1, ((t + 1) / h) / ScaleY(*mTopBar));

  Place(*mBottomBar, 0, b - 300);
  TRect bottom = ScreenRect(mBottomBar);
  h = float(bottom.bottom - bottom.top);
  if (b < 600 && h > 0 && h < 600 - b) MultiplyScale(*mBottomBar, 1, (600 - b) / h);
}

// ---- grayscale --------------------------------------------------------------------

void TransitionWindow::InitFadeGrayscale() {
  if (mCircleHolder) mCircleHolder->SetVisible(false);
  // Nothing reads an earlier copy again.
  if (mGrayscaleLayer) mRoot->RemoveChild(mGrayscaleLayer);
  mGrayscaleTexture.reset();
  mGrayscaleLayer = TSprite::Create(0);
  // Transparent from the start, so that without a copy of the screen the
  // effect still takes its full time.
  mGrayscaleLayer->mSpec.mAlpha = 0;
  mRoot->AddChild(mGrayscaleLayer);
  mHold = kGrayscaleHoldMs;
  // Comes last because it hands its texture to the layer created above.
  RenderGrayscaleCopy();
}

void TransitionWindow::RenderGrayscaleCopy() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TModalWindow* top = manager ? manager->GetTopModalWindow() : nullptr;
  if (!top || !TRenderer::HasInstance()) return;
  std::shared_ptr<TTexture> copy = TTexture::Create(top->GetWindowWidth(), top->GetWindowHeight(), true);
  TRenderer* renderer = TRenderer::GetInstance();
  if (!copy || !renderer->BeginRenderTarget(copy, TRenderer::kRenderTargetOpaque)) return;
  // Draws the top modal layer once more, into the texture. The target must be ended before the
  // pixels are locked.
  top->DoDraw(TWindow::kDrawNormal);
  renderer->EndRenderTarget();
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  // If the lock fails, the copy is still used, in colour.
  if (copy->Lock(&pixels, &pitch)) {
    for (int y = 0, h = copy->GetHeight(); y < h; ++y) {
      for (int x = 0, w = copy->GetWidth(); x < w; ++x) {
        // The pitch counts pixels here, not bytes, since it indexes TColor32 values.
        TColor32& pixel = pixels[size_t(y) * pitch + size_t(x)];
        unsigned char gray = Gray(pixel);
        pixel = TColor32(gray, gray, gray, pixel.Alpha());
      }
    }
    copy->Unlock();
  }
  mGrayscaleTexture = copy;
  mGrayscaleLayer->SetTexture(copy);
}

bool TransitionWindow::FadeInGrayscale(float ms) {
  // Steps of 16 ms add 0.032, so the 32nd passes 1. From that step on the alpha is held at 1 and
  // each step's time is taken off the hold instead.
  float alpha = mGrayscaleLayer->mSpec.mAlpha + kGrayscalePerMs * ms;
  if (alpha <= 1) {
    mGrayscaleLayer->mSpec.mAlpha = alpha;
    return false;
  }
  mGrayscaleLayer->mSpec.mAlpha = 1;
  mHold -= ms;
  return mHold <= 0;
}

bool TransitionWindow::UpdateFadeGrayscale(float ms) {
  Invalidate();
  if (!mGrayscaleLayer) return false;
  if (mCovering) {
    if (FadeInGrayscale(ms)) {
      LoadTarget();
      mCovering = false;
      if (mGrayscaleTexture) mGrayscaleTexture->Clear();
    }
    return true;
  }
  float alpha = mGrayscaleLayer->mSpec.mAlpha - kGrayscalePerMs * ms;
  // An alpha of exactly 0 still counts as running; the effect ends on the step after.
  if (alpha < 0) {
    EndEffect();
    return false;
  }
  mGrayscaleLayer->mSpec.mAlpha = alpha;
  return true;
}

void TransitionWindow::InitFadeGrayscaleWithCircle() {
  InitFadeGrayscale();
  InitFadeCircle();
  // The circle waits, hidden, until the gray copy has faded in and been held.
  mCircleHolder->SetVisible(false);
}

bool TransitionWindow::UpdateFadeGrayscaleWithCircle(float ms) {
  Invalidate();
  // The circle's end is the effect's end: answering true past it would keep
  // the transition, and every later launch, waiting for ever.
  if (mCircleHolder && mCircleHolder->IsVisible()) return UpdateFadeCircle(ms);
  if (!mGrayscaleLayer || !mCircleHolder) return false;
  // The holder's visibility marks the phase: once it is shown, later steps go to UpdateFadeCircle,
  // which closes the circle, loads the target and opens it again.
  if (FadeInGrayscale(ms)) {
    mCovering = true;
    mCircleHolder->SetVisible(true);
  }
  return true;
}

// ---- full cover and the end -------------------------------------------------------

void TransitionWindow::LoadTarget() {
  TWindowManager* manager = TWindowManager::GetInstance();
  // Nothing is swapped then and mLoaded stays false, yet the calling effect goes on to uncover.
  if (!manager) return;
  while (TModalWindow* top = manager->GetTopModalWindow()) {
    if (!top->GetParent()) break;  // the bottom screen stays
    // OnPop has to come while the layer is still on the stack, before PopModal takes it off.
    if (BaseWindow* screen = TWindow::GetCast<BaseWindow>(top->GetChildWindow("basewindow", -1))) screen->OnPop();
    manager->PopModal(top->GetIdText());
    // The same layer on top again means the pop had no effect; without this check the loop would
    // never end.
    if (manager->GetTopModalWindow() == top) {
      WriteDbg("TransitionWindow: modal layer %s does not pop", top->GetIdText().c_str());
      break;
    }
  }
  TModalWindow* screen = new TModalWindow();
  manager->PushModal(screen);
  if (!TFile::Exists(mTarget)) WriteDbg("TransitionWindow: no screen script %s", LogSafe(mTarget.c_str()).c_str());
  // A missing script is only logged above: the call is still made, and the effect uncovers the
  // fresh layer whatever it holds.
  manager->RunScript(screen, mTarget.c_str());
  mLoaded = true;
  WriteDbg("TransitionWindow: uncovering %s at %u ms", LogSafe(mTarget.c_str()).c_str(), TPlatform::Timer());
}

void TransitionWindow::EndEffect() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->OrphanOverlayWindow(this);
  // The members stay set, so GetCircleScale still answers with the last scale after the end.
  if (mCircleHolder) mRoot->RemoveChild(mCircleHolder);
}

// The window's image is drawn first and the sprite tree over it. In the circle and grayscale
// effects the window's alpha stays 0, so the tree alone carries the picture.
void TransitionWindow::Draw() {
  TImage::Draw();
  // Inside a block the caller opened, the guard opens none and the tree
  // draws in the caller's.
  TBegin2d block;
  mRoot->Draw(TDrawSpec(), -1);
}
