// ctest-labels: game;display
// The heads-up display: its click codes, time text, hint meter fed by the
// power reserve, battery use, reserve cells and the parts it shows.
#include "game/hud/gamehud.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "game/hud/battery.h"
#include "game/hud/bellbar.h"
#include "game/hud/hintbutton.h"
#include "game/hud/progressbar.h"
#include "game/hud/scorebar.h"
#include "hudtestsupport.h"

namespace {

using Sounds = std::vector<std::string>;

// Points on an 800 x 600 screen, each chosen to fall on one part of the HUD as it is laid out. If
// a position in the layout moves, the matching point has to move with it.
const TPoint kMenu(678, 583);
const TPoint kHint(53, 495);
const TPoint kBattery(53, 553);
const TPoint kPortrait(760, 530);
const TPoint kBellBar(790, 25);
const TPoint kNowhere(400, 200);

// Supplies a player and a picture for each name the HUD loads, so that the tests drive a whole
// GameHud with mouse points and 16 ms frames. The sizes matter because hits depend on what is
// drawn at a point.
class GameHudTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // A skip in the base SetUp ends only that function, so this one has to stop by itself before
    // it uses the fixture.
    if (IsSkipped()) return;
    AddPlayer("Ann");
    // Opaque pictures at the layout's sizes; the background and the
    // portrait stay clear of the buttons' centres.
    Picture("ui/hiddenobject/background", 800, 40);
    Picture("ui/hiddenobject/char_ode", 60, 80);
    Animation("ui/hiddenobject/odeeyesanim/odeeyes", 2, 20, 10);
    for (const char* name : {"ui/common/buttons/button_menu_idle", "ui/common/buttons/button_menu_pressed"})
      Picture(name, 80, 24);
    Animation("ui/common/buttons/button_menu_hl", 2, 80, 24);
    for (const char* name : {"ui/common/buttons/tabup", "ui/common/buttons/tabdown", "ui/common/buttons/tabrollover",
                             "ui/common/buttons/tabdisabled"})
      Picture(name, 100, 24);
    Animation("minigames/hidden/anim/lightbulbflick", 10, 32);
    Animation("minigames/hidden/anim/lightbulbanim", 10, 32);
    for (const char* name : {Battery::kUpTexture, Battery::kDownTexture, Battery::kOverTexture}) Picture(name, 30, 40);
    Animation("ui/hiddenobject/bellbar/bellcounter", 1, 200, 40);
    Animation("ui/hiddenobject/bellbar/goldbell", 1, 20, 20);
    for (const char* name : {"minigames/hidden/anim/powerreserve_00", "minigames/hidden/anim/powerreserve_01",
                             "minigames/hidden/anim/powerreserve_center"})
      Animation(name, 10, 12);
    Picture("ui/common/bg/topbar", 800, 60);
    Picture("ui/hiddenobject/scorebar/scorebar", 120, 30);
  }
  // Drops the sounds made so far, so that the first TakeSounds in a test holds only what the test
  // caused.
  std::shared_ptr<GameHud> MakeHud() {
    auto hud = GameHud::Create(1, nullptr);
    TakeSounds();
    return hud;
  }
  // Frames of 16 ms.
  void Frames(GameHud& hud, int count) {
    // The clock moves before each Evolve, so every frame sees 16 ms pass: 25 frames are 400 ms.
    for (int i = 0; i < count; ++i) {
      Step(16);
      hud.Evolve();
    }
  }
};

TEST_F(GameHudTest, ClickCodes) {
  auto hud = MakeHud();
  EXPECT_EQ(hud->OnMouseDown(kNowhere), GameHud::kClickNone);
  EXPECT_EQ(hud->OnMouseUp(kNowhere), GameHud::kClickNone);

  EXPECT_TRUE(hud->OnMouseMove(kMenu));
  EXPECT_EQ(hud->OnMouseDown(kMenu), GameHud::kMenu);
  EXPECT_EQ(hud->OnMouseUp(kMenu), GameHud::kMenu);

  // No press on the portrait came before this release, so the release alone makes the click.
  EXPECT_EQ(hud->OnMouseUp(kPortrait), GameHud::kClickPortrait) << "a release on the portrait";
  EXPECT_EQ(hud->OnMouseDown(kPortrait), GameHud::kClickNone) << "a press on it is nothing";

  hud->ShowBellBar(true);
  // The bar deals with the press itself and the caller gets no code for it; only the bar's state
  // shows that it was hit.
  EXPECT_EQ(hud->OnMouseDown(kBellBar), GameHud::kClickNone);
  EXPECT_EQ(hud->GetBellBar()->GetState(), BellBar::kOut) << "the press slid the bar out";

  // A battery with no units is disabled and takes no event, so it needs units before it can be
  // clicked.
  hud->SetBatteryUnit(2);
  hud->OnMouseMove(kBattery);
  EXPECT_EQ(hud->OnMouseDown(kBattery), GameHud::kClickBattery);
  EXPECT_EQ(hud->OnMouseUp(kBattery), GameHud::kClickBattery);

  // The hint button laid over the menu button takes the press first.
  hud->GetHintButton()->SetPosition(float(kMenu.x), float(kMenu.y));
  // A move reaches both buttons and both turn to hovered, while the press and release below yield
  // one code only, the hint's.
  EXPECT_TRUE(hud->OnMouseMove(kMenu));
  EXPECT_EQ(hud->GetHintButton()->GetState(), HudButton::kOver);
  EXPECT_EQ(hud->GetButton(GameHud::kMenu)->GetState(), HudButton::kOver);
  EXPECT_EQ(hud->OnMouseDown(kMenu), GameHud::kClickHint);
  EXPECT_EQ(hud->OnMouseUp(kMenu), GameHud::kClickHint);
  EXPECT_EQ(hud->GetHintButton()->GetState(), HudButton::kDisabled) << "the hint is used";
  EXPECT_EQ(hud->GetHintChargeMeter(), 0.0f);
}

