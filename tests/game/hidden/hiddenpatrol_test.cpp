// ctest-labels: game;display
// The guard of a sneaking scene on a hand-driven clock: when it starts its
// walk, the footsteps' three pictures, the knock at the door, the stalled
// walk in the dark with its falling-back footsteps and the giving up after
// 30 s, the interval that pauses in the dark, rooms, and its save.
#include "game/hidden/hiddenpatrol.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "game/hud/hudtestsupport.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"

namespace {

using Sounds = std::vector<std::string>;

class HiddenPatrolTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (IsSkipped()) return;
    for (const char* name : HiddenPatrol::kStepAnimations) Animation(name, 2, 16);
    AddPlayer("Ann");
  }
  std::shared_ptr<HiddenPatrol> Make(const std::string& keys) {
    State().SetState("num_found", "0");
    State().SetState("room_id", "0");
    return HiddenPatrol::Create(1500, *Table("{ " + keys + " }"));
  }
  // Frames of ms of play, evolving the patrol after each.
  void Frames(HiddenPatrol& patrol, int count, uint32_t ms) {
    for (int i = 0; i < count; ++i) {
      Step(ms);
      patrol.Evolve();
    }
  }
  // Whether the footsteps show the animation of that name.
  static bool Shows(const HiddenPatrol& patrol, const char* name) {
    auto source = patrol.GetGuard()->GetSource();
    return source && std::string(source->GetName().c_str()).rfind(name, 0) == 0;
  }
  int Started() { return State().GetState("patrol_started").to_int(); }
  static bool Has(const Sounds& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
};

TEST_F(HiddenPatrolTest, AnApproachShowsThreePicturesAndKnocksAtTheDoor) {
  auto patrol = Make("initialwait = 2, eta = 9000, intervalmin = 100, intervalmax = 100");
  EXPECT_EQ(patrol->GetState(), HiddenPatrol::kInitial);
  EXPECT_EQ(Started(), 0);
  // One find is not enough; two in another room neither.
  State().SetState("num_found", "1");
  Frames(*patrol, 1, 16);
  State().SetState("num_found", "2");
  State().SetState("room_id", "1");
  Frames(*patrol, 1, 16);
  EXPECT_EQ(patrol->GetState(), HiddenPatrol::kInitial);
  TakeSounds();
  State().SetState("room_id", "0");
  Frames(*patrol, 1, 16);
  ASSERT_EQ(patrol->GetState(), HiddenPatrol::kApproaching);
  EXPECT_EQ(Started(), 1);
  EXPECT_EQ(TakeSounds(), Sounds{HiddenPatrol::kAlertSound});
  EXPECT_EQ(patrol->GetWait(), 9000);
  // The cue shows at once while the guard walks; the bubble stays hidden.
  EXPECT_FLOAT_EQ(patrol->GetGuard()->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(patrol->GetChallenge()->GetAlpha(), 0.0f);

  // Walked for t ms: the picture changes below 6000 ms and 3000 ms left,
  // and the knock comes when less than 1 ms is left.
  struct {
    int walked;
    int step;
    int state;
  } const table[] = {{3000, 0, 3}, {3100, 1, 3}, {6000, 1, 3}, {6100, 2, 3}, {8900, 2, 3}, {9000, 2, 4}};
  int walked = 0;
  for (const auto& row : table) {
    Frames(*patrol, (row.walked - walked) / 100, 100);
    walked = row.walked;
    EXPECT_EQ(patrol->GetStep(), row.step) << row.walked;
    EXPECT_EQ(patrol->GetState(), row.state) << row.walked;
    EXPECT_TRUE(Shows(*patrol, HiddenPatrol::kStepAnimations[row.step])) << row.walked;
  }
  EXPECT_TRUE(Has(TakeSounds(), HiddenPatrol::kKnockSound));
  EXPECT_EQ(Started(), 1);
  // At the door the bubble shows and the footsteps fade; nothing changes by itself.
  Frames(*patrol, 20, 1000);
  EXPECT_EQ(patrol->GetState(), HiddenPatrol::kAtDoor);
  EXPECT_FLOAT_EQ(patrol->GetChallenge()->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(patrol->GetGuard()->GetAlpha(), 0.0f);
}

TEST_F(HiddenPatrolTest, DarknessStallsTheWalkAndAfterThirtySecondsTheGuardGivesUp) {
  auto patrol = Make("initialwait = 0, eta = 9000, intervalmin = 4000, intervalmax = 4000");
  Frames(*patrol, 1, 16);
  Frames(*patrol, 70, 100);  // 7000 ms walked: the third picture
  ASSERT_EQ(patrol->GetStep(), 2);
  const int left = patrol->GetWait();
  patrol->SetDarkness(true);
  // Dark for t ms: the footsteps fall back after more than 10 s and 20 s;
  // the wait stands still.
  struct {
    int dark;
    int step;
  } const table[] = {{10000, 2}, {10100, 1}, {20000, 1}, {20100, 0}, {25000, 0}};
  int dark = 0;
  for (const auto& row : table) {
    Frames(*patrol, (row.dark - dark) / 100, 100);
    dark = row.dark;
    EXPECT_EQ(patrol->GetStep(), row.step) << row.dark;
    EXPECT_EQ(patrol->GetDarkTime(), row.dark) << row.dark;
    EXPECT_EQ(patrol->GetWait(), left) << row.dark;
    EXPECT_FALSE(patrol->GetGuard()->IsVisible());
  }
  // Lights on after 25 s: the walk goes on from where it stood, and the
  // footsteps catch up, a step a frame.
  patrol->SetDarkness(false);
  Frames(*patrol, 1, 100);
  EXPECT_EQ(patrol->GetDarkTime(), 0);
  EXPECT_EQ(patrol->GetWait(), left - 100);
  EXPECT_EQ(patrol->GetStep(), 1);
  Frames(*patrol, 1, 100);
  EXPECT_EQ(patrol->GetStep(), 2);
  EXPECT_TRUE(patrol->GetGuard()->IsVisible());

  // Dark for 30.5 s: back to the interval with a new wait.
  patrol->SetDarkness(true);
  Frames(*patrol, 300, 100);
  EXPECT_EQ(patrol->GetState(), HiddenPatrol::kApproaching);
  Frames(*patrol, 5, 100);
  ASSERT_EQ(patrol->GetState(), HiddenPatrol::kInterval);
  EXPECT_EQ(Started(), 0);
  EXPECT_EQ(patrol->GetWait(), 4000);
  // The interval does not count in the dark; lit, the next walk starts
  // after it.
  Frames(*patrol, 10, 1000);
  EXPECT_EQ(patrol->GetWait(), 4000);
  patrol->SetDarkness(false);
  Frames(*patrol, 39, 100);
  EXPECT_EQ(patrol->GetState(), HiddenPatrol::kInterval);
  TakeSounds();
  Frames(*patrol, 1, 100);
  EXPECT_EQ(patrol->GetState(), HiddenPatrol::kApproaching);
  EXPECT_EQ(TakeSounds(), Sounds{HiddenPatrol::kAlertSound});
  EXPECT_EQ(patrol->GetStep(), 0);
}

TEST_F(HiddenPatrolTest, RoomPositionsComeFromTheTableAndMissingOnesStayAtTheCentre) {
  auto patrol = Make("eta = 1000, footpos = { { x = 10.7, y = 20 } },"
                     " challengepos = { { x = 30, y = 40 }, { x = 50, y = 60 }, { x = 1, y = 1 } }");
  EXPECT_EQ(patrol->GetEta(), 1000);
  EXPECT_EQ(patrol->GetInitialWait(), 0);
  EXPECT_EQ(patrol->GetIntervalMin(), 0);
  const TVec2 foot = hud::GetSpritePosition(*patrol->GetGuard());
  EXPECT_FLOAT_EQ(foot.x, 10.7f);
  EXPECT_FLOAT_EQ(foot.y, 20.0f);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*patrol->GetChallenge()).x, 30.0f);
  patrol->SetRoomIndex(1);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*patrol->GetGuard()).x, 400.0f);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*patrol->GetGuard()).y, 300.0f);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*patrol->GetChallenge()).y, 60.0f);
  patrol->SetRoomIndex(2);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*patrol->GetChallenge()).y, 60.0f);
  patrol->SetRoomIndex(-1);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*patrol->GetGuard()).x, 400.0f);
}

