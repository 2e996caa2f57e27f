// ctest-labels: audio
// What reaches the output, rendered through OpenAL's loopback device: the
// test renders the mix itself and refills the streams between chunks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/base/gamestate.h"
#include "core/audio/oggdatasource.h"
#include "core/audio/sound.h"
#include "core/audio/soundmanager.h"
#include "core/audio/soundlock.h"
#include "core/audio/soundstream.h"
#include "core/audio/soundvolumecontrol.h"
#include "soundtestsupport.h"

using namespace soundtest;

namespace {

// Turns seconds into frame counts in Render and the level helpers, and is the rate given to the
// tone filter, so it has to be the rate the loopback device renders at.
constexpr double kRate = TSoundManager::kLoopbackRate;
// Half of full scale, the default amplitude of MakeTone and the vol 0.5 of split.ogg: 16383.5. The
// centred level is then about 9830 and the threshold for "heard" about 7864.
constexpr double kSourceLevel = 0.5 * 32767;
// OpenAL shares a centred mono source between the two speakers at 0.6 each.
constexpr double kCentredLevel = 0.6 * kSourceLevel;
// Clearly heard: well above any leak, below the level of a full-volume tone.
constexpr double kHeard = 0.8 * kCentredLevel;

// Each test gets a fresh loopback manager, while the tone files are made once for the suite. No
// sound card or real time is involved: audio advances by as many frames as a test asks for.
class SoundOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = testsupport::MakeTempDir("soundoutput");
    MakeTone(sDir, "a440.ogg", 440, 1.5);
    MakeTone(sDir, "e660.ogg", 660, 1.5);
    MakeTone(sDir, "short440.ogg", 440, 0.3);
    std::string split = sDir + "/split.ogg";
    // Two sines on two channels: 440 Hz goes to the left and 660 Hz to the right, which lets the
    // stereo test tell the channels apart by frequency.
    std::string command = "sox -q -n -r 44100 -c 2 '" + split + "' synth 1.0 sine 440 sine 660 vol 0.5";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TOggDataSource::Register();
  }
  static void TearDownTestSuite() { testsupport::RemoveTree(sDir); }

  void SetUp() override {
    mManager = std::make_unique<TSoundManager>(ESoundOutput::kLoopback);
    ASSERT_TRUE(mManager->HasOutput());
    mManager->Init();
  }
  // Runs after the test body has returned, so the handles a test holds in local variables are gone
  // before the manager is.
  void TearDown() override { mManager.reset(); }

  static std::shared_ptr<TSound> Sound(const char* file, int group, bool inMemory = true) {
    return TSound::Get((DiskName(sDir + "/" + file)).c_str(), inMemory, group);
  }

  // Renders stereo frames, refilling the streams before every chunk.
  std::vector<int16_t> Render(double seconds) {
    // Samples are interleaved left and right, so the buffer holds two per frame and the write
    // offset below is done * 2.
    size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames;) {
      // A chunk is at most 1024 frames, about 23 ms at 44100 Hz. Passing before each one lets
      // streams queue new data, and lets finished ones be retired, while a long render is under
      // way.
      mManager->InternalHandleNotifications(true);
      int chunk = static_cast<int>(std::min<size_t>(1024, frames - done));
      EXPECT_TRUE(mManager->RenderLoopback(out.data() + done * 2, chunk));
      done += static_cast<size_t>(chunk);
    }
    return out;
  }

  // Level of a frequency in the left channel, skipping the first 50 ms.
  static double Level(const std::vector<int16_t>& out, double frequency, int channel = 0) {
    // The start is left out so that a change of volume or pause made just before rendering does
    // not blur the result. The output must be longer than 50 ms, because count is unsigned.
    size_t skip = static_cast<size_t>(0.05 * kRate);
    size_t count = out.size() / 2 - skip;
    // Starting at the channel's offset with a stride of 2 visits the samples of one speaker.
    return ToneLevel(out.data() + skip * 2 + channel, count, 2, frequency, kRate);
  }
  // Largest sample of both channels after the first 20 ms. Doubling comes after the cast, so the
  // skip covers whole frames. Silence checks use this rather than Level, since it catches sound at
  // any frequency.
  static int TailPeak(const std::vector<int16_t>& out) {
    size_t skip = static_cast<size_t>(0.02 * kRate) * 2;
    return Peak(out.data() + skip, out.size() - skip);
  }

  static std::string sDir;
  std::unique_ptr<TSoundManager> mManager;
};

std::string SoundOutputTest::sDir;

