// ctest-labels: game;display
// The HUD's sprite buttons: the button and tab state machines, sounds,
// images and labels, and the hint button's bulb, meter and recharge.
#include "game/hud/hudbutton.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "game/hud/hintbutton.h"
#include "hudtestsupport.h"

namespace {

using Sounds = std::vector<std::string>;
// These two are sound names. The states of the same name are always written with HudButton:: in
// front.
const std::string kOver = HudButton::kOverSound;
const std::string kClick = HudButton::kClickSound;

// The button sits at (100, 100) with a 40 x 20 image whose left half is
// opaque: kOn hits, kClear lies in the drawn rectangle but is transparent.
const TPoint kOn(90, 100);
// The image is centred on its position, so it covers x 80 to 120 and y 90 to 110, and only x 80 to
// 100 is opaque.
const TPoint kClear(110, 100);
const TPoint kOff(300, 300);

// Builds buttons with the same image for every state, so that a hit never depends on which state
// is shown.
class HudButtonTest : public hudtest::HudFixture {
 protected:
  std::shared_ptr<HudButton> MakeButton(int type) {
    auto button = HudButton::Create(10, type);
    // The textures go in the order of the states they serve: up, down, over, disabled. The last
    // number of each is the width of its opaque part.
    button->Init(Texture(40, 20, 20), Texture(40, 20, 20), Texture(40, 20, 20), Texture(40, 20, 20));
    button->SetPosition(100, 100);
    return button;
  }
};

// These are the mouse events; kUp here is a release, while HudButton::kUp is a state.
enum EEvent { kMove, kDown, kUp };

// One event and what must hold right after it: the handler's return value, the button's new state,
// and the sounds made by this step alone.
struct MouseStep {
  EEvent event;
  TPoint point;
  bool taken;
  int state;
  std::vector<std::string> sounds;
};


// States in the tables are 0 up, 1 down and 2 over. A plain button goes back to up when it is
// released or dragged off. A tab that has been pressed stays down through both and refuses a
// second press, so only a call from outside can raise it.
TEST_F(HudButtonTest, ButtonAndTabStateMachines) {
  struct Case {
    int type;
    std::vector<MouseStep> steps;
  } const cases[] = {
      {HudButton::kButton,
       {{kMove, kClear, false, 0, {}},
        {kMove, kOn, true, 2, {kOver}},
        {kMove, kOn, true, 2, {}},
        {kDown, kClear, false, 2, {}},
        {kDown, kOn, true, 1, {kClick}},
        {kMove, kClear, true, 1, {}},  // pressed: the rectangle counts, transparent or not
        {kUp, kOn, true, 0, {}},
        {kUp, kOn, false, 0, {}},
        {kMove, kOn, true, 2, {kOver}},
        {kMove, kOff, false, 0, {}},
        {kMove, kOn, true, 2, {kOver}},
        {kDown, kOn, true, 1, {kClick}},
        {kMove, kOff, false, 0, {}},  // a button dragged off lets go
        {kUp, kOn, false, 0, {}},
        {kMove, kOn, true, 2, {kOver}},
        {kDown, kOn, true, 1, {kClick}},
        {kUp, kOff, false, 0, {}}}},  // released outside: up, not a click
      {HudButton::kTab,
       {{kMove, kOn, true, 2, {kOver}},
        {kDown, kOn, true, 1, {kClick}},
        {kMove, kOff, false, 1, {}},  // a tab stays down
        {kUp, kOff, false, 1, {}},
        {kUp, kOn, true, 1, {}},
        {kMove, kOn, true, 1, {}},
        {kDown, kOn, false, 1, {}}}},
  };
  // The steps of a case share one button and each starts from the state the last one left, so they
  // cannot be reordered or dropped singly.
  for (const Case& c : cases) {
    auto button = MakeButton(c.type);
    int index = 0;
    for (const MouseStep& step : c.steps) {
      bool taken = step.event == kMove   ? button->OnMouseMove(step.point)
                   : step.event == kDown ? button->OnMouseDown(step.point)
                                         : button->OnMouseUp(step.point);
      SCOPED_TRACE("type " + std::to_string(c.type) + " step " + std::to_string(index++));
      EXPECT_EQ(taken, step.taken);
      EXPECT_EQ(button->GetState(), step.state);
      // TakeSounds also empties the record. That is how a second move over a hovered button can be
      // seen to make no sound.
      EXPECT_EQ(TakeSounds(), step.sounds);
    }
  }
}

TEST_F(HudButtonTest, DisabledHiddenAndImagelessButtonsTakeNoEvent) {
  auto empty = HudButton::Create(10, HudButton::kButton);
  EXPECT_EQ(empty->GetState(), HudButton::kNoImages);
  // Setting a state does not help a button that was never given images: it still takes no event.
  empty->SetState(HudButton::kUp);
  empty->SetPosition(100, 100);
  EXPECT_FALSE(empty->OnMouseMove(kOn));

  // 7 is no named state. It is stored as given and behaves like hidden: not drawn and deaf to the
  // mouse.
  for (int state : {3, 4, 7}) {
    auto button = MakeButton(HudButton::kButton);
    button->SetState(state);
    EXPECT_EQ(button->IsVisible(), state == 3) << state;
    EXPECT_FALSE(button->OnMouseMove(kOn)) << state;
    EXPECT_FALSE(button->OnMouseDown(kOn)) << state;
    EXPECT_FALSE(button->OnMouseUp(kOn)) << state;
    EXPECT_EQ(button->GetState(), state);
  }
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(HudButtonTest, MuteSilencesAndAnImageResetsTheSounds) {
  auto button = MakeButton(HudButton::kButton);
  // "mute" turns off the sound only; the button still takes the events and changes state.
  button->SetSound("mute", "mute");
  EXPECT_TRUE(button->OnMouseMove(kOn));
  EXPECT_TRUE(button->OnMouseDown(kOn));
  EXPECT_TRUE(TakeSounds().empty());

  // The first argument is the click sound and the second the hover sound.
  button->SetSound("audio/sound/clicktab.ogg", "mute");
  // Set directly instead of by a move, so that the press starts from the hovered state.
  button->SetState(HudButton::kOver);
  button->OnMouseDown(kOn);
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/clicktab.ogg"});

  // Adding an image puts both sounds back to their defaults and the state back to up, so SetSound
  // must come after the last image is added.
  button->AddSprite(Texture(8, 8, 8), Texture(8, 8, 8), Texture(8, 8, 8), Texture(8, 8, 8), 0, 0, 0);
  EXPECT_EQ(std::string(button->GetClickSound().c_str()), kClick);
  EXPECT_EQ(std::string(button->GetOverSound().c_str()), kOver);
  EXPECT_EQ(button->GetState(), HudButton::kUp);
}

TEST_F(HudButtonTest, EveryImageShowsItsStateTexture) {
  auto button = HudButton::Create(10, HudButton::kButton);
  std::vector<std::shared_ptr<TTexture>> first = {Texture(4, 4, 4), Texture(4, 4, 4), Texture(4, 4, 4),
                                                  Texture(4, 4, 4)};
  std::vector<std::shared_ptr<TTexture>> second = {Texture(4, 4, 4), Texture(4, 4, 4), Texture(4, 4, 4),
                                                   Texture(4, 4, 4)};
  button->Init(first[0], first[1], first[2], first[3]);
  // The last three arguments are the offset in x and y and the turn in degrees.
  button->AddSprite(second[0], second[1], second[2], second[3], 30, 0, 90);
  ASSERT_EQ(button->GetImageCount(), 2);
  for (int state = 0; state < 4; ++state) {
    button->SetState(state);
    EXPECT_TRUE(button->IsVisible());
    // One SetState changes the textures of all the images together, each to its own picture for
    // that state.
    EXPECT_EQ(button->GetTexture(), first[size_t(state)]);
    EXPECT_EQ(button->GetImage(1)->TSprite::GetTexture(), second[size_t(state)]);
  }
  // The second image sits at (30, 0), turned a quarter.
  EXPECT_NEAR(button->GetImage(1)->mSpec.mMatrix[2].x, 30, 1e-4);
  // After a turn of 90 degrees the image's x axis points along y, so this entry is sin 90 = 1,
  // within rounding.
  EXPECT_NEAR(button->GetImage(1)->mSpec.mMatrix[0].y, 1, 1e-4);

  // Two images are there already, so these three would make five and the last is turned away.
  for (int i = 0; i < 3; ++i) button->AddSprite(first[0], first[1], first[2], first[3], 0, 0, 0);
  EXPECT_EQ(button->GetImageCount(), HudButton::kMaxImages) << "a fifth image is refused";

  // A second Init starts afresh instead of adding: the old images leave the child list too.
  button->Init(second[0], second[1], second[2], second[3]);
  EXPECT_EQ(button->GetImageCount(), 1);
  EXPECT_EQ(button->GetChildren().size(), 1u) << "the earlier images are gone";
  EXPECT_EQ(button->GetTexture(), second[0]);
}

TEST_F(HudButtonTest, LabelTakesTheUpTexturesSizeAndPositionReadsWholePixels) {
  auto button = MakeButton(HudButton::kButton);
  // The short form takes the label's box from the up texture, here 40 x 20, so it needs the images
  // in place first. The long form below brings its own box and flags.
  button->SetText("Menu", 16);
  ASSERT_TRUE(button->GetLabel());
  EXPECT_EQ(button->GetLabel()->GetTextWidth(), 40u);
  EXPECT_EQ(button->GetLabel()->GetTextHeight(), 20u);
  EXPECT_EQ(button->GetLabel()->GetFlags(), 5u);
  button->SetText("Map", 16, 100, 30, 4);
  // The two children are the one image and the new label.
  EXPECT_EQ(button->GetChildren().size(), 2u) << "the old label is replaced";
  EXPECT_EQ(button->GetLabel()->GetTextWidth(), 100u);
  EXPECT_EQ(std::string(button->GetLabel()->GetText().c_str()), "Map");

  // The fraction is cut off towards zero: -3.5 reads as -3, where rounding down would give -4.
  button->SetPosition(12.75f, -3.5f);
  EXPECT_EQ(button->GetPosition().x, 12);
  EXPECT_EQ(button->GetPosition().y, -3);
}

TEST_F(HudButtonTest, PointsAreInTheTreesRootCoordinates) {
  auto panel = TSprite::Create(0);
  // With the panel moved by (200, 50) the button's centre lies at (300, 150) on the screen, so kOn
  // now misses it and the same point shifted by the panel's offset hits.
  panel->mSpec.mMatrix[2] = TVec3(200, 50, 1);
  auto button = MakeButton(HudButton::kButton);
  panel->AddChild(button);
  EXPECT_FALSE(button->OnMouseMove(kOn));
  EXPECT_TRUE(button->OnMouseMove(TPoint(kOn.x + 200, kOn.y + 50)));
}

// ---- hint button ------------------------------------------------------------------

class HintButtonTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (IsSkipped()) return;
    // Ten frames each, so that one frame stands for a tenth of the meter.
    mFlick = Animation("anim/flick", 10, 16);
    mCharge = Animation("anim/charge", 10, 16);
  }
  std::shared_ptr<HintButton> MakeHint() {
    auto hint = HintButton::Create(10, 0);
    // The first three animations serve up, down and over; the last is the recharge, shown while
    // the button is disabled.
    hint->Init(mFlick, mFlick, mFlick, mCharge);
    hint->SetPosition(53, 495);
    return hint;
  }
  std::shared_ptr<TAnimatedTexture> mFlick, mCharge;
};

