// ctest-labels: game;display
// The story-writing game played end to end on its sample levels
// (data/assets/scripts/writelevels.lua): the one-blank story typed, its
// notebook sliding in with its sound once, the pick crossed out and typed,
// then the next level; the two-blank story with a wrong pick, the editor's
// remark and the red words, the reset and the win; and the skip that shows
// the answer in green for five seconds. Checked in the log, the profile,
// read-backs and the sound output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gamelog.h"
#include "chapterplaces.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using e2etest::Find;
using e2etest::NumberAfter;
using e2etest::ValueBefore;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;
using testsupport::TWaveFile;

const int kPlayX = e2etest::kMenuPlay.x, kPlayY = e2etest::kMenuPlay.y;
const int kSkipX = e2etest::kMiniGameSkip.x, kSkipY = e2etest::kMiniGameSkip.y;  // the skip button
const int kResetX = e2etest::kWriteReset.x, kResetY = e2etest::kWriteReset.y;  // the reset button
constexpr int kYesX = 290, kYesY = 400;     // the result dialog's left button
// The notebook's rows once it is in, at x 590..790: one row at y 243; two
// rows at 230 and 255, which the level code's length deals "mayor" and
// "editor".
constexpr int kRowX = 630;
constexpr int kOneRowY = 243, kMayorY = 230, kEditorY = 255;
// The notebook takes 717 ms to slide in.
constexpr int kSlideMs = 800;
// The sheet's first lines.
const TRect kSheet(85, 53, 455, 130);
// The row of the one-blank story, where the strike runs.
const TRect kOneRow(590, 236, 660, 251);
// Each run plays 10 to 20 s of the game, frames of 16 ms that take longer
// on a busy machine.
constexpr double kRunSeconds = 180;
constexpr double kSlideHz = 7975;  // audio/sound/notebook_slide_in
const double kToneLevel = 0.1;

bool Red(const TRgb& c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool Green(const TRgb& c) { return c.g > 80 && c.r < 60 && c.b < 60; }
bool Dark(const TRgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; }

class StoryWritingTest : public testsupport::TGameTest {
 protected:
  void Prepare(const std::string& level) {
    ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0}, {"curchapter", "1", 0},
                             {"activity_completed", "4", 0}}));
  }
  TInputScript Play() {
    TInputScript input = Input();
    input.Until("STATE MainMenuScreenTime=1").Wait(200).Click(kPlayX, kPlayY).Until("WriteView: loaded");
    return input;
  }
  std::vector<std::string> Lines() { return e2etest::LogLines(Run().Err()); }
  std::string Saved(const std::string& key) {
    auto dump = ReadProfile();
    return dump ? dump->Get(key, 0, "-") : "no profile";
  }
};

TEST_F(StoryWritingTest, TheStoryTypesWaitsForTheNotebookAndTakesThePick) {
  mCaptureSound = true;
  Prepare("swg_sample01");
  TInputScript input = Play();
  input.Mark("start").Until("WriteStory: waits at blank 0").Wait(kSlideMs).Shot("waiting");
  input.Click(kRowX, kOneRowY).Wait(600).Shot("picked").Until("WriteView: over, embossed").Mark("end");
  input.Until("LevelManager: launching swg_sample02").Until("WriteView: loaded");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LevelManager: launching swg_sample02", kRunSeconds)) << Run().Err();
  ASSERT_TRUE(WaitForLine("WriteView: loaded")) << "the next level: the profile is written";

  std::vector<std::string> lines = Lines();
  const int typing = Find(lines, "WriteStory: typing after ");
  ASSERT_GE(typing, 0);
  const int after = NumberAfter(lines[size_t(typing)], "typing after ");
  EXPECT_GE(after, 1000);
  EXPECT_LE(after, 1050);
  EXPECT_GT(Find(lines, "WriteView: row 0 picked for blank 0"), Find(lines, "WriteStory: waits at blank 0"));
  EXPECT_GT(Find(lines, "WriteView: state 2"), Find(lines, "WriteView: row 0 picked"));
  EXPECT_EQ(ValueBefore(lines, "minigame_won", Find(lines, "LevelManager: launching swg_sample02")), "1");

  TFrame waiting = WaitForFrame("waiting"), picked = WaitForFrame("picked");
  ASSERT_TRUE(waiting.Ok() && picked.Ok());
  EXPECT_GT(waiting.Count(kSheet, Dark), 20) << "\"The \" typed";
  EXPECT_GT(picked.Count(kSheet, Dark), waiting.Count(kSheet, Dark) + 20) << "and the word after it";
  EXPECT_GT(picked.Count(kOneRow, Dark), waiting.Count(kOneRow, Dark) + 20) << "the row struck out";

  auto start = WaitForMark("start"), end = WaitForMark("end");
  ASSERT_TRUE(start && end);
  TWaveFile sound = Sound();
  ASSERT_TRUE(sound.Ok());
  EXPECT_EQ(sound.CountTone(kSlideHz, start->soundSeconds, end->soundSeconds, kToneLevel), 1);

  EXPECT_EQ(Saved("swg_sample01"), "1");
  EXPECT_EQ(Saved("activity_completed"), "5");
}

