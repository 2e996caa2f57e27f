// The gallery (tools/gallery): chapter 1 played through the real program on
// the repo's data with the end-to-end harness, one shot of every screen and
// of every mini-game state worth seeing, written as NN-name.ppm into the
// folder ODETTE_GALLERY_DIR names (tools/gallery makes PNGs of them and the
// contact sheet). Not a test: it asserts only that each run got through.
//
// Three runs: a new player from the main menu to the hub's hidden-object
// scenes; from the hub (a seeded profile, as the playthrough's second
// stretch) the mini-games, journal, tally, closing cut-scene and credits;
// and what a player meets beside the chapter's line (the pause screen, the
// guard at the door and the caught screen, the developer menu).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/chaptermoves.h"
#include "e2e/chapterplaces.h"
#include "e2e/mainmenu.h"
#include "support/e2e_fixture.h"

namespace {

using testsupport::TInputScript;

// An unset variable and an empty one are treated alike: both give the gallery folder under the
// build directory.
std::string GalleryFolder() {
  const char* folder = std::getenv("ODETTE_GALLERY_DIR");
  return folder && *folder ? folder : std::string(ODETTE_BUILD_DIR) + "/gallery";
}

// Where the chapter's screens take their clicks (tests/e2e/chapterplaces.h).
using e2etest::kCreate;
using e2etest::kCreditsBack;
using e2etest::kFirstSlot;
using e2etest::kHint;
using e2etest::kHubExit;
using e2etest::kHudMenu;
using e2etest::kInventoryTab;
using e2etest::kJournalContinue;
using e2etest::kNameField;
using e2etest::kNewsroom;
using e2etest::kOk;
using e2etest::kRooms;
using e2etest::kTallyContinue;
const TPoint kTally = e2etest::kTallyPlace;
// The values are indexes into kRooms, from kFlat at 0 to kStory at 12, so the order must stay that
// of the table. A room put in the middle shifts all that follow.
enum ERoom { kFlat, kOffice, kEquipment, kPour, kShake, kExpose, kTorn, kAlley, kNightOffice, kHeadline,
             kPersuasion, kWordSearch, kStory };
// The flat's finds, its extras and the other scenes' finds.
const std::vector<TPoint> kFlatFinds = {{80, 90},   {200, 80},  {330, 100}, {460, 90},  {560, 160}, {660, 90},
                                        {740, 200}, {90, 250},  {220, 260}, {700, 380}, {350, 250}, {480, 300},
                                        {600, 280}, {100, 400}, {250, 390}, {400, 400}, {520, 420}, {760, 60}};
// The first three are in the flat: the screwdriver opens the lockbox, and the door leads to the
// bathroom. The last is in the bathroom and leads back.
const TPoint kScrewdriver(160, 170), kLockbox(530, 230), kDoor(770, 300), kDoorBack(30, 300);
// Both are in the bathroom and depend on each other: a click on the drawer reveals the safe, and a
// click on the safe reveals the photo.
const TPoint kDrawer(300, 200), kSafe(500, 200);
const std::vector<TPoint> kOfficeFinds = {{200, 200}, {400, 150}, {600, 250}};
const std::vector<TPoint> kAlleyFinds = {{150, 160}, {420, 220}, {620, 330}, {300, 380}};
// The last test uses the first of these on its own, to set off the guard's footsteps.
const std::vector<TPoint> kNightFinds = {{200, 200}, {350, 150}, {500, 350}, {250, 400}};

// Each test writes its complete input as one script first and runs it with Play at the end, so
// nothing can react to a surprise on the way: every step waits for a log line or a fixed time. The
// numbers in the shot names run on through the three tests, 01 to 26, 27 to 52 and 53 to 57; a
// shot added in between means renumbering the later ones to keep the order.
class Gallery : public testsupport::TGameTest {
 protected:
  // The base set-up runs first. Making the folder does no harm when it exists already, which is
  // the case from the second test on.
  void SetUp() override {
    TGameTest::SetUp();
    std::filesystem::create_directories(GalleryFolder());
  }
  // Stands in for the fixture's Input(): the script is given the gallery folder.
  TInputScript Shots() const { return TInputScript(GalleryFolder()); }
  // Waits for the hub to be shown before it clicks, so it belongs after something that leads back
  // there, such as the end of a scene. It returns the script it was given, and the caller can go
  // on chaining waits for the room it opened.
  static TInputScript& Room(TInputScript& input, ERoom room) {
    input.Until("scripts/roomhub.lua shown").Wait(500);
    return input.Click(kRooms[room].x, kRooms[room].y);
  }
  // The pause after each click adds up: the flat's 18 finds take at least 2.7 s, the alley's four
  // 0.6 s.
  static TInputScript& Clicks(TInputScript& input, const std::vector<TPoint>& points) {
    for (const TPoint& at : points) input.Click(at.x, at.y).Wait(150);
    return input;
  }
  // Closing the window brings up a confirmation, and the click answers yes. Without it the program
  // would stay open and Play would wait until its limit.
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }
  // The exit code is the one check on the run. A script that gets stuck at a wait never reaches
  // its Quit and shows up here as a missing exit, with the log in the message.
  void Play(const TInputScript& input) {
    ASSERT_TRUE(Start(input));
    EXPECT_EQ(WaitForExit(600), 0) << Run().Err();
  }
};

