// ctest-labels: game;display
// The photo-lab and assembly mini-games played end to end on the sample
// levels (data/assets/scripts/photolablevels.lua): equipment, pH pouring,
// agitation, exposure, the torn photo and the spot-the-difference
// prototype, driven by injected input and checked in the log, the saved
// profile, read-backs and the sound output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chapterplaces.h"
#include "minigameplay.h"

namespace {

using e2etest::Find;
using e2etest::NumberAfter;
using e2etest::StateWrites;
using e2etest::ValueBefore;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;
using testsupport::TWaveFile;

const int kPlayX = e2etest::kMenuPlay.x, kPlayY = e2etest::kMenuPlay.y;  // the main menu's Play
const int kSkipX = e2etest::kMiniGameSkip.x, kSkipY = e2etest::kMiniGameSkip.y;  // the skip button
constexpr int kYesX = 290, kYesY = 400;    // the result dialog's left button
constexpr int kHintX = 53, kHintY = 495;   // the HUD's hint button
// The level after the equipment's has loaded: the profile is no longer
// being written as the test reads it.
constexpr const char* kNextLoaded = "PhotoPourView: loaded";
// Far above what the neighbouring tones leak into a 10 ms window, far below
// a tone of the sample data (about 0.2).
const double kToneLevel = 0.1;
constexpr double kPlaceHz = 2350;  // audio/sound/machinepiece_place

// A test here writes its whole input script first, with marks and shots at the moments of
// interest, and then hands it to Start. The checks afterwards wait for those log lines, marks and
// frames by name, so a name in the script and the one waited for must stay the same. Prepare comes
// before Play, since it names the level and the profile values the run begins with.
class PhotoLabTest : public e2etest::MiniGameTest {
 protected:
  PhotoLabTest() : MiniGameTest("scripts/photolablevels.lua") {}
  // Yellow, also where the line is still small enough to blend with its
  // dark shadow.
  static bool Yellowish(const TRgb& c) { return c.b < 40 && c.r > 80 && c.g > 80 && std::abs(c.r - c.g) < 40; }
};

// ---- equipment ----------------------------------------------------------------------------

TEST_F(PhotoLabTest, EquipmentPartsSnapHomeAndTheNextLevelFollows) {
  // Set before Start, because the placings are counted in the recorded sound further down.
  mCaptureSound = true;
  // The count of activities starts at 4, so that the 5 read from the profile at the end shows
  // exactly one more.
  Prepare("mag_sample01", {{"activity_completed", "4", 0}});
  TInputScript input = Play("EquipmentView");
  // Two parts, each picked up with one click and put down at its home with the next: (200, 200) to
  // (450, 250), then (200, 320) to (450, 300). These four clicks are the 4 expected in
  // RegularClicksUseful.
  input.Mark("start").Click(200, 200).Click(450, 250).Click(200, 320).Click(450, 300);
  // The line is caught twice while it grows, some 80 ms after the game is over and about 400 ms
  // later. A longer first wait would bring the two pictures closer together and spoil the
  // comparison of their sizes.
  input.Until("EquipmentView: over").Wait(80).Shot("grow1").Wait(400).Shot("grow2").Mark("end");
  input.Until("STATE end-status=AssemblyPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=AssemblyPuzzleExit")) << Run().Err();
  ASSERT_TRUE(WaitForLine(kNextLoaded)) << "the next level's saves are done";

  TFrame grow1 = WaitForFrame("grow1"), grow2 = WaitForFrame("grow2");
  ASSERT_TRUE(grow1.Ok() && grow2.Ok());
  // The rectangle lies evenly around (400, 300), so a line growing from that point is not cut off
  // on one side before the other.
  const TRect middle(250, 260, 550, 340);
  const int early = grow1.Count(middle, Yellowish), later = grow2.Count(middle, Yellowish);
  EXPECT_GT(early, 0) << "growing within 100 ms";
  EXPECT_GT(later, 4 * early) << "and on";
  // The sum of two opposite edges is twice the centre. A line from x 300 to x 500 gives 800, and
  // the tolerance of 6 lets the centre be 3 pixels off.
  const TRect line = grow2.Extent(middle, Yellowish);
  EXPECT_NEAR(line.left + line.right, 800, 6) << "centred on x 400";
  EXPECT_NEAR(line.top + line.bottom, 600, 6) << "and on y 300";

