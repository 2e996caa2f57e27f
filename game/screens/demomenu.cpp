/*
 * Builds a sprite tree of level buttons with a heads-up display from the style's table, then maps
 * mouse input onto it. DemoMenu finds the table and the child view in PostChildrenInit, since the
 * child must exist by then, and hands over through Load. Its tick advances the frame, while
 * DemomenuView draws the tree and answers the mouse.
 */
#include "game/screens/demomenu.h"

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "core/ui/windowstyle.h"
#include "game/core/levelmanager.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"

VODAD_IMPLEMENT_WINDOW(DemoMenu)
VODAD_IMPLEMENT_WINDOW(DemomenuView)

DemoMenu::DemoMenu() = default;

DemoMenu::~DemoMenu() = default;

void DemoMenu::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void DemoMenu::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> links = style.GetOwnedTable("links");
  mView = TWindow::GetCast<DemomenuView>(GetChildWindow("view", -1));
  if (!links || !mView) {
    WriteDbg("ERROR: the developer menu needs its \"links\" table and its child \"view\"");
    return;
  }
  mView->Load(*links);
}

bool DemoMenu::OnTaskAnimate() {
  screens::UpdateFrame();
  return true;
}

DemomenuView::DemomenuView() : mRoot(TSprite::Create(0)) {}

DemomenuView::~DemomenuView() = default;

TPoint DemomenuView::LinkPosition(int index) {
  // Fills each column downwards before starting the next: index 12 is column 1, row 1, so its
  // centre is (150 + 75, 40 + 20) = (225, 60).
  return TPoint((index / kRows) * kColumnWidth + kColumnWidth / 2, (index % kRows) * kRowHeight + kRowHeight / 2);
}

void DemomenuView::Load(TLuaTable& links) {
  // A null entry still gets a button, with no label and an empty level. The sprite is shared by
  // the tree, which draws it, and by mLinks, which tests it for hits.
  links.ForEachEntry([this](int b, TLuaTable* entry) {
    auto sprite = TTextSprite::Create(150, 40, 5, "", 20, TColor(0, 0, 0, 1), 0);
    TPoint at = LinkPosition(b);
    hud::SetSpritePosition(*sprite, float(at.x), float(at.y));
    sprite->SetText(entry ? entry->GetString("name", "") : str());
    sprite->SetTexture(TTexture::Get(kButtonImage, 0));
    mRoot->AddChild(sprite);
    mLinks.push_back({sprite, entry ? entry->GetString("level", "") : str()});
  });
  InitHud(links);
}

void DemomenuView::InitHud(TLuaTable& links) {
  // Until this has run mHud is null, which is why the mouse handlers test it.
  mHud = GameHud::Create(1, screens::AnimationClock(*this));
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kMap, HudButton::kDisabled);
  mHud->SetButtonState(GameHud::kMenu, HudButton::kUp);
  mHud->SetInstructionText(links.GetString("instruction", ""));
  mRoot->AddChild(mHud);
}

void DemomenuView::Draw() { screens::DrawRoot(*mRoot); }

bool DemomenuView::OnMouseDown(const TPoint& point) {
  // The display sees the press first but does not consume it; the links are tested all the same.
  if (mHud) mHud->OnMouseDown(point);
  for (Link& link : mLinks) {
    if (!link.sprite->HitTest(point, mRoot->mSpec, 0, -1)) continue;
    if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchGame(link.level);
    return true;
  }
  return false;
}

bool DemomenuView::OnMouseUp(const TPoint& point) {
  // The pause dialog opens on the release, not on the press.
  if (mHud && mHud->OnMouseUp(point) == GameHud::kMenu) screens::OpenPause(this);
  return false;
}

bool DemomenuView::OnMouseMove(const TPoint& point) {
  if (mHud) mHud->OnMouseMove(point);
  return false;
}
