// ctest-labels: hud
#include "game/hud/actionsprite.h"

#include "game/core/gamecoretestsupport.h"

namespace {

// Moves a sprite by hand-driven frames and checks where it is and when it stops. Frame advances
// the clock and then updates the preferences, which carry the frame's time to Evolve; a test calls
// the two in that order for each step. FlyTo goes in a straight line, FallTo along an arc, and
// both end exactly on the target.
class ActionSpriteTest : public gamecoretest::GameCoreFixture {
 protected:
  void SetUp() override {
    GameCoreFixture::SetUp();
    Frame(0);
  }
  void Frame(uint32_t ms) {
    mTimer.Advance(ms);
    Prefs().Update();
  }
  // Evolves in frames of ms until the move ends; the number of frames.
  int RunToRest(ActionSprite& sprite, uint32_t ms, int limit = 10000) {
    // The limit keeps a move that never ends from hanging the test.
    int frames = 0;
    while (sprite.IsMoving() && frames < limit) {
      Frame(ms);
      sprite.Evolve();
      ++frames;
    }
    return frames;
  }
  std::shared_ptr<ActionSprite> mSprite = ActionSprite::Create(0, nullptr);
};

TEST_F(ActionSpriteTest, AFlyToWhereItIsEndsOnTheNextFrameEvenWithoutTime) {
  mSprite->SetPosition(40, 50);
  mSprite->FlyTo(TVec2(40, 50), 100);
  EXPECT_TRUE(mSprite->IsMoving());
  Frame(0);
  mSprite->Evolve();
  EXPECT_FALSE(mSprite->IsMoving());
  EXPECT_EQ(mSprite->GetPosition().x, 40.0f);
}

TEST_F(ActionSpriteTest, AFlySnapsOnceTheTargetIsWithinThreeStepsOfAFrame) {
  mSprite->FlyTo(TVec2(300, 0), 100);
  EXPECT_FLOAT_EQ(mSprite->GetVelocity().x, 100.0f);
  // A speed of 100 over 16 ms is a step of 1.6. After this first frame RunToRest counts 184 more
  // steps, to 296.0, and the frame that snaps.
  Frame(16);
  mSprite->Evolve();
  EXPECT_FLOAT_EQ(mSprite->GetPosition().x, 1.6f);
  // 185 frames reach 296.0, 4.0 short of the target: within 4.8, so the
  // next frame snaps; 294.4 (5.6 short) was not.
  EXPECT_EQ(RunToRest(*mSprite, 16), 185);
  EXPECT_EQ(mSprite->GetPosition().x, 300.0f);
  EXPECT_EQ(mSprite->GetPosition().y, 0.0f);
}

// The horizontal distance of 100 at speed 100 takes one second. To be back at the same height by
// then under an acceleration of 200, the sprite starts at -100, which is upwards since y grows
// downwards. It peaks at -25 after half a second.
TEST_F(ActionSpriteTest, AFallIsThrownUpAndComesDownOnTheTarget) {
  mSprite->FallTo(TVec2(100, 0), 100, 200);
  EXPECT_FLOAT_EQ(mSprite->GetVelocity().x, 100.0f);
  EXPECT_FLOAT_EQ(mSprite->GetVelocity().y, -100.0f);
  EXPECT_EQ(mSprite->GetAcceleration().y, 200.0f);
  float highest = 0;
  int frames = 0;
  while (mSprite->IsMoving() && frames < 1000) {
    Frame(16);
    mSprite->Evolve();
    highest = std::min(highest, mSprite->GetPosition().y);
    ++frames;
  }
  EXPECT_LT(highest, -20.0f) << "it rose on the way";
  EXPECT_NEAR(frames, 62, 3) << "about one second";
  EXPECT_EQ(mSprite->GetPosition().x, 100.0f);
  EXPECT_EQ(mSprite->GetPosition().y, 0.0f);
}

// The time of a fall comes from the horizontal distance, which is zero here, so the sprite flies
// straight down at the given speed without acceleration.
TEST_F(ActionSpriteTest, AFallWithoutHorizontalDistanceIsAFly) {
  mSprite->SetPosition(10, 0);
  mSprite->FallTo(TVec2(10, 100), 50, 200);
  EXPECT_TRUE(mSprite->IsMoving());
  EXPECT_EQ(mSprite->GetVelocity().x, 0.0f);
  EXPECT_FLOAT_EQ(mSprite->GetVelocity().y, 50.0f);
  EXPECT_EQ(mSprite->GetAcceleration().y, 0.0f);
  RunToRest(*mSprite, 16);
  EXPECT_EQ(mSprite->GetPosition().y, 100.0f);

  mSprite->FallTo(TVec2(10, 100), 50, 200);  // onto itself
  Frame(0);
  mSprite->Evolve();
  EXPECT_FALSE(mSprite->IsMoving());
}

// Without a positive speed a move could never arrive, so both kinds finish inside the call, with
// no Evolve.
TEST_F(ActionSpriteTest, NoSpeedPutsTheSpriteOnTheTargetAtOnce) {
  for (float speed : {0.0f, -5.0f}) {
    mSprite->SetPosition(0, 0);
    mSprite->FlyTo(TVec2(30, 40), speed);
    EXPECT_FALSE(mSprite->IsMoving()) << speed;
    EXPECT_EQ(mSprite->GetPosition().x, 30.0f);
    mSprite->SetPosition(0, 0);
    mSprite->FallTo(TVec2(30, 40), speed, 200);
    EXPECT_FALSE(mSprite->IsMoving()) << speed;
    EXPECT_EQ(mSprite->GetPosition().y, 40.0f);
  }
}

TEST_F(ActionSpriteTest, SetPositionStopsAMoveAndFrozenTimeHoldsIt) {
  mSprite->FlyTo(TVec2(300, 0), 100);
  Prefs().mFreezeTime = true;
  Frame(16);
  mSprite->Evolve();
  EXPECT_EQ(mSprite->GetPosition().x, 0.0f);
  // Frozen time holds the move but does not cancel it.
  EXPECT_TRUE(mSprite->IsMoving());
  Prefs().mFreezeTime = false;
  mSprite->SetPosition(5, 5);
  EXPECT_FALSE(mSprite->IsMoving());
  Frame(16);
  mSprite->Evolve();
  EXPECT_EQ(mSprite->GetPosition().x, 5.0f);
  // SetPosition moves the target along, so the old one at 300 cannot pull the sprite away again.
  EXPECT_EQ(mSprite->GetTarget().x, 5.0f);
}

}  // namespace
