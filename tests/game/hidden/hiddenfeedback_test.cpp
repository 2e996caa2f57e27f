// ctest-labels: game;display
// The hidden-object scene's prompts on a hand-made game state: the
// sneaking thoughts as the light and the patrol come and go, and the first
// scene's scripted tutorial with its popups in order.
#include "game/hidden/hiddenfeedback.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "game/hud/widgetstestsupport.h"

using widgetstest::Text;

namespace {

class TestHiddenFeedback : public HiddenFeedback {
 public:
  using HiddenFeedback::HiddenFeedback;
  using HiddenFeedback::mArrows;
  using HiddenFeedback::mStepTimers;
};

class HiddenFeedbackTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    if (IsSkipped()) return;
    PutBubbleTiles("bubble", 32);
    PutBubbleTiles("tutbubble", 32);
    Animation(Feedback::kArrowAnimation, 3, 16);
    Levels().mCurrent = "hog_test01";
  }
  void Make() {
    mLayer = std::make_shared<TestHiddenFeedback>(2001);
    mLayer->Init(0, false);
  }
  // Frames of ms; the popups shown meanwhile, by string id.
  std::vector<std::string> Frames(int count, uint32_t ms) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < count; ++i) {
      Step(ms);
      mLayer->Evolve();
    }
    std::istringstream log(testing::internal::GetCapturedStderr());
    std::vector<std::string> popups;
    const std::string prefix = "HiddenFeedback: the popup ";
    for (std::string line; std::getline(log, line);)
      if (line.rfind(prefix, 0) == 0) popups.push_back(line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
    return popups;
  }
  std::string Thought() { return Text(mLayer->GetCurrentThoughtKey()); }
  void Set(const char* key, const char* value) { State().SetState(key, value); }
  // A press anywhere; the steps go on with the next frame.
  void Dismiss() {
    mLayer->OnMouseDown(TPoint(5, 5));
    ASSERT_FALSE(mLayer->IsPopup());
  }
  int ArrowsShown() {
    int shown = 0;
    for (const auto& arrow : mLayer->mArrows) shown += arrow->IsVisible();
    return shown;
  }

  std::shared_ptr<TestHiddenFeedback> mLayer;
};

TEST_F(HiddenFeedbackTest, TheSneakingThoughtsFollowTheLightAndThePatrol) {
  Make();
  Set("light_on", "1");
  Set("patrol_started", "0");
  Frames(3, 1000);
  EXPECT_EQ(Thought(), "") << "no patrol, no thought";
  Set("patrol_started", "1");
  Frames(1, 500);
  EXPECT_EQ(Thought(), "sneaking_00");
  // The light left on while the patrol comes: a warning at 10 s, 18 s and 21 s.
  struct {
    int frames;
    const char* thought;
    int lightOnMs;
  } const onTable[] = {{18, "sneaking_00", 9500}, {1, "sneaking_04", 10000}, {15, "sneaking_04", 17500},
                       {1, "sneaking_05", 18000}, {5, "sneaking_05", 20500}, {1, "sneaking_06", 21000}};
  for (const auto& row : onTable) {
    Frames(row.frames, 500);
    EXPECT_EQ(Thought(), row.thought) << row.lightOnMs;
    EXPECT_EQ(mLayer->GetStepTimer(0), row.lightOnMs);
  }
  // Off while it comes, on again, off again, then it leaves in the dark.
  Set("light_on", "0");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_01");
  Set("light_on", "1");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_03");
  mLayer->AddCurrentThought("other", true, false);
  Frames(3, 16);
  EXPECT_EQ(Thought(), "other") << "said once";
  Set("light_on", "0");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_01");
  Set("patrol_started", "0");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_02");
  EXPECT_EQ(mLayer->GetSentinel(0), 0);
  // The next patrol starts the sequence afresh.
  Set("light_on", "1");
  Set("patrol_started", "1");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_00");
}

