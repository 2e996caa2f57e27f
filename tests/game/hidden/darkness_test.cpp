// ctest-labels: game;display
// The darkness's tiles around the pointer, its switch and flashlight, and
// the lightning bolt's angle, scale, place and time.
#include "game/hidden/darkness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/anim/animatedsprite.h"
#include "game/hud/hudtestsupport.h"
#include "game/hud/spritetree.h"

namespace {

constexpr float kPi = 3.14159265f;

class DarknessTest : public hudtest::HudFixture {
 protected:
  // The light as the game state stores it: 1 when lit, 0 when dark. It runs opposite to the
  // sprite's visibility, because the sprite shown is the darkness.
  int LightOn() { return State().GetState("light_on").to_int(); }
};

TEST_F(DarknessTest, TilesSurroundThePointerAndTheSwitchTogglesTheLight) {
  // Both masks must exist before Create, which looks for them during that call: the next test
  // leaves them out and gets its error there.
  Picture(Darkness::kDarkMask, 400, 300);
  Picture(Darkness::kLightMask, 400, 300);
  auto darkness = Darkness::Create(998);
  EXPECT_FALSE(darkness->IsVisible());
  EXPECT_EQ(LightOn(), 1);
  // Five columns 400 apart and five rows 300 apart, the mask's own size, with the sprite's origin
  // in the middle. Tiles are numbered row by row: tile 7 has j % 5 = 2 and j / 5 = 1, so it lies
  // at (0, -300), and tile 12 is the centre.
  const float xs[] = {-800, -400, 0, 400, 800}, ys[] = {-600, -300, 0, 300, 600};
  for (int j = 0; j < Darkness::kTiles; ++j) {
    const TVec2 at = hud::GetSpritePosition(*darkness->GetTile(j));
    EXPECT_FLOAT_EQ(at.x, xs[j % 5]) << j;
    EXPECT_FLOAT_EQ(at.y, ys[j / 5]) << j;
  }
  darkness->SetPosition(120, 80);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*darkness).x, 120.0f);
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*darkness).y, 80.0f);

  // The return value is the new state, true for dark, so it must agree with the visibility and
  // with the stored light after each call.
  EXPECT_TRUE(darkness->ToggleDarkness());
  EXPECT_TRUE(darkness->IsVisible());
  EXPECT_EQ(LightOn(), 0);
  EXPECT_FALSE(darkness->ToggleDarkness());
  EXPECT_FALSE(darkness->IsVisible());
  EXPECT_EQ(LightOn(), 1);

  // The flashlight changes the centre tile only.
  const auto dark = darkness->GetTile(0)->GetTexture();
  darkness->SetFlashLight(true);
  EXPECT_NE(darkness->GetTile(Darkness::kFlashLightTile)->GetTexture(), dark);
  // Tile 11 lies at (-400, 0), directly left of the centre, so a flashlight put one tile off would
  // show here.
  EXPECT_EQ(darkness->GetTile(11)->GetTexture(), dark);
  darkness->SetFlashLight(false);
  EXPECT_EQ(darkness->GetTile(Darkness::kFlashLightTile)->GetTexture(), dark);
}

// No picture is made here, so the tiles get no texture. The switch must work all the same, because
// the rest of the scene reads the stored light.
TEST_F(DarknessTest, AMissingMaskLeavesTheRoomLitAndLogs) {
  testing::internal::CaptureStderr();
  auto darkness = Darkness::Create(998);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Darkness: no mask texture"), std::string::npos) << log;
  EXPECT_TRUE(darkness->ToggleDarkness());
  EXPECT_FALSE(darkness->GetTile(0)->GetTexture());
  // With a 400 wide mask this last tile would lie at x = 800. Without a mask there is no size to
  // space the tiles by, and it stays at 0.
  EXPECT_FLOAT_EQ(hud::GetSpritePosition(*darkness->GetTile(24)).x, 0.0f);
}

TEST_F(DarknessTest, TheBoltRunsBetweenItsPointsForItsTime) {
  // The table below divides the distance between the points by this 392 to get the scale, so a
  // change here changes the expected scales too.
  Animation(Lightning::kBoltAnimation, 4, 8, 392);
  auto lightning = Lightning::Create(999);
  const auto& bolt = lightning->GetBolt();
  EXPECT_FALSE(bolt->IsVisible());
  // The angle is 0 for a bolt running up the screen and grows clockwise: right is pi / 2, down is
  // pi. x and y are the middle between the points. The last case goes 3 right and 4 up, so its
  // length is 5, the cosine of its angle 4 / 5 = 0.8 and its middle (2.5, -2).
  struct {
    TPoint from, to;
    float angle, scale, x, y;
  } const cases[] = {
      {{100, 500}, {100, 108}, 0, 1, 100, 304},
      {{0, 0}, {392, 0}, kPi / 2, 1, 196, 0},
      {{392, 0}, {0, 0}, -kPi / 2, 1, 196, 0},
      {{0, 0}, {0, 784}, kPi, 2, 0, 392},
      // Odd sums are halved as they are, in floating point.
      {{1, 0}, {4, -4}, std::acos(0.8f), 5 / 392.0f, 2.5f, -2},
  };
  for (const auto& c : cases) {
    lightning->Show(true, c.from, c.to, 300);
    const TMat3& m = bolt->mSpec.mMatrix;
    // Row vectors: the first row is the turned horizontal axis, the second
    // the turned and stretched vertical one.
    EXPECT_NEAR(m[0].x, std::cos(c.angle), 1e-5) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(m[0].y, std::sin(c.angle), 1e-5) << c.to.x << "," << c.to.y;
    // For the 784 long bolt straight down, m[1].y is cos(pi) * 2 = -2 while the first row keeps
    // length 1: the bolt grows longer, not wider.
    EXPECT_NEAR(m[1].x, -std::sin(c.angle) * c.scale, 1e-5);
    EXPECT_NEAR(m[1].y, std::cos(c.angle) * c.scale, 1e-5);
    EXPECT_FLOAT_EQ(m[2].x, c.x);
    EXPECT_FLOAT_EQ(m[2].y, c.y);
    EXPECT_TRUE(bolt->IsVisible());
    EXPECT_EQ(bolt->GetCurrentFrame(), 0);
  }
  // Shown for 300 ms of play, then hidden.
  for (int t = 0; t < 280; t += 20) {
    // Step moves the clock and Evolve lets the bolt use the time up. Fourteen passes make 280 ms,
    // so 20 are left; the one step after the loop reaches 300 and must hide the bolt in that same
    // frame.
    Step(20);
    lightning->Evolve();
  }
  EXPECT_TRUE(bolt->IsVisible());
  Step(20);
  lightning->Evolve();
  EXPECT_FALSE(bolt->IsVisible());
  EXPECT_EQ(lightning->GetRemaining(), 0);
  // Hiding takes effect at once, whatever time is left.
  lightning->Show(true, TPoint(0, 0), TPoint(10, 10), 5000);
  lightning->Show(false, TPoint(), TPoint(), 0);
  EXPECT_FALSE(bolt->IsVisible());
  EXPECT_TRUE(lightning->IsKindOf(ActionSprite::ClassId()));
  EXPECT_FALSE(lightning->IsKindOf(Darkness::ClassId()));
}

}  // namespace
