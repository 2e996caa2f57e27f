/*
 * Builds and runs the display of a game screen: buttons and tabs, hint meter with its power
 * reserve, battery, bell bar, clock, score bar and sliding top bar. Create sets the clock and
 * calls Init, which makes the parts except the score bar, so later methods use them unchecked.
 * Evolve moves the animated parts and pours the reserve into the hint meter. The mouse methods
 * offer an event to one part after another and turn the taker into a button index or a click code
 * for the owner to act on.
 */
#include "game/hud/gamehud.h"

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "core/ui/windowmanager.h"
#include "game/core/curprofile.h"
#include "game/core/statekeys.h"
#include "game/hud/battery.h"
#include "game/hud/bellbar.h"
#include "game/hud/hintbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/progressbar.h"
#include "game/hud/scorebar.h"

namespace {

constexpr unsigned kCentred = 5;
constexpr const char* kFont = "fonts/gilsans.mvec";
const TColor kBlack(0, 0, 0, 1);
const TColor kYellow(1, 1, 0, 1);
const TColor kWhite(1, 1, 1, 1);
// Cells per millisecond: how fast the shown reserve follows its target,
// and how fast the reserve pours into an unfilled hint meter.
constexpr float kReserveGlidePerMs = 0.002f;
constexpr float kReservePourPerMs = 0.002f;
constexpr int kTopBarSlideMs = 750;

struct ButtonLayout {
  // The slot in mButtons, independent of the table order. The mouse code reads every slot without
  // a null check, so each needs an entry.
  int index;
  // The list and chapter tabs share one place, as do the inventory and game tabs; the second of
  // each pair starts hidden.
  int x, y;
  int type;
  const char* label;
  unsigned labelSize;
  int state;
};

// In the order they are made.
const ButtonLayout kButtonLayouts[] = {
    {GameHud::kMenu, 678, 583, HudButton::kButton, "menu", 16, HudButton::kUp},
    {GameHud::kMap, 678, 527, HudButton::kButton, "map", 16, HudButton::kDisabled},
    {GameHud::kListTab, 285, 516, HudButton::kTab, "hud_list", 15, HudButton::kUp},
    {GameHud::kInventoryTab, 397, 516, HudButton::kTab, "hud_inventory", 15, HudButton::kUp},
    {GameHud::kChapterTab, 285, 516, HudButton::kTab, "hud_chapter", 15, HudButton::kHidden},
    {GameHud::kGameTab, 397, 516, HudButton::kTab, "hud_game", 15, HudButton::kHidden},
    {GameHud::kJournal, 678, 555, HudButton::kButton, "hud_recap", 16, HudButton::kUp},
};

struct ReserveCell {
  const char* animation;
  int x, y;
  // The two right-hand cells reuse the left-hand art flipped; the x values lie evenly about the
  // centre cell at 52 (34 and 70, 22 and 82).
  bool mirrored;
};

const ReserveCell kReserveCellLayouts[GameHud::kReserveCells] = {
    {"minigames/hidden/anim/powerreserve_00", 22, 490, false},
    {"minigames/hidden/anim/powerreserve_01", 34, 495, false},
    {"minigames/hidden/anim/powerreserve_center", 52, 488, false},
    {"minigames/hidden/anim/powerreserve_01", 70, 495, true},
    {"minigames/hidden/anim/powerreserve_00", 82, 490, true},
};
// The order the cells join the HUD.
const int kReserveCellOrder[GameHud::kReserveCells] = {0, 4, 1, 3, 2};

void Place(TSprite& sprite, float x, float y) { sprite.mSpec.mMatrix[2] = TVec3(x, y, 1); }

std::shared_ptr<TSprite> MakePicture(const char* texture, int layer, float x, float y) {
  auto sprite = TSprite::Create(layer, hud::LoadTexture(texture));
  Place(*sprite, x, y);
  return sprite;
}

}  // namespace

int GameHud::ClassId() { return int(reinterpret_cast<intptr_t>(&GameHud::ClassId) & 0x7fffffff); }

