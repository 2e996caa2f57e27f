// ctest-labels: game;display
// The dialogue view: a step's items in their slots, text completed before
// the next step begins, the tiles of a bubble, voice lengths (also with the
// voice switched off), and the actions over the step's time.
#include "game/screens/storysceneview.h"

#include <gtest/gtest.h>

#include "core/audio/oggdatasource.h"
#include "core/audio/sound.h"
#include "core/base/config.h"
#include "core/soundtestsupport.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/speechbubble.h"
#include "storytestsupport.h"

namespace {

// Tests the dialogue view by itself, without the scene that normally steps it. Make builds the
// view on a screen and loads a sequence; Progress begins the next step and fills the slots in the
// order of its items, and Evolve applies their actions as the clock moves. Tests look at the
// slots, the longest voice and the step number in between. Sound and picture files are written in
// SetUp, since the steps refer to them by name.
class StorySceneViewTest : public storytest::StoryScreenFixture {
 protected:
  void SetUp() override {
    StoryScreenFixture::SetUp();
    if (IsSkipped()) return;
    TOggDataSource::Register();
    testsupport::WriteFile(mDir + "/data/.keep", "");
    soundtest::MakeTone(mDir + "/data", "voice.ogg", 440, 1.0);
    TFile::mResourceMap["voice.ogg"] = (mDir + "/data/voice.ogg").c_str();
    // A quarter of a second, clearly shorter than the other clip, so the longest-voice test can
    // tell which one counted.
    soundtest::MakeTone(mDir + "/data", "short.ogg", 660, 0.25);
    TFile::mResourceMap["short.ogg"] = (mDir + "/data/short.ogg").c_str();
    Picture("portrait", 40, 60);
  }
  void TearDown() override {
    // This setting is static as well, so the cases that change it must not leave it behind.
    TConfig::SetConfig("voiceoveractive", "");
    StoryScreenFixture::TearDown();
  }
  StorySceneView* Make(const std::string& sequence) {
    Screen("{ { name = 'dia_test', table = { instruction = 'talk', sequence = " + sequence + " } } }", "dia_test",
           "StorySceneView{ name = 'view', x = 0, y = 0, w = 800, h = 600 }");
    StorySceneView* view = Find<StorySceneView>("view");
    if (view) {
      // No story scene surrounds the view here to hand it a level table, so the test loads the
      // sequence itself.
      view->Load(*Table("{ instruction = 'talk', sequence = " + sequence + " }"));
    }
    return view;
  }
  // The clock moves before each Evolve. The first frame after Progress counts as time 0 of the
  // step, so n frames reach (n - 1) * 16 ms.
  void Frames(StorySceneView& view, int count) {
    for (int i = 0; i < count; ++i) {
      Step(16);
      view.Evolve();
    }
  }
};

TEST_F(StorySceneViewTest, StepsBeginInTurnAndNoneIsLeftAfterTheLast) {
  StorySceneView* view = Make("{ { { type = 'text', img = 'hello' }, { img = 'portrait', x = 100, y = 200 } },"
                              "  { { type = 'text', img = 'bye' } } }");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetStepCount(), 2);
  EXPECT_TRUE(view->Progress());
  EXPECT_EQ(view->GetCurrentStep(), 1);
  // A label the string table does not know is shown as written.
  EXPECT_EQ(view->GetSlot(0)->GetInput(), str("hello"));
  EXPECT_TRUE(view->GetSlot(0)->IsDone());
  EXPECT_EQ(view->GetSlot(1)->GetTexture()->GetName().length() > 0, true);
  // -1 stands for a step without a voice, as distinct from a clip of length zero.
  EXPECT_FLOAT_EQ(view->GetLongestVoice(), -1.0f);
  EXPECT_TRUE(view->Progress());
  EXPECT_EQ(view->GetSlot(0)->GetInput(), str("bye"));
  // Past the last step Progress returns false and the step number stays at 2.
  EXPECT_FALSE(view->Progress());
  EXPECT_EQ(view->GetCurrentStep(), 2);
}

