// ctest-labels: windows;display
// Runs the real program on a copy of the sample data, drives the sample
// screen with scripted input (ODETTE_TEST_EVENTS, pushed into SDL's queue by
// the platform layer) and reads what the screen scripts print and what the
// frames show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/test_support.h"

namespace {

struct Frame {
  int width = 0, height = 0;
  std::string rgb;
  bool Ok() const { return width > 0 && rgb.size() == size_t(width) * height * 3; }
  const unsigned char* At(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(rgb.data()) + (size_t(y) * width + x) * 3;
  }
  // Pixels of the rectangle whose every channel is at least (or, with
  // dark, at most) the limit.
  int Count(int left, int top, int right, int bottom, int limit, bool dark) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const unsigned char* p = At(x, y);
        bool bright = p[0] >= limit && p[1] >= limit && p[2] >= limit;
        bool dim = p[0] <= limit && p[1] <= limit && p[2] <= limit;
        if (dark ? dim : bright) ++count;
      }
    return count;
  }
};

Frame ReadPpm(const std::string& path) {
  Frame frame;
  std::string bytes = testsupport::ReadFile(path);
  std::istringstream in(bytes);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic >> frame.width >> frame.height >> maximum) || magic != "P6") return Frame();
  in.get();
  frame.rgb = bytes.substr(size_t(in.tellg()));
  return frame;
}

bool Near(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16;
}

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

class ScreensTest : public testsupport::TSampleDataTest {
 protected:
  // Runs the program with the events; its exit status, or -1 when it had to
  // be killed after the time given.
  int Run(const std::string& events, int seconds) {
    std::string eventFile = mDir + "/events.txt";
    testsupport::WriteFile(eventFile, events);
    testsupport::TProgramRun run(mDir);
    if (!run.Start({{"ODETTE_DATA", mDir + "/data"}, {"ODETTE_TEST_EVENTS", eventFile}})) {
      ADD_FAILURE() << "build the program first: " << testsupport::TProgramRun::ProgramPath();
      return -1;
    }
    int status = run.Wait(seconds);
    mErrors = run.Err();
    return status;
  }
  std::vector<std::string> Output() { return Lines(testsupport::ReadFile(mDir + "/out.txt")); }

  std::string mErrors;
};

TEST_F(ScreensTest, SampleScreenAnswersTypingSlidingClicksAndQuitsThroughTheConfirmation) {
  std::string shots = mDir + "/";
  std::string events =
      "wait 1500\n"
      "shot " + shots + "start.ppm\n"
      // Type a name, Tab to the town field and type there.
      "click 500 135\n"
      "text Ada\n"
      "key Tab\n"
      "text Paris\n"
      // Drag the slider's knob to the right and let go.
      "move 510 224\n"
      "down 510 224\n"
      "move 560 224\n"
      "move 620 224\n"
      "up 620 224\n"
      "wait 200\n"
      // A button whose command opens a dialog; its Green button closes it.
      "click 500 360\n"
      "wait 500\n"
      "click 400 290\n"
      "wait 500\n"
      "shot " + shots + "after.ppm\n"
      // The close box asks first; the N hotkey answers No and keeps it.
      "close\n"
      "wait 500\n"
      "key n\n"
      "wait 500\n"
      // The Quit button asks the same; Yes ends it.
      "click 680 540\n"
      "wait 500\n"
      "click 310 330\n";
  int status = Run(events, 40);
  std::vector<std::string> out = Output();
  std::string all;
  for (const std::string& line : out) all += line + "\n";
  SCOPED_TRACE(all + mErrors);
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
  int no = Find(out, "quit verify answered quit_no");
  ASSERT_GE(no, 0);
  EXPECT_GT(Find(out, "quit verify answered quit_yes"), no);

  Frame start = ReadPpm(shots + "start.ppm");
  Frame after = ReadPpm(shots + "after.ppm");
  ASSERT_TRUE(start.Ok());
  ASSERT_TRUE(after.Ok());
  ASSERT_EQ(start.width, 800);
  // The picture where the script put it: a red disc on yellow.
  EXPECT_TRUE(Near(start.At(120, 180), 220, 40, 40));
  EXPECT_TRUE(Near(start.At(45, 125), 250, 210, 60));
  // The background image's gradient, dark blue at the top.
  EXPECT_TRUE(Near(start.At(10, 10), 20, 40, 90));
  // White title text inside its rectangle, none in the blank greeting line.
  EXPECT_GT(start.Count(240, 24, 560, 64, 200, false), 100);
  EXPECT_EQ(start.Count(240, 300, 380, 324, 200, false), 0);
  // Afterwards the greeting line names the choice and the fields hold text.
  EXPECT_GT(after.Count(240, 300, 380, 324, 200, false), 50);
  EXPECT_GT(after.Count(370, 124, 650, 148, 80, true), 20);
  EXPECT_GT(after.Count(370, 164, 650, 188, 80, true), 20);
}

