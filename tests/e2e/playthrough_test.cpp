// ctest-labels: game;display;sound
// Chapter 1 played through the real program on the repo's data, with
// injected input only, in two stretches: from an empty user folder Ann is
// made, plays the opening, the map and the hub's hidden-object scenes and
// quits at the hub; from there (her power reserve seeded: the photo
// puzzles' random starts are solved by hints) Play resumes the hub, whose
// mini-games, journal, map, score tally, closing cut-scene and credits
// follow. Each screen is checked
// in the log, a read-back and a tone of its own in the sound output; the
// profile and the hi-score file at the end.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "chaptermoves.h"
#include "chapterplaces.h"
#include "gamelog.h"
#include "hiscorefile.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using e2etest::Find;
using e2etest::StateWrites;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

using e2etest::kCreate;
using e2etest::kCreditsBack;
using e2etest::kHint;
using e2etest::kHubExit;
using e2etest::kJournalContinue;
using e2etest::kNameField;
using e2etest::kNewsroom;
using e2etest::kOk;
using e2etest::kTallyContinue;
const TPoint kTally = e2etest::kTallyPlace;
// The hub's room buttons (data/sample/chapter.py), in its order.
const TPoint kBathroom = e2etest::kRooms[e2etest::kFlatRoom], kEditorsOffice = e2etest::kRooms[e2etest::kOfficeRoom];
const TPoint kEquipment = e2etest::kRooms[e2etest::kEquipmentRoom], kPour = e2etest::kRooms[e2etest::kPourRoom];
const TPoint kShake = e2etest::kRooms[e2etest::kShakeRoom], kExpose = e2etest::kRooms[e2etest::kExposeRoom];
const TPoint kTornPhoto = e2etest::kRooms[e2etest::kTornRoom], kAlley = e2etest::kRooms[e2etest::kAlleyRoom];
const TPoint kPatrolOffice = e2etest::kRooms[e2etest::kNightOfficeRoom];
const TPoint kHeadline = e2etest::kRooms[e2etest::kHeadlineRoom], kPersuasion = e2etest::kRooms[e2etest::kPersuasionRoom];
const TPoint kWordSearch = e2etest::kRooms[e2etest::kWordSearchRoom], kStory = e2etest::kRooms[e2etest::kStoryRoom];
// The bathroom's objects (the sample scene of data/sample/hiddenscenes.py),
// each name's every copy; then the timed scene's three.
const std::vector<TPoint> kBathroomObjects = {
    {80, 90},   {200, 80},  {330, 100}, {460, 90},  {560, 160}, {660, 90},  {740, 200},
    {90, 250},  {220, 260}, {700, 380}, {350, 250}, {480, 300}, {600, 280}, {100, 400},
    {250, 390}, {400, 400}};
const std::vector<TPoint> kBatteries = {{520, 420}, {760, 60}};
// Its extras (data/sample/hiddenextras.py): the screwdriver, the lock box
// that holds the ring, the doors between the rooms, the drawer and the safe
// that holds the photograph; the HUD's inventory tab and first slot.
const TPoint kScrewdriver(160, 170), kLockbox(530, 230), kDoor(770, 300), kDoorBack(30, 300), kDrawer(300, 200);
const TPoint kSafe(500, 200), kInventoryTab(397, 516), kFirstSlot(295, 560);
const std::vector<TPoint> kOfficeObjects = {{200, 200}, {400, 150}, {600, 250}};
// The tutorial scene's and the sneaking scene's (data/sample/patrolscenes.py).
const std::vector<TPoint> kAlleyObjects = {{150, 160}, {420, 220}, {620, 330}, {300, 380}};
const std::vector<TPoint> kPatrolObjects = {{200, 200}, {350, 150}, {500, 350}, {250, 400}};

// Tones of the sample data: the first story scene's voice, the
// congratulation, the timed scene's countdown, an equipment part placed,
// the torn photo room's clock and the tally's counting loop.
constexpr double kVoiceHz = 200, kCongratulationHz = 523, kCountdownHz = 440, kPlaceHz = 2350;
constexpr double kClockHz = 660, kTallyLoopHz = 523;
// The tutorial popup's chime and the patrol's alert.
constexpr double kPopupHz = 1320, kAlertHz = 1650;
// The persuasion's right word, the word search's band and the story's
// notebook sliding in (data/sample/headline.py, wordsearch.py,
// storywriting.py).
constexpr double kCorrectHz = 8225, kBandHz = 6350, kSlideHz = 7975;
const double kToneLevel = 0.01;

// Every level of the chapter whose screen marks it completed, in play order
// (the chapter card, the front page, the map, the journal and the tally
// record other keys).
const std::vector<std::string> kCompletedLevels = {
    "cut_intro01",         "dia_nightdesk01",     "snc_nightdesk01",   "dia_nightdesk02",
    "hog_odettebathroomclean01", "hog_editorsoffice01", "mag_nightdesk01", "pd1_nightdesk01",
    "pd2_nightdesk01",     "pd3_nightdesk01",     "tpg_NewspaperAffair", "hog_ginjointalley01",
    "hog_editorsoffice02", "hlg_nightdesk01",     "plg_ChiefPruitt",   "wsg_Wendell",
    "swg_Breakfast",       "rss_nightdesk",       "cut_outro01"};

