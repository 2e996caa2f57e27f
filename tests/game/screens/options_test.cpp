// ctest-labels: game;display
// The options screen: sliders start at the player's levels (0.75 without
// any), changes and releases are taken by the slider's name, test sounds,
// and SaveVolumes stores each level times 1000 cut toward zero.
#include "game/screens/options.h"

#include <gtest/gtest.h>

#include "core/audio/sound.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "storytestsupport.h"

namespace {

// Builds the options screen from a window script through the story fixture's Screen, then reaches
// its parts by the names given there. Tests check the controls' values, the answer of OnMessage
// and the numbers left in the player's database.
class OptionsTest : public storytest::StoryScreenFixture {
 protected:
  // With sliders false the screen has just the mute box. The slider text ends in a comma, so the
  // button can follow it in the Lua table and an empty string leaves the table valid too.
  Options* Make(bool sliders = true) {
    std::string children = sliders ? "Slider{ name = 'sfxlevelslider', x = 0, y = 0, w = 200, h = 20 },"
                                     "Slider{ name = 'musiclevelslider', x = 0, y = 40, w = 200, h = 20 },"
                                     "Slider{ name = 'voicelevelslider', x = 0, y = 80, w = 200, h = 20 },"
                                   : "";
    Screen("{}", "scripts/options.lua",
           "Options{ name = 'options', x = 0, y = 0, w = 800, h = 600, " + children +
               " Button{ name = 'mutebox', x = 0, y = 120, w = 20, h = 20, type = kToggle } }");
    return Find<Options>("options");
  }
  TSlider* Slider(const char* name) { return Find<TSlider>(name); }
  // Calls OnMessage directly with a message built on the stack, so the result says whether the
  // options window itself took it.
  bool Message(Options& options, int kind, const char* name) {
    TMessage message(kind, name);
    return options.OnMessage(&message);
  }
  // The default of -7 cannot be a saved level, which lies between 0 and 1000, so a key that was
  // never written differs from a stored 0.
  int Stored(const char* key) { return Database().GetInt(key, -7, Prefs().GetCurrentUser()); }
};

TEST_F(OptionsTest, ANewPlayerSeesThreeQuartersAndTheMuteBoxOff) {
  AddPlayer("Ann");
  Options* options = Make();
  ASSERT_TRUE(options);
  for (const char* name : {Options::kEffectsSlider, Options::kMusicSlider, Options::kVoiceSlider})
    EXPECT_FLOAT_EQ(Slider(name)->GetValue(), 0.75f) << name;
  ASSERT_TRUE(Find<TButton>("mutebox"));
  EXPECT_FALSE(Find<TButton>("mutebox")->IsOn());
}

TEST_F(OptionsTest, StoredLevelsAndMuteShowAndSavingCutsTowardZero) {
  AddPlayer("Ann");
  // Stored levels are thousandths, so 200 must put the slider at 0.2. Both keys are written before
  // Make, because the screen has to show them from the start.
  Database().SetInt("musiclevel", 200, Prefs().GetCurrentUser(), true);
  Database().SetInt("soundoff", 1, Prefs().GetCurrentUser(), true);
  Options* options = Make();
  ASSERT_TRUE(options);
  EXPECT_FLOAT_EQ(Slider(Options::kMusicSlider)->GetValue(), 0.2f);
  EXPECT_TRUE(Find<TButton>("mutebox")->IsOn());

  // 0.4999 times 1000 is about 499.9, which is stored as 499, while rounding would give 500. The
  // other two sliders cover the ends of the range, 1000 and 0.
  Slider(Options::kEffectsSlider)->SetValue(0.4999f, true);
  Slider(Options::kMusicSlider)->SetValue(1.0f, true);
  Slider(Options::kVoiceSlider)->SetValue(0.0f, true);
  Lua("SaveVolumes()");
  EXPECT_EQ(Stored("soundlevel"), 499);
  EXPECT_EQ(Stored("musiclevel"), 1000);
  EXPECT_EQ(Stored("voicelevel"), 0);
}

TEST_F(OptionsTest, MissingSlidersLeaveTheirKeysAndTakeNoMessages) {
  AddPlayer("Ann");
  Database().SetInt("soundlevel", 333, Prefs().GetCurrentUser(), true);
  Options* options = Make(false);
  ASSERT_TRUE(options);
  // Saving without sliders must skip their keys: the 333 stays and is not replaced by a 0 or the
  // default level.
  Lua("SaveVolumes()");
  EXPECT_EQ(Stored("soundlevel"), 333);
  // A value change needs its slider to exist, but a release is matched by name alone and is taken
  // even without one.
  EXPECT_FALSE(Message(*options, TMessage::kSliderValChanged, Options::kEffectsSlider));
  EXPECT_TRUE(Message(*options, TMessage::kSliderMouseUp, Options::kEffectsSlider));
}

// A message is taken when both its kind and its name fit. A slider's name under a button press is
// refused, and so is a slider kind under another control's name.
TEST_F(OptionsTest, MessagesByKindAndName) {
  Options* options = Make();
  ASSERT_TRUE(options);
  struct Case {
    int kind;
    const char* name;
    bool taken;
  } const cases[] = {
      {TMessage::kSliderValChanged, Options::kEffectsSlider, true},
      {TMessage::kSliderValChanged, Options::kMusicSlider, true},
      {TMessage::kSliderValChanged, Options::kVoiceSlider, true},
      {TMessage::kSliderValChanged, "mutebox", false},
      {TMessage::kSliderValChanged, "other", false},
      {TMessage::kSliderMouseUp, "other", false},
      {TMessage::kButtonPress, Options::kEffectsSlider, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(*options, c.kind, c.name), c.taken) << c.kind << " " << c.name;
}

TEST_F(OptionsTest, ReleasesPlayTheirTestSoundsAndTheMusicCueOnlyInsideTheGame) {
  Options* options = Make();
  ASSERT_TRUE(options);
  // Drops whatever was recorded while the screen was built, so the next check sees the sound of
  // the release alone.
  TakeSounds();
  EXPECT_TRUE(Message(*options, TMessage::kSliderMouseUp, Options::kEffectsSlider));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{Options::kEffectTestSound});
  // The effects sound is just played. The voice and music sounds below are also held by the
  // screen, where GetTestSound finds them.
  EXPECT_FALSE(options->GetTestSound());

  EXPECT_TRUE(Message(*options, TMessage::kSliderMouseUp, Options::kVoiceSlider));
  ASSERT_TRUE(options->GetTestSound());
  EXPECT_EQ(std::string(options->GetTestSound()->GetName().c_str()), Options::kVoiceTestSound);

  // With no current level, or in the main menu, a music release is still taken but starts no cue,
  // so the voice sound from the step above stays the held one.
  for (const char* level : {"", "scripts/mainmenu.lua"}) {
    Levels().mCurrent = level;
    EXPECT_TRUE(Message(*options, TMessage::kSliderMouseUp, Options::kMusicSlider));
    EXPECT_EQ(std::string(options->GetTestSound()->GetName().c_str()), Options::kVoiceTestSound) << level;
  }
  // With a game level current, the same release replaces the held voice sound with the music cue.
  Levels().mCurrent = "hog_attic";
  EXPECT_TRUE(Message(*options, TMessage::kSliderMouseUp, Options::kMusicSlider));
  EXPECT_EQ(std::string(options->GetTestSound()->GetName().c_str()), Options::kMusicTestSound);
}

}  // namespace