TEST_F(HiddenFeedbackTest, LongFramesTakeOneWarningAFrameAndTheStoreroomShowsAPopup) {
  Levels().mCurrent = "hog_ginjointstoreroom01";
  Make();
  Set("light_on", "1");
  Set("patrol_started", "1");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_00");
  // 25 s of light at once (a long frame): the three stages follow on the
  // next frames, one a frame.
  mLayer->mStepTimers[0] = 25000;
  EXPECT_EQ(Frames(1, 16), std::vector<std::string>{});
  EXPECT_EQ(Thought(), "sneaking_04");
  Frames(1, 16);
  EXPECT_EQ(Thought(), "sneaking_05");
  EXPECT_EQ(Frames(1, 16), std::vector<std::string>{"tut_hog_ginjointstoreroom01_offlight"});
  EXPECT_TRUE(mLayer->IsPopup());
  EXPECT_EQ(ArrowsShown(), 1);
  EXPECT_EQ(Thought(), "sneaking_05");
}

TEST_F(HiddenFeedbackTest, TheFirstSceneWalksThroughItsTutorialPopups) {
  Levels().mCurrent = "hog_ginjointalley01";
  Make();
  using Popups = std::vector<std::string>;
  EXPECT_EQ(Frames(1, 16), Popups{"tut_hog_ginjointalley01_welcome1"});
  EXPECT_EQ(ArrowsShown(), 1);
  // The steps wait while a popup shows, however long.
  EXPECT_EQ(Frames(10, 1000), Popups{});
  Dismiss();
  EXPECT_EQ(Frames(1, 16), Popups{"tut_hog_ginjointalley01_welcome2"});
  Dismiss();
  // welcome3 needs a find and 3 s since welcome2 went.
  EXPECT_EQ(Frames(10, 500), Popups{});
  Set("num_found", "1");
  EXPECT_EQ(Frames(1, 16), Popups{"tut_hog_ginjointalley01_welcome3"});
  Dismiss();
  Frames(1, 16);
  EXPECT_EQ(mLayer->GetSentinel(7), 1);
  // A short chain: the chain popup after 1500 ms, with seven arrows; a
  // second short chain brings it again.
  for (int chain = 0; chain < 2; ++chain) {
    Set("combo_remind", "1");
    EXPECT_EQ(Frames(80, 16), Popups{}) << chain;
    EXPECT_EQ(Frames(15, 16), Popups{"tut_hog_ginjointalley01_chain"}) << chain;
    EXPECT_EQ(State().GetState("combo_remind").to_int(), 0);
    EXPECT_EQ(ArrowsShown(), 7);
    Dismiss();
  }
  // A chain strung: the hint popup 5 s after the last step.
  Set("combo_strung", "1");
  EXPECT_EQ(Frames(9, 500), Popups{});
  EXPECT_EQ(Frames(2, 500), Popups{"tut_hog_ginjointalley01_hint"});
  Dismiss();
  // The inventory thought and popup, then the puzzle popup 1500 ms later.
  Set("inventory_found", "1");
  EXPECT_EQ(Frames(1, 16), Popups{"tut_hog_ginjointalley01_inventory2"});
  EXPECT_EQ(Thought(), "tut_hog_ginjointalley01_inventory1");
  Dismiss();
  Set("only_puzzle_left", "1");
  EXPECT_EQ(Frames(2, 500), Popups{});
  EXPECT_EQ(Frames(2, 500), Popups{"tut_hog_ginjointalley01_puzzle"});
  Dismiss();
  // Every step done: nothing more comes.
  EXPECT_EQ(Frames(20, 1000), Popups{});
  for (int s : {5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(mLayer->GetSentinel(s), 1) << s;
  EXPECT_TRUE(mLayer->IsKindOf(Feedback::ClassId()));
  EXPECT_FALSE(mLayer->IsKindOf(TAnimatedSprite::ClassId()));
}

}  // namespace
