// ctest-labels: game;display
// The scene view's patrol door and light: light switches and light
// sources, a room dark from the start that stalls the guard, the door
// state that fades to the caught screen with the light on, the escape in
// the dark at every visit of the door, and the saved light restored.
#include <gtest/gtest.h>

#include "core/anim/animatedsprite.h"
#include "game/hidden/darkness.h"
#include "game/hidden/hiddenpatrol.h"
#include "game/hud/spritetree.h"
#include "hiddentestsupport.h"

namespace {

class HiddenPatrolAndLightTest : public hiddentest::HiddenFixture {
 protected:
  void SetUp() override {
    HiddenFixture::SetUp();
    if (IsSkipped()) return;
    Picture(Darkness::kDarkMask, 40, 30, 255, 255);
    Picture(Darkness::kLightMask, 40, 30, 0, 0);
    Picture("ui/common/bg/fade", 80, 60, 255, 255);
    for (const char* name : HiddenPatrol::kStepAnimations) Animation(name, 2, 16);
  }
  // A scene with a cup and a hat to find, a door, a switch and a lamp.
  bool BuildPatrolScene(const std::string& more) {
    return BuildObjects(Object("Cup", 100, 100) + Object("Hat", 200, 100) +
                            Object("Door", 300, 100, "type = 'scenery'") +
                            Object("Switch", 400, 100, "type = 'scenery'") + Object("Lamp", 500, 100, "type = 'scenery'"),
                        "num = 2, objects = { 'Cup', 'Hat' }, lightswitches = { 'Switch' }, lightsources = { 'Lamp' }" +
                            more);
  }
  static constexpr const char* kPatrol = ", patrol = { initialwait = 1, eta = 1000, intervalmin = 500, "
                                         "intervalmax = 500, door = 'Door' }";
  // Frames of the view alone (the game window would open the caught screen).
  void ViewFrames(int count, uint32_t ms = 16) {
    for (int i = 0; i < count; ++i) {
      Step(ms);
      mView->Evolve();
    }
  }
  HiddenObject& Door() { return ObjectAt(2); }
  HiddenObject& Lamp() { return ObjectAt(4); }
  int LightOn() { return State().GetState("light_on").to_int(); }
};

TEST_F(HiddenPatrolAndLightTest, ALightSwitchTogglesTheDarknessTheLampAndWhatThePatrolKnows) {
  ASSERT_TRUE(BuildPatrolScene(kPatrol));
  EXPECT_EQ(ObjectAt(3).GetState(), HiddenObject::kLightSwitch);
  EXPECT_EQ(Lamp().GetState(), HiddenObject::kInactive);
  EXPECT_EQ(Door().GetState(), HiddenObject::kDoor);
  EXPECT_FALSE(Door().IsVisible());
  EXPECT_TRUE(Lamp().IsVisible());
  Darkness& darkness = *mView->GetPatrolAndLight().GetDarkness();
  const auto solid = darkness.GetTile(0)->GetTexture();
  TakeSounds();

  EXPECT_TRUE(Press(400, 100));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"audio/sound/lightswitch.ogg"});
  EXPECT_TRUE(darkness.IsVisible());
  EXPECT_EQ(LightOn(), 0);
  EXPECT_TRUE(mView->GetPatrolAndLight().GetPatrol()->IsDark());
  EXPECT_NE(darkness.GetTile(Darkness::kFlashLightTile)->GetTexture(), solid);
  EXPECT_FALSE(Lamp().IsVisible());
  EXPECT_EQ(State().GetState("num_missclick").to_int(), 0);

  EXPECT_TRUE(Press(400, 100));
  EXPECT_FALSE(darkness.IsVisible());
  EXPECT_EQ(LightOn(), 1);
  EXPECT_FALSE(mView->GetPatrolAndLight().GetPatrol()->IsDark());
  EXPECT_EQ(darkness.GetTile(Darkness::kFlashLightTile)->GetTexture(), solid);
  EXPECT_TRUE(Lamp().IsVisible());
  // The darkness follows the pointer.
  Drag(250, 260);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(darkness).x, 250.0f);

  // Without a patrol the switch only toggles the darkness and the lamp.
  ASSERT_TRUE(BuildPatrolScene(""));
  EXPECT_FALSE(mView->GetPatrolAndLight().GetPatrol());
  EXPECT_TRUE(Press(400, 100));
  EXPECT_TRUE(mView->GetPatrolAndLight().GetDarkness()->IsVisible());
  EXPECT_FALSE(Lamp().IsVisible());
  EXPECT_EQ(Door().GetState(), HiddenObject::kInactive);
}

