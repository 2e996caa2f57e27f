/*
 * Checks the lifetime, pausing, volume and threading of sounds against a manager running in real
 * time. A TSound starts instances, each instance holds a stream while it plays, and the manager
 * counts the streams and retires them from its sound thread. Tests therefore poll with WaitFor or
 * sleep, and look at state such as gain and pause flags instead of rendered samples. The manager
 * must be initialised before Play can give an instance a stream. An including test sets OpenAL's
 * environment before the first manager is made.
 */
#pragma once
// Playback behaviour that holds whatever the output is: included by the test
// that plays through a real (file-writing) device and by the one without any
// device, where streams run silently on the clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/audio/oggdatasource.h"
#include "core/audio/sound.h"
#include "core/audio/soundmanager.h"
#include "core/audio/soundstream.h"
#include "core/audio/soundoutput.h"
#include "soundtestsupport.h"

namespace soundtest {

// Makes the files once and a running manager per test. The quarter-second blip is for sounds that
// should play out during a test, the three-second tone for those that should still be playing when
// checked.
class SoundPlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = testsupport::MakeTempDir("soundplay");
    MakeTone(sDir, "blip.ogg", 440, 0.25);
    MakeTone(sDir, "long.ogg", 440, 3.0);
    // Trimming to zero length leaves a valid Ogg file that holds no samples.
    std::string command = "sox -q -n -r 44100 -c 1 '" + sDir + "/empty.ogg' trim 0 0";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TOggDataSource::Register();
  }
  static void TearDownTestSuite() { testsupport::RemoveTree(sDir); }

  void SetUp() override {
    mManager = std::make_unique<TSoundManager>();
    // Init has to succeed without a device too, since the same tests run there.
    ASSERT_TRUE(mManager->Init());
  }
  void TearDown() override { mManager.reset(); }

  static std::shared_ptr<TSound> Sound(const char* file, int group = 1, bool inMemory = true) {
    return TSound::Get(DiskName(sDir + "/" + file).c_str(), inMemory, group);
  }
  // Valid only while the instance has a stream; after a kill or the end of playback there is none
  // to look at.
  static TSoundStream* StreamOf(const std::shared_ptr<TSoundInstance>& instance) { return instance->GetStream(); }

  static std::string sDir;
  std::unique_ptr<TSoundManager> mManager;
};

inline std::string SoundPlayTest::sDir;

TEST_F(SoundPlayTest, InstanceLeavesItsSoundWhenItHasPlayedOut) {
  auto sound = Sound("blip.ogg");
  auto kept = sound->Play(false);
  // The weak handle does not keep this instance alive, so it shows that playback itself does, and
  // that the instance is freed once it has played out.
  std::weak_ptr<TSoundInstance> dropped = sound->Play(false);
  ASSERT_TRUE(kept && kept->HasStream());
  EXPECT_FALSE(dropped.expired());
  EXPECT_EQ(sound->GetInstanceCount(), 2u);
  EXPECT_EQ(mManager->GetStreamCount(), 2u);
  ASSERT_TRUE(WaitFor([&] { return sound->GetInstanceCount() == 0; }, 10));
  // Waited for separately, because the sound thread may empty the sound's list a moment before it
  // lets go of the stream and the instance.
  EXPECT_TRUE(WaitFor([&] { return !kept->HasStream() && dropped.expired(); }, 5));
  EXPECT_EQ(mManager->GetStreamCount(), 0u);
  // A handle kept after the end must still accept calls, and they do nothing. Kill on the sound
  // returns false because no instance is left to stop.
  kept->Pause(true);
  kept->SetPosition(0);
  kept->Kill();
  EXPECT_FALSE(sound->Kill());
}