TEST_F(Gallery, FromTheMainMenuToTheHubsHiddenObjectScenes) {
  TInputScript input = Shots();
  input.Until("scripts/mainmenu.lua shown").Wait(800).Shot("01-main-menu-no-player");
  // A player has to be made first: the name is typed into the field only after a click on it, and
  // the notice after Create is closed with its own OK.
  input.Click(e2etest::kMenuNewPlayer.x, e2etest::kMenuNewPlayer.y).Wait(500).Click(kNameField.x, kNameField.y);
  input.Type("Ann").Wait(200).Shot("02-new-player").Click(kCreate.x, kCreate.y).Wait(500).Click(kOk.x, kOk.y);
  input.Wait(500).Move(700, 560).Wait(300).Shot("03-main-menu");
  input.Click(e2etest::kMenuOptions.x, e2etest::kMenuOptions.y).Until("scripts/options.lua shown").Wait(400);
  input.Shot("04-options").Click(400, 500).Until("scripts/mainmenu.lua shown").Wait(400);
  input.Click(e2etest::kMenuHelp.x, e2etest::kMenuHelp.y).Wait(600).Shot("05-help").Key("Escape").Wait(400);
  input.Click(e2etest::kMenuHighscore.x, e2etest::kMenuHighscore.y).Until("scripts/achievementmenu.lua shown");
  input.Wait(600).Shot("06-achievements").Click(400, 260).Until("scripts/hiscore.lua shown").Wait(600);
  input.Shot("07-hiscores").Click(620, 540).Until("scripts/achievementmenu.lua shown").Wait(600).Click(400, 380);
  input.Until("scripts/mainmenu.lua shown").Wait(400);
  // A second into each cut-scene: its still is in.
  input.Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("Cutscene: showing").Wait(1000);
  input.Shot("08-intro-still");
  input.Until("ChapterView: 11 characters shown").Wait(300).Shot("09-chapter-card");
  input.Until("Newspapers: the page spins in").Wait(1200).Shot("10-front-page").Click(400, 300);
  // The story scene at its first step, Nadia slid in; its last step clicked on.
  input.Until("launching dia_nightdesk01").Until("scripts/storyscene.lua shown").Wait(700).Shot("11-story-scene");
  // The repeated waits count off the scene's steps, so the number of them has to follow the
  // scene's script; with one too few, the click below would come before the last step.
  input.Until("PROGRESS: N").Until("PROGRESS: N").Wait(200);
  input.Click(400, 300).Until("Cutscene: showing").Wait(1000).Shot("12-night-desk-still");
  input.Until("launching dia_nightdesk02").Until("PROGRESS: N").Until("PROGRESS: N").Until("PROGRESS: N");
  input.Wait(200).Shot("13-story-scene-2").Click(400, 300);
  input.Until("scripts/map.lua shown").Wait(300).Move(700, 120).Wait(200).Shot("14-map");
  input.Click(kNewsroom.x, kNewsroom.y).Until("scripts/roomhub.lua shown").Wait(500).Move(245, 190).Wait(300);
  input.Shot("15-hub");
  // Odette's flat and its bathroom, the screwdriver in the inventory.
  input.Click(kRooms[kFlat].x, kRooms[kFlat].y).Until("STATE room_id=0").Wait(800).Move(420, 200).Wait(200);
  input.Shot("16-flat");
  // The order is forced by the puzzle: the screwdriver must be in the inventory before its slot
  // can be clicked, and it has to be carried to the lockbox to reveal the ring. The ring is taken
  // with a second click on the same place before the door leads on.
  input.Click(kScrewdriver.x, kScrewdriver.y).Wait(2500).Click(kInventoryTab.x, kInventoryTab.y).Wait(300);
  input.Shot("17-flat-inventory").Click(kFirstSlot.x, kFirstSlot.y).Wait(100).Move(kLockbox.x, kLockbox.y);
  input.Wait(100).Click(kLockbox.x, kLockbox.y).Until("HiddenView: hog_ring revealed").Wait(600);
  input.Shot("18-flat-ring-revealed").Click(kLockbox.x, kLockbox.y).Wait(150).Click(kDoor.x, kDoor.y);
  input.Until("STATE room_id=1").Wait(500).Move(420, 100).Wait(200).Shot("19-bathroom");
  input.Move(kDrawer.x, kDrawer.y).Wait(100).Click(kDrawer.x, kDrawer.y).Until("HiddenView: hog_safe revealed");
  input.Move(kSafe.x, kSafe.y).Wait(100).Click(kSafe.x, kSafe.y).Until("HiddenView: hog_photo revealed").Wait(600);
  // The second click on the safe takes the photo it revealed. That raises the evidence popup,
  // which has to be closed, hog_trigger back at 0, before the door reacts to the next click.
  input.Shot("20-bathroom-photo-revealed").Click(kSafe.x, kSafe.y).Until("STATE hog_trigger=1").Wait(500);
  input.Shot("21-evidence-popup").Click(400, 420).Until("STATE hog_trigger=0").Wait(200);
  input.Click(kDoorBack.x, kDoorBack.y).Until("STATE room_id=0").Wait(300);
  // The flat's other finds are left until after the bathroom, because the scene ends with its last
  // find and goes back to the hub.
  Clicks(input, kFlatFinds).Until("launching rss_nightdesk");
  // The timed office, the alley's tutorial and the office at night.
  Room(input, kOffice).Until("HiddenView: the intro shows Go!").Shot("22-office-go").Wait(1200);
  input.Move(700, 420).Wait(200).Shot("23-office");
  Clicks(input, kOfficeFinds).Until("launching rss_nightdesk");
  Room(input, kAlley).Until("the popup tut_hog_ginjointalley01_welcome1 shows").Wait(600).Shot("24-alley-tutorial");
  input.Click(400, 200).Until("the popup tut_hog_ginjointalley01_welcome2 shows").Wait(600).Click(400, 200);
  // The finds come before the third welcome, 3 s after the first of them.
  input.Wait(300).Shot("25-alley");
  Clicks(input, kAlleyFinds).Until("launching rss_nightdesk");
  Room(input, kNightOffice).Until("STATE room_id=0").Wait(800).Move(420, 260).Wait(200).Shot("26-night-office");
  // The hub has to be on screen again before the window is closed.
  Clicks(input, kNightFinds).Until("launching rss_nightdesk").Until("scripts/roomhub.lua shown").Wait(500);
  Play(Quit(input));
}

