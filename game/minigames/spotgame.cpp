/*
 * Runs a timed find-the-differences round: the screen ticks its view and opens the game-over
 * script when no pair is left, while the view owns the sprites, the clock and the hit tests.
 * PostChildrenInit finds the view and loads it, which builds one sprite tree and starts the clock.
 * Each animation tick then calls Evolve and asks IsComplete, and presses lower mNumRemaining in
 * between. Time left is worked out from the clock and mPenalty on demand, so a miss only has to
 * raise the penalty.
 */
#include "game/minigames/spotgame.h"

#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/transitionmanager.h"
#include "game/hud/spritetree.h"
#include "game/minigames/spotpieces.h"

VODAD_IMPLEMENT_WINDOW(SpotGame)
VODAD_IMPLEMENT_WINDOW(SpotView)

namespace {

constexpr float kScreenCentreX = 400;
constexpr float kScreenCentreY = 300;
constexpr int kCursorLayer = 10;

int TextureWidth(const std::shared_ptr<TSprite>& sprite) {
  return sprite->GetTexture() ? sprite->GetTexture()->GetWidth() : 0;
}

}  // namespace

// ---- screen -------------------------------------------------------------------------------

SpotGame::SpotGame() {
  BindLuaGlobal("SpotGameOnBtnQuitClick", &SpotGame::OnBtnQuitClick);
}

SpotGame::~SpotGame() = default;

void SpotGame::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void SpotGame::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mView = TWindow::GetCast<SpotView>(GetChildWindow("view", -1));
  if (!mView) {
    WriteDbg("SpotGame: the screen has no SpotView");
    return;
  }
  std::unique_ptr<TLuaTable> level = style.GetOwnedTable("level");
  if (!level) WriteDbg("SpotGame: no level table; the pictures are empty");
  // Called even with a null table: the mouse and tick handlers need the cursor copy and the
  // running clock that LoadFrom sets up.
  mView->LoadFrom(level.get());
}

bool SpotGame::OnTaskAnimate() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (manager) manager->InvalidateScreen();
  if (!mView) return true;
  mView->Evolve();
  // Tested after Evolve in the same tick. A level without pairs starts with 0 remaining and so is
  // complete at the first tick.
  if (mView->IsComplete() && manager) {
    auto* modal = new TModalWindow();
    manager->PushModal(modal);
    manager->RunScript(modal, kGameOverScript);
  }
  return true;
}

void SpotGame::OnBtnQuitClick() {
  TransitionWindow::TransitionData data;
  data.mType = TransitionWindow::kTypeFade;
  data.mFadeCircleX = 0;
  data.mFadeCircleY = 0;
  if (TransitionManager* transitions = TransitionManager::mInstance__) transitions->FadeTo(kQuitScript, data);
}

// ---- view ---------------------------------------------------------------------------------

SpotView::SpotView() : mRoot(TSprite::Create(0)), mSpotHud(SpotHud::Create(0)) { mRoot->AddChild(mSpotHud); }

SpotView::~SpotView() = default;

// Lua lists start at 1, so index 0 reads entry 1. A missing list or entry still yields a blank
// object, which keeps mOriginals and mAlternates as long as mNumPairs, so that the click loop can
// index both.
std::shared_ptr<SpotObject> SpotView::MakeObject(TLuaTable* list, int index) {
  std::unique_ptr<TLuaTable> entry = list ? list->GetOwnedTable(double(index + 1)) : nullptr;
  auto object = SpotObject::Create(entry ? entry->GetInt("layer", 0) : 0,
                                   entry ? TTexture::Get(entry->GetString("image", ""), 0) : nullptr);
  if (entry) object->SetPosition(entry->GetInt("x", 0), entry->GetInt("y", 0));
  mRoot->AddChild(object);
  return object;
}

void SpotView::Load(TLuaTable& level) { LoadFrom(&level); }

