// ctest-labels: game;display
// The word search played end to end on its sample level
// (data/assets/scripts/wordsearchlevels.lua: one seven-letter word on the
// diagonal of a 7 x 7 grid, seed text "42"): the band drawn over the grid
// with its sound, the find, the tick, the over state and the next level,
// the same grid on every run of the same seed, and the report of a player
// who leaves early. Checked in the log, read-backs, the sound output and
// the saved profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using e2etest::Find;
using e2etest::StateWrites;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;
using testsupport::TWaveFile;

const int kPlayX = e2etest::kMenuPlay.x, kPlayY = e2etest::kMenuPlay.y;
constexpr int kMenuX = 678, kMenuY = 583;  // the HUD's menu button
constexpr int kHintX = 53, kHintY = 495;   // the HUD's hint button
// The notepad's categories, where their words show.
const TRect kCategoryArea(235, 170, 480, 420);
// The centres of the grid's first and last cells (the grid's diagonal).
constexpr int kFirstX = 552, kFirstY = 246, kLastX = 678, kLastY = 372;
// Neighbouring cells lie 21 pixels apart, (678 - 552) / 6, so the seven columns reach from about x
// 541 to 689 and fit this area with a pixel or so to spare; the rows do the same from y 235 to
// 383. A grid of another size or place needs new numbers here and in the two cell centres.
const TRect kGridArea(540, 234, 690, 384);
// The category's first tick box, at half size round (250, 180).
const TRect kTickArea(243, 173, 258, 188);
constexpr double kBandHz = 6350;  // audio/sound/circleword
// The level handed to every CountTone call in these tests, so all the counted stretches are judged
// by the same threshold.
const double kToneLevel = 0.1;

// The three colour tests can't both hold for one pixel: red and green each need a channel above
// 100 that the others keep under 90. A band drawn over a letter therefore lowers the ink count and
// never counts as both.
bool BandRed(const TRgb& c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool TickGreen(const TRgb& c) { return c.g > 100 && c.r < 90 && c.b < 90; }
bool Ink(const TRgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; }

// Every test seeds the profile with Prepare, takes the script Play begins, adds its own moves and
// shots to it and only then calls Start. Log lines, marks and frames are read after the run has
// reached the awaited point.
class WordSearchTest : public testsupport::TGameTest {
 protected:
  // The extra entries go behind the four basic ones, which name the player and the level the
  // menu's play button launches. It must run before Start. A failed ASSERT in here marks the test
  // as failed but returns only from this helper, not from the test.
  void Prepare(const std::vector<testsupport::TProfileSet>& more = {}, const std::string& level = "wsg_sample01") {
    std::vector<testsupport::TProfileSet> sets = {{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0},
                                                  {"curchapter", "1", 0}};
    sets.insert(sets.end(), more.begin(), more.end());
    ASSERT_TRUE(SeedProfile(sets));
  }
  // Replaces the first occurrence alone and writes the asset back. Text that isn't found is a
  // failure, because an unchanged file would let the run go on with the old level and the
  // comparison after it would mean nothing.
  void ChangeAsset(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = testsupport::ReadFile(Asset(name));
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    ASSERT_TRUE(testsupport::WriteFile(Asset(name), text));
  }
  TInputScript Play() {
    TInputScript input = Input();
    input.Until("STATE MainMenuScreenTime=1").Wait(200).Click(kPlayX, kPlayY).Until("WordSearchView: loaded").Wait(300);
    return input;
  }
  std::vector<std::string> Lines() { return e2etest::LogLines(Run().Err()); }
  // The two fallbacks tell failures apart in the message: "-" for a key player 0 doesn't have, "no
  // profile" when nothing could be read.
  std::string Saved(const std::string& key) {
    auto dump = ReadProfile();
    return dump ? dump->Get(key, 0, "-") : "no profile";
  }
  static std::string LastBefore(const std::vector<std::string>& lines, const std::string& key, int line) {
    if (line < 0) return "";
    std::vector<std::string> values = StateWrites(std::vector<std::string>(lines.begin(), lines.begin() + line), key);
    return values.empty() ? "" : values.back();
  }
  // Whether two shots agree pixel for pixel in the area.
  static bool Same(const TFrame& a, const TFrame& b, const TRect& area) {
    // The right and bottom edges are left out, so the grid area compares 150 x 150 pixels. One
    // differing channel in one pixel is enough for false.
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const TRgb p = a.At(x, y), q = b.At(x, y);
        if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
      }
    return true;
  }
};