GameHud::GameHud(int layer) : TSprite(layer) {}

GameHud::~GameHud() = default;

std::shared_ptr<GameHud> GameHud::Create(int layer, TClock* clock) {
  auto hud = std::make_shared<GameHud>(layer);
  // Init passes the clock on to the eyes, hint button, reserve cells and battery, so it has to be
  // set first.
  hud->mClock = clock;
  hud->Init();
  return hud;
}

// ---- set-up ----------------------------------------------------------------------

void GameHud::Init() {
  mBackground = MakePicture("ui/hiddenobject/background", 0, 400, 523);
  AddChild(mBackground);
  ReserveLayoutArea();
  mPortrait = MakePicture("ui/hiddenobject/char_ode", 1, 754, 506);
  AddChild(mPortrait);
  mEyes = TAnimatedSprite::Create(1000);
  mEyes->SetTexture(hud::LoadAnimation("ui/hiddenobject/odeeyesanim/odeeyes"));
  Place(*mEyes, 759, 473);
  mEyes->SetClock(mClock);
  mEyes->Play("DoAnim");
  AddChild(mEyes);
  mInstruction = TTextSprite::Create(380, 80, kCentred, kFont, 18, kBlack, 0);
  Place(*mInstruction, 420, 563);
  mInstruction->SetVisible(false);
  AddChild(mInstruction);
  InitButtons();
  InitTime();
  mBellBar = BellBar::Create(11);
  mBellBar->SetVisible(false);
  AddChild(mBellBar);
  InitHintButton();
  InitPowerReserves();
  InitBattery();
  InitTopBar();
}

// Test runs check that no window of the screen lies over the display: its
// area is its background's, told to the window manager's layout log.
void GameHud::ReserveLayoutArea() {
  TWindowManager* windows = TWindowManager::GetInstance();
  const std::shared_ptr<TTexture>& texture = mBackground->GetTexture();
  if (!windows || !texture || !TLayoutLog::IsEnabled()) return;
  const TVec3& centre = mBackground->mSpec.mMatrix[2];
  // The sprite's position is its centre. A picture of 800 by 154 at (400, 523) would give left 0,
  // top 446, right 800 and bottom 600.
  const int left = int(centre.x) - texture->GetWidth() / 2, top = int(centre.y) - texture->GetHeight() / 2;
  windows->GetLayoutLog().Reserve(windows->GetTopModalWindow(), "hud",
                                  TRect(left, top, left + texture->GetWidth(), top + texture->GetHeight()));
}

void GameHud::InitButtons() {
  auto menuIdle = hud::LoadTexture("ui/common/buttons/button_menu_idle");
  auto menuPressed = hud::LoadTexture("ui/common/buttons/button_menu_pressed");
  std::shared_ptr<TTexture> menuOver = hud::LoadAnimation("ui/common/buttons/button_menu_hl");
  auto tabUp = hud::LoadTexture("ui/common/buttons/tabup");
  auto tabDown = hud::LoadTexture("ui/common/buttons/tabdown");
  auto tabOver = hud::LoadTexture("ui/common/buttons/tabrollover");
  auto tabDisabled = hud::LoadTexture("ui/common/buttons/tabdisabled");
  for (const ButtonLayout& layout : kButtonLayouts) {
    auto button = HudButton::Create(10, layout.type);
    if (layout.type == HudButton::kTab) {
      button->Init(tabUp, tabDown, tabOver, tabDisabled);
    } else {
      // Menu-style buttons have no disabled picture of their own; the pressed one serves, which is
      // also how the map button first looks.
      button->Init(menuIdle, menuPressed, menuOver, menuPressed);
    }
    button->SetPosition(float(layout.x), float(layout.y));
    button->SetText(hud::Text(layout.label), layout.labelSize, 0, 0, 0, kFont, kBlack);
    if (layout.type == HudButton::kTab) button->SetSound(kTabSound, HudButton::kOverSound);
    button->SetState(layout.state);
    AddChild(button);
    mButtons[size_t(layout.index)] = button;
  }
}