const TPoint kBulb(53, 495);

TEST_F(HintButtonTest, ClickUsesTheHintAndEmptiesTheMeter) {
  auto hint = MakeHint();
  EXPECT_EQ(hint->GetState(), HudButton::kUp);
  EXPECT_EQ(hint->GetMeter(), 1.0f);
  EXPECT_FALSE(hint->OnMouseDown(kBulb)) << "only a hovered bulb takes a press";
  EXPECT_TRUE(hint->OnMouseMove(kBulb));
  EXPECT_EQ(TakeSounds(), Sounds{kOver});
  EXPECT_EQ(hint->GetBulb()->GetCurrentFrame(), 9) << "hovered: the last frame";
  EXPECT_TRUE(hint->OnMouseDown(kBulb));
  // The hint clicks on release, when the hint is really spent, unlike HudButton, which clicks on
  // the press.
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(hint->GetState(), HudButton::kDown);
  EXPECT_TRUE(hint->OnMouseUp(kBulb));
  EXPECT_EQ(TakeSounds(), Sounds{kClick});
  EXPECT_EQ(hint->GetState(), HudButton::kDisabled);
  EXPECT_EQ(hint->GetMeter(), 0.0f);
  // The disabled bulb switches to the charge animation, whose frames then show the meter.
  EXPECT_EQ(hint->GetBulb()->TSprite::GetTexture(), mCharge);
  EXPECT_FALSE(hint->OnMouseMove(kBulb)) << "recharging takes no event";

  auto other = MakeHint();
  other->OnMouseMove(kBulb);
  other->OnMouseDown(kBulb);
  // Letting go away from the bulb cancels the press: no hint is spent and the meter stays full.
  EXPECT_FALSE(other->OnMouseUp(kOff));
  EXPECT_EQ(other->GetState(), HudButton::kUp);
  EXPECT_EQ(other->GetMeter(), 1.0f);
  EXPECT_TRUE(other->OnMouseMove(kBulb));
  EXPECT_FALSE(other->OnMouseMove(kOff));
  EXPECT_EQ(other->GetState(), HudButton::kUp);
}