TEST_F(Gallery, FromTheHubTheMiniGamesToTheCredits) {
  // The profile stands where the first test ends, so the two needn't run in order: the four
  // hidden-object scenes are marked as done and activity_completed is 4 to match. With curgame at
  // the hub, the menu's play button goes straight there.
  ASSERT_TRUE(SeedProfile({{"curuser", "0"},
                           {"name", "Ann", 0},
                           {"curgame", "rss_nightdesk", 0},
                           {"curchapter", "1", 0},
                           {"time_chapter_1", "13000", 0},
                           {"num_reserve", "5000", 0},
                           {"num_battery", "20", 0},
                           {"hog_odettebathroomclean01", "1", 0},
                           {"hog_editorsoffice01", "1", 0},
                           {"hog_ginjointalley01", "1", 0},
                           {"hog_editorsoffice02", "1", 0},
                           {"activity_completed", "4", 0}}));
  TInputScript input = Shots();
  input.Until("STATE MainMenuScreenTime=1").Wait(300).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  Room(input, kEquipment).Until("EquipmentView: loaded").Wait(300).Shot("27-equipment");
  input.Click(200, 200).Move(330, 230).Wait(200).Shot("28-equipment-carried").Click(450, 250).Click(200, 320);
  input.Click(450, 300).Until("EquipmentView: over").Wait(600).Shot("29-equipment-done");
  Room(input, kPour).Until("PhotoPourView: loaded").Wait(300).Shot("30-pour");
  e2etest::PourBothBottles(input).Shot("31-poured");
  Room(input, kShake).Until("PhotoShakeView: loaded").Wait(800).Shot("32-agitate");
  // The bottle is held and drawn along y 391 from x 407 in steps of 5, which makes 48 moves and
  // ends at 642; the release at 645 closes the stroke. The button must stay down all the way.
  input.Move(400, 440).Wait(50).Down(400, 440);
  for (int x = 407; x <= 645; x += 5) input.Move(x, 391);
  input.Up(645, 391).Until("PhotoShakeView: over").Shot("33-agitated");
  Room(input, kExpose).Until("PhotoExposeView: loaded").Wait(300).Move(600, 100).Wait(200).Shot("34-exposure");
  // The hints do the work of the puzzle here. The 800 ms before each give the one before it time
  // to finish.
  for (int hint = 0; hint < 3; ++hint) input.Wait(800).Click(kHint.x, kHint.y);
  input.Move(600, 100).Wait(1200).Shot("35-exposed").Click(36, 278).Until("TriggerPopups: popup 0 shown");
  input.Wait(500).Shot("36-exposure-popup").Click(400, 300);
  Room(input, kTorn).Until("TornPictureView: loaded").Move(400, 150).Wait(500).Shot("37-torn-photo");
  // One hint puts the torn photo together, which brings up the popup that the next click closes.
  input.Click(kHint.x, kHint.y).Until("TriggerPopups: popup 0 shown").Wait(500).Shot("38-torn-photo-whole");
  input.Click(400, 150);
  Room(input, kHeadline).Until("HeadlineView: loaded").Wait(300).Move(700, 300).Wait(200).Shot("39-headline");
  e2etest::SetTheHeadline(input).Wait(100).Shot("40-headline-set");
  Room(input, kPersuasion).Until("LineView: loaded").Wait(600).Shot("41-persuasion");
  e2etest::PersuadeTheChief(input).Wait(300).Shot("42-persuaded");
  Room(input, kWordSearch).Until("WordSearchView: loaded").Wait(300).Shot("43-word-search");
  e2etest::FindTheWords(input).Shot("44-word-search-found");
  Room(input, kStory).Until("WriteView: loaded");
  // The helper takes the first of the two story shots itself, in the middle of the writing, which
  // is why it is given the name.
  e2etest::WriteTheStory(input, "45-story-writing").Wait(600).Shot("46-story-written");
  input.Until("scripts/roomhub.lua shown").Wait(500).Move(700, 560).Wait(200).Shot("47-hub-done");
  input.Click(kHubExit.x, kHubExit.y).Until("RecapView: chapter").Wait(500).Shot("48-journal");
  input.Click(kJournalContinue.x, kJournalContinue.y).Until("scripts/map.lua shown").Wait(300).Move(700, 100);
  // The tally needs the long wait: the shot is meant to show it after its figures have come in.
  input.Wait(100).Shot("49-map-again").Click(kTally.x, kTally.y).Until("launching sco_nightdesk").Wait(7000);
  input.Shot("50-tally").Click(kTallyContinue.x, kTallyContinue.y).Until("Cutscene: showing").Wait(1000);
  input.Shot("51-outro-still");
  input.Until("scripts/credits.lua shown").Wait(1500).Shot("52-credits").Click(kCreditsBack.x, kCreditsBack.y);
  input.Until("scripts/mainmenu.lua shown").Wait(300);
  Play(Quit(input));
}