TInputScript& InHub(TInputScript& input) { return input.Until("scripts/roomhub.lua shown").Wait(500); }
// The window's close box and the quit confirmation's Yes.
TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }

class PlaythroughTest : public testsupport::TGameTest {
 protected:
  std::vector<std::string> Lines() { return e2etest::LogLines(Run().Err()); }
  // The loudest the tone is over any 0.1 s between two marks of the run.
  double Loudest(double hz, const char* from, const char* to) {
    auto a = WaitForMark(from), b = WaitForMark(to);
    if (!a || !b) return -1;
    return Sound().LoudestTone(hz, a->soundSeconds, b->soundSeconds);
  }
  // The log has the launches in this order.
  static void ExpectLaunches(const std::vector<std::string>& lines, const std::vector<std::string>& levels) {
    int at = 0;
    for (const std::string& level : levels) {
      at = Find(lines, "LevelManager: launching " + level + " (", at);
      ASSERT_GE(at, 0) << level << " not launched in order";
    }
  }
  // A game screen's report ran once it was won: its EndState was 0 before
  // its begin-status.
  static void ExpectWonReport(const std::vector<std::string>& lines, const std::string& level,
                              const std::string& report) {
    const int venue = Find(lines, "STATE Venue=" + level);
    ASSERT_GE(venue, 0) << level;
    const int begin = Find(lines, "STATE begin-status=" + report, venue);
    ASSERT_GE(begin, 0) << level;
    EXPECT_GE(Find(lines, "STATE end-status=" + report, begin), 0) << level;
    std::vector<std::string> ends =
        StateWrites(std::vector<std::string>(lines.begin() + venue, lines.begin() + begin), "EndState");
    ASSERT_FALSE(ends.empty()) << level;
    EXPECT_EQ(ends.back(), "0") << level << " won";
  }
  // A colour at a point of a shot.
  struct Seen {
    const char* shot;
    TPoint at;
    TRgb colour;
  };
  void ExpectSeen(int tolerance, std::initializer_list<Seen> seen) {
    for (const Seen& one : seen) {
      TFrame frame = WaitForFrame(one.shot);
      ASSERT_TRUE(frame.Ok()) << one.shot;
      const TRgb at = frame.At(one.at.x, one.at.y);
      EXPECT_TRUE(IsNear(at, one.colour, tolerance)) << one.shot << " " << at;
    }
  }
  // A room card of the hub (data/sample/roomcards.py, 130 x 80 about its
  // centre): a point of its face in the room's own colour, above the
  // picture; and a done room's look, grey all over but for the green tick in
  // its top right corner.
  static TPoint CardFace(const TPoint& room) { return TPoint(room.x - 55, room.y - 28); }
  static void ExpectDoneCard(const TFrame& frame, const TPoint& room) {
    auto coloured = [](const TRgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 12; };
    EXPECT_EQ(frame.Count(TRect(room.x - 60, room.y - 35, room.x + 36, room.y + 37), coloured), 0)
        << room.x << "," << room.y;
    const TRect tick(room.x + 38, room.y - 36, room.x + 61, room.y - 13);
    EXPECT_GT(frame.Count(tick, testsupport::Like({40, 170, 60}, 30)), 150) << "the tick of " << room.x << "," << room.y;
  }
  // No string id shown for want of its text, no script error, and every
  // picture a screen asks for there (the journal lists every chapter's
  // levels: each needs its icon).
  static void ExpectCleanLog(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("#####"), std::string::npos) << line;
      EXPECT_EQ(line.find("Lua error"), std::string::npos) << line;
      EXPECT_EQ(line.find("no such file"), std::string::npos) << line;
    }
  }
};

// The bathroom's extras, as the full scene's own test solves them: the
// screwdriver opens the lock box, which held the ring; behind the door the
// drawer holds the safe, which holds the photograph and its evidence popup.
TInputScript& BathroomExtras(TInputScript& input) {
  input.Click(kScrewdriver.x, kScrewdriver.y).Wait(2500).Click(kInventoryTab.x, kInventoryTab.y).Wait(200);
  input.Click(kFirstSlot.x, kFirstSlot.y).Wait(100).Move(kLockbox.x, kLockbox.y).Wait(100).Click(kLockbox.x, kLockbox.y);
  input.Until("HiddenView: hog_ring revealed").Wait(600);
  input.Click(kLockbox.x, kLockbox.y).Wait(150).Click(kDoor.x, kDoor.y).Until("STATE room_id=1").Wait(300);
  input.Move(kDrawer.x, kDrawer.y).Wait(100).Click(kDrawer.x, kDrawer.y).Until("HiddenView: hog_safe revealed").Wait(300);
  input.Move(kSafe.x, kSafe.y).Wait(100).Click(kSafe.x, kSafe.y).Until("HiddenView: hog_photo revealed").Wait(600);
  input.Click(kSafe.x, kSafe.y).Until("STATE hog_trigger=1").Wait(300).Click(400, 420).Until("STATE hog_trigger=0");
  return input.Wait(200).Click(kDoorBack.x, kDoorBack.y).Until("STATE room_id=0").Wait(300);
}