  auto start = WaitForMark("start"), end = WaitForMark("end");
  ASSERT_TRUE(start && end);
  TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  EXPECT_EQ(sound.CountTone(kPlaceHz, start->soundSeconds, end->soundSeconds, kToneLevel), 2) << "two placings";

  std::vector<std::string> lines = Lines();
  // The start of the report serves as the point in time for the reads below: they take the values
  // as they stood when the report began, not what the next level may have written since.
  const int report = Find(lines, "STATE begin-status=AssemblyPuzzleExit");
  EXPECT_EQ(ValueBefore(lines, "RegularClicksUseful", report), "4");
  EXPECT_EQ(ValueBefore(lines, "minigame_won", report), "1");
  EXPECT_NE(Find(lines, "LevelManager: launching pd1_sample01"), -1);
  // The whole list is compared, so a write that is added, missing or out of order fails the test.
  EXPECT_EQ(e2etest::ReportWrites(lines, "AssemblyPuzzleExit"),
            (std::vector<std::string>{"begin-status=AssemblyPuzzleExit", "add-state=Venue", "add-timer=PlayTime",
                                      "add-state=EndState", "add-state=HintsUsed", "add-state=RegularClicksNotUseful",
                                      "add-state=RegularClicksUseful", "end-status=AssemblyPuzzleExit"}));
  EXPECT_EQ(Saved("mag_sample01"), "1");
  EXPECT_EQ(Saved("activity_completed"), "5");
  // The chapter's time is kept in whole seconds, written as milliseconds: 12000 would pass and
  // 12345 would not. An empty text becomes 0 in atoi, which the first check turns down; the
  // remainder alone would let it through.
  const std::string time = Saved("time_chapter_1");
  EXPECT_GT(std::atoi(time.c_str()), 0) << time;
  EXPECT_EQ(std::atoi(time.c_str()) % 1000, 0) << time;
}

// On a screen wider than the game's window, so that the pointer can leave it.
class PhotoLabWideTest : public PhotoLabTest {
 protected:
  // The game's picture is 800 by 600, so this screen leaves room to its right for the pointer to
  // go to.
  PhotoLabWideTest() {
    mScreenWidth = 1024;
    mScreenHeight = 768;
  }
};

// Three pictures of the part's waiting place are compared: before it is picked up, while it is
// carried, and after the pointer has left the window and come back.
TEST_F(PhotoLabWideTest, APartCarriedOutOfTheWindowGoesBackToItsPlace) {
  Prepare("mag_sample01");
  TInputScript input = Play("EquipmentView");
  // The first part waits at (200, 200); its home is at (450, 250).
  input.Move(600, 500).Wait(100).Shot("waiting").Click(200, 200).Move(300, 300).Wait(100).Shot("carried");
  // x 900 is past the game's 800 pixels. The pointer then returns to (600, 500), where it stood
  // for the first picture, so that the two pictures can be compared with nothing but the part in
  // question.
  input.Move(900, 300).Wait(300).Move(600, 500).Wait(100).Shot("back");
  // Pressed at its home now, the part is not there to be placed.
  input.Click(450, 250).Wait(300).Mark("end");
  ASSERT_TRUE(Start(input));
  TFrame waiting = WaitForFrame("waiting"), carried = WaitForFrame("carried"), back = WaitForFrame("back");
  ASSERT_TRUE(waiting.Ok() && carried.Ok() && back.Ok()) << Run().Err();
  ASSERT_TRUE(WaitForMark("end")) << Run().Err();
  const TRect place(185, 185, 215, 215);
  // Counts the pixels of the part's place that are not alike in the two frames. The place is 30 by
  // 30, so the count runs from 0 to 900.
  auto differs = [&](const TFrame& a, const TFrame& b) {
    int n = 0;
    for (int y = place.top; y < place.bottom; ++y)
      for (int x = place.left; x < place.right; ++x) n += IsNear(a.At(x, y), b.At(x, y)) ? 0 : 1;
    return n;
  };
  // This has to hold before the next check means anything: had the part not been picked up, its
  // place would look unchanged at the end as well.
  ASSERT_GT(differs(waiting, carried), 100) << "the part was picked up";
  EXPECT_EQ(differs(waiting, back), 0) << "and is back in its place";
  std::vector<std::string> lines = Lines();
  // Picking up and placing count as one useful click apiece, so a placing at the home would have
  // brought the count to 2.
  EXPECT_EQ(Find(lines, "STATE RegularClicksUseful=2"), -1) << "the press at its home placed nothing";
}