TEST_F(SoundPlayTest, KillingOneOfTwoInstancesLeavesTheOtherPlaying) {
  auto sound = Sound("long.ogg", 2, false);
  auto a = sound->Play(false);
  auto b = sound->Play(false);
  a->Kill();
  EXPECT_FALSE(a->HasStream());
  EXPECT_TRUE(b->HasStream());
  EXPECT_EQ(sound->GetInstanceCount(), 1u);
  EXPECT_EQ(mManager->GetStreamCount(), 1u);
  auto c = sound->Play(false);
  // True because b and c were still playing; the repeated call below finds nothing and returns
  // false.
  EXPECT_TRUE(sound->Kill());
  EXPECT_FALSE(b->HasStream() || c->HasStream());
  EXPECT_EQ(sound->GetInstanceCount(), 0u);
  EXPECT_FALSE(sound->Kill());
  EXPECT_FALSE(sound->KillInstance(nullptr));
}

TEST_F(SoundPlayTest, DelayedKillReleasesTheStreamOnTheNextNotification) {
  auto sound = Sound("long.ogg", 1, false);
  auto instance = sound->Play(false);
  // With true, the stream is paused and leaves the manager's count at once, but the instance keeps
  // it until the next pass. This allows a kill at a moment when the stream may not yet be
  // released.
  instance->GetStream()->Kill(true);
  EXPECT_EQ(mManager->GetStreamCount(), 0u);
  EXPECT_TRUE(instance->HasStream());
  EXPECT_TRUE(instance->GetStream()->GetData()->IsPaused());
  mManager->HandleNotifications();
  EXPECT_FALSE(instance->HasStream());
  EXPECT_EQ(sound->GetInstanceCount(), 0u);
}

TEST_F(SoundPlayTest, LoopingInstancePlaysPastItsLength) {
  auto sound = Sound("blip.ogg");
  auto instance = sound->Play(true);
  // Nearly three times the length of the blip, so a stream that did not loop would have ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(instance->HasStream());
  EXPECT_EQ(sound->GetInstanceCount(), 1u);
  EXPECT_EQ(StreamOf(instance)->GetData()->GetUnderruns(), 0);
  instance->Kill();
  EXPECT_EQ(mManager->GetStreamCount(), 0u);
}

// An Ogg file without samples gives no data source (the decoder must not
// read it), so looping over it starts no stream that could spin.
TEST_F(SoundPlayTest, LoopingOverASoundWithoutDataEndsInsteadOfSpinning) {
  // Both ways of loading are tried, from memory and streamed from the file.
  for (bool inMemory : {true, false}) {
    auto sound = Sound("empty.ogg", 1, inMemory);
    ASSERT_EQ(sound->GetSoundLength(), 0.0f);
    auto instance = sound->Play(true);
    EXPECT_FALSE(instance) << "in memory " << inMemory;
    EXPECT_EQ(sound->GetInstanceCount(), 0u);
    EXPECT_EQ(mManager->GetStreamCount(), 0u);
  }
}

TEST_F(SoundPlayTest, PausedInstanceStaysAndNewPlayStartsUnpaused) {
  auto sound = Sound("blip.ogg");
  // The result tells whether there was an instance to pause: false before the first Play, true
  // after it.
  EXPECT_FALSE(sound->Pause(true));
  auto paused = sound->Play(false);
  EXPECT_TRUE(sound->Pause(true));
  EXPECT_TRUE(StreamOf(paused)->IsPaused());
  // Pausing a sound affects the instances it has at that moment and leaves no mark on later ones.
  auto fresh = sound->Play(false);
  EXPECT_FALSE(StreamOf(fresh)->IsPaused());
  ASSERT_TRUE(WaitFor([&] { return !fresh->HasStream(); }, 10));
  EXPECT_TRUE(paused->HasStream()) << "a paused instance does not play out";
  paused->Pause(false);
  EXPECT_TRUE(WaitFor([&] { return sound->GetInstanceCount() == 0; }, 10));
}

