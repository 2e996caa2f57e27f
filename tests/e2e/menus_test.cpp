// ctest-labels: game;display
// The menus through the real program: the main menu with and without a
// player, a player made through the player choice, the hover sound, the
// options' effects volume (from the main menu and from the pause screen),
// the credits' scroll and the developer corner.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chapterplaces.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Bright;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;

// The greeting's two lines and two of the script's buttons as pixel areas. The tests count bright
// text pixels in them: 0 means nothing is drawn there, more than 30 means text is. kWelcomeLabel
// ends at y 398, where kWelcome begins, so neither count takes in the other's line.
const TRect kWelcome(480, 398, 760, 426);
const TRect kWelcomeLabel(480, 370, 760, 398);
const TRect kChangePlayer(620, 440, 780, 480);
const TRect kNewPlayer(460, 440, 620, 480);
// The faces of Play and of Change player, left of their labels.
const TPoint kPlayFace(120, 366);
const TPoint kChangeProfileFace(110, 392);
const double kMouseOverHz = 1500;  // audio/sound/mouseover
const double kToneLevel = 0.05;
// The player choice (a dialog at (150, 40)): its name field, Create and OK.
const TPoint kNameField(300, 428);
const TPoint kCreate(270, 480);
const TPoint kOk(530, 480);

class MenusTest : public testsupport::TGameTest {
 protected:
  // Appended last, since it closes the program: a close request, 300 ms, then a click at (310,
  // 330). The tests then expect exit code 0.
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }
  static TInputScript& AtMenu(TInputScript& input) { return input.Until("scripts/mainmenu.lua shown").Wait(200); }
  // Rewrites the script asset with Lua added at its end, so it has to run before Start. A failed
  // ASSERT in here marks the test as failed but returns from this helper alone, not from the test.
  void AppendTo(const char* script, const std::string& lua) {
    std::string text = testsupport::ReadFile(Asset(script));
    ASSERT_TRUE(testsupport::WriteFile(Asset(script), text + lua));
  }
};

TEST_F(MenusTest, AFreshProfileHidesTheGreetingAndShowsChangeProfileAtHalfAlpha) {
  TInputScript input = Input();
  // The pointer is parked away from the buttons so that no hover look gets into the picture.
  AtMenu(input).Move(700, 560).Wait(100).Shot("menu");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame menu = WaitForFrame("menu");
  ASSERT_TRUE(menu.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(menu.Count(kWelcome, Bright(200)), 0);
  EXPECT_GT(menu.Count(kWelcomeLabel, Bright(200)), 30);
  EXPECT_EQ(menu.Count(kChangePlayer, Bright(200)), 0);
  EXPECT_GT(menu.Count(kNewPlayer, Bright(200)), 30);
  // Play is opaque, so the pixel is the face colour itself. Change profile's expected colour below
  // is the mean of that face and the background: red (235 + 33) / 2 = 134, blue (200 + 116) / 2 =
  // 158.
  EXPECT_TRUE(IsNear(menu.At(kPlayFace.x, kPlayFace.y), {235, 225, 200}));
  // Half of the face over the background's gradient there, (33, 92, 116).
  EXPECT_TRUE(IsNear(menu.At(kChangeProfileFace.x, kChangeProfileFace.y), {134, 158, 158}));
}

TEST_F(MenusTest, AnnMadeThroughThePlayerChoiceIsGreeted) {
  // The added Lua keeps the original handler in a local and calls it first, so the labels are
  // printed after the player choice has returned, with the new player in place.
  AppendTo("scripts/mainmenu.lua",
           "local choose = OnProfilesClick\n"
           "function OnProfilesClick() choose(); print('greeting ' .. GetLabel('welcome') .. ' / ' .."
           " GetLabel('welcome_label')) end\n");
  TInputScript input = Input();
  AtMenu(input).Click(e2etest::kMenuNewPlayer.x, e2etest::kMenuNewPlayer.y).Wait(500);
  // The prompt goes at the first click into the field.
  input.Click(kNameField.x, kNameField.y).Type("Ann").Click(kCreate.x, kCreate.y).Wait(500);
  input.Click(kOk.x, kOk.y).Wait(500).Move(700, 560).Wait(200).Shot("greeted");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame greeted = WaitForFrame("greeted");
  ASSERT_TRUE(greeted.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // Made a moment ago: greeted as new, not welcomed back.
  EXPECT_NE(Run().Out().find("greeting Hello, Ann! / Your first day at the paper"), std::string::npos) << Run().Out();
  EXPECT_GT(greeted.Count(kWelcome, Bright(200)), 30);
  EXPECT_GT(greeted.Count(kChangePlayer, Bright(200)), 30);
  // With a player the same point shows the plain face colour, no longer the half blend of the
  // fresh profile.
  EXPECT_TRUE(IsNear(greeted.At(kChangeProfileFace.x, kChangeProfileFace.y), {235, 225, 200}));
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->users, 1);
  EXPECT_EQ(profile->Get("name", 0), "Ann");
  EXPECT_EQ(profile->Get("curuser"), "0");
}

// A player's name is a value: neither a reference to a string ("%...")
// nor mark-up ("<...").
TEST_F(MenusTest, APlayersNameIsGreetedAsItWasTyped) {
  // The greeting is what GetLabel returns: "%Ann" comes back unchanged, "<i>Zed" with one
  // backslash before the "<". The closing newline pins the end of the printed line.
  struct Case {
    const char* name;
    const char* greeting;
  } const cases[] = {{"%Ann", "greeting Hello, %Ann!\n"}, {"<i>Zed", "greeting Hello, \\<i>Zed!\n"}};
  // Added once, outside the loop, and run as the script loads, so both cases print their greeting
  // without a click.
  AppendTo("scripts/mainmenu.lua", "print('greeting ' .. GetLabel('welcome'))\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", c.name, 0}}));
    // The index in the array gives "greeted0" and "greeted1", so the second run can't be judged by
    // the first run's picture. This needs c to be a reference into cases.
    std::string shot = std::string("greeted") + std::to_string(&c - cases);
    TInputScript input = Input();
    AtMenu(input).Move(700, 560).Wait(100).Shot(shot);
    ASSERT_TRUE(Start(Quit(input)));
    TFrame greeted = WaitForFrame(shot);
    ASSERT_TRUE(greeted.Ok()) << Run().Err();
    EXPECT_EQ(WaitForExit(), 0) << Run().Err();
    EXPECT_NE(Run().Out().find(c.greeting), std::string::npos) << Run().Out();
    EXPECT_GT(greeted.Count(kWelcome, Bright(200)), 30);
  }
}

