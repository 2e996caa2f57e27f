// ctest-labels: game;display
// The sample hidden-object scenes played through the real program: the
// object list, finding every object, a combo chain, the collectibles, the
// end of the scene and what it saves; misses and the exhausted heroine; the
// HUD's journal, portrait and battery buttons; the timed scene's countdown;
// and the result screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"

namespace {

using testsupport::Dark;
using e2etest::Count;
using e2etest::Find;
using testsupport::Like;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

constexpr const char* kScene = "hog_sample01";
// The result dialog's left button (scripts/minigameover.lua).
const TPoint kDialogLeft(290, 400);

// Centres of the first scene's objects (data/sample/hiddenscenes.py).
struct Spot {
  int x, y;
};
const Spot kLamp{80, 90}, kCamera{200, 80}, kNotebook{330, 100}, kCup{740, 200}, kHat{90, 250};
const Spot kClock{350, 250}, kGlasses{480, 300}, kLetter{600, 280}, kBadge{100, 400}, kFilm{250, 390};
const Spot kStamp{400, 400}, kKeys[] = {{220, 260}, {700, 380}}, kPens[] = {{460, 90}, {560, 160}, {660, 90}};
const Spot kBattery{520, 420}, kBell{30, 180};
// The extras (data/sample/hiddenextras.py): the inventory item, the lock box
// that holds the ring, the doors between the rooms, the drawer, and the safe
// that holds the photograph; the HUD's inventory tab and first slot.
const Spot kScrewdriver{160, 170}, kLockbox{530, 230}, kDoor{770, 300}, kDoorBack{30, 300}, kDrawer{300, 200};
const Spot kSafe{500, 200}, kInventoryTab{397, 516}, kFirstSlot{295, 560};
// The tones of the congratulation, the penalty loop and the countdown
// (data/sample/hiddenscenes.py).
constexpr double kCongratulationHz = 523, kPenaltyHz = 120, kCountdownHz = 440;
// Wall with nothing on it.
const Spot kEmpty{420, 180};
// The HUD's hint bulb, battery, portrait and journal buttons; the journal's
// Continue (scripts/recap.lua).
const Spot kHintBulb{53, 495}, kBatteryButton{53, 553}, kPortrait{754, 506}, kJournalButton{678, 555};
const Spot kJournalContinue{700, 26};
const TRgb kBulbLit{255, 230, 80}, kBulbDark{90, 90, 70};
// The hub's bathroom opens with a thought, a bubble above the portrait.
constexpr const char* kOpeningThought = "Feedback: thought thought_hog_odettebathroomclean01_00";
const TRect kThoughtBubble(560, 380, 740, 470);

// The list's cells: 98 x 22 from (229, 535), four to a row.
TRect Cell(int index) {
  const int x = 229 + (index % 4) * 98, y = 535 + (index / 4) * 22;
  return TRect(x, y, x + 98, y + 22);
}

constexpr double kAudible = testsupport::TWaveFile::kAudible;

class HiddenSceneTest : public testsupport::TGameTest {
 protected:
  // A player whose saved game is the level, in chapter 1: Play on the main
  // menu opens it.
  bool SeedPlayer(const std::string& level, const std::string& batteries = "0") {
    return SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0}, {"curchapter", "1", 0},
                        {"num_battery", batteries, 0}});
  }
  // Play, then the scene once it is set up.
  static TInputScript& Play(TInputScript& input) {
    return input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("STATE room_id=0").Wait(800);
  }
  static TInputScript& Find(TInputScript& input, const Spot& at) { return input.Click(at.x, at.y).Wait(150); }
  // The width of the dark text in a list cell (short of the next cell's
  // pencil stroke, which starts 2 pixels before it).
  static int TextWidth(const TFrame& frame, int cell) {
    TRect area = Cell(cell);
    area.right -= 6;
    TRect extent = frame.Extent(area, Dark(70));
    return extent.right - extent.left;
  }
  int ProfileInt(const testsupport::TProfileDump& profile, const std::string& key) {
    return std::stoi(profile.Get(key, 0, "-1"));
  }
  static TRect Around(const Spot& at, int half) { return TRect(at.x - half, at.y - half, at.x + half, at.y + half); }
  // Lit and dark pixels of the hint bulb: a full meter is lit all over.
  static int BulbLit(const TFrame& frame) { return frame.Count(Around(kHintBulb, 9), Like(kBulbLit, 30)); }
  static int BulbDark(const TFrame& frame) { return frame.Count(Around(kHintBulb, 9), Like(kBulbDark, 20)); }
};