TEST_F(SoundPlayTest, GamePauseAndSystemPauseAreIndependent) {
  auto music = Sound("long.ogg", 2, false);
  auto effect = Sound("long.ogg", 1, false);
  auto m = music->Play(false);
  auto e = effect->Play(false);
  mManager->PauseAllSounds(true, 2);
  EXPECT_TRUE(StreamOf(m)->IsPaused());
  EXPECT_FALSE(StreamOf(e)->IsPaused());
  mManager->AppActivate(false);
  // Repeated deactivation must not count up: one activation below is enough to resume.
  mManager->AppActivate(false);
  EXPECT_TRUE(StreamOf(e)->IsSystemPaused());
  EXPECT_TRUE(StreamOf(e)->GetData()->IsPaused());
  auto late = effect->Play(false);
  EXPECT_TRUE(StreamOf(late)->IsSystemPaused()) << "started while inactive";
  mManager->AppActivate(true);
  EXPECT_FALSE(StreamOf(late)->GetData()->IsPaused());
  EXPECT_FALSE(StreamOf(e)->GetData()->IsPaused());
  EXPECT_TRUE(StreamOf(m)->GetData()->IsPaused()) << "still paused by the game";
  // Game pause, then system pause, then the game resumes: still silent.
  StreamOf(e)->Pause(true);
  StreamOf(e)->SystemPause(true);
  // A stream keeps two separate pause flags, and its data runs only when both are clear. Lifting
  // the game pause here leaves the system pause in force.
  StreamOf(e)->Pause(false);
  EXPECT_TRUE(StreamOf(e)->GetData()->IsPaused());
  StreamOf(e)->SystemPause(false);
  EXPECT_FALSE(StreamOf(e)->GetData()->IsPaused());
  mManager->PauseAllSounds(false, -1);
  EXPECT_FALSE(StreamOf(m)->GetData()->IsPaused());
}

TEST_F(SoundPlayTest, VolumesCombinePerGroupAndClampPerStream) {
  EXPECT_FLOAT_EQ(mManager->GetVolume(2), 1.0f);
  mManager->SetTypeVolume(2, 0.5f);
  mManager->SetVolume(0.8f);
  // Master times group: 0.8 * 0.5 is 0.4. Group 1 has no volume of its own and gives the plain
  // 0.8, as does -1, which asks for the master volume.
  EXPECT_FLOAT_EQ(mManager->GetVolume(2), 0.4f);
  EXPECT_FLOAT_EQ(mManager->GetVolume(1), 0.8f);
  EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 0.8f);
  auto sound = Sound("long.ogg", 2, false);
  auto music = sound->Play(false);
  EXPECT_FLOAT_EQ(StreamOf(music)->GetData()->GetGain(), 0.4f);
  mManager->SetTypeVolume(2, 0.625f);
  // 0.8 * 0.625 is 0.5, applied to a stream that is already playing.
  EXPECT_FLOAT_EQ(StreamOf(music)->GetData()->GetGain(), 0.5f);
  // Setting a stream's volume directly replaces the combined value and is clamped to 0..1.
  for (auto [asked, gain] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}}) {
    StreamOf(music)->SetVolume(asked);
    EXPECT_FLOAT_EQ(StreamOf(music)->GetData()->GetGain(), gain);
  }
  mManager->SetVolume(3);
  EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 3.0f) << "stored unclamped";
  // 3 * 0.625 is 1.875, clamped to 1 at the stream. The change of master also overrides the 0.3
  // set directly on it above.
  EXPECT_FLOAT_EQ(StreamOf(music)->GetData()->GetGain(), 1.0f);
}

TEST_F(SoundPlayTest, DroppingTheLastHandleToASoundStopsIt) {
  auto sound = Sound("long.ogg", 1, false);
  auto instance = sound->Play(true);
  std::weak_ptr<TSound> weak = sound;
  sound.reset();
  // The instance is still held here, so this shows that an instance does not own its sound. Its
  // handle must stay usable after the sound is gone, as the Kill at the end checks.
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(instance->HasStream());
  EXPECT_EQ(mManager->GetStreamCount(), 0u);
  instance->Kill();
}