TEST_F(MenusTest, HoveringPlayPlaysTheOverSoundOnce) {
  mCaptureSound = true;
  TInputScript input = Input();
  AtMenu(input).Move(600, 560).Wait(800).Mark("before").Move(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Wait(100);
  // A second move of (5, 1) stays on the button; if moving within it played the sound again, the
  // count below would be 2.
  input.Move(e2etest::kMenuPlay.x + 5, e2etest::kMenuPlay.y + 1).Wait(600).Mark("after");
  ASSERT_TRUE(Start(Quit(input)));
  auto before = WaitForMark("before"), after = WaitForMark("after");
  ASSERT_TRUE(before && after) << Run().Err();
  ASSERT_GE(before->soundSeconds, 0) << "no sound output";
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  testsupport::TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  // The span runs 0.3 s past the second mark to take in a sound that reaches the output late.
  EXPECT_EQ(sound.CountTone(kMouseOverHz, before->soundSeconds, after->soundSeconds + 0.3, kToneLevel), 1);
}

TEST_F(MenusTest, OptionsStoreTheEffectsVolumeTheSliderWasDraggedTo) {
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}}));
  TInputScript input = Input();
  AtMenu(input).Click(e2etest::kMenuOptions.x, e2etest::kMenuOptions.y).Until("scripts/options.lua shown");
  // The effects slider's knob from three quarters to about the middle.
  input.Wait(200).Move(545, 174).Down(545, 174).Move(520, 174).Move(470, 174).Up(470, 174).Wait(200);
  input.Click(400, 500).Until("scripts/mainmenu.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  // A missing key reads as -1, which std::stoi accepts and the range check then rejects. The knob
  // should land near 500, with 100 allowed either way for the drag's precision.
  int level = std::stoi(profile->Get("soundlevel", 0, "-1"));
  EXPECT_GT(level, 400);
  EXPECT_LT(level, 600);
  // The music level keeps its 750, so the drag moved the effects slider alone.
  EXPECT_EQ(profile->Get("musiclevel", 0), "750");
}