void GameHud::InitTime() {
  mTimeText = TTextSprite::Create(100, 20, kCentred, "", 20, kYellow, 1000);
  mTimeText->mSpec = TDrawSpec(TVec2(492, 513), 1, 0.7f);
  mTimeText->SetText(TimeToMinuteSec(0));
  mTimeFrame = TSprite::Create(999, hud::LoadTexture("ui/hiddenobject/bellbar/barempty"));
  mTimeFrame->mSpec = TDrawSpec(TVec2(492, 514), 1, 0.7f);
  AddChild(mTimeText);
  AddChild(mTimeFrame);
  ShowTime(false);
}

void GameHud::InitHintButton() {
  mHint = HintButton::Create(10, 0);
  auto flicker = hud::LoadAnimation("minigames/hidden/anim/lightbulbflick");
  mHint->Init(flicker, flicker, flicker, hud::LoadAnimation("minigames/hidden/anim/lightbulbanim"));
  mHint->SetPosition(53, 495);
  mHint->SetClock(mClock);
  AddChild(mHint);
}

void GameHud::InitPowerReserves() {
  CurProfile* profile = CurProfile::mInstance__;
  int saved = profile ? profile->GetNumReserve() : -1;
  // The profile holds thousandths of a cell: 2500 becomes 2.5. A negative value or no profile
  // gives an empty reserve, and more than five cells are cut to five.
  mReserveTarget = saved >= 0 ? std::min(float(saved) / 1000.0f, float(kReserveCells)) : 0.0f;
  mPowerReserve = 0;
  for (int i = 0; i < kReserveCells; ++i) {
    const ReserveCell& layout = kReserveCellLayouts[i];
    auto cell = ProgressBar::Create(9, layout.animation);
    cell->SetPosition(layout.x, layout.y);
    if (layout.mirrored) cell->mSpec.mFlags |= kDrawMirrorX;
    cell->SetMeter(0, true);
    cell->SetClock(mClock);
    mCells[size_t(i)] = cell;
  }
  for (int index : kReserveCellOrder) AddChild(mCells[size_t(index)]);
  // At 5 cells per ms a frame of 1 ms covers the whole range, so the cells start at the saved
  // level instead of gliding up to it. The cells must exist by now.
  UpdatePowerReservesLevel(5);
}

void GameHud::InitBattery() {
  mBattery = Battery::Create(10);
  mBattery->SetPosition(53, 553);
  mBattery->SetClock(mClock);
  CurProfile* profile = CurProfile::mInstance__;
  mBattery->SetNumUnit(std::max(profile ? profile->GetNumBattery() : 0, 0));
  AddChild(mBattery);
}

void GameHud::InitTopBar() {
  auto texture = hud::LoadTexture("ui/common/bg/topbar");
  mTopBarHeight = texture ? texture->GetHeight() : 0;
  // Centred half its height above the top edge, the bar is just out of view until EvolveTopBar
  // slides it down.
  mTopBar = MakePicture("ui/common/bg/topbar", 0, 400, -float(mTopBarHeight) / 2);
  mTopBar->SetVisible(false);
  AddChild(mTopBar);
  const float xs[kTopBarCounters] = {-225, 0, 225};
  unsigned height = unsigned(mTopBarHeight);
  for (int i = 0; i < kTopBarCounters; ++i) {
    auto text = TTextSprite::Create(266, height, kCentred, kFont, height / 3, kBlack, 0);
    Place(*text, xs[i], 0);
    mTopBar->AddChild(text);
    mTopBarTexts[size_t(i)] = text;
  }
  UpdateTopBar();
}