TEST_F(Gallery, ThePauseScreenTheGuardAndTheDeveloperMenu) {
  // Settings are read at the start of the program, so this has to come before Play. The developer
  // menu at the end depends on it.
  mSettings["cheatmode"] = "1";
  // With curgame at the night office, the play button opens that scene at once and neither the hub
  // nor the map is passed.
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", "hog_editorsoffice02", 0},
                           {"curchapter", "1", 0}}));
  TInputScript input = Shots();
  input.Until("STATE MainMenuScreenTime=1").Wait(600).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  input.Until("STATE room_id=0").Wait(800).Click(kHudMenu.x, kHudMenu.y).Until("STATE pause=1").Wait(400);
  input.Shot("53-pause").Key("r").Until("STATE pause=0").Wait(300);
  // One find is enough to bring the guard. After it the script does nothing more in the scene, so
  // the patrol runs on from the footsteps to the door and then to the caught screen.
  input.Click(kNightFinds[0].x, kNightFinds[0].y).Until("HiddenPatrol: footsteps step 1").Wait(400);
  input.Shot("54-night-office-footsteps").Until("HiddenPatrol: state 4").Wait(600).Shot("55-guard-at-the-door");
  input.Wait(3000).Shot("56-caught").Click(500, 400);
  input.Until("scripts/mainmenu.lua shown").Wait(600).Click(760, 561).Wait(600).Click(761, 561);
  input.Until("scripts/demomenu.lua shown").Wait(400).Shot("57-developer-menu");
  Play(Quit(input));
}

}  // namespace