TEST_F(SoundOutputTest, ToneReachesBothChannelsAtTheCentredLevel) {
  auto sound = Sound("a440.ogg", 1);
  auto instance = sound->Play(false);
  ASSERT_TRUE(instance && instance->HasStream());
  std::vector<int16_t> out = Render(0.5);
  for (int channel : {0, 1}) {
    double level = Level(out, 440, channel);
    EXPECT_NEAR(level, kCentredLevel, 0.05 * kCentredLevel) << channel;
    // The other test frequency must stay under about 328 units, which shows that the filter
    // separates the two tones.
    EXPECT_LT(Level(out, 660, channel), 0.02 * kSourceLevel);
  }
}

TEST_F(SoundOutputTest, GroupAndMasterVolumesScaleTheTone) {
  // Measured at full volume in its own block, so the handles are dropped and the tone has stopped
  // before the cases play theirs. The cases compare with this measurement, not with a computed
  // level.
  double reference;
  {
    auto sound = Sound("a440.ogg", 1);
    auto instance = sound->Play(false);
    reference = Level(Render(0.4), 440);
  }
  // The factor is master times group, clamped to 0..1: 0.5 * 0.5 gives 0.25, 2 * 2 gives 4 and
  // plays as 1.0, and 0.5 * -1 gives -0.5 and plays as silence.
  struct Case {
    float master;
    float group;
    bool setBeforePlay;
    double factor;
  } cases[] = {{1, 0.5f, false, 0.5}, {0.5f, 0.5f, true, 0.25}, {0.8f, 1, false, 0.8},
               {1, 0, true, 0},       {2, 2, false, 1.0},        {0.5f, -1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "master " << c.master << " group " << c.group);
    auto sound = Sound("a440.ogg", 1);
    std::shared_ptr<TSoundInstance> instance;
    // Setting the volumes after Play checks that a running stream follows them; setting them
    // before checks that a new stream starts with them.
    if (!c.setBeforePlay) instance = sound->Play(false);
    mManager->SetVolume(c.master);
    mManager->SetTypeVolume(1, c.group);
    if (c.setBeforePlay) instance = sound->Play(false);
    std::vector<int16_t> out = Render(0.4);
    EXPECT_NEAR(Level(out, 440), c.factor * reference, 0.04 * reference);
    if (c.factor == 0) {
      EXPECT_LT(TailPeak(out), 8);
    }
    // The cases share one manager, so the tone is stopped and both volumes go back to 1 before the
    // next case.
    sound->Kill();
    mManager->SetVolume(1);
    mManager->SetTypeVolume(1, 1);
  }
}

TEST_F(SoundOutputTest, MutedGroupIsSilentWhileOthersPlay) {
  auto effect = Sound("a440.ogg", 1);
  auto music = Sound("e660.ogg", 2);
  auto a = effect->Play(false);
  auto b = music->Play(false);
  // Muted after both have started, so the change has to reach a stream that is already playing,
  // and that group alone.
  mManager->SetTypeVolume(2, 0);
  std::vector<int16_t> out = Render(0.4);
  EXPECT_GT(Level(out, 440), kHeard);
  EXPECT_LT(Level(out, 660), 0.01 * kSourceLevel);
}

TEST_F(SoundOutputTest, PauseSilencesAndResumeContinues) {
  auto sound = Sound("a440.ogg", 1);
  auto instance = sound->Play(false);
  Render(0.1);
  // The unary plus turns each lambda into a plain function pointer. Without it the four would have
  // different types and could not form one list. They pause at four levels: instance, sound, group
  // and application.
  for (auto pause : {+[](TSoundManager*, TSound* s, TSoundInstance* i) { i->Pause(true); },
                     +[](TSoundManager*, TSound* s, TSoundInstance*) { s->Pause(true); },
                     +[](TSoundManager* m, TSound*, TSoundInstance*) { m->PauseAllSounds(true, 1); },
                     +[](TSoundManager* m, TSound*, TSoundInstance*) { m->AppActivate(false); }}) {
    pause(mManager.get(), sound.get(), instance.get());
    EXPECT_LT(TailPeak(Render(0.2)), 8);
    // Undoes all four kinds of pause whichever was used, so each round ends with the tone playing.
    // Group -1 stands for every group.
    instance->Pause(false);
    sound->Pause(false);
    mManager->PauseAllSounds(false, -1);
    mManager->AppActivate(true);
    EXPECT_GT(Level(Render(0.2), 440), kHeard);
  }
}