TEST_F(PhotoLabTest, EquipmentSkippedAfterTenSecondsRecordsTheSkip) {
  Prepare("mag_sample01");
  TInputScript input = Play("EquipmentView");
  // The wait is half a second longer than the ten seconds after which the skip is tried. The
  // dialog gets another 300 ms before its left button is pressed.
  input.Wait(10500).Click(kSkipX, kSkipY).Until("MiniGameOver: skip mode").Wait(300).Click(kYesX, kYesY);
  input.Until("STATE end-status=AssemblyPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=AssemblyPuzzleExit")) << Run().Err();
  ASSERT_TRUE(WaitForLine(kNextLoaded));
  std::vector<std::string> lines = Lines();
  const int report = Find(lines, "STATE begin-status=AssemblyPuzzleExit");
  // The report of a skipped game carries end state 3, and the level after it is launched just as
  // after a win.
  EXPECT_EQ(ValueBefore(lines, "EndState", report), "3");
  EXPECT_EQ(Saved("puzzle_skipped"), "1");
  EXPECT_NE(Find(lines, "LevelManager: launching pd1_sample01"), -1);
}

// ---- pH pouring ---------------------------------------------------------------------------

// The pH caption under the canister, its colour going from red to green.
const TRect kCaption(165, 290, 315, 330);
// Red and Green leave a gap between them: a colour halfway along the glide, such as (128, 128, 0),
// counts as neither. A caption caught in the middle of the change therefore fails both counts.
bool Red(const TRgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool Green(const TRgb& c) { return c.g > 150 && c.r < 80 && c.b < 80; }
// The scale's moving mark (white, 8 wide) below the tank, where it stands at
// pH 5 and at pH 7.
const TRect kMarkAtFive(201, 372, 209, 388), kMarkAtSeven(234, 372, 242, 388);
// The two places are 8 by 16, or 128 pixels, so the 80 asked for below is well over half of the
// mark. They lie 33 pixels apart and do not overlap, so a mark standing at 5 adds nothing to the
// count at 7.
int MarkPixels(const TFrame& frame, const TRect& at) { return frame.Count(at, testsupport::Like({250, 250, 250}, 8)); }

TEST_F(PhotoLabTest, OnePourGlidesTheBathFromFiveToSevenAndWins) {
  Prepare("pd1_sample01", {{"activity_completed", "4", 0}});
  TInputScript input = Play("PhotoPourView");
  // The first click takes the bottle and the second pours it into the bath. The bottle holds 2,
  // which brings the bath from 5 to 7. The second picture waits for the win to be written, when
  // the glide has arrived.
  input.Shot("before").Click(465, 210).Click(240, 270).Mark("poured").Until("STATE photopour_won=1").Shot("after");
  input.Until("LevelManager: launching pd2_sample01").Until("STATE end-status=pHBalancePhotoPuzzle");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=pHBalancePhotoPuzzle")) << Run().Err();
  ASSERT_TRUE(WaitForLine("PhotoShakeView: loaded")) << "the next level's saves are done";
  TFrame before = WaitForFrame("before"), after = WaitForFrame("after");
  ASSERT_TRUE(before.Ok() && after.Ok());
  EXPECT_GT(before.Count(kCaption, Red), 20) << "pH 5 in red";
  EXPECT_EQ(before.Count(kCaption, Green), 0);
  EXPECT_GT(after.Count(kCaption, Green), 20) << "pH 7 in green";
  EXPECT_EQ(after.Count(kCaption, Red), 0);
  EXPECT_GT(MarkPixels(before, kMarkAtFive), 80) << "the mark at 5";
  EXPECT_EQ(MarkPixels(before, kMarkAtSeven), 0);
  EXPECT_GT(MarkPixels(after, kMarkAtSeven), 80) << "the mark at 7, in sight";
  EXPECT_EQ(MarkPixels(after, kMarkAtFive), 0);
  std::vector<std::string> lines = Lines();
  const int report = Find(lines, "STATE begin-status=pHBalancePhotoPuzzle");
  EXPECT_EQ(ValueBefore(lines, "NumPours", report), "1");
  EXPECT_EQ(ValueBefore(lines, "photopour_won", report), "1");
  EXPECT_EQ(Saved("pd1_sample01"), "1");
  EXPECT_EQ(Saved("activity_completed"), "4") << "a pouring level never counts an activity";
}

// With a bottle of 4 the bath goes from 5 to 9 and passes 7 on its way. Passing must not count as
// a win.
TEST_F(PhotoLabTest, APourThatPassesSevenNeverWins) {
  ChangeLevels("bottles = { 2 }", "bottles = { 4 }");
  Prepare("pd1_sample01");
  TInputScript input = Play("PhotoPourView");
  // The four seconds give the glide time to pass 7, so that a win written on the way would be in
  // the log by the mark.
  input.Click(465, 210).Click(240, 270).Wait(4000).Mark("waited");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForMark("waited")) << Run().Err();
  std::vector<std::string> lines = Lines();
  // There is no report to read up to here, so the length of the log is the bound and the last
  // value written counts.
  EXPECT_EQ(ValueBefore(lines, "NumPours", int(lines.size())), "1");
  EXPECT_EQ(Find(lines, "STATE photopour_won=1"), -1);
  EXPECT_EQ(Find(lines, "PhotoPourView: over"), -1);
}