TEST_F(GameHudTest, ButtonsStartAsLaidOut) {
  auto hud = MakeHud();
  // State 0 is up, 3 is disabled but still drawn, and 4 is hidden. In the types below, 1 marks the
  // four tabs and 0 the three plain buttons.
  const int states[GameHud::kButtonCount] = {0, 3, 0, 0, 0, 4, 4};
  const int types[GameHud::kButtonCount] = {0, 0, 1, 1, 0, 1, 1};
  for (int i = 0; i < GameHud::kButtonCount; ++i) {
    EXPECT_EQ(hud->GetButton(i)->GetState(), states[i]) << i;
    EXPECT_EQ(hud->GetButton(i)->GetType(), types[i]) << i;
  }
  EXPECT_EQ(std::string(hud->GetButton(GameHud::kListTab)->GetClickSound().c_str()), GameHud::kTabSound);
  EXPECT_EQ(std::string(hud->GetButton(GameHud::kMenu)->GetClickSound().c_str()), HudButton::kClickSound);
  EXPECT_EQ(hud->GetButton(GameHud::kGameTab)->GetPosition().x, 397);
  // Valid indexes are 0 to 6. Beyond them GetButton gives null and the setters return without
  // touching a button.
  EXPECT_FALSE(hud->GetButton(7));
  hud->SetButtonState(7, 0);
  hud->SetButtonState(-1, 0);
  hud->SetButtonType(9, 0);
  hud->SetButtonState(GameHud::kMap, 0);
  EXPECT_EQ(hud->GetButton(GameHud::kMap)->GetState(), 0);

  EXPECT_FALSE(hud->GetTimeText()->IsVisible());
  // The text is already filled in while hidden, so showing it before any time is set gives a
  // proper clock.
  EXPECT_EQ(std::string(hud->GetTimeText()->GetText().c_str()), "00 : 00");
  EXPECT_FALSE(hud->GetBellBar()->IsVisible());
  EXPECT_FALSE(hud->GetInstruction()->IsVisible());
  hud->SetInstructionText("no_such_text");
  EXPECT_TRUE(hud->GetInstruction()->IsVisible());
  EXPECT_EQ(std::string(hud->GetInstruction()->GetText().c_str()), "no_such_text") << "the id itself";
}

