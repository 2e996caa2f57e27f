// ctest-labels: game;display
// The Options' two toggles through the real program: full screen reaches
// the display (the X server moves the window), and mute silences the sound
// output and is kept in the player's profile.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"
#include "support/x11_window.h"

namespace {

using testsupport::TInputScript;
using testsupport::TWindowPlace;

// The toggles of scripts/options.lua, the quit question's Yes.
const TPoint kMuteBox(332, 352);
const TPoint kFullScreenBox(332, 392);
const TPoint kYes(310, 330);
const char* const kWindowName = "Odette Hollis";

class OptionsTest : public testsupport::TGameTest {
 protected:
  TInputScript& AtOptions(TInputScript& input) {
    return input.Until("scripts/mainmenu.lua shown")
        .Click(e2etest::kMenuOptions.x, e2etest::kMenuOptions.y)
        .Until("scripts/options.lua shown")
        .Wait(300);
  }
  // The window's place once it is other than from (or the last one seen
  // when it does not change within the time).
  std::optional<TWindowPlace> PlaceOtherThan(const std::optional<TWindowPlace>& from) {
    std::optional<TWindowPlace> place;
    for (int i = 0; i < 100; ++i) {
      place = testsupport::FindWindowPlace(DisplayName(), kWindowName);
      if (place && (!from || place->x != from->x || place->width != from->width)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return place;
  }
};

class FullScreenTest : public OptionsTest {
 protected:
  // A screen larger than the game's, so that full screen shows.
  FullScreenTest() {
    mScreenWidth = 1024;
    mScreenHeight = 768;
  }
};

TEST_F(FullScreenTest, TheFullScreenToggleReachesTheDisplayBothWays) {
  // The game starts full screen: at the screen's corner. Windowed, the
  // window stands in the screen's middle.
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}}));
  TInputScript input = Input();
  AtOptions(input).Mark("full").Click(kFullScreenBox.x, kFullScreenBox.y).Mark("windowed").Wait(1500);
  input.Click(kFullScreenBox.x, kFullScreenBox.y).Mark("full again").Wait(1500);
  input.Close().Wait(300).Click(kYes.x, kYes.y);
  ASSERT_TRUE(Start(input));

  ASSERT_TRUE(WaitForMark("full")) << Run().Err();
  std::optional<TWindowPlace> full = testsupport::FindWindowPlace(DisplayName(), kWindowName);
  ASSERT_TRUE(full) << "no window named " << kWindowName;
  EXPECT_EQ(full->x, 0);
  EXPECT_EQ(full->y, 0);

  ASSERT_TRUE(WaitForMark("windowed")) << Run().Err();
  std::optional<TWindowPlace> windowed = PlaceOtherThan(full);
  ASSERT_TRUE(windowed);
  EXPECT_EQ(windowed->x, (1024 - 800) / 2);
  EXPECT_EQ(windowed->y, (768 - 600) / 2);
  EXPECT_EQ(windowed->width, 800);
  EXPECT_EQ(windowed->height, 600);

  ASSERT_TRUE(WaitForMark("full again")) << Run().Err();
  std::optional<TWindowPlace> again = PlaceOtherThan(windowed);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, 0);
  EXPECT_EQ(again->y, 0);
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Get("fullscreen"), "1");
}

TEST_F(OptionsTest, MuteSilencesTheSoundAndIsKeptInTheProfile) {
  mCaptureSound = true;
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}}));
  TInputScript input = Input();
  // Releasing the effects slider plays its test sound: once before the
  // mute, once after it.
  auto dragEffects = [](TInputScript& steps) -> TInputScript& {
    return steps.Move(545, 174).Down(545, 174).Move(520, 174).Move(500, 174).Up(500, 174);
  };
  dragEffects(AtOptions(input).Mark("before")).Wait(1000).Mark("heard");
  input.Click(kMuteBox.x, kMuteBox.y).Wait(300).Mark("muted");
  dragEffects(input).Wait(1000).Mark("later");
  input.Close().Wait(300).Click(kYes.x, kYes.y);
  ASSERT_TRUE(Start(input));
  auto before = WaitForMark("before"), heard = WaitForMark("heard");
  auto muted = WaitForMark("muted"), later = WaitForMark("later");
  ASSERT_TRUE(before && heard && muted && later) << Run().Err();
  ASSERT_GE(before->soundSeconds, 0) << "no sound output";
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  testsupport::TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  EXPECT_TRUE(sound.HasSound(before->soundSeconds, heard->soundSeconds)) << "the test sound";
  EXPECT_FALSE(sound.HasSound(muted->soundSeconds, later->soundSeconds)) << "nothing once muted";
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Get("soundoff", 0), "1");
}

}  // namespace