// ---- agitation ----------------------------------------------------------------------------

constexpr int kShakeBottleX = 400, kShakeBottleY = 440;
// The left end of the trace and the height at which it runs.
constexpr int kStartX = 407, kBandY = 391;

TEST_F(PhotoLabTest, ATraceToTheFinishIsTheAgitationThatWins) {
  Prepare("pd2_sample01");
  TInputScript input = Play("PhotoShakeView");
  input.Wait(800).Move(kShakeBottleX, kShakeBottleY).Wait(50).Down(kShakeBottleX, kShakeBottleY);
  // The button stays down from the bottle to the finish. The steps are 5 pixels, from 407 to 642,
  // and the release at 645 ends the trace; one long jump would not give the game the points
  // between.
  for (int x = kStartX; x <= 645; x += 5) input.Move(x, kBandY);
  input.Up(645, kBandY).Until("STATE end-status=ShakingPhotoPuzzle");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=ShakingPhotoPuzzle")) << Run().Err();
  std::vector<std::string> lines = Lines();
  const int report = Find(lines, "STATE begin-status=ShakingPhotoPuzzle");
  EXPECT_EQ(ValueBefore(lines, "photoshake_num_attempt", report), "1");
  EXPECT_EQ(ValueBefore(lines, "NumShaken", report), "1");
  EXPECT_EQ(ValueBefore(lines, "minigame_won", report), "1");
  EXPECT_NE(Find(lines, "LevelManager: launching pd3_sample01"), -1);
}