TEST_F(GameHudTest, TimeToMinuteSec) {
  struct Case {
    // Part seconds are cut off, not rounded: 59999 ms is 59.999 s and shows 59. Minutes stop at 99
    // while the seconds do not: 6000000 ms is 100 minutes and 0 seconds, which shows as 99 : 00,
    // lower than the 99 : 59 of one millisecond earlier.
    int ms;
    const char* text;
  } const cases[] = {{-1, "NEGATIVE"}, {0, "00 : 00"},       {75000, "01 : 15"},
                     {59999, "00 : 59"}, {6000000, "99 : 00"}, {5999999, "99 : 59"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(GameHud::TimeToMinuteSec(c.ms).c_str()), c.text) << c.ms;
}

TEST_F(GameHudTest, ActivateBatteryFillsAnUnfilledMeterOnly) {
  auto hud = MakeHud();
  hud->SetBatteryUnit(1);
  // A new HUD starts with a full meter, so the battery is refused and the unit is kept.
  hud->ActivateBattery();
  EXPECT_EQ(TakeSounds(), Sounds{GameHud::kErrorSound}) << "the meter is full";
  EXPECT_EQ(hud->GetBatteryUnit(), 1);

  // Any value below 1 makes room for a battery. One unit then fills the whole meter, however much
  // was left in it, and the new count also goes to the profile.
  hud->SetHintChargeMeter(0.2f);
  hud->ActivateBattery();
  EXPECT_EQ(TakeSounds(), Sounds{GameHud::kBatterySound});
  EXPECT_EQ(hud->GetBatteryUnit(), 0);
  EXPECT_EQ(hud->GetBattery()->GetState(), HudButton::kDisabled);
  EXPECT_EQ(Profile().GetNumBattery(), 0);
  EXPECT_EQ(hud->GetHintChargeMeter(), 1.0f);
  EXPECT_EQ(std::string(State().GetState("battery_used").c_str()), "1");
  // Filling the meter does not enable the bulb at once; the hint button notices a full meter in
  // its next Evolve.
  Frames(*hud, 1);
  EXPECT_EQ(hud->GetHintButton()->GetState(), HudButton::kUp) << "ready on the next frame";

  hud->SetHintChargeMeter(0.2f);
  TakeSounds();
  hud->ActivateBattery();
  EXPECT_EQ(TakeSounds(), Sounds{GameHud::kErrorSound}) << "no battery left";
  EXPECT_NEAR(hud->GetHintChargeMeter(), 0.2f, 1e-6);
}

TEST_F(GameHudTest, ClickingTheBatteryUsesOne) {
  auto hud = MakeHud();
  hud->SetBatteryUnit(1);
  // Half empty, because a full meter would make ActivateBattery refuse the unit.
  hud->SetHintChargeMeter(0.5f);
  hud->OnMouseMove(kBattery);
  hud->OnMouseDown(kBattery);
  ASSERT_EQ(hud->OnMouseUp(kBattery), GameHud::kClickBattery);
  // OnMouseUp hands the click code to its caller, and the caller then asks for the battery to be
  // used; here the test plays that part.
  hud->ActivateBattery();
  EXPECT_EQ(hud->GetBatteryUnit(), 0);
  EXPECT_EQ(hud->GetBattery()->GetState(), HudButton::kDisabled);
  EXPECT_EQ(Profile().GetNumBattery(), 0);
}

TEST_F(GameHudTest, HintMeterRechargesFromWhereItIsSet) {
  auto hud = MakeHud();
  hud->SetHintChargeMeter(1);
  EXPECT_EQ(hud->GetHintButton()->GetState(), HudButton::kUp) << "a full meter leaves the state";
  hud->SetHintChargeMeter(0.4f);
  EXPECT_EQ(hud->GetHintButton()->GetState(), HudButton::kDisabled);
  EXPECT_NEAR(hud->GetHintChargeMeter(), 0.4f, 1e-6);
  Frames(*hud, 1);
  // The full charge takes 120000 ms, so one frame adds 16 / 120000, about 0.00013. A recharge that
  // began again from 0 would fail here.
  EXPECT_NEAR(hud->GetHintChargeMeter(), 0.4f + 16.0f / 120000, 1e-6) << "recharging from 0.4";

  // A negative duration stops the recharge by time; at the default, the ten frames below would add
  // about 0.0013.
  hud->SetHintChargeDuration(-1);
  hud->SetHintChargeMeter(0.4f);
  Frames(*hud, 10);
  EXPECT_NEAR(hud->GetHintChargeMeter(), 0.4f, 1e-6);
  hud->EnableHintButton(true);
  EXPECT_EQ(hud->GetHintButton()->GetState(), HudButton::kUp);
  // Disabling the button also empties the meter, so the charge is lost and does not come back with
  // the next enable.
  hud->EnableHintButton(false);
  EXPECT_EQ(hud->GetHintChargeMeter(), 0.0f);
}

TEST_F(GameHudTest, ReservePoursIntoTheHintMeterButKeepsItsLastFraction) {
  Profile().SetNumReserve(1000);
  auto hud = MakeHud();
  // With no recharge by time, whatever the meter gains must come from the reserve.
  hud->SetHintChargeDuration(-1);
  hud->SetHintChargeMeter(0);
  Frames(*hud, 1);
  // Power pours at 2 a second, so 16 ms moves 0.032. The reserve loses exactly what the meter
  // gains: 1 becomes 0.968 and 0 becomes 0.032.
  EXPECT_NEAR(hud->GetPowerReserveTarget(), 1 - 0.032f, 1e-5);
  EXPECT_NEAR(hud->GetHintChargeMeter(), 0.032f, 1e-5);

  // A remainder this small is held back. At the usual rate five frames could move 0.16, yet both
  // values stay exactly as set.
  hud->SetPowerReserveTarget(0.001f);
  hud->SetHintChargeMeter(0);
  Frames(*hud, 5);
  EXPECT_EQ(hud->GetPowerReserveTarget(), 0.001f);
  EXPECT_EQ(hud->GetHintChargeMeter(), 0.0f) << "nothing poured";

  // The target is clamped to 0 to 5, one unit for each reserve cell.
  hud->SetPowerReserveTarget(7);
  EXPECT_EQ(hud->GetPowerReserveTarget(), 5.0f);
  hud->SetPowerReserveTarget(-2);
  EXPECT_EQ(hud->GetPowerReserveTarget(), 0.0f);
}

TEST_F(GameHudTest, SavedReserveFillsTheCells) {
  Profile().SetNumReserve(2500);
  auto hud = MakeHud();
  // The profile keeps the reserve in thousandths of a cell: 2500 is 2.5 cells.
  EXPECT_EQ(hud->GetPowerReserveTarget(), 2.5f);
  // 100 frames are 1.6 s, enough for 3.2 cells at two a second, so the shown value has reached 2.5
  // even from empty. The hint meter is full, so nothing pours out meanwhile.
  Frames(*hud, 100);
  EXPECT_EQ(hud->mPowerReserve, 2.5f);
  // Cell i shows the part of the reserve above i, held between 0 and 1: for 2.5, cell 2 shows 0.5
  // and cell 3 nothing.
  const float shown[GameHud::kReserveCells] = {1, 1, 0.5f, 0, 0};
  for (int i = 0; i < GameHud::kReserveCells; ++i) EXPECT_EQ(hud->GetReserveCell(i)->GetShown(), shown[i]) << i;
  EXPECT_TRUE(hud->GetReserveCell(3)->mSpec.mFlags & kDrawMirrorX);
  EXPECT_FALSE(hud->GetReserveCell(1)->mSpec.mFlags & kDrawMirrorX);

  // The shown reserve follows at two cells a second.
  hud->SetPowerReserveTarget(4.5f);
  // 25 frames are 0.4 s, which at two cells a second is 0.8 of the 2 cells still to go.
  Frames(*hud, 25);
  EXPECT_NEAR(hud->mPowerReserve, 2.5f + 0.8f, 1e-3);
}

TEST_F(GameHudTest, TopBarSlidesDownAndScoreBarStaysOutOfTheTree) {
  auto hud = MakeHud();
  EXPECT_FALSE(hud->GetTopBar()->IsVisible());
  // The bar is 60 pixels high and placed by its centre, so -30 puts it just above the screen and
  // 30 sets its top edge at 0.
  EXPECT_EQ(hud->GetTopBar()->mSpec.mMatrix[2].y, -30);
  hud->ShowTopBar(true);
  // 20 frames are 320 ms, still on the way; the 30 after them make 800 ms, past the 750 ms slide,
  // where the bar must rest at exactly 30.
  Frames(*hud, 20);
  EXPECT_LT(hud->GetTopBar()->mSpec.mMatrix[2].y, 30);
  Frames(*hud, 30);
  EXPECT_EQ(hud->GetTopBar()->mSpec.mMatrix[2].y, 30) << "down in 750 ms";

  hud->SetScoreBarTarget(50);
  EXPECT_FALSE(hud->GetScoreBar()) << "safe before ShowScoreBar";
  hud->ShowScoreBar(true);
  ASSERT_TRUE(hud->GetScoreBar());
  // Without a parent the bar gets no frames through the sprite tree, so the HUD's own Evolve has
  // to pass them on. The shown score below proves that it does.
  EXPECT_EQ(hud->GetScoreBar()->GetParent(), nullptr);
  hud->SetScoreBarTarget(1234);
  Frames(*hud, 1);
  EXPECT_EQ(hud->GetScoreBar()->GetShown(), 1234);
}

TEST_F(GameHudTest, HitTestCoversItsParts) {
  auto hud = MakeHud();
  EXPECT_TRUE(hud->HitTest(kMenu, TDrawSpec(), 1, -1));
  EXPECT_TRUE(hud->HitTest(kHint, TDrawSpec(), 1, -1));
  EXPECT_FALSE(hud->HitTest(kNowhere, TDrawSpec(), 1, -1));
  // The move counts as taken although no button lies there, so a caller can tell that the mouse is
  // on the HUD.
  EXPECT_TRUE(hud->OnMouseMove(TPoint(200, 535))) << "over the background";
  EXPECT_FALSE(hud->OnMouseMove(kNowhere));
  // Once hidden, the portrait no longer answers the release that gives kClickPortrait in
  // ClickCodes.
  hud->SetOdetteVisible(false);
  EXPECT_EQ(hud->OnMouseUp(kPortrait), GameHud::kClickNone);
}

}  // namespace
