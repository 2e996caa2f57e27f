#include "game/screens/map.h"

#include <set>
#include <string>

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/speechbubble.h"
#include "game/screens/maprules.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(Map)
VODAD_IMPLEMENT_WINDOW(MapView)

namespace {

const TColor kLabelColour(0.9f, 0.35f, 0.6f, 1);

// Said once per level and location, not on every visit's rebuild.
void SayNoIcon(const str& level, int index) {
  static std::set<std::string> sSaid;
  std::string key = std::string(level.c_str()) + "/" + std::to_string(index);
  if (sSaid.insert(key).second)
    WriteDbg("ERROR: map %s: location %d has no \"icon\" and is left out", level.c_str(), index + 1);
}

}  // namespace

Map::Map() {
  BindLuaGlobal("MapOnBtnQuitClick", &Map::OnBtnQuitClick);
}

Map::~Map() = default;

void Map::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  if (CurProfile* profile = CurProfile::mInstance__) profile->Save();
  StartWindowAnimation(16, true, true, false);
}

void Map::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, false);
  mView = TWindow::GetCast<MapView>(GetChildWindow("view", -1));
  if (mView && level) mView->Load(*level);
  if (Settings* settings = Settings::mInstance__) settings->PlayMusic(kMusic);
}

bool Map::OnTaskAnimate() {
  screens::UpdateClock();
  if (mView) mView->Evolve();
  mLook.Tick(mView ? &mView->GetRoot() : nullptr);
  return true;
}

bool Map::OnChar(char c) {
  if (c != TEvent::kEscape) return false;
  screens::OpenPause(this);
  return true;
}

void Map::OnBtnQuitClick() {
  // Through the level flow, so that the game no longer counts as running.
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchGame(LevelManager::kMainMenuScript);
}

MapView::MapView() : mRoot(TSprite::Create(0)) {}

MapView::~MapView() = default;

void MapView::Load(TLuaTable& level) {
  std::vector<maprules::Location> rules;
  level.ForEachTable([&](int i, TLuaTable& entry) {
    std::unique_ptr<TLuaTable> icon = entry.GetOwnedTable("icon");
    if (!icon) return SayNoIcon(screens::CurrentLevel(), i);
    LoadLocation(entry, *icon);
    std::unique_ptr<TLuaTable> requires = entry.GetOwnedTable("requires");
    rules.push_back({mLocations.back().state, requires && screens::AllLevelsCompleted(*requires)});
  });
  maprules::Offer offer = maprules::Decide(rules);
  for (size_t i = 0; i < mLocations.size(); ++i) {
    if (!offer.enabled[i]) mLocations[i].button->SetState(HudButton::kDisabled);
  }
  InitThought(offer.thoughtSuffix);
  InitHud(level);
}

void MapView::LoadLocation(TLuaTable& entry, TLuaTable& icon) {
  std::unique_ptr<TLuaTable> destinations = entry.GetOwnedTable("destlevels");
  Location location;
  location.destination = screens::FirstOpenLevel(destinations.get());
  location.state = entry.GetInt("state", 0);
  location.button = screens::AddButton(*mRoot, icon.GetInt("x", 0), icon.GetInt("y", 0), icon, "up", "down", "over",
                                       "disabled");
  mLocations.push_back(location);
  AddButtonLabel(screens::StringText(icon.GetString("name", "")), TPoint(icon.GetInt("labelX", 0), icon.GetInt("labelY", 0)));
}

void MapView::AddButtonLabel(str text, const TPoint& position) {
  int columns = 1;
  int rows = 1;
  SpeechBubble::ComputeTileDimensions(columns, rows, text, kLabelFont, 14, 16, 10);
  auto label = SpeechBubble::Create(10, columns, rows, 0, "ui/common/bubbles/mapbubble_middle",
                                    "ui/common/bubbles/mapbubble_corner", "ui/common/bubbles/mapbubble_side", 5);
  label->ShowShadow(false);
  label->SetTextParams(kLabelFont, 14, kLabelColour);
  mRoot->AddChild(label);
  label->SetPosition(float(position.x), float(position.y));
  label->SetInput(text);
  label->Skip();
  label->Evolve();
  mLabels.push_back(label);
}

void MapView::InitThought(str suffix) {
  mFeedback = Feedback::Create(2);
  mFeedback->SetClock(screens::AnimationClock(*this));
  mFeedback->Init(-1, true);
  mRoot->AddChild(mFeedback);
  mFeedback->RemoveCurrentThought();
  str key = str("thought_") + screens::CurrentLevel() + suffix;
  if (!screens::HasText(key)) return;
  mFeedback->AddCurrentThought(key, true, false);
  WriteDbg("MapView: thought %s", key.c_str());
}

void MapView::InitHud(TLuaTable& level) {
  mHud = GameHud::Create(1, screens::AnimationClock(*this));
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kMap, HudButton::kDisabled);
  mHud->SetButtonState(GameHud::kMenu, HudButton::kUp);
  mHud->ShowHint(true);
  mHud->SetInstructionText(level.GetString("instruction", ""));
  mHud->EnableBatteryButton(false);
  mHud->EnableHintButton(false);
  mHud->SetHintChargeDuration(-1);
  mHud->SetHintChargeMeter(0);
  mRoot->AddChild(mHud);
}

void MapView::Evolve() {
  if (mFeedback) mFeedback->Evolve();
}

void MapView::Draw() { screens::DrawRoot(*mRoot); }

bool MapView::OnMouseDown(const TPoint& point) {
  if (mFeedback && mFeedback->OnMouseDown(point)) return true;
  if (mHud) mHud->OnMouseDown(point);
  for (Location& location : mLocations) location.button->OnMouseDown(point);
  return false;
}

bool MapView::OnMouseMove(const TPoint& point) {
  if (mFeedback && mFeedback->OnMouseMove(point)) return true;
  if (mHud) mHud->OnMouseMove(point);
  for (Location& location : mLocations) location.button->OnMouseMove(point);
  return false;
}

bool MapView::OnMouseUp(const TPoint& point) {
  if (mFeedback && mFeedback->OnMouseUp(point)) return true;
  int click = mHud ? mHud->OnMouseUp(point) : GameHud::kClickNone;
  if (click == GameHud::kJournal) screens::OpenModalScript(screens::kJournalScript);
  else if (click == GameHud::kClickPortrait && mFeedback) mFeedback->ShowLastThought();
  else if (click == GameHud::kMenu) screens::OpenPause(this);
  for (Location& location : mLocations) {
    if (!location.button->OnMouseUp(point)) continue;
    if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchGame(location.destination);
    return true;
  }
  return false;
}