TEST_F(WordSearchTest, TheDiagonalBandFindsTheWordAndTheNextLevelFollows) {
  // Has to be set before Start, or there is no sound output for the tone counts below.
  mCaptureSound = true;
  // The count of finished activities starts at 4 so that the 5 expected at the end proves this win
  // added exactly one.
  Prepare({{"activity_completed", "4", 0}});
  TInputScript input = Play();
  // The drag stops at the middle of the diagonal: 552 + 3 x 21 = 615 and 246 + 3 x 21 = 309, the
  // fourth of the seven cells. That stop makes a second end cell for the band, which the tone
  // count relies on.
  input.Shot("before").Mark("press").Down(kFirstX, kFirstY).Wait(200).Move(615, 309).Wait(200);
  input.Move(kLastX, kLastY).Wait(200).Shot("band").Mark("release").Up(kLastX, kLastY).Wait(300).Shot("ticked");
  input.Mark("found").Until("WordSearchView: over").Mark("over");
  input.Until("STATE end-status=WordSearchPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=WordSearchPuzzleExit")) << Run().Err();
  // The exit report comes before the menu is back. Saved reads the profile at the end of the test,
  // so it has to wait for this later line.
  ASSERT_TRUE(WaitForLine("TransitionManager: scripts/mainmenu.lua shown")) << "the saves are done";

  TFrame before = WaitForFrame("before"), band = WaitForFrame("band"), ticked = WaitForFrame("ticked");
  ASSERT_TRUE(before.Ok() && band.Ok() && ticked.Ok());
  EXPECT_EQ(before.Count(kGridArea, BandRed), 0);
  EXPECT_GT(before.Count(kGridArea, Ink), 50) << "the letters";
  EXPECT_GT(band.Count(kGridArea, BandRed), 150) << "the band along the diagonal";
  EXPECT_GT(band.Count(TRect(kFirstX - 12, kFirstY - 12, kFirstX + 12, kFirstY + 12), BandRed), 10) << "first cap";
  EXPECT_GT(band.Count(TRect(kLastX - 12, kLastY - 12, kLastX + 12, kLastY + 12), BandRed), 10) << "last cap";
  // This box, x 592 to 678 and y 186 to 226, lies above the grid's first row, where a band drawn
  // at a wrong angle or offset would show.
  EXPECT_EQ(band.Count(TRect(kFirstX + 40, kFirstY - 60, kLastX, kFirstY - 20), BandRed), 0) << "not off the line";
  EXPECT_GT(ticked.Count(kGridArea, BandRed), 150) << "the found word's band stays";
  EXPECT_EQ(before.Count(kTickArea, TickGreen), 0);
  EXPECT_GT(ticked.Count(kTickArea, TickGreen), 4) << "the tick turned";

  auto press = WaitForMark("press"), release = WaitForMark("release"), found = WaitForMark("found"),
       over = WaitForMark("over");
  ASSERT_TRUE(press && release && found && over);
  // Both marks carry the game's own milliseconds, so the tolerance is for 880 to 1120 ms of game
  // time.
  EXPECT_NEAR(double(over->gameMs) - double(release->gameMs), 1000, 120) << "over about 1 s after the find";
  const TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  // The release mark is set just before the button goes up. The sounds of the press, the middle
  // cell and the last cell fall before it, and the sound of the find falls into the next stretch,
  // counted on its own.
  EXPECT_EQ(sound.CountTone(kBandHz, press->soundSeconds, release->soundSeconds, kToneLevel), 3)
      << "the press and two new end cells";
  EXPECT_EQ(sound.CountTone(kBandHz, release->soundSeconds, found->soundSeconds, kToneLevel), 1) << "the find";

  std::vector<std::string> lines = Lines();
  // The states are read as they stood when the report began; anything written after this line
  // doesn't count.
  const int report = Find(lines, "STATE begin-status=WordSearchPuzzleExit");
  EXPECT_EQ(LastBefore(lines, "wordsearch_found", report), "1");
  EXPECT_EQ(LastBefore(lines, "NumWords", report), "1");
  EXPECT_EQ(LastBefore(lines, "minigame_won", report), "1");
  EXPECT_EQ(LastBefore(lines, "UnfoundWord", report), "WITNESS");
  EXPECT_EQ(Find(lines, "WordSearchWordsLeft"), -1) << "finished: the exit report only";
  // The whole list is compared, so an added, missing or reordered entry fails as well.
  EXPECT_EQ(e2etest::ReportWrites(lines, "WordSearchPuzzleExit"),
            (std::vector<std::string>{"begin-status=WordSearchPuzzleExit", "add-state=Venue", "add-timer=PlayTime",
                                      "add-state=EndState", "add-state=HintsUsed", "add-state=NumWords",
                                      "end-status=WordSearchPuzzleExit"}));
  EXPECT_NE(Find(lines, "LevelManager: launching scripts/mainmenu.lua"), -1);
  EXPECT_EQ(Saved("wsg_sample01"), "1");
  EXPECT_EQ(Saved("activity_completed"), "5");
}

