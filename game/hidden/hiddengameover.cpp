/*
 * Fills the result screen from the game-state store and routes its two buttons. Once the children
 * exist, the window finds its view and calls Load, which writes the figures into the text children
 * and then picks the medal from the total. The store is read just that once, so later changes to
 * it do not reach the screen. Children that are absent are skipped.
 */
#include "game/hidden/hiddengameover.h"

#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/sprite.h"
#include "core/ui/textwindow.h"
#include "game/core/levelmanager.h"
#include "game/core/screenservices.h"
#include "game/core/statekeys.h"

VODAD_IMPLEMENT_WINDOW(HiddenGameOverView)
VODAD_IMPLEMENT_WINDOW(HiddenGameOver)

namespace {

// These double as child window names. MedalFor must return one of them, or HideMedal would not
// hide the medal it names.
const char* const kMedals[] = {"bronze", "silver", "gold"};

// The test is on the number and the result is text: "7" gives "07" and "12" stays. Pass values
// without padding.
str TwoDigits(const str& value) { return value.to_int() <= 9 ? str("0") + value : value; }

}  // namespace

HiddenGameOverView::HiddenGameOverView() : mRoot(TSprite::Create(0)) {}

HiddenGameOverView::~HiddenGameOverView() = default;

void HiddenGameOverView::Draw() {
  // The scope object must outlive the drawing call, so it stays a named local.
  TBegin2d scope;
  mRoot->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}

void HiddenGameOverView::Load() { InitText(); }

str HiddenGameOverView::TimeText(const str& minutes, const str& seconds) {
  return TwoDigits(minutes) + " : " + TwoDigits(seconds);
}

// Both bounds belong to the better medal: 40000 is gold, 39999 and 25000 are silver, 24999 and
// anything below it bronze.
const char* HiddenGameOverView::MedalFor(int total) {
  if (total >= kGoldTotal) return "gold";
  if (total < kSilverTotal) return "bronze";
  return "silver";
}

void HiddenGameOverView::InitText() {
  str total = gamestate::Get("HiddenGameTotalScore");
  SetChildText("basescore", gamestate::Get("HiddenGameBaseScore"));
  SetChildText("timeinfo",
               TimeText(gamestate::Get("HiddenGameMinutePassed"), gamestate::Get("HiddenGameSecondPassed")));
  SetChildText("timescore", gamestate::Get("HiddenGameTimeScore"));
  SetChildText("hintinfo", gamestate::Get("HiddenGameHintUsed"));
  SetChildText("hintscore", gamestate::Get("HiddenGameHintScore"));
  SetChildText("combohigh", gamestate::Get("HiddenGameComboMax"));
  SetChildText("bellinfo", gamestate::Get("HiddenGameBellFound") + "/" + gamestate::Get("HiddenGameBellTotal"));
  SetChildText("bellscore", "");
  SetChildText("missinfo", gamestate::Get("HiddenGameClickMissed"));
  SetChildText("missscore", gamestate::Get("HiddenGameMissedPenalty"));
  SetChildText("totalscore", total);
  // All medals go dark first, so just the one InitMedal picks can show.
  HideMedal();
  InitMedal(total.to_int());
}

void HiddenGameOverView::SetChildText(const char* name, const str& text) {
  TText* child = TWindow::GetCast<TText>(GetChildWindow(name, -1));
  if (!child) return;
  child->SetText(text);
  WriteDbg("HiddenGameOver: %s shows %s", name, LogSafe(text.c_str()).c_str());
}

void HiddenGameOverView::HideMedal() {
  // Clears the visible bit alone and keeps the child's other flags.
  for (const char* medal : kMedals)
    if (TWindow* child = GetChildWindow(medal, -1)) child->SetFlags(child->GetFlags() & ~kWindowVisible);
}

void HiddenGameOverView::InitMedal(int total) {
  TWindow* child = GetChildWindow(MedalFor(total), -1);
  if (!child) return;
  child->SetFlags(child->GetFlags() | kWindowVisible);
  WriteDbg("HiddenGameOver: the %s medal shows", MedalFor(total));
}

HiddenGameOver::HiddenGameOver() {
  BindLuaGlobal("HiddenGameOverOnBtnContinueClick", &HiddenGameOver::OnBtnContinueClick);
  BindLuaGlobal("HiddenGameOverOnBtnResetClick", &HiddenGameOver::OnBtnResetClick);
}

void HiddenGameOver::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void HiddenGameOver::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mView = TWindow::GetCast<HiddenGameOverView>(GetChildWindow("view", -1));
  if (mView) mView->Load();
}

bool HiddenGameOver::OnTaskAnimate() {
  screenservices::TickFrame();
  return true;
}

void HiddenGameOver::OnBtnContinueClick() { screenservices::OpenJournal(); }

void HiddenGameOver::OnBtnResetClick() {
  // Without a level manager the press does nothing.
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchAgain();
}
