// ctest-labels: windows;display
// Runs the real program on a copy of the sample data, drives the sample
// screen with scripted input (ODETTE_TEST_EVENTS, pushed into SDL's queue by
// the platform layer) and reads what the screen scripts print and what the
// frames show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "samplescreen.h"
#include "support/e2e_fixture.h"

namespace {

using testsupport::Bright;
using testsupport::Dark;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Index of the first line at or after `from` that starts with the text, or -1.
int Find(const std::vector<std::string>& lines, const std::string& start, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i)
    if (lines[i].compare(0, start.size(), start) == 0) return i;
  return -1;
}

int CountLines(const std::vector<std::string>& lines, const std::string& start) {
  int n = 0;
  for (const std::string& line : lines) n += line.compare(0, start.size(), start) == 0;
  return n;
}

class ScreensTest : public testsupport::TGameTest {
 protected:
  // Runs the program with the input; its exit status, or -1 when it had to
  // be killed after the time given.
  int RunWith(const TInputScript& input, int seconds) {
    if (!Start(input)) return -1;
    int status = WaitForExit(seconds);
    mErrors = Run().Err();
    return status;
  }
  std::vector<std::string> Output() { return Lines(Run().Out()); }
  // The sample screen's Quit button, then Yes in its confirmation.
  static void Quit(TInputScript& input) { e2etest::QuitSampleScreen(input); }

  std::string mErrors;
};

TEST_F(ScreensTest, SampleScreenAnswersTypingSlidingClicksAndQuitsThroughTheConfirmation) {
  TInputScript input = Input();
  e2etest::OpenSampleScreen(input).Shot("start");
  // Type a name, Tab to the town field and type there.
  input.Click(500, 135).Type("Ada").Key("Tab").Type("Paris");
  // Drag the slider's knob to the right and let go.
  input.Move(510, 224).Down(510, 224).Move(560, 224).Move(620, 224).Up(620, 224).Wait(200);
  // A button whose command opens a dialog; its Green button closes it.
  input.Click(500, 360).Wait(500).Click(400, 290).Wait(500).Shot("after");
  // The close box asks first; the N hotkey answers No and keeps it.
  input.Close().Wait(500).Key("n").Wait(500);
  // The Quit button asks the same; Yes ends it.
  Quit(input);
  int status = RunWith(input, 40);
  std::vector<std::string> out = Output();
  SCOPED_TRACE(Run().Out() + mErrors);
  EXPECT_EQ(status, 0);

  // Three characters in the name field, then, after Tab, five in the town field.
  EXPECT_EQ(CountLines(out, "sample message 7 playername"), 3);
  EXPECT_EQ(CountLines(out, "sample message 7 town"), 5);
  EXPECT_LT(Find(out, "sample message 7 playername"), Find(out, "sample message 7 town"));

  // Value changes while dragging, then the release message after them.
  int firstChange = Find(out, "sample message 9 volume");
  int release = Find(out, "sample message 10 volume");
  ASSERT_GE(firstChange, 0);
  ASSERT_GT(release, firstChange);
  EXPECT_EQ(Find(out, "sample message 9 volume", release + 1), -1);

  // The dialog's DoModal returned the name of the button that closed it.
  EXPECT_GE(Find(out, "sample chose choose_green"), 0);
  int no = Find(out, "quit verify answered no");
  ASSERT_GE(no, 0);
  EXPECT_GT(Find(out, "quit verify answered yes"), no);

  TFrame start = WaitForFrame("start", 0);
  TFrame after = WaitForFrame("after", 0);
  ASSERT_TRUE(start.Ok());
  ASSERT_TRUE(after.Ok());
  ASSERT_EQ(start.Width(), 800);
  // The picture where the script put it: a red disc on yellow.
  EXPECT_TRUE(IsNear(start.At(120, 180), {220, 40, 40}));
  EXPECT_TRUE(IsNear(start.At(45, 125), {250, 210, 60}));
  // The background image's gradient, dark blue at the top.
  EXPECT_TRUE(IsNear(start.At(10, 10), {20, 40, 90}));
  // White title text inside its rectangle, none in the blank greeting line.
  EXPECT_GT(start.Count(TRect(240, 24, 560, 64), Bright(200)), 100);
  EXPECT_EQ(start.Count(TRect(240, 300, 380, 324), Bright(200)), 0);
  // Afterwards the greeting line names the choice and the fields hold text.
  EXPECT_GT(after.Count(TRect(240, 300, 380, 324), Bright(200)), 50);
  EXPECT_GT(after.Count(TRect(370, 124, 650, 148), Dark(80)), 20);
  EXPECT_GT(after.Count(TRect(370, 164, 650, 188), Dark(80)), 20);
}

// The sample screen leads back to the main menu: by Escape (with the focus
// in its name field) and by its Main menu button.
TEST_F(ScreensTest, EscapeAndMainMenuLeadFromTheSampleScreenBackToTheMainMenu) {
  TInputScript input = Input();
  e2etest::OpenSampleScreen(input).Key("Escape").Until("TransitionManager: scripts/mainmenu.lua shown");
  input.Click(e2etest::kMenuWidgets.x, e2etest::kMenuWidgets.y).Wait(500).Click(500, 540);
  input.Until("TransitionManager: scripts/mainmenu.lua shown");
  input.Wait(200).Shot("menu").Close().Wait(500).Click(310, 330);
  int status = RunWith(input, 60);
  SCOPED_TRACE(Run().Out() + mErrors);
  EXPECT_EQ(status, 0);
  std::vector<std::string> errors = Lines(mErrors);
  EXPECT_EQ(CountLines(errors, "LevelManager: launching scripts/mainmenu.lua"), 3);
  EXPECT_TRUE(WaitForFrame("menu", 0).Ok());
}

// Each state shows its own image: the sample's hello button at rest, under
// the pointer and pressed, and its two radios, chosen and not, at rest and
// under the pointer.
TEST_F(ScreensTest, ButtonsAndRadiosShowTheImageOfTheirState) {
  TInputScript input = Input();
  e2etest::OpenSampleScreen(input).Shot("rest");
  input.Move(246, 344).Wait(250).Shot("over");
  input.Down(246, 344).Wait(250).Shot("downon").Up(246, 344).Wait(250);
  input.Move(372, 274).Wait(250).Shot("redover");
  input.Move(492, 274).Wait(250).Shot("blueover");
  Quit(input);
  EXPECT_EQ(RunWith(input, 60), 0) << mErrors;

  struct Point {
    int x, y;
    TRgb colour;
  };
  struct Pose {
    const char* shot;
    std::vector<Point> points;
  } const poses[] = {
      // the button up, the chosen radio with its dot, the other without
      {"rest", {{246, 344, {90, 90, 110}}, {372, 274, {30, 30, 30}}, {492, 274, {210, 210, 210}}}},
      {"over", {{246, 344, {120, 120, 150}}}},
      {"downon", {{246, 344, {50, 50, 70}}}},
      {"redover", {{380, 274, {160, 160, 160}}, {372, 274, {30, 30, 30}}}},  // chosen, under the pointer
      {"blueover", {{492, 274, {240, 240, 240}}}},                         // not chosen, under the pointer
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.shot);
    TFrame frame = WaitForFrame(pose.shot, 0);
    ASSERT_TRUE(frame.Ok());
    for (const Point& point : pose.points)
      EXPECT_TRUE(IsNear(frame.At(point.x, point.y), point.colour)) << point.x << "," << point.y;
  }
}

}  // namespace