TEST_F(HiddenPatrolTest, TheSaveRestoresTheWalkAndReplaysItsEntry) {
  auto patrol = Make("initialwait = 0, eta = 6000, intervalmin = 10, intervalmax = 10");
  Frames(*patrol, 1, 16);
  Frames(*patrol, 25, 100);
  patrol->SetDarkness(true);
  Frames(*patrol, 3, 100);
  patrol->SaveProgress("hog_x");
  EXPECT_EQ(Profile().GetInt("hog_x_state"), 3);
  EXPECT_EQ(Profile().GetInt("hog_x_wait"), 3500);
  EXPECT_EQ(Profile().GetInt("hog_x_eta"), 6000);
  EXPECT_EQ(Profile().GetInt("hog_x_darktime"), 300);
  EXPECT_EQ(Profile().GetInt("hog_x_animstep"), 1);

  auto restored = Make("initialwait = 5, eta = 100");
  TakeSounds();
  restored->LoadProgress("hog_x");
  EXPECT_EQ(TakeSounds(), Sounds{HiddenPatrol::kAlertSound});
  EXPECT_EQ(restored->GetState(), HiddenPatrol::kApproaching);
  EXPECT_EQ(restored->GetWait(), 3500);
  EXPECT_EQ(restored->GetEta(), 6000);
  EXPECT_EQ(restored->GetDarkTime(), 300);
  EXPECT_EQ(restored->GetStep(), 1);
  EXPECT_TRUE(Shows(*restored, HiddenPatrol::kStepAnimations[1]));

  // A damaged record: an unknown state switches the patrol off, an
  // impossible step takes the nearest picture, and huge times do not wrap.
  Profile().SetInt("hog_x_state", 77, true);
  Profile().SetInt("hog_x_animstep", 9, true);
  restored->LoadProgress("hog_x");
  EXPECT_EQ(restored->GetState(), HiddenPatrol::kOff);
  EXPECT_EQ(Started(), 0);
  EXPECT_EQ(restored->GetStep(), 2);
  Profile().SetInt("hog_x_state", 2, true);
  Profile().SetInt("hog_x_wait", -2147483647 - 1, true);
  restored->LoadProgress("hog_x");
  Frames(*restored, 1, 100);
  EXPECT_EQ(restored->GetState(), HiddenPatrol::kApproaching);
}

TEST_F(HiddenPatrolTest, TheGuardLeavingEndsThePatrolFlag) {
  auto patrol = Make("initialwait = 0, eta = 6000");
  Frames(*patrol, 1, 16);
  EXPECT_EQ(Started(), 1);
  patrol.reset();
  EXPECT_EQ(Started(), 0);
}

}  // namespace
