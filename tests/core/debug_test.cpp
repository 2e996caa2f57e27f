// ctest-labels: foundation
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/debug.h"

namespace {

template <typename Fn>
std::string StderrOf(Fn&& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

class TRecordingFailure : public TFailure {
public:
  std::string mLast;
  void Status(const char* text) override { mLast = text; }
};

}  // namespace

TEST(WriteDbg, FormatsWithPrintfRulesAndEndsTheLine) {
  EXPECT_EQ(StderrOf([] { WriteDbg("fps: %f", 60.0); }), "fps: 60.000000\n");
  EXPECT_EQ(StderrOf([] { WriteDbg("ERROR: %s %d%%", "x", 5); }), "ERROR: x 5%\n");
  EXPECT_EQ(StderrOf([] { WriteDbg("%s", ""); }), "\n");
}

TEST(WriteDbg, WritesLongTextsWhole) {
  const std::string longText(100000, 'q');
  EXPECT_EQ(StderrOf([&] { WriteDbg("<%s>", longText.c_str()); }), "<" + longText + ">\n");
}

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
  EXPECT_EQ(LogSafe(nullptr), "");
}

TEST(TFailure, ReportsFileLineAndMessage) {
  TFailure failure;
  EXPECT_EQ(StderrOf([&] { failure.Failure("bad", 12, "a.lua"); }), "a.lua(12): bad\n");
  EXPECT_EQ(StderrOf([&] { failure.Status("50% done"); }), "50% done\n");
}

TEST(TFailure, SubclassesRedirectThroughTheVirtualSlots) {
  TRecordingFailure recorder;
  TFailure& base = recorder;
  EXPECT_EQ(StderrOf([&] { base.Status("loading"); }), "");
  EXPECT_EQ(recorder.mLast, "loading");
}

TEST(DebugStatistics, AllocationCountersAreNotTracked) {
  ResetDbg("/nonexistent");
  EXPECT_EQ(vxGetTotalAllocated(), 0);
  EXPECT_EQ(vxGetMaxAllocated(), 0);
}

TEST(WriteDbg, ObserverSeesEachLineWithoutItsEndUntilRemoved) {
  std::vector<std::string> seen;
  SetDbgObserver([&](const char* line) { seen.push_back(line); });
  EXPECT_EQ(StderrOf([] {
              WriteDbg("STATE %s=%d", "pause", 1);
              WriteDbg("%s", "");
            }),
            "STATE pause=1\n\n");
  SetDbgObserver({});
  StderrOf([] { WriteDbg("after"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"STATE pause=1", ""}));
}