TEST_F(PhotoLabTest, TheClockRunsFromTheFirstTraceAndItsEndCompletesUnwon) {
  // The clock is cut to 3 s, which is less than the 4 s of idling below. If it ran from the
  // loading of the level, the game would be over before the first trace.
  ChangeLevels("shaketime = 60000", "shaketime = 3000");
  Prepare("pd2_sample01", {{"activity_completed", "4", 0}});
  TInputScript input = Play("PhotoShakeView");
  input.Wait(4000).Mark("idle").Move(kShakeBottleX, kShakeBottleY).Wait(50).Down(kShakeBottleX, kShakeBottleY);
  // One step of 5 pixels is enough to start the clock and count as an attempt, and is far too
  // short to reach the finish.
  input.Move(kStartX, kBandY).Move(kStartX + 5, kBandY).Up(kStartX + 5, kBandY).Mark("traced");
  input.Until("PhotoShakeView: over").Mark("over").Until("STATE end-status=ShakingPhotoPuzzle");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=ShakingPhotoPuzzle")) << Run().Err();
  ASSERT_TRUE(WaitForLine("PhotoExposeView: loaded")) << "the next level's saves are done";
  auto traced = WaitForMark("traced"), over = WaitForMark("over");
  ASSERT_TRUE(traced && over);
  EXPECT_NEAR(double(over->gameMs - traced->gameMs), 3000, 100) << "the time ran only from the first trace";
  std::vector<std::string> lines = Lines();
  const int report = Find(lines, "STATE begin-status=ShakingPhotoPuzzle");
  // Running out of time is not a win, yet the level is still saved as done and the activity
  // counted, as the checks below show.
  EXPECT_EQ(ValueBefore(lines, "minigame_won", report), "0");
  EXPECT_EQ(ValueBefore(lines, "photoshake_num_attempt", report), "1");
  EXPECT_NE(Find(lines, "LevelManager: launching pd3_sample01"), -1) << "completed as the view rule says";
  EXPECT_EQ(Saved("pd2_sample01"), "1");
  EXPECT_EQ(Saved("activity_completed"), "5");
}

// ---- exposure -----------------------------------------------------------------------------

// Red and blue prints over the dark background, both at alpha 0.4.
const TRgb kSnapped = {76, 14, 116};
// Both prints centred at alpha 0.2, seen left of the popup.
const TRgb kCentredUnaligned = {66, 26, 77};

TEST_F(PhotoLabTest, ThreeHintsAndASecondSnapTheExposureAndThePopupEndsIt) {
  Prepare("pd3_sample01", {{"num_reserve", "5000", 0}});
  TInputScript input = Play("PhotoExposeView");
  for (int hint = 0; hint < 3; ++hint) input.Wait(800).Click(kHintX, kHintY);
  // The pointer is moved away from the hint button and the prints rest for more than a second,
  // which lets them snap before the picture is taken. The click after it brings up the popup.
  input.Move(600, 100).Wait(1200).Shot("snapped").Click(36, 278).Until("TriggerPopups: popup 0 shown");
  input.Wait(300).Click(400, 300).Until("TriggerPopups: popup closed").Until("STATE end-status=ExposurePhotoPuzzle");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=ExposurePhotoPuzzle")) << Run().Err();
  TFrame snapped = WaitForFrame("snapped");
  ASSERT_TRUE(snapped.Ok());
  // The colour follows from a red and then a blue print laid at 0.4 over a background of 40.
  // Green, which neither print adds to, is 40 * 0.6 * 0.6 = 14; red is (40 * 0.6 + 255 * 0.4) *
  // 0.6 = 76.
  EXPECT_TRUE(IsNear(snapped.At(364, 312), kSnapped, 12));
  std::vector<std::string> lines = Lines();
  const int report = Find(lines, "STATE begin-status=ExposurePhotoPuzzle");
  EXPECT_EQ(ValueBefore(lines, "HintsUsed", report), "3");
  EXPECT_EQ(ValueBefore(lines, "photoexpose_won", report), "1");
  const int closed = Find(lines, "TriggerPopups: popup closed after ");
  ASSERT_GE(closed, 0);
  // The press comes some 300 ms after the popup is shown, so a closing at 2000 ms or later shows
  // that the early press did not cut it short.
  EXPECT_GE(NumberAfter(lines[size_t(closed)], "closed after "), 2000) << "no sooner than 2 s after it opened";
  // The search starts at the closing, so an end of the game logged before it is not found and
  // gives -1, which fails.
  EXPECT_GT(Find(lines, "PhotoExposeView: over, embossed", closed), closed);
  // The hints are counted in the state, as checked above, but this report does not carry them,
  // unlike the equipment's.
  EXPECT_EQ(e2etest::ReportWrites(lines, "ExposurePhotoPuzzle"),
            (std::vector<std::string>{"begin-status=ExposurePhotoPuzzle", "add-state=Venue", "add-timer=PlayTime",
                                      "add-state=EndState", "add-state=FocuserClicks", "add-state=SizingClicks",
                                      "end-status=ExposurePhotoPuzzle"}));
}

