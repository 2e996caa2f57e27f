// ctest-labels: foundation
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/base/debugterminal.h"

namespace {

// Runs fn between the start and the end of a capture and returns what it wrote to standard error.
// Google Test allows one capture of that stream at a time, so fn must not start one of its own.
template <typename Fn>
std::string StderrOf(Fn&& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

// Replaces the status output with a record of the last text. The text is copied into a string, so
// it can still be compared after the caller's buffer is gone.
class TRecordingFailure : public TFailure {
public:
  std::string mLast;
  void Status(const char* text) override { mLast = text; }
};

}  // namespace

TEST(WriteDbg, FormatsWithPrintfRulesAndEndsTheLine) {
  EXPECT_EQ(StderrOf([] { WriteDbg("fps: %f", 60.0); }), "fps: 60.000000\n");
  EXPECT_EQ(StderrOf([] { WriteDbg("ERROR: %s %d%%", "x", 5); }), "ERROR: x 5%\n");
  // An empty text still produces its line end, so a call gives one line even when it has nothing
  // to say.
  EXPECT_EQ(StderrOf([] { WriteDbg("%s", ""); }), "\n");
}

// The expected output is 100003 characters: the long text, two brackets and the line end. A
// formatting buffer of fixed size would cut it.
TEST(WriteDbg, WritesLongTextsWhole) {
  const std::string longText(100000, 'q');
  EXPECT_EQ(StderrOf([&] { WriteDbg("<%s>", longText.c_str()); }), "<" + longText + ">\n");
}

// Escaping works byte by byte with two uppercase hex digits, so a line feed becomes the four
// characters \x0A. Complete UTF-8 characters pass unchanged, as C3 A9 does, while a lone C3 is
// escaped. Some literals are split in two because a hex escape would otherwise swallow the digit
// after it.
TEST(LogSafe, EscapesControlCharactersAndBrokenBytesOnly) {
  struct Case {
    const char* text;
    const char* logged;
  } const cases[] = {
      {"plain text, 100%", "plain text, 100%"},
      {"two\nlines\r", "two\\x0Alines\\x0D"},
      {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"c1 \xC2\x9B" "2J", "c1 \\xC2\\x9B" "2J"},                       // CSI as UTF-8
      {"raw \x9B" "2J and \xC3", "raw \\x9B" "2J and \\xC3"},            // bytes of no character
      {"long \xC0\x8A", "long \\xC0\\x8A"},                             // an overlong line feed
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LogSafe(c.text), c.logged) << c.text;
  // A null pointer gives an empty text, so callers may log an optional string without testing it
  // first.
  EXPECT_EQ(LogSafe(nullptr), "");
}

TEST(TFailure, ReportsFileLineAndMessage) {
  TFailure failure;
  EXPECT_EQ(StderrOf([&] { failure.Failure("bad", 12, "a.lua"); }), "a.lua(12): bad\n");
  // The status text must be written as it is and not used as a format: "% d" inside it is a valid
  // printf conversion that would read a missing argument.
  EXPECT_EQ(StderrOf([&] { failure.Status("50% done"); }), "50% done\n");
}

TEST(TFailure, SubclassesRedirectThroughTheVirtualSlots) {
  TRecordingFailure recorder;
  // The call goes through a base reference, so it reaches the override only by virtual dispatch.
  // The override does not call the base, which is why standard error stays empty.
  TFailure& base = recorder;
  EXPECT_EQ(StderrOf([&] { base.Status("loading"); }), "");
  EXPECT_EQ(recorder.mLast, "loading");
}

TEST(DebugStatistics, AllocationCountersAreNotTracked) {
  ResetDbg("/nonexistent");
  // Both counters read zero although the test program has certainly allocated memory by now, so
  // they cannot serve as a measure of use.
  EXPECT_EQ(vxGetTotalAllocated(), 0);
  EXPECT_EQ(vxGetMaxAllocated(), 0);
}

TEST(WriteDbg, ObserverSeesEachLineWithoutItsEndUntilRemoved) {
  std::vector<std::string> seen;
  // The observer is shared by the whole process and holds a reference to a local vector, so it has
  // to be removed before this test returns.
  SetDbgObserver([&](const char* line) { seen.push_back(line); });
  EXPECT_EQ(StderrOf([] {
              WriteDbg("STATE %s=%d", "pause", 1);
              WriteDbg("%s", "");
            }),
            "STATE pause=1\n\n");
  // An empty function removes the observer. Without this, the next line written by any test would
  // be pushed into a destroyed vector.
  SetDbgObserver({});
  // The captured text is dropped on purpose; the capture just keeps this line out of the test's
  // own output.
  StderrOf([] { WriteDbg("after"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"STATE pause=1", ""}));
}

// Real lines of the program: the ones a player must see, and its trace.
TEST(DebugTerminal, ProblemLinesAreTheWarningsAndErrors) {
  struct Case {
    const char* line;
    bool problem;
  } const cases[] = {
      {"ERROR: map map_nightdesk: location 2 has no \"icon\" and is left out", true},
      {"No display found (x; y): the game needs an X display to show its window", true},
      {"No data folder: ODETTE_DATA names no folder: /tmp/x", true},
      {"Lua error: assets/scripts/pause.lua:6: broken", true},
      {"DoLuaString Lua Error: x\n\twhen running", true},
      {"Texture asset not found: ui/x (auto load set to 1)", true},
      {"OGG file could not be opened", true},
      {"Animation ui/a does not contain any frames!", true},
      {"Display: vertical sync refused (not supported); presenting without it", true},
      {"Close request: scripts/quitverify.lua did not run; leaving", true},
      {"HiddenView: the saved scene of hog_x holds 3 objects, the scene 4; it starts afresh", true},
      {"##### : Missing string for label 'x'", true},
      {"ILLEGAL currentUser", true},
      {"Settings: cannot write common:flashvolume.xml", true},
      {"fps: 59.900000", true},
      {"odette-hollis, version 1.0.0.", false},
      {"Service CurProfile: UnInit", false},
      {"LevelManager: launching hog_x (scripts/hiddengame.lua)", false},
      {"TransitionManager: scripts/mainmenu.lua shown at 935 ms", false},
      {"HiddenList: 13 names left", false},
      {"Signal 15 (Terminated): leaving without asking", false},
      {"Way out: saved the progress of 1 screen", false},
      {"STATE minigame_lose_bodytext=you failed", false},
      {"WriteView: the editor says \"that is missing an error\"", false},
  };
  // A telling word alone does not decide: the STATE and WriteView lines contain "failed" and
  // "missing an error" yet count as trace, while the plain fps line counts as a problem.
  for (const Case& c : cases) EXPECT_EQ(IsProblemLine(c.line), c.problem) << c.line;
}

// Asked for problems only, the terminal gets those (and every failure
// report and no library chatter); the observer still sees every line.
TEST(DebugTerminal, ProblemsOnlyHidesTheTraceFromTheTerminalNotFromTheObserver) {
  std::vector<std::string> seen;
  SetDbgObserver([&](const char* line) { seen.push_back(line); });
  // This mode is process-wide like the observer. Both are put back before the checks below, so a
  // failed expectation cannot leave later tests with a quiet terminal.
  SetDbgTerminal(EDbgTerminal::kProblems);
  TFailure failure;
  // Of the four lines, the service line and the library trace are hidden. The failure report is
  // shown although "it went" contains no word of trouble, so reports are not filtered by their
  // wording.
  const std::string shown = StderrOf([&] {
    WriteDbg("Service %s: UnInit", "Settings");
    WriteDbg("ERROR: %s", "broken");
    WriteDbgTrace("ALSA: %s", "cannot find card '0'");
    failure.Failure("it went", 3, "a.lua");
  });
  SetDbgTerminal(EDbgTerminal::kEverything);
  SetDbgObserver({});
  EXPECT_EQ(shown, "ERROR: broken\na.lua(3): it went\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"Service Settings: UnInit", "ERROR: broken", "ALSA: cannot find card '0'",
                                            "a.lua(3): it went"}));
  // With the terminal back at everything, library trace is printed too, which shows that the mode
  // hid it above.
  EXPECT_EQ(StderrOf([] { WriteDbgTrace("%s", "shown"); }), "shown\n");
}