TEST_F(SoundPlayTest, DeletingTheManagerStopsAndReleasesEveryStream) {
  auto sound = Sound("long.ogg", 1, false);
  auto a = sound->Play(false);
  auto b = sound->Play(true);
  mManager.reset();
  // Instances and the sound outlive the manager, so its destructor has to detach the streams from
  // them.
  EXPECT_FALSE(a->HasStream() || b->HasStream());
  EXPECT_EQ(sound->GetInstanceCount(), 0u);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sound->Play(false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "No Sound Manager\n");
}

TEST_F(SoundPlayTest, StreamsAreOnlySetUpOnceTheManagerRuns) {
  mManager.reset();
  // A manager that has not been initialised: Play still returns an instance, but one without a
  // stream that the sound does not list.
  mManager = std::make_unique<TSoundManager>();
  auto sound = Sound("blip.ogg");
  auto instance = sound->Play(false);
  ASSERT_TRUE(instance);
  EXPECT_FALSE(instance->HasStream());
  EXPECT_EQ(sound->GetInstanceCount(), 0u);
  EXPECT_TRUE(mManager->Init());
  // A second Init is allowed and reports success again.
  EXPECT_TRUE(mManager->Init());
  EXPECT_TRUE(sound->Play(false)->HasStream());
}

TEST_F(SoundPlayTest, SoundThreadSleepsUnlessAStreamNeedsItAndWakesWhenOneStarts) {
  auto blip = Sound("blip.ogg");
  // The thread makes one pass on starting; it must be over before the idle count is taken, or it
  // would look like a pass made without need.
  ASSERT_TRUE(WaitFor([&] { return mManager->GetPassCount() > 0; }, 5)) << "the first pass after the start";
  uint64_t idle = mManager->GetPassCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(mManager->GetPassCount(), idle) << "no stream: no pass";
  auto instance = blip->Play(false);
  // Play has to wake the sleeping thread, for nothing else here would retire the blip.
  ASSERT_TRUE(WaitFor([&] { return blip->GetInstanceCount() == 0; }, 10));
  uint64_t played = mManager->GetPassCount() - idle;
  // Polling every 200 microseconds made over a thousand passes for this
  // quarter of a second; waiting for the buffer makes a handful.
  EXPECT_LT(played, 60u);
  uint64_t after = mManager->GetPassCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(mManager->GetPassCount(), after) << "played out: asleep again";
}

TEST_F(SoundPlayTest, StreamingWhileManyShortSoundsStartShowsNoUnderrun) {
  auto music = Sound("long.ogg", 2, false);
  auto stream = music->Play(false);
  auto blip = Sound("blip.ogg", 1, true);
  std::vector<std::shared_ptr<TSoundInstance>> kept;
  for (int round = 0; round < 150; ++round) {
    // Looping in every seventh round leaves some blips that never end by themselves, among short
    // ones that come and go.
    auto instance = blip->Play(round % 7 == 0);
    if (round % 3 == 0) kept.push_back(instance);
    // The front entry stays in the list, so the same instance is killed again and again, which
    // must do no harm.
    if (round % 5 == 0 && !kept.empty()) kept.front()->Kill();
    if (round % 11 == 0) mManager->SetTypeVolume(1, (round % 4) / 4.0f);
    // Runs passes on the test's thread while the sound thread makes its own, so the two compete
    // for the same streams.
    mManager->HandleNotifications();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The 150 rounds take at least 1.5 s, and the music lasts 3 s, so it should still be playing
  // here.
  ASSERT_TRUE(stream->HasStream());
  EXPECT_EQ(StreamOf(stream)->GetData()->GetUnderruns(), 0);
  for (auto& instance : kept) instance->Kill();
  // Stops the looping blips that were not kept, such as that of round 7; they would otherwise play
  // on and the count would not reach 0.
  blip->Kill();
  EXPECT_TRUE(WaitFor([&] { return blip->GetInstanceCount() == 0; }, 10));
  EXPECT_TRUE(WaitFor([&] { return music->GetInstanceCount() == 0; }, 10));
  EXPECT_EQ(mManager->GetStreamCount(), 0u);
}

}  // namespace soundtest
