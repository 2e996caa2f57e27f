// ctest-labels: game;display
// The story scene: steps continue by themselves 500 ms after their longest
// voice clip, a click at once, the last one completes the level and leaves
// once; the skip asks first unless a skip was confirmed before; the meet
// flag, the skip button and the screen's timer.
#include "game/screens/storyscene.h"

#include <gtest/gtest.h>

#include "core/audio/oggdatasource.h"
#include "core/base/config.h"
#include "core/soundtestsupport.h"
#include "core/ui/imagewindow.h"
#include "game/hidden/hiddenobject.h"
#include "game/screens/storysceneview.h"
#include "storytestsupport.h"

namespace {

// Plays a small dialogue level whose flow goes on to "map_city", on a clock moved by hand in ticks
// of 16 ms. Make sets the level flow, builds the scene with its view from Lua source and returns
// it; ticks or Lua clicks then move it through its steps. Progress is read from the log, where
// "PROGRESS: N" marks a further step and "PROGRESS: Y" the end, and from the profile and the
// current level. In this default sequence the second step alone has a voice.
const std::string kThreeSteps =
    "{ { { type = 'text', img = 'one' } }, { { type = 'voice', img = 'voice.ogg' }, { type = 'text', img = 'two' } },"
    "  { { type = 'text', img = 'three' } } }";

class StorySceneTest : public storytest::StoryScreenFixture {
 protected:
  void SetUp() override {
    StoryScreenFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be tested here
    // before the rest is prepared.
    if (IsSkipped()) return;
    AddPlayer("Ann");
    TOggDataSource::Register();
    testsupport::WriteFile(mDir + "/data/.keep", "");
    // One second of sound, which makes the countdown of its step 1000 + 500 = 1500 ms.
    soundtest::MakeTone(mDir + "/data", "voice.ogg", 440, 1.0);
    // The steps name the clip without a folder; this entry leads that name to the file just
    // written.
    TFile::mResourceMap["voice.ogg"] = (mDir + "/data/voice.ogg").c_str();
  }
  void TearDown() override {
    TConfig::SetConfig("voiceoveractive", "");
    StoryScreenFixture::TearDown();
  }
  // The children and mRoom are pasted into Lua tables ahead of further entries, so a text that is
  // not empty must end with a comma. An empty children text builds a scene without background and
  // skip button.
  StoryScene* Make(const std::string& sequence = kThreeSteps, const std::string& children =
                       "Bitmap{ name = 'backgroundimage', x = 0, y = 0, w = 800, h = 600 },"
                       " Window{ name = 'skip', x = 600, y = 540, w = 100, h = 40 },") {
    Screen("{ { name = 'dia_talk', table = { meet = 'met_nadia', " + mRoom + " sequence = " + sequence +
               " } }, { name = 'map_city' } }",
           "dia_talk",
           "StoryScene{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, " + children +
               " StorySceneView{ name = 'view', x = 0, y = 0, w = 800, h = 600 } }");
    return Find<StoryScene>("basewindow");
  }
  // More of the level table, before its sequence.
  std::string mRoom;
  // Ticks of 16 ms until the log has the text; the ticks taken.
  int TicksUntil(StoryScene& scene, const std::string& text, int limit = 400) {
    for (int ticks = 1; ticks <= limit; ++ticks) {
      // Capturing each tick by itself gives the exact tick at which the text appears. The test
      // library allows one stderr capture at a time, so a caller must not have its own open.
      testing::internal::CaptureStderr();
      Tick(scene);
      std::string log = testing::internal::GetCapturedStderr();
      if (log.find(text) != std::string::npos) return ticks;
    }
    return -1;
  }
};

TEST_F(StorySceneTest, StepsGoOnAfterHalfASecondOrHalfASecondAfterTheVoiceAndTheLastLeavesOnce) {
  TConfig::SetConfig("voiceoveractive", "0");  // silent, but its length still counts
  StoryScene* scene = Make();
  ASSERT_TRUE(scene);
  EXPECT_EQ(Profile().GetInt("met_nadia"), 1);
  // The first tick begins step one and leaves its countdown at the full 500 ms.
  Tick(*scene);
  EXPECT_EQ(scene->GetView()->GetCurrentStep(), 1);
  EXPECT_EQ(scene->GetCountdown(), 500);
  // 500 ms: the second step, whose voice lasts a second.
  EXPECT_EQ(TicksUntil(*scene, "PROGRESS: N"), 32);
  EXPECT_EQ(scene->GetView()->GetCurrentStep(), 2);
  EXPECT_EQ(scene->GetCountdown(), 1500);
  // 1500 / 16 is 93.75, so it takes 94 ticks, although the voice is switched off.
  EXPECT_EQ(TicksUntil(*scene, "PROGRESS: N"), 94);
  EXPECT_EQ(scene->GetView()->GetCurrentStep(), 3);
  // A click goes on at once: past the last step the level is done.
  testing::internal::CaptureStderr();
  Run("StorySceneOnBtnContinueClick()");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("PROGRESS: Y"), std::string::npos) << log;
  EXPECT_TRUE(Profile().IsLevelCompleted("dia_talk"));
  EXPECT_EQ(Levels().mCurrent, str("map_city"));
  // During the transition the countdown and clicks change nothing.
  Levels().mCurrent = "dia_talk";
  EXPECT_EQ(TicksUntil(*scene, "PROGRESS", 100), -1);
  Run("StorySceneOnBtnContinueClick()");
  EXPECT_EQ(Levels().mCurrent, str("dia_talk"));
  EXPECT_TRUE(scene->IsQuitting());
}

