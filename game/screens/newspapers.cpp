#include "game/screens/newspapers.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luanumber.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(Newspapers)
VODAD_IMPLEMENT_WINDOW(NewspapersView)

namespace {

const TColor kBlack(0, 0, 0, 1);

unsigned UnsignedField(TLuaTable& table, const char* key) {
  return LuaNumberTo<unsigned>(table.GetNumber(key, 0));
}

}  // namespace

Newspapers::Newspapers() {
  if (Settings* settings = Settings::mInstance__) settings->StopMusic();
}

Newspapers::~Newspapers() = default;

void Newspapers::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void Newspapers::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, true);
  mView = TWindow::GetCast<NewspapersView>(GetChildWindow("view", -1));
  if (mView && level) mView->Load(*level);
  if (Settings* settings = Settings::mInstance__) settings->PlaySfx(kSpinSound);
  WriteDbg("Newspapers: the page spins in");
}

bool Newspapers::OnTaskAnimate() {
  screens::UpdateFrame();
  if (!mView) return true;
  mView->Evolve();
  // Once, and not while a transition runs: the level manager would drop
  // each ask, and after the first launch its next level is empty.
  if (mLaunched || !mView->IsComplete() || screens::IsTransitionRunning()) return true;
  if (LevelManager* levels = LevelManager::mInstance__) mLaunched = levels->LaunchNext();
  return true;
}

NewspapersView::NewspapersView() : mRoot(TSprite::Create(0)) {}

NewspapersView::~NewspapersView() = default;

void NewspapersView::Load(TLuaTable& level) {
  mPaper = TSprite::Create(0, TTexture::Get(level.GetString("bg", ""), 0));
  mPaper->mSpec.mMatrix = TMat3().Scale(mScale);
  hud::SetSpritePosition(*mPaper, 400, 300);
  LoadTexts(level);
  LoadFoci(level);
  mRoot->AddChild(mPaper);
}

void NewspapersView::LoadTexts(TLuaTable& level) {
  std::unique_ptr<TLuaTable> texts = level.GetOwnedTable("texts");
  if (!texts) return;
  texts->ForEachTable([this](int i, TLuaTable& entry) {
    str font = entry.GetString("font", "");
    auto text = TTextSprite::Create(UnsignedField(entry, "w"), UnsignedField(entry, "h"), 5, font.c_str(),
                                    UnsignedField(entry, "lineheight"), kBlack, 0);
    hud::SetSpritePosition(*text, float(entry.GetNumber("x", 0)), float(entry.GetNumber("y", 0)));
    text->SetText(screens::StringText(entry.GetString("label", "")));
    mPaper->AddChild(text);
    mTexts[size_t(i)] = text;
    mTextCount = i + 1;
  }, kMaxTexts);
}

void NewspapersView::LoadFoci(TLuaTable& level) {
  std::unique_ptr<TLuaTable> foci = level.GetOwnedTable("foci");
  if (!foci) return;
  foci->ForEachTable([this](int i, TLuaTable& entry) {
    Focus& focus = mFoci[size_t(i)];
    focus.mScale = float(entry.GetNumber("scale", 0));
    focus.mTarget = TVec2(800 - float(entry.GetNumber("x", 0)), 600 - float(entry.GetNumber("y", 0)));
    focus.mHold = kHoldMs;
    mFocusCount = i + 1;
  }, kMaxFoci);
}

void NewspapersView::Evolve() {
  if (mPhase == kSpinning) EvolvePhase0();
  else EvolvePhase1();
  if (!mPaper) return;
  TMat3 transform;
  transform.Scale(mScale).Rotate(mAngle);
  mPaper->mSpec.mMatrix = transform;
  hud::SetSpritePosition(*mPaper, mPosition.x, mPosition.y);
}

void NewspapersView::EvolvePhase0() {
  float t = float(hud::FrameTime(false));
  mAngle += t * kSpinPerMs;
  if (mScale >= 1.0f) {
    if (mAngle > kFullTurn) {
      mAngle = kFullTurn;
      mPhase = kGliding;
    }
  } else {
    while (mAngle > kFullTurn) mAngle -= kFullTurn;
  }
  mScale = std::min(1.0f, mScale + t * kGrowthPerMs);
}

void NewspapersView::EvolvePhase1() {
  if (mCurrentFocus >= mFocusCount) return;
  Focus& focus = mFoci[size_t(mCurrentFocus)];
  float t = float(hud::FrameTime(false));
  if (mPosition.x == focus.mTarget.x && mPosition.y == focus.mTarget.y && mScale == focus.mScale) {
    if (focus.mHold > 0) focus.mHold -= int(t);
    if (focus.mHold <= 0) ++mCurrentFocus;
    return;
  }
  TVec2 d(focus.mTarget.x - mPosition.x, focus.mTarget.y - mPosition.y);
  if (d.x > -1 && d.x < 1 && d.y > -1 && d.y < 1) {
    mPosition = focus.mTarget;
  } else {
    mPosition.x += d.x * t / kGlideMs;
    mPosition.y += d.y * t / kGlideMs;
  }
  if (focus.mScale > mScale) {
    float e = focus.mScale - mScale;
    mScale = e < 0.05f ? focus.mScale : mScale + e * t / kGlideMs;
  }
}

bool NewspapersView::OnMouseUp(const TPoint&) {
  if (mScale < 1.0f) {
    WriteDbg("NewspapersView: a click before full size");
    return false;
  }
  if (!mComplete) WriteDbg("NewspapersView: complete");
  mComplete = true;
  return false;
}

void NewspapersView::Draw() { screens::DrawRoot(*mRoot); }