// The opening to the hub, its hidden-object scenes, and a quit at the hub.
TInputScript Opening(TInputScript input) {
  input.Until("scripts/mainmenu.lua shown").Wait(200).Click(e2etest::kMenuNewPlayer.x, e2etest::kMenuNewPlayer.y);
  input.Wait(500).Click(kNameField.x, kNameField.y).Type("Ann").Click(kCreate.x, kCreate.y).Wait(500);
  input.Click(kOk.x, kOk.y).Wait(500).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  input.Until("Cutscene: showing").Until("ChapterView: 11 characters shown").Shot("card");
  input.Until("Newspapers: the page spins in").Wait(1200).Shot("front page").Click(400, 300);
  input.Until("launching dia_nightdesk01").Mark("dia01").Until("PROGRESS: N").Until("PROGRESS: N");
  input.Wait(200).Shot("story").Click(400, 300).Until("launching snc_nightdesk01").Mark("dia01 done");
  input.Until("launching dia_nightdesk02").Until("PROGRESS: N").Until("PROGRESS: N").Until("PROGRESS: N");
  input.Wait(200).Click(400, 300);
  input.Until("scripts/map.lua shown").Wait(300).Shot("map").Click(kNewsroom.x, kNewsroom.y);
  InHub(input).Shot("hub").Click(kBathroom.x, kBathroom.y).Until("STATE room_id=0").Wait(800);
  for (const TPoint& at : kBatteries) input.Click(at.x, at.y).Wait(150);
  BathroomExtras(input);
  for (const TPoint& at : kBathroomObjects) input.Click(at.x, at.y).Wait(150);
  // The congratulation starts with the list done, a frame before the scene
  // ends, and plays on over the way out: its window starts at the tone.
  input.Until("HiddenView: all found, congratulating").Mark("congratulation").Wait(300).Mark("congratulated");
  input.Until("launching rss_nightdesk");
  InHub(input).Mark("office").Click(kEditorsOffice.x, kEditorsOffice.y).Until("HiddenView: the intro shows Go!");
  input.Wait(1200).Mark("countdown done");
  for (const TPoint& at : kOfficeObjects) input.Click(at.x, at.y).Wait(150);
  input.Until("launching rss_nightdesk");
  // The tutorial's two welcomes, each dismissed by a press, then the finds
  // (quicker than its third welcome).
  InHub(input).Mark("alley").Click(kAlley.x, kAlley.y).Until("the popup tut_hog_ginjointalley01_welcome1 shows");
  input.Wait(600).Mark("welcomed").Click(400, 200).Until("the popup tut_hog_ginjointalley01_welcome2 shows");
  input.Wait(600).Click(400, 200).Wait(300);
  for (const TPoint& at : kAlleyObjects) input.Click(at.x, at.y).Wait(150);
  input.Until("launching rss_nightdesk");
  // The sneaking scene: every find before the guard, alerted by the first,
  // reaches the door.
  InHub(input).Click(kPatrolOffice.x, kPatrolOffice.y).Until("STATE room_id=0").Wait(800).Mark("patrol");
  for (const TPoint& at : kPatrolObjects) input.Click(at.x, at.y).Wait(150);
  input.Mark("patrol found").Until("launching rss_nightdesk");
  return Quit(InHub(input));
}

// From the resumed hub: the mini-games, the journal, the map, the tally,
// the closing cut-scene and the credits.
TInputScript Rest(TInputScript input) {
  input.Until("STATE MainMenuScreenTime=1").Wait(300).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  InHub(input).Click(kEquipment.x, kEquipment.y).Until("EquipmentView: loaded").Wait(300).Mark("equipment");
  input.Click(200, 200).Click(450, 250).Click(200, 320).Click(450, 300).Until("EquipmentView: over").Mark("equipment done");
  InHub(input).Click(kPour.x, kPour.y).Until("PhotoPourView: loaded").Wait(300);
  e2etest::PourBothBottles(input).Shot("poured");
  InHub(input).Click(kShake.x, kShake.y).Until("PhotoShakeView: loaded").Wait(800);
  input.Move(400, 440).Wait(50).Down(400, 440);
  for (int x = 407; x <= 645; x += 5) input.Move(x, 391);
  input.Up(645, 391).Until("PhotoShakeView: over").Shot("shaken");
  InHub(input).Click(kExpose.x, kExpose.y).Until("PhotoExposeView: loaded").Wait(300);
  for (int hint = 0; hint < 3; ++hint) input.Wait(800).Click(kHint.x, kHint.y);
  input.Move(600, 100).Wait(1200).Shot("exposed").Click(36, 278).Until("TriggerPopups: popup 0 shown");
  input.Wait(300).Click(400, 300);
  InHub(input).Click(kTornPhoto.x, kTornPhoto.y).Until("TornPictureView: loaded").Move(400, 150).Mark("torn");
  input.Wait(500).Shot("torn room").Mark("torn seen").Click(kHint.x, kHint.y).Until("TriggerPopups: popup 0 shown");
  input.Wait(300).Click(400, 150);
  // The word games (tests/e2e/chaptermoves.h): the headline's missing
  // letters and the persuasion's wrong words taken by hints, the word
  // search's bands, the story's blanks filled by hints.
  InHub(input).Click(kHeadline.x, kHeadline.y).Until("HeadlineView: loaded").Wait(300).Mark("headline");
  e2etest::SetTheHeadline(input).Wait(100).Shot("headline set");
  InHub(input).Click(kPersuasion.x, kPersuasion.y).Until("LineView: loaded").Wait(300).Mark("persuasion");
  e2etest::PersuadeTheChief(input).Wait(300).Shot("persuaded").Mark("persuaded");
  InHub(input).Click(kWordSearch.x, kWordSearch.y).Until("WordSearchView: loaded").Wait(300).Mark("band");
  e2etest::FindTheWords(input).Shot("ticked").Mark("found");
  InHub(input).Click(kStory.x, kStory.y).Until("WriteView: loaded").Mark("story");
  e2etest::WriteTheStory(input).Wait(600).Shot("written");
  input.Until("WriteView: over, embossed").Mark("written");
  InHub(input).Move(700, 560).Wait(200).Shot("hub done").Click(kHubExit.x, kHubExit.y);
  input.Until("RecapView: chapter").Wait(500).Shot("journal").Click(kJournalContinue.x, kJournalContinue.y);
  input.Until("scripts/map.lua shown").Wait(300).Move(700, 100).Wait(100).Shot("map again").Click(kTally.x, kTally.y);
  input.Until("launching sco_nightdesk").Mark("tally").Wait(3000).Mark("tally counting").Wait(4000).Shot("tally");
  input.Click(kTallyContinue.x, kTallyContinue.y).Until("Cutscene: showing");
  input.Until("scripts/credits.lua shown").Wait(1500).Shot("credits").Click(kCreditsBack.x, kCreditsBack.y);
  input.Until("scripts/mainmenu.lua shown").Wait(300);
  return Quit(input);
}