TEST_F(HiddenSceneTest, FindingEveryObjectEndsTheSceneAndSavesItsScores) {
  mCaptureSound = true;
  ASSERT_TRUE(SeedPlayer(kScene));
  TInputScript input = Input();
  Play(input).Shot("start");
  // The lamp: its found animation, the pencil stroke, and the waiting Letter
  // moving into the lamp's cell.
  input.Click(kLamp.x, kLamp.y).Wait(120).Shot("stroke").Wait(200).Shot("lamp_found");
  input.Until("HiddenList: 15 names left").Wait(1500).Shot("lamp_gone");
  for (const Spot& spot : {kCamera, kNotebook, kCup, kHat, kClock}) Find(input, spot);
  // One key: "Key x 2" becomes "Key".
  Find(input, kKeys[0]).Wait(300).Shot("one_key");
  Find(input, kKeys[1]);
  // The three pens in one drag.
  input.Move(kPens[0].x, kPens[0].y).Wait(60).Down(kPens[0].x, kPens[0].y).Move(510, 125);
  input.Move(kPens[1].x, kPens[1].y).Move(610, 125).Move(kPens[2].x, kPens[2].y).Move(700, 60).Up(700, 60);
  input.Until("end-status=ConnectTheDotsExit").Wait(200);
  // The collectibles.
  Find(input, kBattery).Wait(1500);
  Find(input, kBell).Wait(600);
  // The screwdriver opens the lock box, which held the ring; behind the door
  // the drawer holds the safe, which holds the photograph and its popup.
  input.Click(kScrewdriver.x, kScrewdriver.y).Wait(2500).Click(kInventoryTab.x, kInventoryTab.y).Wait(200);
  input.Click(kFirstSlot.x, kFirstSlot.y).Wait(100).Move(kLockbox.x, kLockbox.y).Wait(100).Click(kLockbox.x, kLockbox.y);
  input.Until("HiddenView: hog_ring revealed").Wait(600);
  Find(input, kLockbox).Click(kDoor.x, kDoor.y).Until("STATE room_id=1").Wait(300);
  input.Move(kDrawer.x, kDrawer.y).Wait(100).Click(kDrawer.x, kDrawer.y).Until("HiddenView: hog_safe revealed").Wait(300);
  input.Move(kSafe.x, kSafe.y).Wait(100).Click(kSafe.x, kSafe.y).Until("HiddenView: hog_photo revealed").Wait(600);
  input.Click(kSafe.x, kSafe.y).Until("STATE hog_trigger=1").Wait(300).Click(400, 420).Until("STATE hog_trigger=0");
  input.Wait(200).Click(kDoorBack.x, kDoorBack.y).Until("STATE room_id=0").Wait(300);
  for (const Spot& spot : {kGlasses, kLetter, kBadge, kFilm}) Find(input, spot);
  input.Click(kStamp.x, kStamp.y).Mark("last").Until("HiddenView: all found, congratulating").Mark("congratulation");
  input.Until("HiddenGameOver: the").Wait(300).Shot("result");
  ASSERT_TRUE(Start(input));

  TFrame start = WaitForFrame("start");
  ASSERT_TRUE(start.Ok()) << Run().Err();
  // The first cell's text starts at (229, 535); the Key entry (seventh) is
  // wider while it reads "Key x 2" than once it reads "Key".
  TRect first = start.Extent(Cell(0), Dark(70));
  EXPECT_GE(first.left, 229);
  EXPECT_LE(first.left, 233);
  EXPECT_GE(first.top, 535);
  EXPECT_LE(first.top, 545);
  EXPECT_EQ(start.Count(TRect(0, 601, 800, 600), Dark(70)), 0);
  // The pencil stroke runs along the middle of the entry's text.
  TFrame stroke = WaitForFrame("stroke");
  ASSERT_TRUE(stroke.Ok());
  const TRect strokeRow(229, 544, 262, 547);
  EXPECT_GT(stroke.Count(strokeRow, Dark(70)), start.Count(strokeRow, Dark(70)) + 20);
  TFrame lampFound = WaitForFrame("lamp_found");
  TFrame lampGone = WaitForFrame("lamp_gone");
  ASSERT_TRUE(lampGone.Ok()) << Run().Err();
  // While it is found the lamp still shows, fading; then it is gone. Its
  // sparkles, at random places, can cover a third of its shade's true colour.
  const TRect lamp(kLamp.x - 20, kLamp.y - 20, kLamp.x + 20, kLamp.y + 20);
  const TRgb lampColour{60, 150, 90};  // its shade (data/sample/things.py)
  EXPECT_GT(start.Count(lamp, Like(lampColour, 25)), 40);
  EXPECT_GT(start.Count(lamp, Like(lampColour, 80)), 300);
  EXPECT_GT(lampFound.Count(lamp, Like(lampColour, 80)), 50);
  EXPECT_EQ(lampGone.Count(lamp, Like(lampColour, 25)), 0);
  // "Letter" now fills the first cell, wider than "Lamp" was.
  EXPECT_GT(TextWidth(lampGone, 0), TextWidth(start, 0));
  TFrame oneKey = WaitForFrame("one_key");
  ASSERT_TRUE(oneKey.Ok());
  EXPECT_LT(TextWidth(oneKey, 6) + 15, TextWidth(start, 6));

  // The next level is the result screen: its figures and the gold medal.
  TFrame result = WaitForFrame("result", 120);
  ASSERT_TRUE(result.Ok()) << Run().Err();
  EXPECT_GT(result.Count(TRect(372, 144, 428, 200), Like({230, 190, 40}, 30)), 1500);
  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());

  // The list counted down from 16 names to none.
  for (int left = 15; left >= 0; --left)
    EXPECT_EQ(Count(log, "HiddenList: " + std::to_string(left) + " names left"), 1) << left;
  EXPECT_EQ(Count(log, "STATE num_missclick=1"), 0);
  // The chain: three at once, and the power reserve up by 1.1225^3 - 1.
  const int chainEnd = ::Find(log, "end-status=ConnectTheDotsExit");
  ASSERT_GE(chainEnd, 0);
  EXPECT_GE(::Find(log, "HiddenView: a chain of 3 raises the power reserve from 0.0000 to 0.4144"), 0);
  const int combo = ::Find(log, "STATE Combo=3");
  ASSERT_GE(combo, 0);
  EXPECT_GE(::Find(log, "STATE ItemType=hog_pen", combo), 0);
  int foundBefore = -1;
  for (int i = combo; i >= 0 && foundBefore < 0; --i)
    if (log[size_t(i)].rfind("STATE num_found=", 0) == 0) foundBefore = std::stoi(log[size_t(i)].substr(16));
  EXPECT_EQ(foundBefore, 8 + 3);  // eight finds before the chain, then three
  EXPECT_EQ(Count(log, "STATE begin-status=SearchVenueExit"), 1);
  for (const char* shown : {"timeinfo shows 03 : 07", "bellinfo shows 4/6", "totalscore shows 40000", "the gold medal shows"})
    EXPECT_EQ(Count(log, std::string("HiddenGameOver: ") + shown), 1) << shown;
  EXPECT_GE(::Find(log, "STATE EndState=0"), 0);

  // The last find: once its found animation is over (1.6 s of play), the
  // congratulation (its own 523 Hz tone) plays, once. The play is read on
  // the game's clock; the sound is placed by the line that starts it, since
  // a busy machine can make the capture run late and then catch up, which
  // moves every sound by up to a few tenths of a second against the marks.
  auto last = WaitForMark("last");
  auto congratulation = WaitForMark("congratulation");
  ASSERT_TRUE(last && congratulation);
  // (The mark sees the frame before the click is taken: a step either way.)
  EXPECT_GE(congratulation->gameMs - last->gameMs, 1600u - 2 * 16);
  EXPECT_LE(congratulation->gameMs - last->gameMs, 1600u + 5 * 16);
  testsupport::TWaveFile sound = Sound();
  EXPECT_LT(sound.ToneRms(kCongratulationHz, last->soundSeconds + 0.6, congratulation->soundSeconds - 0.4), kAudible);
  EXPECT_GT(sound.LoudestTone(kCongratulationHz, congratulation->soundSeconds - 0.4, congratulation->soundSeconds + 8),
            kAudible);

  auto profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(ProfileInt(*profile, kScene), 1);
  EXPECT_EQ(ProfileInt(*profile, "activity_completed"), 1);
  const int chapterTime = ProfileInt(*profile, "time_chapter_1");
  EXPECT_GT(chapterTime, 5000);
  EXPECT_EQ(chapterTime % 1000, 0);
  EXPECT_EQ(ProfileInt(*profile, "combo_chapter_1"), 3);
  EXPECT_EQ(ProfileInt(*profile, "num_reserve"), 414);
  EXPECT_EQ(ProfileInt(*profile, std::string(kScene) + "_progress"), -1);
  EXPECT_EQ(ProfileInt(*profile, std::string(kScene) + "_battery_17"), 1);
  EXPECT_EQ(ProfileInt(*profile, "num_battery"), 1);
  EXPECT_EQ(ProfileInt(*profile, "num_bell"), 1);
  // The bell's key is shared by the scene's variants (the code without its
  // last two digits).
  EXPECT_EQ(ProfileInt(*profile, "hog_sample_bell_19"), 1);
}