// Each state shows its own image: the sample's hello button at rest, under
// the pointer and pressed, and its two radios, chosen and not, at rest and
// under the pointer. Tests running beside this one move the X server's one
// pointer too, so each pose is shot a few times and one clean shot counts.
TEST_F(ScreensTest, ButtonsAndRadiosShowTheImageOfTheirState) {
  constexpr int kAttempts = 3;
  const std::string shots = mDir + "/";
  std::string events = "wait 1500\nshot " + shots + "rest_0.ppm\n";
  for (const char* step : {"over 246 344", "downon 246 344", "redover 372 274", "blueover 492 274"}) {
    std::string name = step, x, y;
    std::istringstream in(name);
    in >> name >> x >> y;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      // The first move may go to the button the pointer leaves, as its listener.
      events += "move " + x + " " + y + "\nwait 100\nmove " + x + " " + y + "\nwait 250\n";
      if (name == "downon") events += "down " + x + " " + y + "\nwait 250\n";
      events += "shot " + shots + name + "_" + std::to_string(attempt) + ".ppm\n";
      if (name == "downon") events += "up " + x + " " + y + "\nwait 250\n";
    }
  }
  events += "click 680 540\nwait 500\nclick 310 330\n";
  EXPECT_EQ(Run(events, 60), 0) << mErrors;

  struct Point {
    int x, y;
    int r, g, b;
  };
  struct Pose {
    const char* shot;
    std::vector<Point> points;
  } const poses[] = {
      // the button up, the chosen radio with its dot, the other without
      {"rest", {{246, 344, 90, 90, 110}, {372, 274, 30, 30, 30}, {492, 274, 210, 210, 210}}},
      {"over", {{246, 344, 120, 120, 150}}},
      {"downon", {{246, 344, 50, 50, 70}}},
      {"redover", {{380, 274, 160, 160, 160}, {372, 274, 30, 30, 30}}},  // chosen, under the pointer
      {"blueover", {{492, 274, 240, 240, 240}}},                       // not chosen, under the pointer
  };
  for (const Pose& pose : poses) {
    std::string seen;
    bool shown = false;
    for (int attempt = 0; attempt < kAttempts && !shown; ++attempt) {
      Frame frame = ReadPpm(shots + pose.shot + "_" + std::to_string(attempt) + ".ppm");
      if (!frame.Ok()) continue;
      shown = true;
      for (const Point& point : pose.points) {
        const unsigned char* p = frame.At(point.x, point.y);
        if (Near(p, point.r, point.g, point.b)) continue;
        shown = false;
        seen += " " + std::to_string(point.x) + "," + std::to_string(point.y) + ": " + std::to_string(p[0]) + " " +
                std::to_string(p[1]) + " " + std::to_string(p[2]) + ";";
      }
    }
    EXPECT_TRUE(shown) << pose.shot << seen;
  }
}

}  // namespace