// What the opening leaves in Ann's profile, and the second stretch starts
// from (its chapter time as the first stretch's run makes it, about).
const std::vector<testsupport::TProfileSet> kAfterTheOpening = {
    {"curuser", "0"},           {"name", "Ann", 0},
    {"curgame", "rss_nightdesk", 0}, {"curchapter", "1", 0},
    {"cp_intro01", "1", 0},     {"cut_intro01", "1", 0},
    {"dia_nightdesk01", "1", 0}, {"snc_nightdesk01", "1", 0},
    {"dia_nightdesk02", "1", 0}, {"hog_odettebathroomclean01", "1", 0},
    {"hog_editorsoffice01", "1", 0}, {"hog_ginjointalley01", "1", 0},
    {"hog_editorsoffice02", "1", 0}, {"activity_completed", "4", 0},
    {"num_battery", "2", 0},    {"combo_chapter_1", "1", 0}};

// The chapter is played in two stretches, each a test of its own (one would
// run too long for the test command): the first from an empty user folder
// to the hub's hidden-object scenes, the second from the profile the first
// leaves to the credits.
TEST_F(PlaythroughTest, AnnIsMadeAndPlaysTheOpeningAndTheHubsHiddenObjectScenes) {
  mCaptureSound = true;
  ASSERT_TRUE(Start(Opening(Input())));
  ASSERT_EQ(WaitForExit(540), 0) << Run().Err();
  std::vector<std::string> lines = Lines();
  ExpectCleanLog(lines);
  ExpectLaunches(lines, {"cut_intro01", "chp_nightdesk01", "scripts/chapterfrontpage.lua", "dia_nightdesk01",
                         "snc_nightdesk01", "dia_nightdesk02", "map_nightdesk", "rss_nightdesk",
                         "hog_odettebathroomclean01", "rss_nightdesk", "hog_editorsoffice01", "rss_nightdesk",
                         "hog_ginjointalley01", "rss_nightdesk", "hog_editorsoffice02", "rss_nightdesk"});
  for (const char* scene : {"hog_odettebathroomclean01", "hog_editorsoffice01", "hog_ginjointalley01",
                            "hog_editorsoffice02"})
    ExpectWonReport(lines, scene, "SearchVenueExit");
  EXPECT_LT(Find(lines, "HiddenPatrol: state 4"), 0) << "the guard never reached the door";
  EXPECT_GE(Find(lines, "Cutscene: showing \"\" / \"ui/cutscenes/snc_nightdesk01\""), 0);
  ExpectSeen(40, {
      {"map", e2etest::Plate(kNewsroom), {220, 60, 60}},  // the newsroom offered
      {"hub", CardFace(kBathroom), {200, 80, 60}},  // the bathroom's room card
  });
  TFrame card = WaitForFrame("card"), page = WaitForFrame("front page"), story = WaitForFrame("story");
  ASSERT_TRUE(card.Ok() && page.Ok() && story.Ok());
  auto paper = [](const TRgb& c) { return IsNear(c, {235, 230, 215}, 8); };
  EXPECT_GT(page.Count(TRect(120, 90, 680, 510), paper), 50000) << "the front page at full size";
  EXPECT_GT(story.Count(TRect(377, 137, 583, 183), testsupport::Bright(240)), 4000) << "the story's first bubble";
  EXPECT_GT(card.Count(TRect(0, 150, 800, 260), testsupport::Bright(200)), 50) << "the chapter's title typed";
  EXPECT_GT(Loudest(kVoiceHz, "dia01", "dia01 done"), kToneLevel) << "the story scene's voice";
  EXPECT_GT(Loudest(kCongratulationHz, "congratulation", "congratulated"), kToneLevel) << "the scene's congratulation";
  EXPECT_GT(Loudest(kCountdownHz, "office", "countdown done"), kToneLevel) << "the timed scene's countdown";
  EXPECT_GT(Loudest(kPopupHz, "alley", "welcomed"), kToneLevel) << "the tutorial's popup";
  EXPECT_GT(Loudest(kAlertHz, "patrol", "patrol found"), kToneLevel) << "the guard alerted";
  auto saved = ReadProfile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Get("curuser"), "0");
  for (const testsupport::TProfileSet& key : kAfterTheOpening)
    if (key.user == 0) { EXPECT_EQ(saved->Get(key.key, 0), key.value) << key.key; }
  EXPECT_GT(std::stoi(saved->Get("time_chapter_1", 0, "0")), 5000);
}

