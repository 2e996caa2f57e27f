// ctest-labels: game;display
// The headline typesetting and persuasion-lines games played end to end on
// their sample levels (data/assets/scripts/headlinelevels.lua), driven by
// injected input and checked in the log, the saved profile and read-backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "chapterplaces.h"
#include "minigameplay.h"

namespace {

using e2etest::Find;
using e2etest::StateWrites;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

const int kSkipX = e2etest::kMiniGameSkip.x, kSkipY = e2etest::kMiniGameSkip.y;  // the skip button
constexpr int kYesX = 290, kYesY = 400;    // the result dialog's left button (Continue)
constexpr int kHintX = 53, kHintY = 495;   // the HUD's hint button

class WordGamesTest : public e2etest::MiniGameTest {
 protected:
  WordGamesTest() : MiniGameTest("scripts/headlinelevels.lua") {}
  // With a full power reserve for the hint.
  void Prepare(const std::string& level) { MiniGameTest::Prepare(level, {{"num_reserve", "5000", 0}}); }
  int Between(const char* from, const char* to) {
    auto a = WaitForMark(from), b = WaitForMark(to);
    return a && b ? int(b->gameMs) - int(a->gameMs) : -1;
  }
};

// ---- headline -----------------------------------------------------------------------------

// The sample blocks' rim colours (data/sample/headline.py block_colour),
// greyed by 0.7 where they are given or set right.
TRgb Block(char letter, double grey = 1.0) {
  const int i = letter - 'A';
  return TRgb{int((40 + 8 * i) * grey), int((230 - 7 * i) * grey), int((60 + (i * 53) % 160) * grey)};
}
const TRgb kSpace{147, 143, 133};  // the space block, greyed
const TRgb kDesk{40, 50, 70};      // the background, where a slot is empty

// What row 0 reads, slot by slot, at the top of each block's rim (the
// letter's face is cream on every block): a letter, '_' for an empty slot,
// '?' for anything else.
std::string Row0(const TFrame& frame) {
  std::string row;
  for (int i = 0; i < 14; ++i) {
    const TRgb at = frame.At(148 + 39 * i, 45);
    char seen = '?';
    if (IsNear(at, kSpace, 6)) seen = ' ';
    if (IsNear(at, kDesk, 6)) seen = '_';
    for (char c = 'A'; c <= 'Z'; ++c)
      if (IsNear(at, Block(c, 0.7), 4)) seen = c;
    row += seen;
  }
  return row;
}

// The tray, above the HUD's panel.
const TRect kTray(90, 320, 675, 446);

TEST_F(WordGamesTest, AHintSetsTheMissingLetterAndTheNextLevelFollows) {
  Prepare("hlg_sample01");
  TInputScript input = Play("HeadlineView");
  input.Shot("start").Click(kHintX, kHintY).Mark("hint").Until("HeadlineView: over").Mark("over");
  input.Wait(100).Shot("set").Until("LevelManager: launching plg_sample01").Mark("next");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LineView: loaded")) << Run().Err();

  TFrame start = WaitForFrame("start"), set = WaitForFrame("set");
  ASSERT_TRUE(start.Ok() && set.Ok());
  EXPECT_EQ(Row0(start), " HELLO WOR_D  ");
  const TRgb l = Block('L');
  auto isL = [&](const TRgb& c) { return IsNear(c, l, 4); };
  // A whole block shows its rim in its colour (at most 32 x 46); one in the
  // tray's lowest row shows only its top above the HUD.
  const int inTray = start.Count(kTray, isL);
  EXPECT_GT(inTray, 100);
  EXPECT_LE(inTray, 32 * 46) << "one block";
  EXPECT_EQ(Row0(set), " HELLO WORLD  ");
  EXPECT_EQ(set.Count(kTray, isL), 0);

  const int flight = Between("hint", "over");
  EXPECT_GT(flight, 100);
  EXPECT_LT(flight, 1200) << "within about a second";
  const int over = Between("over", "next");
  EXPECT_GE(over, 1000);
  EXPECT_LT(over, 1300);

  std::vector<std::string> lines = Lines();
  const int next = Find(lines, "LevelManager: launching plg_sample01");
  EXPECT_NE(Find(lines, "HeadlineView: over, embossed"), -1);
  EXPECT_EQ(ValueBefore(lines, "HintsUsed", next), "1");
  for (const char* key : {"STATE begin-status", "STATE Venue=", "STATE PlayTime=", "STATE EndState=2"})
    EXPECT_EQ(Find(std::vector<std::string>(lines.begin(), lines.begin() + next), key), -1) << key;
  EXPECT_EQ(Saved("hlg_sample01"), "1");
}

TEST_F(WordGamesTest, ASkippedHeadlineSetsItsOwnLetter) {
  Prepare("hlg_sample01");
  TInputScript input = Play("HeadlineView");
  input.Wait(10500).Click(kSkipX, kSkipY).Until("MiniGameOver: skip mode").Wait(300).Click(kYesX, kYesY);
  input.Until("HeadlineView: over").Mark("over").Shot("set").Until("LevelManager: launching plg_sample01").Mark("next");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LineView: loaded")) << Run().Err();
  TFrame set = WaitForFrame("set");
  ASSERT_TRUE(set.Ok());
  EXPECT_EQ(Row0(set), " HELLO WORLD  ");
  const int over = Between("over", "next");
  EXPECT_GE(over, 500);
  EXPECT_LT(over, 800);
  std::vector<std::string> lines = Lines();
  EXPECT_NE(Find(lines, "HeadlineView: over, plain"), -1);
  const std::vector<std::string> skips =
      StateWrites(lines, "minigame_skip", Find(lines, "LevelManager: launching plg_sample01"));
  ASSERT_FALSE(skips.empty());
  EXPECT_EQ(skips.front(), "0") << "cleared as the solved game goes on";
}

// ---- persuasion ---------------------------------------------------------------------------

// The word bubbles' middle, left of the two start points.
constexpr int kWordX = 290, kUpperY = 200, kLowerY = 380;
bool White(const TRgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; }
const TRect kSpeech(210, 45, 250, 65);

// Presses at the point, the pointer having come over it first.
void Press(TInputScript& input, int x, int y) { input.Move(x - 5, y).Wait(50).Move(x, y).Wait(50).Click(x, y); }

TEST_F(WordGamesTest, AHintLeavesTheRightWordWhichWinsOverTheCharacter) {
  Prepare("plg_sample01");
  TInputScript input = Play("LineView");
  input.Shot("start").Click(kHintX, kHintY).Wait(300).Shot("hinted");
  // Only the answer is left: at one of the two start points.
  Press(input, kWordX, kUpperY);
  input.Mark("200").Wait(100);
  Press(input, kWordX, kLowerY);
  input.Mark("380").Until("LineView: revelation").Wait(300).Shot("speech");
  input.Until("LineView: over").Mark("over").Until("STATE end-status=WritingOrPersuasionPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=WritingOrPersuasionPuzzleExit")) << Run().Err();
  ASSERT_TRUE(WaitForLine("TransitionManager: scripts/mainmenu.lua shown"));