// The counts are read again whenever the bar shows: the score tally shows
// it after marking its chapter done, which the chapter count then includes.
void GameHud::UpdateTopBar() {
  CurProfile* profile = CurProfile::mInstance__;
  auto number = [](int n) { return str::getFormatted("%d", n); };
  struct Counter {
    const char* id;
    // Amount done and total, passed to the string table as its two arguments. The totals are fixed
    // text here, not counted from the game's data.
    str first, second;
  } const counters[kTopBarCounters] = {
      {"hud_activities_completed", number(profile ? profile->GetActivityCompleted() : 0), "108"},
      {"hud_chapters_completed", number(profile ? profile->GetChaptersDone() : 0), "12"},
      {"hud_bells_found", number(profile ? profile->GetBell() : 0), "100"},
  };
  for (int i = 0; i < kTopBarCounters; ++i) {
    const Counter& counter = counters[i];
    mTopBarTexts[size_t(i)]->SetText(hud::Text(counter.id, counter.first, counter.second));
  }
}

// ---- per frame -------------------------------------------------------------------

void GameHud::Evolve() {
  // The glide runs before the recharge, so what the recharge takes from the reserve shows from the
  // next frame on.
  EvolvePowerReserves();
  mBattery->Evolve();
  mHint->Evolve();
  EvolveHintRecharge();
  EvolveTopBar();
  mBellBar->Evolve();
  if (mScoreBar) mScoreBar->Evolve();
}

void GameHud::EvolvePowerReserves() {
  for (const auto& cell : mCells) cell->Evolve();
  if (mReserveTarget != mPowerReserve) UpdatePowerReservesLevel(kReserveGlidePerMs);
}

void GameHud::UpdatePowerReservesLevel(float rate) {
  // Steps towards the target and compares the direction before and after. From 2.49 with the
  // target at 2.5, 16 ms add 0.032; 2.522 lies past the target, so the reserve becomes 2.5.
  float direction = mReserveTarget > mPowerReserve ? 1.0f : -1.0f;
  mPowerReserve += direction * rate * float(hud::FrameTime());
  float after = mReserveTarget > mPowerReserve ? 1.0f : -1.0f;
  // Overshot: the shown reserve stops at the target.
  if (after != direction) mPowerReserve = mReserveTarget;
  int whole = int(mPowerReserve);
  // With 2.5 shown, cells 0 and 1 are full and cell 2 is at one half. At a full 5 there is no
  // partial cell, and the range test keeps the index inside the array.
  for (int i = 0; i < whole && i < kReserveCells; ++i) mCells[size_t(i)]->SetMeter(1, true);
  if (whole < kReserveCells && whole >= 0) mCells[size_t(whole)]->SetMeter(mPowerReserve - float(whole), true);
}

void GameHud::EvolveHintRecharge() {
  float meter = mHint->GetMeter();
  if (meter >= 1) return;
  float amount = float(hud::FrameTime()) * kReservePourPerMs;
  // The last fraction of a cell stays in the reserve.
  if (amount >= mReserveTarget) return;
  // One cell holds one full hint meter: what leaves the reserve enters the meter. A 16 ms frame
  // moves 0.032. Only the target drops here, and the shown cells follow by gliding.
  mReserveTarget -= amount;
  mHint->SetMeter(meter + amount);
}

void GameHud::EvolveTopBar() {
  int rest = mTopBarHeight / 2;
  float& y = mTopBar->mSpec.mMatrix[2].y;
  if (!mTopBar->IsVisible() || y >= float(rest)) return;
  // The way from hidden to rest is one bar height, covered in 750 ms. A bar 60 pixels high goes
  // from y -30 to 30, 1.2 pixels in a 15 ms frame; the min stops it at rest.
  y = std::min(y + float(mTopBarHeight) / float(kTopBarSlideMs) * float(hud::FrameTime()), float(rest));
}

// ---- mouse -----------------------------------------------------------------------

int GameHud::OnMouseDown(const TPoint& point) {
  if (mHint->OnMouseDown(point)) return kClickHint;
  if (mBattery->OnMouseDown(point)) return kClickBattery;
  // A press taken by the bell bar is used up but reported as no click, so the buttons do not see
  // it and the owner cannot tell it from a miss.
  if (mBellBar->OnMouseDown(point)) return kClickNone;
  for (int i = 0; i < kButtonCount; ++i)
    if (mButtons[size_t(i)]->OnMouseDown(point)) return i;
  return kClickNone;
}