// Three runs share one seeded profile. Nothing is played in them, so the seed is the only thing
// that may change the grid. The asset is changed only after the first two runs have been shot.
TEST_F(WordSearchTest, TheSameSeedBuildsTheSameGrid) {
  Prepare();
  ASSERT_TRUE(Start(Play().Shot("first")));
  TFrame first = WaitForFrame("first");
  ASSERT_TRUE(first.Ok()) << Run().Err();
  ASSERT_TRUE(Start(Play().Shot("second")));
  TFrame second = WaitForFrame("second");
  ASSERT_TRUE(second.Ok()) << Run().Err();
  // Two empty shots would be equal too; this makes sure there are letters in the picture before
  // equality is taken as proof.
  EXPECT_GT(first.Count(kGridArea, Ink), 50) << "letters to compare";
  EXPECT_TRUE(Same(first, second, kGridArea));
  // A missing seed label reads "#####", the seed 0: other fill letters.
  ChangeAsset("scripts/wordsearchlevels.lua", "randseed = \"wordsearch_sample_seed\"", "randseed = \"no_such_seed\"");
  ASSERT_TRUE(Start(Play().Shot("other")));
  TFrame other = WaitForFrame("other");
  ASSERT_TRUE(other.Ok()) << Run().Err();
  EXPECT_FALSE(Same(first, other, kGridArea));
}

TEST_F(WordSearchTest, SixWordsInThreeCategoriesAreLaidOutAndAHintShowsThemAll) {
  Prepare({}, "wsg_sample02");
  TInputScript input = Play();
  input.Shot("before").Click(kHintX, kHintY).Until("STATE HintsUsed=1").Wait(700).Shot("hinted");
  ASSERT_TRUE(Start(input));
  TFrame before = WaitForFrame("before"), hinted = WaitForFrame("hinted");
  ASSERT_TRUE(before.Ok() && hinted.Ok()) << Run().Err();
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(Find(lines, "no layout"), -1);
  EXPECT_EQ(LastBefore(lines, "UnfoundWord", int(lines.size())), "HARBOUR") << "the longest word first";
  EXPECT_EQ(LastBefore(lines, "wordsearch_hintused", int(lines.size())), "1");
  // A 7 x 7 grid for the 34 letters, as the sample's first.
  EXPECT_GT(before.Count(kGridArea, Ink), 200);
  // An eighth column would have its centre at 678 + 21 = 699, inside this strip, so ink here would
  // mean a wider grid than 7 x 7.
  EXPECT_EQ(before.Count(TRect(690, 234, 740, 384), Ink), 0) << "nothing right of the seventh column";
  // The first word of each category before, all six after the hint.
  const int shown = before.Count(kCategoryArea, Ink), all = hinted.Count(kCategoryArea, Ink);
  EXPECT_GT(shown, 100);
  // The same area is counted in both shots, so the growth comes from the words the hint adds: 150
  // dark pixels before would need at least 301 after.
  EXPECT_GT(all, 2 * shown);
}

TEST_F(WordSearchTest, LeavingEarlyReportsTheWordsLeftFirst) {
  // The sample pause dialog only resumes: this one leaves for the menu.
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/pause.lua"),
                                     "ReadFile('screens/styles.lua')\n"
                                     "Window{ name = 'pause', x = 220, y = 220, w = 360, h = 160,\n"
                                     "  SampleButton('leave', 100, 90, 'pause_resume', function()\n"
                                     "    CloseWindow('leave') QuitToMainMenu() end),\n"
                                     "}()\n"));
  Prepare();
  TInputScript input = Play();
  // The button sits at 100, 90 inside a window at 220, 220, so its corner is at 320, 310 and the
  // click at 400, 325 lands on it. Moving the window or button in the script above means moving
  // this click.
  input.Click(kMenuX, kMenuY).Wait(500).Click(400, 325).Until("STATE end-status=WordSearchPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=WordSearchPuzzleExit")) << Run().Err();
  std::vector<std::string> lines = Lines();
  const int left = Find(lines, "STATE begin-status=WordSearchWordsLeft");
  const int exit = Find(lines, "STATE begin-status=WordSearchPuzzleExit");
  // Stops here when the report is missing: the -1 Find gives would be less than the exit's line
  // and pass the order check below.
  ASSERT_NE(left, -1) << Run().Err();
  EXPECT_LT(left, exit);
  EXPECT_EQ(e2etest::ReportWrites(lines, "WordSearchWordsLeft"),
            (std::vector<std::string>{"begin-status=WordSearchWordsLeft", "add-state=Venue", "add-state=HintSkip",
                                      "add-state=UnfoundWord", "end-status=WordSearchWordsLeft"}));
  EXPECT_EQ(LastBefore(lines, "HintSkip", left), "S");
  EXPECT_EQ(LastBefore(lines, "UnfoundWord", left), "WITNESS");
  EXPECT_EQ(LastBefore(lines, "minigame_won", left), "0");
}

}  // namespace