TEST_F(HiddenPatrolAndLightTest, LightSourcesKeepTheirFirstTenNames) {
  std::string objects, names;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "L" + std::to_string(i);
    objects += Object(name, 30 + 60 * i, 300, "type = 'scenery'");
    names += "'" + name + "', ";
  }
  ASSERT_TRUE(BuildObjects(objects + Object("Cup", 100, 100), "num = 1, lightsources = { " + names + "'Cup' }"));
  for (int k = 0; k < 10; ++k) EXPECT_EQ(mView->GetPatrolAndLight().GetLightSource(k), k) << k;
  EXPECT_EQ(ObjectAt(12).GetState(), HiddenObject::kListed) << "the eleventh name onwards is not read";
}

TEST_F(HiddenPatrolAndLightTest, WithTheLightOnTheDoorStateFadesUntilThePlayerIsCaught) {
  ASSERT_TRUE(BuildPatrolScene(kPatrol));
  ViewFrames(1);
  EXPECT_EQ(mView->GetPatrolAndLight().GetPatrol()->GetState(), HiddenPatrol::kInitial);
  Click(100, 100);
  ViewFrames(1);
  ASSERT_EQ(mView->GetPatrolAndLight().GetPatrol()->GetState(), HiddenPatrol::kApproaching);
  ViewFrames(62);
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  ViewFrames(1);
  ASSERT_EQ(mView->GetState(), HiddenView::kDoorOpen);
  EXPECT_TRUE(Door().IsVisible());
  EXPECT_TRUE(mView->GetPatrolAndLight().GetFadeOverlay()->IsVisible());
  EXPECT_FLOAT_EQ(mView->GetPatrolAndLight().GetFadeOverlay()->mSpec.mAlpha, 0.0f);
  // Presses do nothing at the door.
  EXPECT_FALSE(Press(200, 100));
  EXPECT_EQ(ObjectAt(1).GetState(), HiddenObject::kListed);
  ViewFrames(186);
  EXPECT_FALSE(mView->IsCaught());
  ViewFrames(2);
  EXPECT_TRUE(mView->IsCaught());
  EXPECT_FLOAT_EQ(mView->GetPatrolAndLight().GetFadeOverlay()->mSpec.mAlpha, 1.0f);
  EXPECT_EQ(mView->GetState(), HiddenView::kDoorOpen);
}

TEST_F(HiddenPatrolAndLightTest, ARoomDarkFromTheStartStallsTheGuardUntilHeGivesUp) {
  ASSERT_TRUE(BuildPatrolScene(std::string(kPatrol) + ", dark = 1"));
  ViewFrames(1);
  // Dark from the start: the lamp is out, the flashlight on, and the
  // patrol knows.
  EXPECT_TRUE(mView->GetPatrolAndLight().GetDarkness()->IsVisible());
  EXPECT_EQ(LightOn(), 0);
  EXPECT_FALSE(Lamp().IsVisible());
  HiddenPatrol& patrol = *mView->GetPatrolAndLight().GetPatrol();
  EXPECT_TRUE(patrol.IsDark());
  Click(100, 100);
  ViewFrames(1);
  ASSERT_EQ(patrol.GetState(), HiddenPatrol::kApproaching);
  // Far beyond the 1 s walk the guard has not reached the door; after more
  // than 30 s of darkness he gives up, and his wait does not count down
  // in the dark.
  ViewFrames(1874);
  EXPECT_EQ(patrol.GetState(), HiddenPatrol::kApproaching);
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  ViewFrames(2);
  ASSERT_EQ(patrol.GetState(), HiddenPatrol::kInterval);
  ViewFrames(100);
  EXPECT_EQ(patrol.GetState(), HiddenPatrol::kInterval);
  // Light on: after his 500 ms wait he comes, and in 1 s he is at the door.
  EXPECT_TRUE(Press(400, 100));
  EXPECT_FALSE(patrol.IsDark());
  int frames = 0;
  while (mView->GetState() != HiddenView::kDoorOpen && frames++ < 200) ViewFrames(1);
  EXPECT_EQ(mView->GetState(), HiddenView::kDoorOpen);
  EXPECT_NEAR(frames * 16, 1500, 50);
}