int GameHud::OnMouseUp(const TPoint& point) {
  if (mHint->OnMouseUp(point)) return kClickHint;
  if (mBattery->OnMouseUp(point)) return kClickBattery;
  if (mBellBar->OnMouseUp(point)) return kClickNone;
  for (int i = 0; i < kButtonCount; ++i)
    if (mButtons[size_t(i)]->OnMouseUp(point)) return i;
  // The portrait counts on release only and comes last, so a part lying over it wins.
  if (hud::HitsInTree(*mPortrait, point, 1)) return kClickPortrait;
  return kClickNone;
}

bool GameHud::OnMouseMove(const TPoint& point) {
  bool over = mHint->OnMouseMove(point);
  // The call stands left of the ||, here and for the bell bar, so both hear of the move even when
  // an earlier part has already answered; the other way round they would be skipped.
  over = mBattery->OnMouseMove(point) || over;
  over = mBellBar->OnMouseMove(point) || over;
  for (const auto& button : mButtons) {
    if (button->OnMouseMove(point)) {
      over = true;
      break;
    }
  }
  return over || hud::HitsInTree(*mBackground, point, 1);
}

bool GameHud::HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) {
  if (!mVisible) return false;
  TDrawSpec spec = mSpec.Combine(parent);
  TSprite* parts[] = {mBellBar.get(), mHint.get(), mBackground.get(), mPortrait.get(), mEyes.get()};
  for (TSprite* part : parts)
    if (part->HitTest(point, spec, alphaThreshold, depth)) return true;
  for (const auto& button : mButtons)
    if (button->HitTest(point, spec, alphaThreshold, depth)) return true;
  return false;
}

// ---- buttons and parts -----------------------------------------------------------

void GameHud::SetButtonState(int index, int state) {
  if (ValidButton(index)) mButtons[size_t(index)]->SetState(state);
}

void GameHud::SetButtonType(int index, int type) {
  if (ValidButton(index)) mButtons[size_t(index)]->SetType(type);
}

std::shared_ptr<HudButton> GameHud::GetButton(int index) const {
  return ValidButton(index) ? mButtons[size_t(index)] : nullptr;
}

void GameHud::SetOdetteVisible(bool visible) {
  mPortrait->SetVisible(visible);
  mEyes->SetVisible(visible);
}

void GameHud::SetOdetteSleep(bool sleep) {
  // Going to frame 0 before pausing makes the eyes rest on the first frame rather than wherever
  // the animation was.
  if (sleep) mEyes->SetCurrentFrame(0);
  mEyes->Pause(sleep, 0);
}

void GameHud::SetInstructionText(str id) {
  str text = hud::Text(id);
  // An id that comes back as "#####" is shown as it stands, so ready-made text can be passed too.
  mInstruction->SetText(text == "#####" ? id : text);
  mInstruction->SetVisible(true);
}

void GameHud::ShowTime(bool show) {
  mTimeText->SetVisible(show);
  mTimeFrame->SetVisible(show);
}

void GameHud::SetTime(int ms) { mTimeText->SetText(TimeToMinuteSec(ms)); }

str GameHud::TimeToMinuteSec(int ms) {
  if (ms < 0) return "NEGATIVE";
  // 754321 ms gives "12 : 34". Only the minutes are capped: 6005000 ms gives "99 : 05".
  int minutes = std::min(ms / 60000, 99);
  int seconds = (ms % 60000) / 1000;
  return str::getFormatted("%02d : %02d", minutes, seconds);
}

void GameHud::SetNumListItems(int count) {
  str label = hud::Text("hud_list") + " (" + str::getFormatted("%d", count) + ")";
  mButtons[kListTab]->SetText(label, 15, 0, 0, 0, kFont, kBlack);
}