TEST_F(HiddenSceneTest, MissesPutTheHeroineToSleepAndTheHintShowsTheMagnifier) {
  mCaptureSound = true;
  ASSERT_TRUE(SeedPlayer(kScene));
  TInputScript input = Input();
  Play(input).Click(kEmpty.x, kEmpty.y).Wait(100).Shot("cross");
  for (int i = 1; i < 5; ++i) input.Click(kEmpty.x + 15 * i, kEmpty.y);
  input.Until("STATE num_missclick=5").Move(300, 200).Wait(100).Shot("asleep").Mark("asleep");
  // Asleep, the camera is not found; once she wakes up it is.
  input.Click(kCamera.x, kCamera.y).Wait(5000).Mark("awake").Shot("awake").Click(kCamera.x, kCamera.y);
  input.Until("STATE num_found=1").Wait(1800);
  // The hint: the list focuses its first entry, the lamp, for 3 s.
  input.Click(53, 495).Wait(1000).Shot("hint").Wait(2500).Shot("hint_over");
  ASSERT_TRUE(Start(input));

  TFrame cross = WaitForFrame("cross");
  ASSERT_TRUE(cross.Ok()) << Run().Err();
  const TRgb red{230, 30, 30};
  EXPECT_GT(cross.Count(TRect(kEmpty.x - 16, kEmpty.y - 16, kEmpty.x + 16, kEmpty.y + 16), Like(red, 40)), 40);
  TFrame asleep = WaitForFrame("asleep");
  ASSERT_TRUE(asleep.Ok()) << Run().Err();
  EXPECT_GT(asleep.Count(TRect(280, 176, 320, 224), Like({255, 255, 255}, 10)), 20);
  TFrame awake = WaitForFrame("awake");
  ASSERT_TRUE(awake.Ok());
  EXPECT_EQ(awake.Count(TRect(280, 176, 320, 224), Like({255, 255, 255}, 10)), 0);
  TFrame hint = WaitForFrame("hint", 90);
  TFrame hintOver = WaitForFrame("hint_over");
  ASSERT_TRUE(hintOver.Ok()) << Run().Err();
  const TRect glass(kLamp.x - 10, kLamp.y - 20, kLamp.x + 40, kLamp.y + 45);
  const TRgb gold{250, 230, 120};
  EXPECT_GT(hint.Count(glass, Like(gold, 12)), 60);
  EXPECT_EQ(hintOver.Count(glass, Like(gold, 12)), 0);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  // The camera was found once, after she woke up.
  EXPECT_EQ(Count(log, "STATE num_found=1"), 1);
  EXPECT_GT(::Find(log, "STATE num_found=1"), ::Find(log, "event script: mark awake"));
  EXPECT_EQ(Count(log, "STATE num_missclick=6"), 0);
  EXPECT_EQ(Count(log, "STATE hintused=1"), 1);
  // The penalty loop sounds while she sleeps, and stops when she wakes.
  auto slept = WaitForMark("asleep");
  auto woke = WaitForMark("awake");
  ASSERT_TRUE(slept && woke);
  testsupport::TWaveFile sound = Sound();
  EXPECT_GT(sound.ToneRms(kPenaltyHz, slept->soundSeconds + 0.5, slept->soundSeconds + 4.0), kAudible);
  EXPECT_LT(sound.ToneRms(kPenaltyHz, woke->soundSeconds + 0.5, woke->soundSeconds + 1.5), kAudible);
}