  TFrame start = WaitForFrame("start"), hinted = WaitForFrame("hinted"), speech = WaitForFrame("speech");
  ASSERT_TRUE(start.Ok() && hinted.Ok() && speech.Ok());
  // The shelf and the plant of the room, under the half-transparent backdrop.
  EXPECT_TRUE(IsNear(start.At(55, 110), {172, 150, 122}, 10));
  EXPECT_TRUE(IsNear(start.At(745, 110), {198, 138, 170}, 10));
  const TRect upper(250, 190, 310, 210), lower(250, 370, 310, 390);
  EXPECT_GT(start.Count(upper, White), 50);
  EXPECT_GT(start.Count(lower, White), 50);
  EXPECT_TRUE((hinted.Count(upper, White) == 0) != (hinted.Count(lower, White) == 0)) << "one word hidden";
  EXPECT_EQ(start.Count(kSpeech, White), 0);
  EXPECT_GT(speech.Count(kSpeech, White), 100) << "the win speech at (230, 55)";
  std::vector<std::string> lines = Lines();
  // The answer's bubble is at the start point it was dealt to.
  const int answer = e2etest::NumberAfter(lines[size_t(std::max(0, Find(lines, "LineView: answer ")))], "answer ");
  const int word = Find(lines, "LineView: word " + std::to_string(answer) + " at (");
  ASSERT_GE(word, 0);
  const std::string picked = std::to_string(e2etest::NumberAfter(lines[size_t(word)], ", "));
  const int revelation = Between(picked.c_str(), "over");
  EXPECT_GE(revelation, 2450) << picked;
  EXPECT_LT(revelation, 2700) << picked;