TEST_F(PlaythroughTest, FromTheHubTheMiniGamesJournalTallyAndCreditsEndTheChapter) {
  mCaptureSound = true;
  std::vector<testsupport::TProfileSet> sets = kAfterTheOpening;
  sets.push_back({"time_chapter_1", "13000", 0});
  // The photo puzzles start at random, the headline's tray and the
  // persuasion's words are dealt at random: hints solve them, on a seeded
  // reserve and batteries that refill the hint.
  sets.push_back({"num_reserve", "5000", 0});
  sets.push_back({"num_battery", "20", 0});
  ASSERT_TRUE(SeedProfile(sets));
  ASSERT_TRUE(Start(Rest(Input())));
  ASSERT_EQ(WaitForExit(560), 0) << Run().Err();
  std::vector<std::string> lines = Lines();
  ExpectCleanLog(lines);
  ExpectLaunches(lines, {"rss_nightdesk", "mag_nightdesk01", "rss_nightdesk", "pd1_nightdesk01", "rss_nightdesk",
                         "pd2_nightdesk01", "rss_nightdesk", "pd3_nightdesk01", "rss_nightdesk",
                         "tpg_NewspaperAffair", "rss_nightdesk", "hlg_nightdesk01", "rss_nightdesk",
                         "plg_ChiefPruitt", "rss_nightdesk", "wsg_Wendell", "rss_nightdesk", "swg_Breakfast",
                         "rss_nightdesk", "ode_nightdesk", "map_nightdesk", "sco_nightdesk",
                         "cut_outro01", "scripts/credits.lua", "scripts/mainmenu.lua"});
  ExpectWonReport(lines, "mag_nightdesk01", "AssemblyPuzzleExit");
  ExpectWonReport(lines, "pd1_nightdesk01", "pHBalancePhotoPuzzle");
  ExpectWonReport(lines, "pd2_nightdesk01", "ShakingPhotoPuzzle");
  ExpectWonReport(lines, "pd3_nightdesk01", "ExposurePhotoPuzzle");
  ExpectWonReport(lines, "tpg_NewspaperAffair", "TornPhotoPuzzleExit");
  // The headline writes no report: its level is saved once it is over.
  EXPECT_GE(Find(lines, "HeadlineView: over, embossed"), 0);
  ExpectWonReport(lines, "plg_ChiefPruitt", "WritingOrPersuasionPuzzleExit");
  EXPECT_GE(Find(lines, "LineView: revelation, right pick"), 0);
  ExpectWonReport(lines, "wsg_Wendell", "WordSearchPuzzleExit");
  ExpectWonReport(lines, "swg_Breakfast", "WritingOrPersuasionPuzzleExit");
  EXPECT_GE(Find(lines, "RecapView: chapter 1"), 0) << "the journal opens at the chapter played";
  const TRgb grey{128, 128, 128};
  ExpectSeen(12, {
      {"exposed", {450, 241}, {99, 90, 128}},       // both prints' moons on one place, at alpha 0.4
      {"torn room", {70, 70}, {145, 180, 140}},     // the lamp's shade behind the backdrop
      {"headline set", {226, 45}, {28, 161, 42}},   // the missing A of MAYOR set, greyed (its rim)
      {"journal", {130, 215}, {202, 100, 83}},      // chapter 1's two scenes, in their places' colours
      {"journal", {245, 215}, {100, 168, 202}},
      {"map again", e2etest::Plate(kNewsroom), grey},           // the hub done, greyed
      {"map again", e2etest::Plate(kTally), {60, 90, 220}},     // and the tally offered
  });
  TFrame poured = WaitForFrame("poured"), hubDone = WaitForFrame("hub done"), tally = WaitForFrame("tally");
  ASSERT_TRUE(poured.Ok() && hubDone.Ok() && tally.Ok());
  TFrame persuaded = WaitForFrame("persuaded"), ticked = WaitForFrame("ticked"), written = WaitForFrame("written");
  ASSERT_TRUE(persuaded.Ok() && ticked.Ok() && written.Ok());
  auto white = [](const TRgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; };
  EXPECT_GT(persuaded.Count(TRect(210, 45, 250, 65), white), 100) << "the win speech";
  EXPECT_GT(ticked.Count(TRect(243, 173, 258, 188), [](const TRgb& c) { return c.g > 100 && c.r < 90 && c.b < 90; }),
            4)
      << "the word's tick";
  EXPECT_GT(written.Count(TRect(85, 53, 455, 130), [](const TRgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; }),
            40)
      << "the story typed with its word";
  EXPECT_GT(poured.Count(TRect(165, 290, 315, 330), [](const TRgb& c) { return c.g > 150 && c.r < 80 && c.b < 80; }),
            20)
      << "pH 7 in green";
  EXPECT_GT(hubDone.Count(TRect(320, 396, 480, 436), testsupport::Bright(200)), 30) << "the hub's exit shows";
  for (const TPoint& room : {kBathroom, kTornPhoto, kStory}) ExpectDoneCard(hubDone, room);
  EXPECT_TRUE(IsNear(tally.At(400, 122), {60, 56, 52})) << "the tally's front page has landed";
  EXPECT_EQ(Sound().CountTone(kPlaceHz, WaitForMark("equipment")->soundSeconds,
                              WaitForMark("equipment done")->soundSeconds, 0.1),
            2)
      << "two parts placed";
  EXPECT_GT(Loudest(kClockHz, "torn", "torn seen"), 0.02) << "the torn photo room's clock";
  EXPECT_GT(Loudest(kTallyLoopHz, "tally", "tally counting"), kToneLevel) << "the tally's counting loop";
  EXPECT_GT(Loudest(kCongratulationHz, "headline", "persuasion"), kToneLevel) << "the headline's congratulation";
  EXPECT_GT(Loudest(kCorrectHz, "persuasion", "persuaded"), kToneLevel) << "the right word picked";
  EXPECT_GT(Loudest(kBandHz, "band", "found"), kToneLevel) << "the word search's band";
  EXPECT_GT(Loudest(kSlideHz, "story", "written"), kToneLevel) << "the story's notebook";

  // ---- what the chapter saved
  auto saved = ReadProfile();
  ASSERT_TRUE(saved);
  for (const std::string& level : kCompletedLevels) EXPECT_EQ(saved->Get(level, 0), "1") << level;
  // Twelve activities: the four scenes and the mini-games but the pouring.
  EXPECT_EQ(saved->Get("activity_completed", 0), "12");
  EXPECT_EQ(saved->Get("chapter_done_1", 0), "1");
  EXPECT_EQ(saved->Get("cp_intro01", 0), "1");
  EXPECT_EQ(saved->Get("curchapter", 0), "1");
  // The tally's total: 200000 less 100 a whole second of the chapter, and
  // 1000 for each combo and battery less each skip.
  const int seconds = std::stoi(saved->Get("time_chapter_1", 0, "0")) / 1000;
  const int units = std::stoi(saved->Get("combo_chapter_1", 0, "0")) +
                    std::stoi(saved->Get("battery_chapter_1", 0, "0")) - std::stoi(saved->Get("puzzle_skipped", 0, "0"));
  ASSERT_GT(seconds, 10);
  const int total = std::max(200000 - 100 * seconds, 40000) + 1000 * units;
  EXPECT_EQ(saved->Get("total_chapter_1", 0), std::to_string(total));
  e2etest::WithHiscores(UserFolder(), false, [total](TVxHiscores& scores) {
    int score = 0;
    EXPECT_TRUE(scores.GetScore(true, 0, nullptr, nullptr, 0, nullptr, &score, nullptr, 0));
    EXPECT_EQ(score, total);
  });
}