TEST_F(SoundOutputTest, OtherGroupsAndGamePausePersistAcrossActivation) {
  auto effect = Sound("a440.ogg", 1);
  auto music = Sound("e660.ogg", 2);
  auto a = effect->Play(false);
  auto b = music->Play(false);
  mManager->PauseAllSounds(true, 2);
  std::vector<int16_t> out = Render(0.3);
  EXPECT_GT(Level(out, 440), kHeard);
  EXPECT_LT(Level(out, 660), 0.01 * kSourceLevel);
  mManager->AppActivate(false);
  // A second deactivation must not need a second activation: the single call below has to bring
  // the effect back.
  mManager->AppActivate(false);
  mManager->AppActivate(true);
  out = Render(0.3);
  EXPECT_GT(Level(out, 440), kHeard);
  EXPECT_LT(Level(out, 660), 0.01 * kSourceLevel) << "paused by the game before the deactivation";
  mManager->PauseAllSounds(false, -1);
  EXPECT_GT(Level(Render(0.3), 660), kHeard);
}

TEST_F(SoundOutputTest, KilledInstanceFallsSilentAndTheOtherPlaysOn) {
  auto effect = Sound("a440.ogg", 1);
  auto music = Sound("e660.ogg", 2);
  auto a = effect->Play(false);
  auto b = music->Play(false);
  Render(0.1);
  a->Kill();
  // Kill detaches the stream at once, without waiting for a pass.
  EXPECT_FALSE(a->HasStream());
  std::vector<int16_t> out = Render(0.3);
  EXPECT_LT(Level(out, 440), 0.01 * kSourceLevel);
  EXPECT_GT(Level(out, 660), kHeard);
}

TEST_F(SoundOutputTest, LoopingToneOutlastsItsDataAndPlainOneEnds) {
  auto sound = Sound("short440.ogg", 1);
  auto looping = sound->Play(true);
  std::vector<int16_t> out = Render(1.0);
  // The last 0.3 s of the render begin at 0.7 s, well past the 0.3 s of data, so a tone there can
  // come only from looping.
  std::vector<int16_t> tail(out.end() - static_cast<long>(0.3 * kRate) * 2, out.end());
  EXPECT_GT(Level(tail, 440), kHeard);
  EXPECT_EQ(sound->GetInstanceCount(), 1u);
  looping->Kill();

  auto plain = sound->Play(false);
  // Twice the length of the data, so the passes inside Render see the stream run dry and remove
  // the instance from its sound.
  Render(0.6);
  EXPECT_EQ(sound->GetInstanceCount(), 0u);
  EXPECT_FALSE(plain->HasStream());
  EXPECT_LT(TailPeak(Render(0.2)), 8);
}

TEST_F(SoundOutputTest, StereoSourceKeepsItsChannelsApart) {
  auto sound = Sound("split.ogg", 1);
  auto instance = sound->Play(false);
  std::vector<int16_t> out = Render(0.4);
  EXPECT_GT(Level(out, 440, 0), 4 * Level(out, 660, 0));
  EXPECT_GT(Level(out, 660, 1), 4 * Level(out, 440, 1));
  EXPECT_GT(Level(out, 440, 0), 0.5 * kSourceLevel);
}

TEST_F(SoundOutputTest, OnePassRetiresEveryStreamThatPlayedOut) {
  // Holding the lock keeps the sound thread out: only the pass below runs.
  TSoundManagerLock lock;
  auto sound = Sound("short440.ogg", 1);
  auto first = sound->Play(false);
  auto second = sound->Play(false);
  auto looping = sound->Play(true);
  std::vector<int16_t> out(static_cast<size_t>(0.5 * kRate) * 2);
  // One direct call instead of Render, which would run passes between chunks. Half a second
  // outlasts the 0.3 s tone, so both plain streams have run out, yet all three are still counted.
  ASSERT_TRUE(mManager->RenderLoopback(out.data(), static_cast<int>(out.size() / 2)));
  EXPECT_EQ(mManager->GetStreamCount(), 3u);
  mManager->InternalHandleNotifications(true);
  EXPECT_EQ(mManager->GetStreamCount(), 1u);
  EXPECT_FALSE(first->HasStream() || second->HasStream());
  EXPECT_TRUE(looping->HasStream());
}

TEST_F(SoundOutputTest, MuteInTheGameStateSilencesAndRestoresTheMasterVolume) {
  TSoundVolumeControl control;
  TGameState::SetVolumeControl(&control);
  TGameState state;
  mManager->SetVolume(0.7f);
  auto sound = Sound("a440.ogg", 1);
  auto instance = sound->Play(false);
  // Muting goes through the game state to the registered control, which sets the master volume to
  // 0. Unmuting must bring back the earlier 0.7, not 1.
  state.SetState(TGameState::kMute, "1");
  EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 0.0f);
  EXPECT_LT(TailPeak(Render(0.2)), 8);
  state.SetState(TGameState::kMute, "0");
  EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 0.7f);
  EXPECT_NEAR(Level(Render(0.3), 440), 0.7 * kCentredLevel, 0.05 * kCentredLevel);
  // The control is a local variable, so it is unregistered before it goes out of scope.
  TGameState::SetVolumeControl(nullptr);
}

}  // namespace