// The first click adds a modal layer for the question and leaves the level as it was. Once the
// profile has "dialog_skipped", the same click completes the level and moves on without asking.
TEST_F(StorySceneTest, SkipAsksFirstUntilASkipWasConfirmedThenLeavesAtOnce) {
  StoryScene* scene = Make();
  ASSERT_TRUE(scene);
  size_t layers = mManager->GetModalStack().size();
  Run("StorySceneOnBtnSkipClick()");
  EXPECT_EQ(State().GetState("minigame_skip"), str("1"));
  EXPECT_EQ(State().GetState("minigame_skip_bodytext"), str("skip_story_confirmation"));
  EXPECT_EQ(mManager->GetModalStack().size(), layers + 1);
  EXPECT_FALSE(Profile().IsLevelCompleted("dia_talk"));
  EXPECT_EQ(Levels().mCurrent, str("dia_talk"));

  Profile().SetInt("dialog_skipped", 1, true);
  ASSERT_TRUE(scene = Make());
  Run("StorySceneOnBtnSkipClick()");
  EXPECT_TRUE(Profile().IsLevelCompleted("dia_talk"));
  EXPECT_EQ(Levels().mCurrent, str("map_city"));
}

TEST_F(StorySceneTest, TheSkipButtonShowsAtOnceAndTheRoomReplacesTheBackground) {
  StoryScene* scene = Make();
  ASSERT_TRUE(scene);
  EXPECT_TRUE(Find<TWindow>("skip")->HasFlag(TWindow::kWindowVisible));
  // The image is still there but fully transparent, as the room is drawn in its place.
  EXPECT_FLOAT_EQ(Find<TImage>("backgroundimage")->GetAlpha(), 0.0f);
  EXPECT_EQ(State().GetState("minigame_won"), str("0"));
  EXPECT_EQ(State().GetState("minigame_skip_bodytext"), str("minigame_skip_general"));
  EXPECT_EQ(State().GetState("StoryScreenTime"), str("1"));
  // Called directly, without popping the layer, to see the state go back to 0.
  scene->OnPop();
  EXPECT_EQ(State().GetState("StoryScreenTime"), str("0"));
}

TEST_F(StorySceneTest, MissingChildrenAreSaidOnceEach) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Make(kThreeSteps, ""));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no child \"backgroundimage\""), std::string::npos) << log;
  EXPECT_NE(log.find("no child \"skip\""), std::string::npos) << log;
}

TEST_F(StorySceneTest, AStepWithoutVoicesContinuesEveryHalfSecond) {
  StoryScene* scene = Make("{ { { type = 'text', img = 'a' } }, { { type = 'text', img = 'b' } },"
                           "  { { type = 'text', img = 'c' } } }");
  ASSERT_TRUE(scene);
  Tick(*scene);
  EXPECT_EQ(TicksUntil(*scene, "PROGRESS: N"), 32);
  EXPECT_EQ(TicksUntil(*scene, "PROGRESS: N"), 32);
  EXPECT_EQ(TicksUntil(*scene, "PROGRESS: Y"), 32);
}

// Indices run on across the folders, so the lamp in the second one has index 2 and folder 1, while
// its layer is 0. The found name "lamp" marks both lamps as done; "nobody" matches no object and
// adds none.
TEST_F(StorySceneTest, TheRoomsObjectsComeFromItsAssetsAndFoundNamesAreFound) {
  mRoom = "assets = { { folder = 'a/', objects = { { name = 'lamp' }, { name = 'cup' } } },"
          " { folder = 'b/', objects = { { name = 'lamp' } } } }, found = { 'lamp', 'nobody' },";
  StoryScene* scene = Make();
  ASSERT_TRUE(scene);
  const auto& objects = scene->GetRoomObjects().GetObjects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(scene->GetRoomObjects().GetCount(), 3);
  EXPECT_EQ(objects[0]->GetState(), unsigned(HiddenObject::kDone));
  EXPECT_EQ(objects[1]->GetState(), unsigned(HiddenObject::kInactive));
  EXPECT_EQ(objects[2]->GetState(), unsigned(HiddenObject::kDone));
  EXPECT_EQ(objects[2]->GetObjectIndex(), 2);
  EXPECT_EQ(objects[2]->GetFolderIndex(), 1);
  EXPECT_EQ(objects[2]->GetLayer(), 0);
  EXPECT_EQ(objects[1]->GetLayer(), 1);
}

}  // namespace