// The guard at the door of a dark room (as a restored save can put him
// there) finds nobody: the escape comes after 3 s at every visit.
TEST_F(HiddenPatrolAndLightTest, InADarkRoomThePlayerEscapesAtEveryVisit) {
  ASSERT_TRUE(BuildPatrolScene(std::string(kPatrol) + ", dark = 1"));
  ViewFrames(1);
  for (int visit = 0; visit < 2; ++visit) {
    mView->GetPatrolAndLight().GetPatrol()->SetState(HiddenPatrol::kAtDoor);
    ViewFrames(1);
    ASSERT_EQ(mView->GetState(), HiddenView::kDoorOpen) << visit;
    EXPECT_EQ(mView->GetPatrolAndLight().GetDoorTimer(), HiddenPatrolAndLight::kDoorEscapeMs) << visit;
    ViewFrames(187);
    EXPECT_EQ(mView->GetState(), HiddenView::kDoorOpen) << visit;
    ViewFrames(1);
    EXPECT_EQ(mView->GetState(), HiddenView::kNormal) << visit;
    EXPECT_FALSE(mView->IsCaught());
    EXPECT_FALSE(mView->GetPatrolAndLight().GetFadeOverlay()->mSpec.mAlpha > 1.0f);
    // The guard gives up and leaves; the door closes.
    EXPECT_EQ(mView->GetPatrolAndLight().GetPatrol()->GetState(), HiddenPatrol::kInterval) << visit;
    EXPECT_FALSE(Door().IsVisible());
    ViewFrames(1);
    EXPECT_FALSE(mView->GetPatrolAndLight().GetFadeOverlay()->IsVisible());
  }
  // The scene plays on.
  Click(100, 100);
  EXPECT_EQ(State().GetState("num_found").to_int(), 1);
}

// The saved light comes back as it was saved, whatever the room starts
// with; what reads the light ("light_on", the patrol, the lamp) agrees.
TEST_F(HiddenPatrolAndLightTest, TheSavedLightComesBackBothWays) {
  struct {
    bool startsDark;
    bool switched;  // the switch pressed before the save
    bool dark;      // after the restore
  } const cases[] = {{true, true, false}, {false, true, true}, {true, false, true}, {false, false, false}};
  for (const auto& c : cases) {
    const std::string keys = std::string(kPatrol) + (c.startsDark ? ", dark = 1" : "");
    ASSERT_TRUE(BuildPatrolScene(keys));
    ViewFrames(1);
    if (c.switched) Press(400, 100);
    mView->SaveProgress();
    ASSERT_TRUE(BuildPatrolScene(keys));
    ViewFrames(1);
    const std::string label = std::string(c.startsDark ? "dark" : "lit") + (c.switched ? ", switched" : "");
    EXPECT_EQ(mView->GetPatrolAndLight().GetDarkness()->IsVisible(), c.dark) << label;
    EXPECT_EQ(LightOn(), c.dark ? 0 : 1) << label;
    EXPECT_EQ(mView->GetPatrolAndLight().GetPatrol()->IsDark(), c.dark) << label;
    EXPECT_EQ(Lamp().IsVisible(), !c.dark) << label;
    Profile().ClearHogProgress(kLevel);
  }
}

}  // namespace
