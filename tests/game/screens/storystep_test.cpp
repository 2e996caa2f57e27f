// ctest-labels: game
// The story steps: item kinds and defaults, at most ten items a step, the
// actions at times into the step (instant when they last no time), and
// the time after which a step continues by itself.
#include "game/screens/storystep.h"

#include <gtest/gtest.h>

#include "game/core/gamecoretestsupport.h"

namespace {

class StoryStepTest : public gamecoretest::GameCoreFixture {};

TEST_F(StoryStepTest, ItemsReadTheirKindsAndDefaults) {
  std::vector<StoryStep> steps = storystep::ReadSteps(Table(
      "{ { { type = 'text', img = 'hello', x = 10.5, delay = 20.9 }, { type = 'voice', img = 'v.ogg' } },"
      "  { { img = 'pic', action = 'slidein', sx = -100, flip = 1, duration = 300 }, { type = 'anim' },"
      "    { type = 'voiceloop' }, { type = 'movie' } } }"));
  ASSERT_EQ(steps.size(), 2u);
  ASSERT_EQ(steps[0].size(), 2u);
  EXPECT_EQ(steps[0][0].type, StoryItem::kText);
  EXPECT_FLOAT_EQ(steps[0][0].x, 10.5f);
  EXPECT_EQ(steps[0][0].delay, 20);
  EXPECT_EQ(steps[0][1].type, StoryItem::kVoice);
  ASSERT_EQ(steps[1].size(), 4u);
  EXPECT_EQ(steps[1][0].type, StoryItem::kImage);
  EXPECT_EQ(steps[1][0].action, str("slidein"));
  EXPECT_FLOAT_EQ(steps[1][0].sx, -100.0f);
  EXPECT_EQ(steps[1][0].flip, 1);
  EXPECT_EQ(steps[1][0].duration, 300);
  EXPECT_EQ(steps[1][1].type, StoryItem::kAnim);
  EXPECT_EQ(steps[1][2].type, StoryItem::kVoiceLoop);
  EXPECT_EQ(steps[1][3].type, StoryItem::kImage);
  EXPECT_TRUE(storystep::ReadSteps(nullptr).empty());
}

TEST_F(StoryStepTest, AStepKeepsItsFirstTenItemsAndSaysSo) {
  std::string items;
  for (int i = 0; i < 12; ++i) items += "{ img = 'i" + std::to_string(i) + "' },";
  testing::internal::CaptureStderr();
  std::vector<StoryStep> steps = storystep::ReadSteps(Table("{ { " + items + " } }"));
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_EQ(steps[0].size(), 10u);
  EXPECT_EQ(steps[0][9].img, str("i9"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST(StoryActionTest, ActionsAtTimesIntoTheStep) {
  auto item = [](const char* action, int delay, int duration) {
    StoryItem i;
    i.action = action;
    i.x = 100;
    i.y = 50;
    i.sx = -100;
    i.x2 = 300;
    i.y2 = 250;
    i.delay = delay;
    i.duration = duration;
    return i;
  };
  struct Case {
    StoryItem item;
    int time;
    StoryPose start;
    StoryPose expected;
  } const cases[] = {
      // Before its delay nothing changes, the hidden sprite stays hidden.
      {item("fadein", 1000, 500), 999, {false, 0, 0, 1}, {false, 0, 0, 1}},
      {item("fadein", 1000, 500), 1250, {false, 0, 0, 1}, {true, 0, 0, 0.5f}},
      {item("fadeout", 0, 400), 100, {true, 0, 0, 1}, {true, 0, 0, 0.75f}},
      {item("slidein", 0, 200), 100, {false, -100, 50, 1}, {true, 0, 50, 1}},
      {item("slideout", 0, 200), 200, {true, 0, 50, 1}, {true, 100, 50, 1}},
      {item("slide", 0, 100), 50, {true, 300, 250, 1}, {true, 200, 150, 1}},
      // Over: only x is set; the fade keeps its last alpha, the slide its last y.
      {item("fadeout", 0, 400), 401, {true, 7, 8, 0.01f}, {true, 100, 8, 0.01f}},
      {item("slide", 0, 100), 101, {true, 99, 51, 1}, {true, 100, 51, 1}},
      // No length: at the end as soon as the delay has passed, on any frame.
      {item("fadein", 1000, 0), 1008, {false, 0, 0, 0}, {true, 0, 0, 1}},
      {item("slidein", 0, -5), 16, {false, -100, 50, 1}, {true, 100, 50, 1}},
      {item("slide", 40, 0), 48, {true, 300, 250, 1}, {true, 100, 50, 1}},
      // No action: visible, where it is.
      {item("", 300, 0), 320, {true, 100, 50, 1}, {true, 100, 50, 1}},
  };
  for (const Case& c : cases) {
    StoryPose pose = c.start;
    storystep::ApplyAction(c.item, c.time, pose);
    std::string what = std::string(c.item.action.c_str()) + " at " + std::to_string(c.time);
    EXPECT_EQ(pose.visible, c.expected.visible) << what;
    EXPECT_FLOAT_EQ(pose.x, c.expected.x) << what;
    EXPECT_FLOAT_EQ(pose.y, c.expected.y) << what;
    EXPECT_FLOAT_EQ(pose.alpha, c.expected.alpha) << what;
  }
}

TEST(StoryActionTest, AStepContinuesHalfASecondAfterItsLongestVoice) {
  struct Case {
    float voice;
    int countdown;
  } const cases[] = {
      {-1.0f, 500}, {0.0f, 500}, {0.0005f, 500}, {0.001f, 501}, {1.0f, 1500}, {2.3456f, 2845},
  };
  for (const Case& c : cases) EXPECT_EQ(storystep::Countdown(c.voice), c.countdown) << c.voice;
}

}  // namespace