// The pause screen offers the main menu's Options over the game: a volume
// set there is stored, Done goes back to the pause screen (the scene stays,
// nothing launches) and Resume to the scene.
TEST_F(MenusTest, ThePauseScreensOptionsAreTheMainMenusAndDoneGoesBackToThePause) {
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", "hog_sample01", 0}}));
  const TPoint kPauseOptions(400, 448), kPauseResume(400, 328);
  TInputScript input = Input();
  AtMenu(input).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("scripts/hiddengame.lua shown").Wait(300);
  // Losing the focus is what raises the pause screen here. The script waits for the logged state
  // before it gives the focus back and clicks.
  input.FocusOut().Until("STATE pause=1").FocusIn().Wait(300).Click(kPauseOptions.x, kPauseOptions.y).Wait(800);
  input.Move(545, 174).Down(545, 174).Move(520, 174).Move(470, 174).Up(470, 174).Wait(200);
  input.Click(400, 500).Wait(800).Shot("pause").Click(kPauseResume.x, kPauseResume.y).Until("STATE pause=0");
  ASSERT_TRUE(Start(Quit(input.Wait(300))));
  TFrame pause = WaitForFrame("pause");
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_NE(Run().Out().find("volumes saved"), std::string::npos) << Run().Out();
  const std::string err = Run().Err();
  const size_t scene = err.find("LevelManager: launching hog_sample01");
  ASSERT_NE(scene, std::string::npos) << err;
  // Searching from scene + 1 passes over the launch just found, so a match means that something
  // was launched after the scene.
  EXPECT_EQ(err.find("LevelManager: launching", scene + 1), std::string::npos) << "the scene was left\n" << err;
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  const int level = std::stoi(profile->Get("soundlevel", 0, "-1"));
  EXPECT_GT(level, 400);
  EXPECT_LT(level, 600);
  // The pause screen is up again: its Options button's light face.
  ASSERT_TRUE(pause.Ok()) << err;
  EXPECT_GT(pause.Count(TRect(330, 435, 470, 462), Bright(150)), 200);
}

TEST_F(MenusTest, TheCreditsHeaderMovesUpAsTimePasses) {
  // The saved game is the credits script itself, so Play leads straight to it.
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", "scripts/credits.lua", 0}}));
  TInputScript input = Input();
  AtMenu(input).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("scripts/credits.lua shown");
  input.Move(10, 590).Wait(1000).Shot("early").Wait(3000).Shot("later");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame early = WaitForFrame("early"), later = WaitForFrame("later");
  ASSERT_TRUE(early.Ok() && later.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // The header colour, (255, 200, 60), in the centre column.
  auto header = [](const testsupport::TRgb& c) { return c.r > 200 && c.g > 140 && c.g < 230 && c.b < 130; };
  TRect first = early.Extent(TRect(40, 0, 760, 600), header);
  TRect second = later.Extent(TRect(40, 0, 760, 600), header);
  // Without this check an empty extent could make the comparison of the tops meaningless.
  ASSERT_GT(first.Height(), 5) << "no header seen";
  ASSERT_GT(second.Height(), 5) << "no header seen later";
  // y grows downwards, so a smaller top is higher up: a header first seen at 300 must be above 280
  // three seconds later.
  EXPECT_LT(second.top, first.top - 20);
}

TEST_F(MenusTest, InDeveloperModeTheCornerPressOpensTheDeveloperMenuWhoseLinkTwelveIsOptions) {
  mSettings["cheatmode"] = "1";
  TInputScript input = Input();
  // The two clicks straddle the corner's left edge: x 760 must do nothing, x 761 must open the
  // menu. The mark between them goes to the log, so a launch caused by the first click would come
  // before it and fail the order check.
  AtMenu(input).Click(760, 561).Wait(600).Mark("not yet").Click(761, 561).Until("scripts/demomenu.lua shown");
  input.Wait(200).Click(e2etest::DemoLink(12).x, e2etest::DemoLink(12).y).Until("scripts/options.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::string err = Run().Err();
  size_t notYet = err.find("not yet");
  size_t demo = err.find("LevelManager: launching scripts/demomenu.lua");
  ASSERT_NE(notYet, std::string::npos) << err;
  ASSERT_NE(demo, std::string::npos) << err;
  EXPECT_GT(demo, notYet);
  // Searched from the developer menu's launch on, so the options must have been opened after it.
  EXPECT_NE(err.find("LevelManager: launching scripts/options.lua", demo), std::string::npos) << err;
}

}  // namespace