TEST_F(HintButtonTest, FullAfterTheDurationOfUnfrozenPlayTime) {
  auto hint = MakeHint();
  // Disabling empties the meter, and the recharge starts from there.
  hint->SetState(HudButton::kDisabled);
  TakeSounds();
  Prefs().mFreezeTime = true;
  // Ten seconds unfrozen would give 10 / 120, about 0.083, so a meter still at 0 shows that frozen
  // time is not counted, now or later.
  for (int i = 0; i < 10; ++i) {
    Step(1000);
    hint->Evolve();
  }
  EXPECT_EQ(hint->GetMeter(), 0.0f) << "no recharge while frozen";
  Prefs().mFreezeTime = false;
  // 119 steps of one second, one short of the full 120. The meter is then about 0.992, which
  // already shows the last frame although the hint is not ready.
  for (int second = 1; second < 120; ++second) {
    Step(1000);
    hint->Evolve();
  }
  EXPECT_NEAR(hint->GetMeter(), 119.0f / 120, 1e-4);
  EXPECT_EQ(hint->GetBulb()->GetCurrentFrame(), 9);
  EXPECT_EQ(hint->GetState(), HudButton::kDisabled);
  EXPECT_TRUE(TakeSounds().empty());
  // Readiness takes two frames. This one fills the meter and plays the sound but leaves the button
  // disabled; the next Evolve finds the meter full, plays the sound again and sets the button to
  // up.
  Step(1000);
  hint->Evolve();
  EXPECT_EQ(hint->GetMeter(), 1.0f);
  EXPECT_EQ(TakeSounds(), Sounds{HintButton::kFullSound}) << "the meter reached full";
  EXPECT_EQ(hint->GetState(), HudButton::kDisabled);
  Step(16);
  hint->Evolve();
  EXPECT_EQ(hint->GetState(), HudButton::kUp);
  EXPECT_EQ(TakeSounds(), Sounds{HintButton::kFullSound}) << "and again as the bulb is ready";
}