// The journal over the scene shows the scene's hint meter (full: no hint
// used yet) and batteries, its own battery button disabled; Continue
// returns to the scene, which plays on.
TEST_F(HiddenSceneTest, TheHudsJournalButtonOpensTheJournalWithTheScenesMeterAndBatteries) {
  ASSERT_TRUE(SeedPlayer(kScene, "2"));
  TInputScript input = Input();
  Play(input).Move(kEmpty.x, kEmpty.y).Wait(200).Shot("scene");
  input.Click(kJournalButton.x, kJournalButton.y).Until("STATE recap=1").Move(400, 300).Wait(600).Shot("journal");
  input.Click(kJournalContinue.x, kJournalContinue.y).Until("STATE recap=0").Wait(300);
  input.Click(kLamp.x, kLamp.y).Until("STATE num_found=1").Mark("played on");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("event script: mark played on", 90)) << Run().Err();
  TFrame scene = WaitForFrame("scene"), journal = WaitForFrame("journal");
  ASSERT_TRUE(scene.Ok() && journal.Ok()) << Run().Err();

  // The scene's bulb is lit; the journal's mirrors it instead of showing
  // an empty meter of its own.
  EXPECT_GT(BulbLit(scene), 150);
  EXPECT_GT(BulbLit(journal), 150);
  EXPECT_LT(BulbDark(journal), 20);
  // The journal's battery shows the grey picture of a disabled button.
  EXPECT_GT(journal.Count(Around(kBatteryButton, 10), Like({110, 110, 110}, 12)), 100);
  EXPECT_EQ(journal.Count(Around(kBatteryButton, 10), Like({70, 200, 80}, 30)), 0);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  EXPECT_EQ(Count(log, "RecapView: the display shows the scene's hint meter 1.000 and 2 batteries"), 1);
  EXPECT_GE(::Find(log, "STATE num_found=1", ::Find(log, "STATE recap=0")), 0);
}