  EXPECT_NE(Find(lines, "LineView: revelation, right pick"), -1);
  EXPECT_NE(Find(lines, "LineView: over, embossed"), -1);
  const int report = Find(lines, "STATE begin-status=WritingOrPersuasionPuzzleExit");
  ASSERT_GE(report, 0);
  EXPECT_EQ(ValueBefore(lines, "HintsUsed", report), "1");
  EXPECT_EQ(ValueBefore(lines, "NumResets", report), "0");
  EXPECT_NE(Find(lines, "STATE add-state=NumResets", report), -1);
  EXPECT_EQ(Saved("plg_sample01"), "1");
}

TEST_F(WordGamesTest, AWrongPickPlaysTheLevelAgainAndTheChapterTimeKeepsBothAttempts) {
  // Both words at the upper start point: a press picks word 0, "Flatter",
  // which is wrong here; the hint of the third attempt hides it.
  ChangeLevels("{ startX = 320, startY = 380, endX = 560, endY = 200", "{ startX = 320, startY = 200, endX = 560, endY = 200");
  ChangeLevels("answer = \"line_sample_flatter\"", "answer = \"line_sample_threaten\"");
  Prepare("plg_sample01");
  TInputScript input = Play("LineView");
  Press(input, kWordX, kUpperY);
  input.Until("LineView: revelation, wrong pick").Mark("picked").Shot("lose");
  input.Until("LevelManager: launching plg_sample01").Mark("again").Until("LineView: loaded").Wait(300);
  // The pointer has rested on the word all along: a click there, without a
  // move, picks it again.
  input.Down(kWordX, kUpperY).Up(kWordX, kUpperY);
  input.Until("LineView: revelation, wrong pick").Until("LevelManager: launching plg_sample01");
  input.Until("LineView: loaded").Wait(300);
  input.Click(kHintX, kHintY).Wait(300);
  Press(input, kWordX, kUpperY);
  input.Until("LineView: revelation, right pick").Until("STATE end-status=WritingOrPersuasionPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=WritingOrPersuasionPuzzleExit")) << Run().Err();
  ASSERT_TRUE(WaitForLine("TransitionManager: scripts/mainmenu.lua shown"));

  TFrame lose = WaitForFrame("lose");
  ASSERT_TRUE(lose.Ok());
  EXPECT_GT(lose.Count(kSpeech, White), 100) << "the lose speech";
  const int wait = Between("picked", "again");
  EXPECT_GE(wait, 2450);
  EXPECT_LT(wait, 2700);

  std::vector<std::string> lines = Lines();
  const int first = Find(lines, "LineView: revelation, wrong pick");
  const int again = Find(lines, "LevelManager: launching plg_sample01", first);
  const int report = Find(lines, "STATE begin-status=WritingOrPersuasionPuzzleExit");
  ASSERT_TRUE(first >= 0 && again > first && report > again);
  EXPECT_EQ(Find(lines, "STATE begin-status", first), report) << "no report between the attempts";
  EXPECT_EQ(ValueBefore(lines, "NumResets", report), "2");
  EXPECT_EQ(ValueBefore(lines, "HintsUsed", report), "1");
  // Three revelations of 2.5 s each at least, besides the play before them.
  const std::string time = Saved("time_chapter_1");
  EXPECT_GE(std::atoi(time.c_str()), 7000) << time;
  EXPECT_EQ(Saved("plg_sample01"), "1");
}

}  // namespace