TEST_F(HintButtonTest, MeterFilledFromOutsideOrNoDuration) {
  auto hint = MakeHint();
  hint->SetState(HudButton::kDisabled);
  // Clamped to 1. A meter filled this way skips the recharge step, so the full sound is heard
  // once, not twice.
  hint->SetMeter(1.5f);
  EXPECT_EQ(hint->GetMeter(), 1.0f);
  Step(16);
  hint->Evolve();
  EXPECT_EQ(hint->GetState(), HudButton::kUp);
  EXPECT_EQ(TakeSounds(), Sounds{HintButton::kFullSound});

  // The button can then be filled only from outside, as the HUD does from its power reserve.
  hint->SetDuration(-1);
  hint->SetState(HudButton::kDisabled);
  hint->SetMeter(-2);
  EXPECT_EQ(hint->GetMeter(), 0.0f);
  Step(1000);
  hint->Evolve();
  EXPECT_EQ(hint->GetMeter(), 0.0f) << "a duration of 0 or less never recharges";
}

TEST_F(HintButtonTest, UpdateMeterShowsTheFrameOnly) {
  auto hint = MakeHint();
  hint->SetState(HudButton::kDisabled);
  struct Case {
    // The frame is the value times ten with the fraction cut off, held between 0 and 9: 0.45 gives
    // 4, 0.99 gives 9, and 1 would give 10 but stops at 9.
    float value;
    int frame;
  } const cases[] = {{0.45f, 4}, {1, 9}, {2, 9}, {-1, 0}, {0.99f, 9}, {0.1f, 1}};
  for (const Case& c : cases) {
    hint->UpdateMeter(c.value);
    EXPECT_EQ(hint->GetBulb()->GetCurrentFrame(), c.frame) << c.value;
  }
  // The calls above changed only the picture; the meter itself is still where disabling left it.
  EXPECT_EQ(hint->GetMeter(), 0.0f);

  // Hiding takes away the bulb but leaves the label on the screen.
  hint->SetState(HudButton::kHidden);
  EXPECT_FALSE(hint->GetBulb()->IsVisible());
  EXPECT_TRUE(hint->GetHintLabel()->IsVisible());
}

}  // namespace
