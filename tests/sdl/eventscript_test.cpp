// ctest-labels: foundation
#include "sdl/eventscript.h"

#include <gtest/gtest.h>

namespace {

TEST(EventScriptTest, ReadsStepsAndSkipsLinesItCannotRead) {
  auto steps = vodad::TEventScript::Parse(
      "# a comment\n"
      "wait 250\n"
      "click 10 20\n"
      "text Ada Lovelace\n"
      "key Tab\n"
      "shot /tmp/frame.ppm\n"
      "close\n"
      "\n"
      "click 10\n"
      "wait\n"
      "key\n"
      "dance 1 2\n");
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].command, "wait");
  EXPECT_EQ(steps[0].x, 250);
  EXPECT_EQ(steps[1].command, "click");
  EXPECT_EQ(steps[1].x, 10);
  EXPECT_EQ(steps[1].y, 20);
  EXPECT_EQ(steps[2].text, "Ada Lovelace");
  EXPECT_EQ(steps[3].text, "Tab");
  EXPECT_EQ(steps[4].text, "/tmp/frame.ppm");
  EXPECT_EQ(steps[5].command, "close");
}

}  // namespace