TEST_F(StoryWritingTest, AWrongPickBringsTheEditorAndAResetLetsTheRightPicksWin) {
  Prepare("swg_sample02");
  TInputScript input = Play();
  input.Until("WriteStory: waits at blank 0").Wait(kSlideMs).Click(kRowX, kEditorY);
  input.Until("WriteStory: waits at blank 1").Wait(300).Click(kRowX, kMayorY);
  input.Until("WriteView: state 1").Wait(300).Shot("editor").Click(kResetX, kResetY);
  input.Until("STATE NumResets=1").Wait(kSlideMs).Shot("reset").Click(kRowX, kMayorY);
  input.Until("WriteStory: waits at blank 1").Wait(300).Click(kRowX, kEditorY);
  input.Until("WriteView: over").Until("STATE end-status=WritingOrPersuasionPuzzleExit");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("STATE end-status=WritingOrPersuasionPuzzleExit", kRunSeconds)) << Run().Err();

  std::vector<std::string> lines = Lines();
  EXPECT_NE(Find(lines, "WriteView: the editor says \"That is not it! 'editor' does not belong"), -1);
  // The reset: back to the normal state, the story typed at once up to
  // its first blank, and the notebook in again.
  const int reset = Find(lines, "WriteView: state 0", Find(lines, "WriteView: state 1"));
  ASSERT_GE(reset, 0);
  const int waits = Find(lines, "WriteStory: waits at blank 0", reset);
  EXPECT_LT(waits, Find(lines, "STATE NumResets=1", reset));
  EXPECT_EQ(Find(lines, "WriteStory: typing after", reset), -1) << "no pause before it";
  EXPECT_GT(Find(lines, "WriteView: the notebook slides in", reset), waits);
  const int report = Find(lines, "STATE begin-status=WritingOrPersuasionPuzzleExit");
  EXPECT_EQ(ValueBefore(lines, "NumResets", report), "1");
  EXPECT_EQ(ValueBefore(lines, "minigame_won", report), "1");
  EXPECT_NE(Find(lines, "LevelManager: launching scripts/mainmenu.lua"), -1);

  TFrame editor = WaitForFrame("editor"), afterReset = WaitForFrame("reset");
  ASSERT_TRUE(editor.Ok() && afterReset.Ok());
  EXPECT_GT(editor.Count(kSheet, Red), 30) << "the wrong words in red";
  EXPECT_EQ(afterReset.Count(kSheet, Red), 0);
  EXPECT_GT(afterReset.Count(kSheet, Dark), 20) << "\"The \" again";
}

TEST_F(StoryWritingTest, TheSkipShowsTheAnswerInGreenForFiveSecondsThenEnds) {
  Prepare("swg_sample01");
  TInputScript input = Play();
  input.Wait(10500).Click(kSkipX, kSkipY).Until("MiniGameOver: skip mode").Wait(300).Click(kYesX, kYesY);
  input.Until("WriteView: state 3").Mark("skip").Wait(300).Shot("answers");
  input.Until("WriteView: over, plain").Mark("over").Until("LevelManager: launching swg_sample02");
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LevelManager: launching swg_sample02", kRunSeconds)) << Run().Err();
  auto skip = WaitForMark("skip"), over = WaitForMark("over");
  ASSERT_TRUE(skip && over);
  EXPECT_NEAR(over->gameMs - skip->gameMs, 5000, 100);
  TFrame answers = WaitForFrame("answers");
  ASSERT_TRUE(answers.Ok());
  EXPECT_GT(answers.Count(kSheet, Green), 20) << "\"cat\" in green";
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(ValueBefore(lines, "EndState", int(lines.size())), "3");
}

}  // namespace
