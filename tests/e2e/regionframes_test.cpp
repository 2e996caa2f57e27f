// ctest-labels: windows;display
// A frame in which only the caret blinked is drawn over a copy of the frame
// before it, with only the text field drawn again: the frames it presents
// must be the pixels of the same frames drawn whole (ODETTE_WHOLE_FRAMES).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "samplescreen.h"
#include "support/e2e_fixture.h"

namespace {

using testsupport::TFrame;
using testsupport::TInputScript;

class RegionFramesTest : public testsupport::TGameTest {
 protected:
  // The sample screen with its name field focused, shot with the caret on
  // and off after a few blinks, so that the frames are drawn over kept ones.
  bool Play(const std::string& run, const testsupport::TProgramRun::TEnvironment& environment) {
    TInputScript input = Input();
    e2etest::OpenSampleScreen(input).Wait(1700).Shot("first" + run).Wait(400).Shot("second" + run).Wait(400).Shot(
        "third" + run);
    e2etest::QuitSampleScreen(input);
    if (!Start(input, environment)) return false;
    for (const char* shot : {"first", "second", "third"}) mFrames[run].push_back(WaitForFrame(shot + run));
    return WaitForExit() == 0;
  }

  static int DifferentPixels(const TFrame& a, const TFrame& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) {
        if (!(a.At(x, y) == b.At(x, y))) ++count;
      }
    return count;
  }

  std::map<std::string, std::vector<TFrame>> mFrames;
};

TEST_F(RegionFramesTest, ACaretBlinkDrawnOverTheKeptFrameEqualsTheFrameDrawnWhole) {
  ASSERT_TRUE(Play("-region", {{"ODETTE_FRAME_LOG", "1"}})) << Run().Err();
  EXPECT_NE(Run().Err().find("frame drawn over the kept one but for"), std::string::npos)
      << "no blink was drawn over a kept frame";
  ASSERT_TRUE(Play("-whole", {{"ODETTE_WHOLE_FRAMES", "1"}})) << Run().Err();
  const std::vector<TFrame>& region = mFrames["-region"];
  const std::vector<TFrame>& whole = mFrames["-whole"];
  ASSERT_EQ(region.size(), 3u);
  ASSERT_EQ(whole.size(), 3u);
  for (size_t i = 0; i < region.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(region[i].Ok() && whole[i].Ok());
    EXPECT_EQ(DifferentPixels(region[i], whole[i]), 0);
  }
  // The shots are a blink apart: the caret shows in one and not the next.
  EXPECT_GT(DifferentPixels(region[0], region[1]), 0);
  EXPECT_GT(DifferentPixels(region[1], region[2]), 0);
}

}  // namespace
