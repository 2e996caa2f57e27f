/*
 * Shows a hub picture with room buttons and turns clicks into level launches. The outer window
 * runs the frame timer and hands the level table to the view, which builds one sprite tree under
 * mRoot from the picture, buttons, heads-up display and tooltips. The view passes mouse events on
 * to the display and the buttons by hand, and only a release launches a level. The exit has to be
 * hidden before Load, which may show it again.
 */
#include "game/screens/roomhub.h"

#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/basewindow.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(RoomHub)
VODAD_IMPLEMENT_WINDOW(RoomHubView)

RoomHub::RoomHub() {
  BindLuaGlobal("RoomHubOnBtnQuitClick", &RoomHub::OnBtnQuitClick);
}

RoomHub::~RoomHub() = default;

void RoomHub::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (CurProfile* profile = CurProfile::mInstance__) profile->Save();
  StartWindowAnimation(16, true, true, false);
}

void RoomHub::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, true);
  mView = TWindow::GetCast<RoomHubView>(GetChildWindow("view", -1));
  // Without a view or a level table nothing is built, so mHud and mFeedback stay null; the
  // handlers test for that.
  if (mView && level) mView->Load(*level);
}

bool RoomHub::OnTaskAnimate() {
  screens::UpdateFrame();
  if (mView) mView->Evolve();
  return true;
}

RoomHubView::RoomHubView() : mRoot(TSprite::Create(0)) {
  BindLuaGlobal("RoomHubViewOnBtnExitClick", &RoomHubView::OnBtnExitClick);
}

RoomHubView::~RoomHubView() = default;

void RoomHubView::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  ShowWindow(GetChildWindow("exit", -1), false);
}

void RoomHubView::Load(TLuaTable& level) {
  str ambient = level.GetString("ambient", "");
  if (ambient.length() > 0 && Settings::mInstance__) Settings::mInstance__->PlayMusic(ambient);
  mBackground = TSprite::Create(0, TTexture::Get(level.GetString("image", ""), 0));
  hud::SetSpritePosition(*mBackground, 400, 300);
  mRoot->AddChild(mBackground);
  // Starts true, so a hub without rooms counts as done and shows its exit. A single open room, or
  // an entry that is not a table, clears it for good.
  bool allDone = true;
  std::unique_ptr<TLuaTable> rooms = level.GetOwnedTable("rooms");
  // LoadRoom is called for later entries even once allDone is false, because it also builds their
  // buttons.
  if (rooms) rooms->ForEachEntry([&](int, TLuaTable* entry) {
    if (!entry || !LoadRoom(*entry)) allDone = false;
  });
  if (allDone) ShowWindow(GetChildWindow("exit", -1), true);
  InitHud(level, allDone);
  // Above the rooms; it only ever shows their tooltips.
  mFeedback = Feedback::Create(kTooltipLayer);
  mFeedback->SetClock(screens::AnimationClock(*this));
  mFeedback->Init(-1, false);
  mRoot->AddChild(mFeedback);
}

bool RoomHubView::LoadRoom(TLuaTable& entry) {
  std::unique_ptr<TLuaTable> destinations = entry.GetOwnedTable("destlevels");
  const str tooltip = entry.GetString("tooltip", "");
  // The destination is chosen here once and not again at the click. The room is added before its
  // requirements are looked at, since an open room needs its button too.
  mRooms.push_back({screens::FirstOpenLevel(destinations.get()),
                    screens::AddButton(*mRoot, entry.GetInt("x", 0), entry.GetInt("y", 0), entry, "btn_up",
                                       "btn_down", "btn_over", "btn_disabled"),
                    tooltip.length() > 0 ? screens::StringText(tooltip) : str()});
  std::unique_ptr<TLuaTable> requires = entry.GetOwnedTable("requires");
  // A room without a "requires" table counts as open, so Load never shows the exit of a hub that
  // has one.
  if (!requires || !screens::AllLevelsCompleted(*requires)) return false;
  mRooms.back().button->SetState(HudButton::kDisabled);
  return true;
}

void RoomHubView::InitHud(TLuaTable& level, bool allDone) {
  mHud = GameHud::Create(1, screens::AnimationClock(*this));
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  LevelManager* levels = LevelManager::mInstance__;
  if (levels && levels->mParent.length() > 0) mHud->SetButtonState(GameHud::kMap, HudButton::kUp);
  mHud->SetButtonState(GameHud::kMenu, HudButton::kUp);
  mHud->ShowHint(false);
  // Once every room is done, what is left is the way out.
  str done = level.GetString("instruction_done", "");
  mHud->SetInstructionText(allDone && done.length() > 0 ? done : level.GetString("instruction", ""));
  mRoot->AddChild(mHud);
}

void RoomHubView::Evolve() {
  if (mFeedback) mFeedback->Evolve();
}

// Acts on changes of the hovered room, which mTooltipRoom remembers. Moving from no room to room 2
// adds a tooltip, staying on 2 refreshes it, and leaving for empty space removes it.
void RoomHubView::FollowTooltip(const TPoint& point) {
  int hovered = -1;
  // The first hit in list order wins. Rooms without a tooltip are passed over, so they do not hide
  // an overlapping room that has one.
  for (size_t i = 0; i < mRooms.size() && hovered < 0; ++i)
    if (mRooms[i].tooltip.length() > 0 && hud::HitsInTree(*mRooms[i].button, point, 1)) hovered = int(i);
  if (!mFeedback) return;
  if (hovered == mTooltipRoom) {
    if (hovered >= 0) mFeedback->RefreshCurrentTooltip();
    return;
  }
  mTooltipRoom = hovered;
  if (hovered < 0) {
    mFeedback->RemoveCurrentTooltip();
    return;
  }
  const TPoint at = mRooms[size_t(hovered)].button->GetPosition();
  // A button at y 300 gets its tooltip at y 236.
  mFeedback->AddCurrentTooltip(TPoint(at.x, at.y - kTooltipLift), mRooms[size_t(hovered)].tooltip, "");
}

void RoomHubView::OnBtnExitClick() {
  // Completion comes first, so the hub is already marked when the next level is launched.
  screens::CompleteCurrentLevel();
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchNext();
}

void RoomHubView::Draw() { screens::DrawRoot(*mRoot); }

bool RoomHubView::OnMouseDown(const TPoint& point) {
  if (mHud) mHud->OnMouseDown(point);
  for (Room& room : mRooms) room.button->OnMouseDown(point);
  return false;
}

bool RoomHubView::OnMouseMove(const TPoint& point) {
  if (mHud) mHud->OnMouseMove(point);
  for (Room& room : mRooms) room.button->OnMouseMove(point);
  FollowTooltip(point);
  return false;
}

bool RoomHubView::OnMouseUp(const TPoint& point) {
  LevelManager* levels = LevelManager::mInstance__;
  int click = mHud ? mHud->OnMouseUp(point) : GameHud::kClickNone;
  if (click == GameHud::kMap && levels) levels->LaunchParent();
  else if (click == GameHud::kJournal) screens::OpenModalScript(screens::kJournalScript);
  else if (click == GameHud::kMenu) screens::OpenPause(this);
  for (Room& room : mRooms) {
    // The first button to report a click ends the loop; the release counts as handled even without
    // a level manager to launch the room.
    if (!room.button->OnMouseUp(point)) continue;
    if (levels) levels->LaunchGame(room.destination);
    return true;
  }
  return false;
}