void GameHud::ShowBellBar(bool show) { mBellBar->SetVisible(show); }

void GameHud::ShowTopBar(bool show) {
  // The counts are refreshed only when a hidden bar appears. Its position is not reset, so after a
  // full slide it reappears at rest.
  if (show && !mTopBar->IsVisible()) UpdateTopBar();
  mTopBar->SetVisible(show);
}

void GameHud::ShowHint(bool show) { mHint->SetVisible(show); }

void GameHud::ShowScoreBar(bool show) {
  // Made on the first call, even one that hides it. Until then SetScoreBarTarget does nothing, so
  // the target has to be set after this.
  if (!mScoreBar) {
    auto texture = hud::LoadTexture("ui/hiddenobject/scorebar/scorebar");
    unsigned width = texture ? unsigned(texture->GetWidth()) : 0;
    unsigned height = texture ? unsigned(texture->GetHeight()) : 0;
    mScoreBar = ScoreBar::Create(width, height, kCentred, kFont, 16, kWhite, 0);
    mScoreBar->SetTexture(texture);
    mScoreBar->SetPosition(690, 508);
  }
  mScoreBar->SetVisible(show);
}

void GameHud::SetScoreBarTarget(int target) {
  if (mScoreBar) mScoreBar->SetTarget(target);
}

// ---- hint meter ------------------------------------------------------------------

void GameHud::EnableHintButton(bool on) { mHint->SetState(on ? HudButton::kUp : HudButton::kDisabled); }

float GameHud::GetHintChargeMeter() const { return mHint->GetMeter(); }

void GameHud::SetHintChargeDuration(int ms) { mHint->SetDuration(float(ms)); }

void GameHud::SetHintChargeMeter(float value) {
  value = std::min(std::max(value, 0.0f), 1.0f);
  // Below full the button is disabled; at 1 its state is not set here.
  if (value < 1) mHint->SetState(HudButton::kDisabled);
  mHint->SetMeter(value);
}

void GameHud::UpdateMeter(float value) { mHint->UpdateMeter(value); }

// ---- power reserve and batteries -------------------------------------------------

void GameHud::SetPowerReserveTarget(float target) {
  // Only the target moves; the shown cells glide after it, one cell in 500 ms.
  mReserveTarget = std::min(std::max(target, 0.0f), float(kReserveCells));
}

int GameHud::GetBatteryUnit() const { return mBattery->GetNumUnit(); }

void GameHud::SetBatteryUnit(int units) { mBattery->SetNumUnit(units); }

void GameHud::EnableBatteryButton(bool on) { mBattery->SetState(on ? HudButton::kUp : HudButton::kDisabled); }

void GameHud::AddBattery(int index, str level) { mBattery->Add(index, level); }

void GameHud::ActivateBattery() {
  // Refused when the hint is already full as well as when no battery is left, so a unit is not
  // spent for nothing.
  if (mHint->GetMeter() >= 1 || mBattery->GetNumUnit() < 1) {
    hud::PlaySound(kErrorSound);
    return;
  }
  mBattery->SetNumUnit(mBattery->GetNumUnit() - 1);
  // The battery fills the meter outright and leaves the power reserve alone.
  mHint->SetMeter(1);
  hud::PlaySound(kBatterySound);
  gamestate::Count("battery_used");
}

// ---- bells -----------------------------------------------------------------------

void GameHud::AddBell(int index, str level) { mBellBar->AddBell(index, level); }

void GameHud::AddBellSaved(int index, str level) { mBellBar->AddBellSaved(index, level, true); }

void GameHud::SetBellNone() { mBellBar->SetAllFound(); }

// This covers the bells alone; the reserve, which InitPowerReserves reads from the profile, is not
// written here.
void GameHud::SaveProgress() { mBellBar->SaveRecordProgress(); }

void GameHud::RestartProgress() { mBellBar->RestartRecordProgress(); }

void GameHud::SaveCompletion() { mBellBar->CommitRecord(); }