TEST_F(PhotoLabTest, ASkippedExposureSolvesItselfAndWaitsForThePopup) {
  Prepare("pd3_sample01");
  TInputScript input = Play("PhotoExposeView");
  input.Wait(10500).Click(kSkipX, kSkipY).Until("MiniGameOver: skip mode").Wait(300).Click(kYesX, kYesY);
  // The popup is left alone for 1.5 s, and the mark is set before the press. The log can then show
  // that nothing ended the game in between.
  input.Until("TriggerPopups: popup 0 shown").Move(600, 100).Wait(1500).Shot("solved").Mark("waited");
  input.Click(400, 300).Until("PhotoExposeView: over").Until("LevelManager: launching tpg_sample01");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LevelManager: launching tpg_sample01")) << Run().Err();
  TFrame solved = WaitForFrame("solved");
  ASSERT_TRUE(solved.Ok());
  // The same reckoning at alpha 0.2: green is 40 * 0.8 * 0.8 = 26, and red (40 * 0.8 + 255 * 0.2)
  // * 0.8 = 66.
  EXPECT_TRUE(IsNear(solved.At(210, 198), kCentredUnaligned, 12)) << "both prints centred";
  EXPECT_TRUE(IsNear(solved.At(200, 188), {40, 40, 40}, 8)) << "and nothing beyond them";
  std::vector<std::string> lines = Lines();
  const int shown = Find(lines, "TriggerPopups: popup 0 shown");
  const int waited = Find(lines, "event script: mark waited", shown);
  EXPECT_EQ(Find(lines, "PhotoExposeView: over", shown), Find(lines, "PhotoExposeView: over", waited))
      << "the popup waits for a press";
  EXPECT_NE(Find(lines, "PhotoExposeView: over, plain"), -1);
  // The values are taken from the launch of the next level on, and the first of them has to be the
  // cleared one. The list is checked for being empty first, as front() needs an element.
  const std::vector<std::string> skips =
      StateWrites(lines, "minigame_skip", Find(lines, "LevelManager: launching tpg_sample01"));
  ASSERT_FALSE(skips.empty());
  EXPECT_EQ(skips.front(), "0") << "cleared as the solved game goes on";
}

// ---- torn photo ---------------------------------------------------------------------------

const double kClockHz = 660;  // the room's anim loop