// A thought that has faded comes back with a click on the portrait: the
// hub's bathroom (the first scene's layout) opens with one.
TEST_F(HiddenSceneTest, TheHudsPortraitShowsTheLastThoughtAgain) {
  ASSERT_TRUE(SeedPlayer("hog_odettebathroomclean01"));
  TInputScript input = Input();
  input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  input.Until(kOpeningThought).Wait(1500).Shot("thought");
  // The next press sends the thought away.
  input.Click(kEmpty.x, kEmpty.y).Wait(1500).Shot("gone");
  input.Click(kPortrait.x, kPortrait.y).Wait(1500).Shot("again");
  ASSERT_TRUE(Start(input));
  TFrame thought = WaitForFrame("thought"), gone = WaitForFrame("gone"), again = WaitForFrame("again");
  ASSERT_TRUE(thought.Ok() && gone.Ok() && again.Ok()) << Run().Err();

  const auto bubble = testsupport::Bright(235);
  EXPECT_GT(thought.Count(kThoughtBubble, bubble), 1000);
  EXPECT_LT(gone.Count(kThoughtBubble, bubble), 100);
  EXPECT_NEAR(again.Count(kThoughtBubble, bubble), thought.Count(kThoughtBubble, bubble), 200);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  EXPECT_EQ(Count(log, kOpeningThought), 2);
  EXPECT_EQ(Count(log, "STATE num_missclick=1"), 1) << "the portrait is no miss";
  EXPECT_EQ(Count(log, "STATE num_missclick=2"), 0);
}

// A battery refills the meter a hint emptied, and is spent only then: on a
// full meter the button only sounds its error.
TEST_F(HiddenSceneTest, TheHudsBatteryRefillsAnEmptiedHintMeterOnce) {
  mCaptureSound = true;
  ASSERT_TRUE(SeedPlayer(kScene, "2"));
  TInputScript input = Input();
  Play(input).Click(kHintBulb.x, kHintBulb.y).Until("STATE hintused=1").Move(kEmpty.x, kEmpty.y).Wait(500);
  input.Shot("emptied").Mark("battery").Click(kBatteryButton.x, kBatteryButton.y).Until("STATE battery_used=1");
  input.Move(kEmpty.x, kEmpty.y).Wait(600).Shot("refilled").Mark("full").Click(kBatteryButton.x, kBatteryButton.y);
  input.Wait(700).Mark("refused").Click(kHintBulb.x, kHintBulb.y).Until("STATE hintused=2").Mark("second hint");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("event script: mark second hint", 90)) << Run().Err();
  TFrame emptied = WaitForFrame("emptied"), refilled = WaitForFrame("refilled");
  ASSERT_TRUE(emptied.Ok() && refilled.Ok()) << Run().Err();
  EXPECT_GT(BulbDark(emptied), 150);
  EXPECT_GT(BulbLit(refilled), 150);

  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());
  EXPECT_EQ(Count(log, "STATE battery_used=1"), 1);
  EXPECT_EQ(Count(log, "STATE battery_used=2"), 0);
  auto battery = WaitForMark("battery"), full = WaitForMark("full"), refused = WaitForMark("refused");
  ASSERT_TRUE(battery && full && refused);
  testsupport::TWaveFile sound = Sound();
  constexpr double kBatteryHz = 950, kErrorHz = 300;
  EXPECT_GT(sound.LoudestTone(kBatteryHz, battery->soundSeconds, full->soundSeconds), kAudible);
  EXPECT_LT(sound.LoudestTone(kErrorHz, battery->soundSeconds, full->soundSeconds), kAudible);
  EXPECT_GT(sound.LoudestTone(kErrorHz, full->soundSeconds, refused->soundSeconds), kAudible);
  // The spent battery is gone from the profile at once.
  auto profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(ProfileInt(*profile, "num_battery"), 1);
}

