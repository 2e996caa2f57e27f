// ctest-labels: game;display
// The battery button: its count, digits and profile record, its state
// machine, and the collectible batteries found in scenes.
#include "game/hud/battery.h"

#include <gtest/gtest.h>

#include "hudtestsupport.h"

namespace {

using Sounds = std::vector<std::string>;
// The battery is placed at this very point, and presses here count as on its picture; kOff is far
// outside the 30 by 40 pixels.
const TPoint kOn(53, 553);
const TPoint kOff(300, 300);

class BatteryTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // A skip raised in the base SetUp ends only that function, so this one has to check for it
    // before it goes on.
    if (IsSkipped()) return;
    AddPlayer("Ann");
    for (const char* name : {Battery::kUpTexture, Battery::kDownTexture, Battery::kOverTexture}) Picture(name, 30, 40);
  }
  std::shared_ptr<Battery> MakeBattery() {
    auto battery = Battery::Create(10);
    battery->SetPosition(53, 553);
    return battery;
  }
};

TEST_F(BatteryTest, CountIsClampedShownAndKept) {
  auto battery = MakeBattery();
  EXPECT_EQ(battery->GetState(), HudButton::kDisabled) << "made disabled";
  struct Case {
    int units, count;
    const char* digits;
    int state;
  } const cases[] = {{-3, 0, "00", HudButton::kDisabled},
                     {150, 99, "99", HudButton::kUp},
                     {7, 7, "07", HudButton::kUp},
                     {0, 0, "00", HudButton::kDisabled}};
  // One battery runs through the cases in order, so the last one also takes an enabled battery
  // back to disabled. 150 is held at 99, the most two digits can show, and -3 at 0.
  for (const Case& c : cases) {
    battery->SetNumUnit(c.units);
    EXPECT_EQ(battery->GetNumUnit(), c.count) << c.units;
    EXPECT_EQ(std::string(battery->GetDigits().c_str()), c.digits) << c.units;
    EXPECT_EQ(battery->GetState(), c.state) << c.units;
    EXPECT_EQ(Profile().GetNumBattery(), c.count) << c.units;
  }
}

TEST_F(BatteryTest, ClickStateMachine) {
  auto battery = MakeBattery();
  EXPECT_FALSE(battery->OnMouseMove(kOn)) << "disabled without batteries";
  battery->SetNumUnit(1);
  EXPECT_FALSE(battery->OnMouseDown(kOn)) << "only a hovered battery takes a press";
  EXPECT_TRUE(battery->OnMouseMove(kOn));
  // Taking the sounds also empties the list, so the check after the release sees the click sound
  // alone, which shows that the press itself is silent.
  EXPECT_EQ(TakeSounds(), Sounds{HudButton::kOverSound});
  EXPECT_TRUE(battery->OnMouseDown(kOn));
  EXPECT_EQ(battery->GetState(), HudButton::kDown);
  EXPECT_FALSE(battery->OnMouseMove(kOff));
  EXPECT_EQ(battery->GetState(), HudButton::kDown) << "stays down off the picture";
  // The point of the release decides whether this is a click: the move off the picture in between
  // does not cancel it.
  EXPECT_TRUE(battery->OnMouseUp(kOn));
  EXPECT_EQ(TakeSounds(), Sounds{HudButton::kClickSound});
  EXPECT_EQ(battery->GetState(), HudButton::kUp);
  EXPECT_EQ(battery->GetNumUnit(), 1) << "the HUD uses the battery, not the click";

  battery->OnMouseMove(kOn);
  battery->OnMouseDown(kOn);
  EXPECT_FALSE(battery->OnMouseUp(kOff));
  EXPECT_EQ(battery->GetState(), HudButton::kUp);
  battery->SetState(HudButton::kHidden);
  EXPECT_FALSE(battery->GetPicture()->IsVisible());
}

TEST_F(BatteryTest, FoundBatteryIsSavedAndCounted) {
  EXPECT_EQ(std::string(Battery::MakeBatterySaveId(3, "hog_subwaycar01").c_str()), "hog_subwaycar01_battery_3");
  // MakeBattery sets no count, so the 5 below can only come from the profile's 4 plus the found
  // battery.
  Profile().SetNumBattery(4);
  auto battery = MakeBattery();
  battery->Add(2, "hog_subwaycar01");
  EXPECT_EQ(Profile().GetInt("hog_subwaycar01_battery_2"), 1);
  EXPECT_EQ(battery->GetNumUnit(), 5) << "one more than the profile held";
  EXPECT_EQ(Profile().GetNumBattery(), 5);
  // The value is read again after a restart with no save asked for in between, so Add must have
  // stored it itself.
  RestartServices();
  EXPECT_EQ(Profile().GetInt("hog_subwaycar01_battery_2"), 1) << "saved at once";
}

}  // namespace