TEST_F(PhotoLabTest, AHintCompletesTheTornPhotoInFrontOfItsRoom) {
  mCaptureSound = true;
  Prepare("tpg_sample01", {{"num_reserve", "5000", 0}});
  TInputScript input = Play("TornPictureView");
  // The marks on either side of the half second bound the stretch in which the room's loop is
  // listened for, before the hint changes anything.
  input.Move(400, 150).Mark("playing").Wait(500).Shot("room").Mark("seen").Wait(300).Click(kHintX, kHintY);
  input.Until("TriggerPopups: popup 0 shown").Wait(300).Click(400, 150).Until("STATE minigame_won=1");
  // The second and a half at the main menu is recorded for the check that the loop has stopped.
  input.Until("TransitionManager: scripts/mainmenu.lua shown").Mark("left").Wait(1500).Mark("later");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForMark("later")) << Run().Err();
  TFrame room = WaitForFrame("room");
  ASSERT_TRUE(room.Ok());
  // The lamp and the chair under the half-transparent backdrop.
  EXPECT_TRUE(IsNear(room.At(70, 80), {120, 215, 130}, 10));
  EXPECT_TRUE(IsNear(room.At(730, 100), {220, 135, 180}, 10));

  std::vector<std::string> lines = Lines();
  const int closed = Find(lines, "TriggerPopups: popup closed");
  ASSERT_GE(closed, 0);
  EXPECT_EQ(ValueBefore(lines, "HintsUsed", closed), "1");
  // Searching from the closing on makes the order part of the check: a win written before it and
  // not again would give -1.
  EXPECT_GT(Find(lines, "STATE minigame_won=1", closed), closed) << "won once the popup has closed";
  EXPECT_EQ(Saved("tpg_sample01"), "1");

  auto playing = WaitForMark("playing"), seen = WaitForMark("seen"), left = WaitForMark("left"),
       later = WaitForMark("later");
  ASSERT_TRUE(playing && seen && left && later);
  TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  EXPECT_GT(sound.ToneRms(kClockHz, playing->soundSeconds, seen->soundSeconds), 0.02) << "the loop plays";
  // The first 0.2 s after leaving are passed over, so that the tail of the loop does not count.
  // The limit is a tenth of the level asked for while it plays.
  EXPECT_LT(sound.ToneRms(kClockHz, left->soundSeconds + 0.2, later->soundSeconds), 0.002) << "and stops";
}

// ---- spot the difference ------------------------------------------------------------------

TEST_F(PhotoLabTest, SpotAMissCostsTenSecondsAndBothPairsEndTheGame) {
  // This game is started from its own script rather than a level of the photo lab, and the test
  // goes through the main menu by itself instead of using Play.
  Prepare("scripts/spotgame.lua");
  TInputScript input = Input();
  input.Until("STATE MainMenuScreenTime=1").Wait(200).Click(kPlayX, kPlayY).Until("SpotView: loaded").Mark("loaded");
  // The first click hits neither pair and costs time; the other two hit one difference each.
  input.Wait(500).Click(250, 300).Until("SpotView: miss").Click(200, 230).Click(600, 380).Wait(1000).Mark("done");
  ASSERT_TRUE(Start(input));
  auto loaded = WaitForMark("loaded");
  ASSERT_TRUE(loaded && WaitForMark("done")) << Run().Err();
  std::vector<std::string> lines = Lines();
  const int miss = Find(lines, "SpotView: miss at 250,300, ");
  ASSERT_GE(miss, 0) << Run().Err();
  // The log line ends with the time left after the penalty. Reading from "300, " skips the two
  // coordinates.
  const int left = NumberAfter(lines[size_t(miss)], "300, ");
  // Taking a clock of 60000 ms, half a second of play and the 10000 ms penalty leave about 49500,
  // inside the range. Without the penalty about 59500 would be left, and the upper bound would
  // fail.
  EXPECT_GT(left, 48000) << "10 s off the clock, a second after the load";
  EXPECT_LT(left, 50000);
  EXPECT_EQ(Find(lines, "SpotView: miss", miss + 1), -1) << "the pairs hit";
  // The script's own ending is looked for in the program's output, apart from the log lines used
  // above.
  EXPECT_NE(Run().Out().find("talkgameover: every difference found"), std::string::npos);
}

}  // namespace