// ---- resume -------------------------------------------------------------------------------

const TPoint kHudMenu(678, 583), kPauseMainMenu(400, 390);

// Ann in chapter 1 with her saved level, and more keys.
std::vector<testsupport::TProfileSet> Ann(const std::string& level, std::vector<testsupport::TProfileSet> more = {}) {
  std::vector<testsupport::TProfileSet> sets = {{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0},
                                                {"curchapter", "1", 0}};
  sets.insert(sets.end(), more.begin(), more.end());
  return sets;
}

TInputScript& Play(TInputScript& input) {
  return input.Until("STATE MainMenuScreenTime=1").Wait(300).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
}

// Every way out of the program in the middle of the bathroom's scene, three
// objects found, keeps the scene: Play resumes it with the three found (a
// fresh scene would list all 16 names). A pause or quit script that raises
// logs its line, and the game goes on (the Menu leaves the scene playable,
// the close box still asks).
enum class EWayOut { kPauseMainMenu, kCloseYes, kStopSignal, kQuitVerifyRaises, kPauseRaises };

struct WayOut {
  const char* name;
  EWayOut way;
  const char* broken;  // the script of the data that raises, or ""
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class LeaveMidSceneTest : public PlaythroughTest, public testing::WithParamInterface<WayOut> {};

TEST_P(LeaveMidSceneTest, PlayResumesTheSceneWithItsFinds) {
  const WayOut& w = GetParam();
  const std::string broken = *w.broken ? Asset(w.broken) : "";
  const std::string script = broken.empty() ? "" : testsupport::ReadFile(broken);
  if (!broken.empty()) {
    ASSERT_TRUE(testsupport::WriteFile(broken, "error('broken on purpose')\n" + script));
  }
  ASSERT_TRUE(SeedProfile(Ann("rss_nightdesk")));
  TInputScript input = Input();
  Play(input);
  InHub(input).Click(kBathroom.x, kBathroom.y).Until("STATE room_id=0").Wait(800);
  for (size_t i = 0; i < 3; ++i) input.Click(kBathroomObjects[i].x, kBathroomObjects[i].y).Wait(150);
  input.Until("HiddenList: 13 names left").Wait(1500);
  int found = 3;
  switch (w.way) {
    case EWayOut::kPauseMainMenu:
      input.Click(kHudMenu.x, kHudMenu.y).Until("STATE pause=1").Wait(300).Click(kPauseMainMenu.x, kPauseMainMenu.y);
      Quit(input.Until("STATE pause=0").Until("scripts/mainmenu.lua shown").Wait(300));
      break;
    case EWayOut::kCloseYes:
      Quit(input);
      break;
    case EWayOut::kStopSignal:
      input.Mark("found");
      break;
    case EWayOut::kQuitVerifyRaises:
      input.Close();
      break;
    case EWayOut::kPauseRaises:
      // Nothing stays over the scene: the next object (the cup) is found.
      input.Click(kHudMenu.x, kHudMenu.y).Until("broken on purpose").Wait(500);
      input.Click(kBathroomObjects[6].x, kBathroomObjects[6].y).Until("HiddenList: 12 names left").Wait(1500);
      Quit(input);
      found = 4;
      break;
  }
  ASSERT_TRUE(Start(input));
  if (w.way == EWayOut::kStopSignal) {
    ASSERT_TRUE(WaitForMark("found")) << Run().Err();
    Run().Signal(SIGTERM);
  }
  ASSERT_EQ(WaitForExit(), 0) << Run().Err();
  std::vector<std::string> lines = Lines();
  if (!broken.empty()) {
    EXPECT_GE(Find(lines, "broken on purpose"), 0) << Run().Err();
  }
  if (w.way == EWayOut::kQuitVerifyRaises) {
    EXPECT_GE(Find(lines, "quitverify.lua did not run; leaving"), 0);
  }
  if (w.way == EWayOut::kPauseRaises) {
    EXPECT_NE(Run().Out().find("quit verify answered yes"), std::string::npos);
  }
  auto saved = ReadProfile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Get("curgame", 0), "hog_odettebathroomclean01");
  EXPECT_NE(saved->Get("hog_odettebathroomclean01", 0, "0"), "1") << "left unfinished";
  EXPECT_EQ(saved->Get("hog_odettebathroomclean01_progress", 0), "1");
  EXPECT_EQ(saved->Get("hog_odettebathroomclean01_found", 0), std::to_string(found));