// The length is in seconds and does not depend on the voice setting. Of 0.25 and 1.0 the longer
// counts, even when it comes second; a missing file and a looping voice count as no voice at all.
TEST_F(StorySceneViewTest, AVoiceCountsItsLengthAlsoWithVoicesOffAndTheLongerOneWins) {
  struct Case {
    const char* voiceover;
    const char* step;
    float longest;
  } const cases[] = {
      {"1", "{ { type = 'voice', img = 'voice.ogg' } }", 1.0f},
      {"0", "{ { type = 'voice', img = 'voice.ogg' } }", 1.0f},
      {"1", "{ { type = 'voice', img = 'short.ogg' }, { type = 'voice', img = 'voice.ogg' } }", 1.0f},
      {"1", "{ { type = 'voice', img = 'missing.ogg' } }", -1.0f},
      {"1", "{ { type = 'voiceloop', img = 'voice.ogg' } }", -1.0f},
  };
  for (const Case& c : cases) {
    TConfig::SetConfig("voiceoveractive", c.voiceover);
    // Captured to keep what the missing clip logs out of the test output; the text itself is not
    // checked.
    testing::internal::CaptureStderr();
    StorySceneView* view = Make(std::string("{ ") + c.step + " }");
    ASSERT_TRUE(view);
    view->Progress();
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(view->GetLongestVoice(), c.longest, 0.01) << c.voiceover << " " << c.step;
    // Each case pushes a layer called "screen", so the old one is removed before the next.
    Run("PopModal('screen')");
  }
}

TEST_F(StorySceneViewTest, TheViewsVoiceHandlesStartOnASilentClip) {
  StorySceneView* view = Make("{}");
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->GetVoice());
  EXPECT_EQ(std::string(view->GetVoice()->GetName().c_str()), StorySceneView::kSilentVoice);
  // Until a step brings a voice, both handles share the one silent clip.
  EXPECT_EQ(view->GetVoiceLoop(), view->GetVoice());
}

TEST_F(StorySceneViewTest, ASlideInShowsAfterItsDelayAndReachesItsPlace) {
  StorySceneView* view = Make("{ { { img = 'portrait', x = 100, y = 200, sx = -100, action = 'slidein',"
                              "  delay = 160, duration = 320 } } }");
  ASSERT_TRUE(view);
  view->Progress();
  SpeechBubble& portrait = *view->GetSlot(0);
  Frames(*view, 10);  // 144 ms into the step
  EXPECT_FALSE(portrait.IsVisible());
  Frames(*view, 11);  // 320 ms: half way
  EXPECT_TRUE(portrait.IsVisible());
  // At 320 ms the slide is 160 of its 320 ms along, and half way from -100 to 100 is 0. A frame
  // moves it 200 * 16 / 320 = 10 pixels, so the tolerance is less than one frame.
  EXPECT_NEAR(portrait.mSpec.mMatrix[2].x, 0.0f, 8.0f);
  // Frame 41 is at 640 ms, past the end of the slide at 160 + 320 = 480 ms.
  Frames(*view, 20);
  EXPECT_FLOAT_EQ(portrait.mSpec.mMatrix[2].x, 100.0f);
  EXPECT_FLOAT_EQ(portrait.mSpec.mMatrix[2].y, 200.0f);
}

TEST_F(StorySceneViewTest, OneLineTextGetsANarrowBubbleAndLongTextEightTilesAndATilePerTwoLines) {
  int width = 0, height = 0;
  StorySceneView::ComputeTileDimensions(width, height, "Hi", 16);
  EXPECT_GE(width, 1);
  EXPECT_LT(width, 4);
  EXPECT_EQ(height, 1);
  std::string words;
  // Forty words make 200 characters, enough to need several lines at the full width.
  for (int i = 0; i < 40; ++i) words += "word ";
  StorySceneView::ComputeTileDimensions(width, height, words.c_str(), 16);
  EXPECT_EQ(width, 8);
  EXPECT_GE(height, 3);
}

TEST_F(StorySceneViewTest, TheHeadsUpDisplayShowsTheInstructionWithItsControlsOff) {
  StorySceneView* view = Make("{}");
  ASSERT_TRUE(view);
  GameHud& hud = *view->GetHud();
  for (int button : {GameHud::kMenu, GameHud::kMap, GameHud::kJournal})
    EXPECT_EQ(hud.GetButton(button)->GetState(), HudButton::kDisabled) << button;
  EXPECT_EQ(hud.GetButton(GameHud::kListTab)->GetState(), HudButton::kHidden);
  // The view leaves both halves of a click at this point unhandled.
  EXPECT_FALSE(view->OnMouseDown(TPoint(700, 580)));
  EXPECT_FALSE(view->OnMouseUp(TPoint(700, 580)));
}

}  // namespace