void SpotView::LoadFrom(TLuaTable* level) {
  auto text = [&](const char* key) { return level ? level->GetString(key, "") : str(); };
  mPictureBw = TSprite::Create(0, TTexture::Get(text("backgroundbw"), 0));
  mPicture = TSprite::Create(0, TTexture::Get(text("background"), 0));
  // Each picture is shifted by half its own width from x 400: two pictures 300 wide get x 250 and
  // 550, so their inner edges touch at 400.
  hud::SetSpritePosition(*mPictureBw, float(400 - TextureWidth(mPictureBw) / 2), kScreenCentreY);
  hud::SetSpritePosition(*mPicture, float(400 + TextureWidth(mPicture) / 2), kScreenCentreY);
  mRoot->AddChild(mPictureBw);
  mRoot->AddChild(mPicture);
  std::unique_ptr<TLuaTable> originals = level ? level->GetOwnedTable("original") : nullptr;
  std::unique_ptr<TLuaTable> alternates = level ? level->GetOwnedTable("alternate") : nullptr;
  // The originals alone set the count; surplus alternates are ignored and lacking ones become
  // blank objects.
  mNumPairs = mNumRemaining = originals ? originals->GetSize() : 0;
  mSpotHud->SetNumRemaining(unsigned(mNumPairs));
  for (int i = 0; i < mNumPairs; ++i) {
    mOriginals.push_back(MakeObject(originals.get(), i));
    mAlternates.push_back(MakeObject(alternates.get(), i));
  }
  mCursorCopy = TSprite::Create(kCursorLayer, TTexture::Get(kCursorImage, 2));
  hud::SetSpritePosition(*mCursorCopy, kScreenCentreX, kScreenCentreY);
  mCursorCopy->mSpec.mFlags |= kDrawAtOffset;
  mCursorCopy->SetVisible(false);
  mRoot->AddChild(mCursorCopy);
  // Started last, so that the time spent loading the textures is not taken from the player.
  mClock.Reset();
  mClock.Start();
  WriteDbg("SpotView: loaded, %d pairs", mNumPairs);
}

int SpotView::GetTimeRemaining() const {
  // Summed in 64 bits, so that the clock value plus the penalty does not overflow. With 45000 ms
  // run and two misses, 65000 is past 60000 and the result is held at 0.
  const int64_t spent = int64_t(mClock.GetTime()) + mPenalty;
  return spent > kPlayMs ? 0 : int(kPlayMs - spent);
}

void SpotView::Evolve() {
  const int64_t spent = int64_t(mClock.GetTime()) + mPenalty;
  if (spent > kPlayMs) mClock.Pause();
  mSpotHud->SetTimeRemaining(unsigned(GetTimeRemaining()));
}

bool SpotView::Hits(const std::shared_ptr<TSprite>& sprite, const TPoint& point) {
  return sprite && sprite->HitTest(point, hud::ParentSpec(*sprite), -1, -1);
}

bool SpotView::OnMouseDown(const TPoint& point) {
  if (!Hits(mPicture, point) && !Hits(mPictureBw, point)) return false;
  for (int i = 0; i < mNumPairs; ++i) {
    const auto& alternate = mAlternates[size_t(i)];
    // Both halves are marked together, so testing one is enough. A found pair no longer catches
    // clicks: pressing it again counts as a miss unless an unfound pair lies there too.
    if (alternate->IsMarked()) continue;
    if (!Hits(alternate, point) && !Hits(mOriginals[size_t(i)], point)) continue;
    alternate->Mark();
    mOriginals[size_t(i)]->Mark();
    --mNumRemaining;
    mSpotHud->SetNumRemaining(unsigned(mNumRemaining));
    return true;
  }
  mPenalty += kPenaltyMs;
  WriteDbg("SpotView: miss at %d,%d, %d ms left", point.x, point.y, GetTimeRemaining());
  return true;
}

void SpotView::DuplicateCursorPos(const std::shared_ptr<TSprite>& from, const std::shared_ptr<TSprite>& to,
                                  const TPoint& point) {
  // Carries the pointer's offset from one picture over to the other: with the pictures at x 250
  // and 550, a pointer at 200 on the left gives 200 - 250 + 550 = 500.
  const TVec2 at = TVec2(float(point.x), float(point.y)) - hud::GetSpritePosition(*from) + hud::GetSpritePosition(*to);
  hud::SetSpritePosition(*mCursorCopy, at.x, at.y);
}

bool SpotView::OnMouseMove(const TPoint& point) {
  if (Hits(mPicture, point)) {
    mCursorCopy->SetVisible(true);
    DuplicateCursorPos(mPicture, mPictureBw, point);
  } else if (Hits(mPictureBw, point)) {
    mCursorCopy->SetVisible(true);
    DuplicateCursorPos(mPictureBw, mPicture, point);
  } else {
    mCursorCopy->SetVisible(false);
  }
  return false;
}

void SpotView::Draw() {
  TBegin2d block;
  mRoot->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
}