TEST_F(HiddenSceneTest, TheTimedSceneCountsDownAndEndsAtTimeOut) {
  mCaptureSound = true;
  ASSERT_TRUE(SeedPlayer("hog_sample02"));
  TInputScript input = Input();
  input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  for (const char* digit : {"3", "2", "1"})
    input.Until(std::string("HiddenView: the intro shows ") + digit + " at").Mark(std::string("digit") + digit);
  // The result dialog says the time is up; its button plays the scene again.
  input.Until("STATE EndState=1").Until("MiniGameOver: lost mode").Wait(600).Shot("time up");
  input.Click(kDialogLeft.x, kDialogLeft.y).Until("LevelManager: launching hog_sample02");
  input.Until("HiddenView: the intro shows");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LevelManager: launching scripts/mainmenu.lua (", 120)) << Run().Err();
  ASSERT_TRUE(WaitForLine("MiniGameOver: lost mode, text hog_timeup", 120)) << Run().Err();
  ASSERT_TRUE(WaitForLine("LevelManager: launching hog_sample02 (", 120)) << Run().Err();
  ASSERT_TRUE(WaitForLine("HiddenView: the intro shows", 120)) << Run().Err();
  Run().Signal(SIGTERM);
  WaitForExit();
  const std::vector<std::string> log = e2etest::LogLines(Run().Err());
  SCOPED_TRACE(Run().Err());

  // The banner's texts at their times: the opening line from 5000 ms left,
  // the digits each second, the closing line in the last second.
  struct {
    const char* text;
    int from, to;
  } const steps[] = {{"Find them before the time is up!", 4000, 5000}, {"3", 3000, 3999}, {"2", 2000, 2999},
                     {"1", 1000, 1999}, {"Go!", 1, 999}};
  int at = 0;
  for (const auto& step : steps) {
    const std::string prefix = std::string("HiddenView: the intro shows ") + step.text + " at ";
    at = ::Find(log, prefix, at);
    ASSERT_GE(at, 0) << step.text;
    const int left = std::stoi(log[size_t(at)].substr(log[size_t(at)].find(" at ") + 4));
    EXPECT_GE(left, step.from) << step.text;
    EXPECT_LE(left, step.to) << step.text;
  }
  // Five texts before the time ran out (the scene played again shows them anew).
  const int lost = ::Find(log, "MiniGameOver: lost mode");
  ASSERT_GE(lost, 0);
  EXPECT_EQ(Count(std::vector<std::string>(log.begin(), log.begin() + lost), "HiddenView: the intro shows"), 5);
  // The countdown sound (its own 440 Hz tone) with each digit, three times.
  testsupport::TWaveFile sound = Sound();
  double previous = -1;
  for (const char* digit : {"3", "2", "1"}) {
    auto mark = WaitForMark(std::string("digit") + digit);
    ASSERT_TRUE(mark) << digit;
    EXPECT_GT(sound.LoudestTone(kCountdownHz, mark->soundSeconds - 0.1, mark->soundSeconds + 0.2), kAudible) << digit;
    // Quiet between two digits.
    if (previous >= 0) { EXPECT_LT(sound.ToneRms(kCountdownHz, previous + 0.35, mark->soundSeconds - 0.3), kAudible); }
    previous = mark->soundSeconds;
  }
  EXPECT_EQ(Count(log, "STATE num_found=1"), 0);
  EXPECT_GE(::Find(log, "STATE EndState=1"), 0);
  // The dialog's text, light on its panel; the scene is not completed.
  TFrame up = WaitForFrame("time up");
  ASSERT_TRUE(up.Ok());
  EXPECT_GT(up.Count(TRect(190, 210, 610, 330), testsupport::Bright(200)), 100) << "the time-up text";
  auto profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_NE(profile->Get("hog_sample02", 0), "1");
}

}  // namespace