  if (!broken.empty()) {
    ASSERT_TRUE(testsupport::WriteFile(broken, script));
  }
  TInputScript again = Input();
  Play(again).Until("HiddenView: restored").Wait(800);
  ASSERT_TRUE(Start(Quit(again)));
  ASSERT_EQ(WaitForExit(), 0) << Run().Err();
  lines = Lines();
  EXPECT_GE(Find(lines, "LevelManager: launching hog_odettebathroomclean01 ("), 0) << Run().Err();
  const int restored =
      Find(lines, "HiddenView: restored hog_odettebathroomclean01: " + std::to_string(found) + " found");
  ASSERT_GE(restored, 0) << Run().Err();
  const int list = Find(lines, "HiddenList: ", restored);
  ASSERT_GE(list, 0) << Run().Err();
  EXPECT_NE(lines[size_t(list)].find("HiddenList: " + std::to_string(16 - found) + " names left"), std::string::npos)
      << lines[size_t(list)];
  ExpectCleanLog(lines);
}

const WayOut kWaysOut[] = {
    {"ThePauseScreensMainMenu", EWayOut::kPauseMainMenu, ""},
    {"TheCloseBoxAndYes", EWayOut::kCloseYes, ""},
    {"SIGTERM", EWayOut::kStopSignal, ""},
    {"AClosingWhoseConfirmationRaises", EWayOut::kQuitVerifyRaises, "scripts/quitverify.lua"},
    {"APauseScreenThatRaisesThenTheCloseBox", EWayOut::kPauseRaises, "scripts/pause.lua"},
};

INSTANTIATE_TEST_SUITE_P(WaysOut, LeaveMidSceneTest, testing::ValuesIn(kWaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// ---- robustness ---------------------------------------------------------------------------

// Each case changes the data copy, plays from its saved level and expects
// the line logged, then the screen that follows.
struct Robustness;
void PrintTo(const Robustness& c, std::ostream* os);
struct Robustness {
  const char* name;
  const char* level;
  const char* file;     // the data file changed ("" to leave them all)
  const char* from;     // its text replaced ("" appends to it, or removes the file when to is "")
  const char* to;
  const char* logged;   // the line the program writes
  const char* goesOn;   // and the line after it that shows it went on
};

void PrintTo(const Robustness& c, std::ostream* os) { *os << c.name; }

class ChapterRobustnessTest : public PlaythroughTest, public testing::WithParamInterface<Robustness> {};

TEST_P(ChapterRobustnessTest, LogsAndGoesOn) {
  const Robustness& c = GetParam();
  const std::string path = Asset(c.file);
  if (std::string(c.from).empty() && std::string(c.to).empty()) {
    ASSERT_TRUE(std::remove(path.c_str()) == 0) << path;
  } else {
    std::string text = testsupport::ReadFile(path);
    if (std::string(c.from).empty()) {
      text += c.to;
    } else {
      size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos) << c.from;
      text.replace(at, std::string(c.from).size(), c.to);
    }
    ASSERT_TRUE(testsupport::WriteFile(path, text));
  }
  ASSERT_TRUE(SeedProfile(Ann(c.level, {{"hog_odettebathroomclean01", "1", 0}, {"hog_editorsoffice01", "1", 0},
                                        {"mag_nightdesk01", "1", 0}, {"pd1_nightdesk01", "1", 0},
                                        {"pd2_nightdesk01", "1", 0}, {"pd3_nightdesk01", "1", 0},
                                        {"tpg_NewspaperAffair", "1", 0}, {"hog_ginjointalley01", "1", 0},
                                        {"hog_editorsoffice02", "1", 0}, {"hlg_nightdesk01", "1", 0},
                                        {"plg_ChiefPruitt", "1", 0}, {"wsg_Wendell", "1", 0},
                                        {"swg_Breakfast", "1", 0}})));
  TInputScript input = Input();
  Play(input).Wait(1500);
  if (std::string(c.name) == "AGlobalOfAWindowLeft") {
    input.Click(kNewsroom.x, kNewsroom.y);
    InHub(input).Click(640, 400).Wait(300).Click(kHubExit.x, kHubExit.y);
  }
  if (std::string(c.level) == "hog_editorsoffice01") {
    input.Until("HiddenView: the intro shows Go!").Wait(1200).Click(kOfficeObjects[0].x, kOfficeObjects[0].y);
  }
  if (std::string(c.level) == "scripts/credits.lua") input.Click(kCreditsBack.x, kCreditsBack.y);
  if (std::string(c.level) == "scripts/hiscore.lua") input.Click(620, 540);
  input.Until(c.goesOn).Wait(300);
  ASSERT_TRUE(Start(Quit(input)));
  ASSERT_EQ(WaitForExit(), 0) << Run().Err();
  std::vector<std::string> lines = Lines();
  const int logged = Find(lines, c.logged);
  ASSERT_GE(logged, 0) << Run().Err();
  EXPECT_GT(Find(lines, c.goesOn, logged), logged) << Run().Err();
}

const Robustness kRobustness[] = {
    // The map is left for the hub, where a button calls the map's quit.
    {"AGlobalOfAWindowLeft", "map_nightdesk", "scripts/roomhub.lua", "",
     "\nSampleButton('stale', 560, 380, 'roomhub_exit', function() MapOnBtnQuitClick() end)()\n",
     "Lua called a function bound to an object that no longer exists", "RecapView: chapter 1"},
    {"CreditsWithoutTime", "scripts/credits.lua", "scripts/credits.lua", "time = 20000,", "",
     "ERROR: credits need a positive \"time\"", "scripts/mainmenu.lua shown"},
    {"AMapLocationWithoutAnIcon", "map_nightdesk", "scripts/chapter01.lua",
     "icon = { up = \"ui/map/icon_tally_up\"", "noicon = { up = \"ui/map/icon_tally_up\"",
     "ERROR: map map_nightdesk: location 2 has no \"icon\" and is left out", "scripts/map.lua shown"},
    {"NoCrossOutAnimation", "hog_editorsoffice01", "ui/anim/crossout/crossout.xml", "", "",
     "ERROR: the cross-out animation ui/anim/crossout/crossout cannot be loaded",
     "HiddenList: 2 names left"},
    // The hi-score screen binds a GetState of its own while it is up: once
    // it is left, the main menu's script reads the game state again.
    {"GetStateAfterTheHiscores", "scripts/hiscore.lua", "scripts/mainmenu.lua", "",
     "\nSetState('probe_in', 'yes')\nSetState('probe', 'read ' .. tostring(GetState('probe_in')))\n",
     "LevelManager: launching scripts/hiscore.lua", "STATE probe=read yes"},
    // A table past what its screen takes: 25 equipment parts.
    {"OversizeTable", "mag_nightdesk01", "scripts/chapter01.lua",
     "Add(\"mag_nightdesk01\", \"rss_nightdesk\", With(FlowTable(\"mag_sample01\"), { note = \"\" }), \"rss_nightdesk\")",
     "local big = With(FlowTable(\"mag_sample01\"), { note = \"\", parts = {} })\n"
     "for i = 1, 25 do big.parts[i] = FlowTable(\"mag_sample01\").parts[1] end\n"
     "Add(\"mag_nightdesk01\", \"rss_nightdesk\", big, \"rss_nightdesk\")",
     "ERROR: EquipmentView: 25 parts, only the first 20 are used", "EquipmentView: loaded"},

};

INSTANTIATE_TEST_SUITE_P(Chapter, ChapterRobustnessTest, testing::ValuesIn(kRobustness),
                         [](const testing::TestParamInfo<Robustness>& info) { return std::string(info.param.name); });

}  // namespace
