// ctest-labels: foundation
// The game-state store: counters, mute through the volume interface, handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/gamestate.h"

namespace {

// Stands in for the sound manager's master volume.
class FakeVolume : public TVolumeControl {
 public:
  // Each group asked for is recorded, so a test can check which volume the store reads before it
  // mutes.
  float GetVolume(int group) override {
    groups.push_back(group);
    return volume;
  }
  void SetVolume(float v) override {
    volume = v;
    ++sets;
  }
  float volume = 0.75f;
  int sets = 0;
  std::vector<int> groups;
};

class GameStateTest : public ::testing::Test {
 protected:
  // The volume control is set through a static call and so outlives the fixture. TearDown clears
  // it again, because it would otherwise point at an mVolume that is gone once the test ends.
  void SetUp() override { TGameState::SetVolumeControl(&mVolume); }
  void TearDown() override { TGameState::SetVolumeControl(nullptr); }
  FakeVolume mVolume;
  TGameState mStore;
};

TEST_F(GameStateTest, CountersAndValues) {
  EXPECT_STREQ(mStore.GetState("never").c_str(), "");
  // A "++" in front of the key adds one to the number kept under the rest of the key and ignores
  // the value passed. A key never set counts from 0, so three calls give "3".
  for (int i = 0; i < 3; ++i) mStore.SetState("++num_found", "ignored");
  EXPECT_STREQ(mStore.GetState("num_found").c_str(), "3");
  mStore.SetState("score", 12);
  mStore.SetState("++score", "x");
  EXPECT_STREQ(mStore.GetState("score").c_str(), "13");
  mStore.SetState("label", "abc");
  // Text that is not a number counts as 0, so "abc" becomes "1".
  mStore.SetState("++label", "");
  EXPECT_STREQ(mStore.GetState("label").c_str(), "1");
  EXPECT_EQ(TGameState::GetInstance(), &mStore);
}

TEST_F(GameStateTest, MuteSavesAndRestoresTheMasterVolume) {
  mStore.SetState(TGameState::kMute, "1");
  EXPECT_FLOAT_EQ(mVolume.volume, 0.0f);
  EXPECT_EQ(mVolume.groups, std::vector<int>{-1});
  EXPECT_TRUE(mStore.QueryMuteGame());
  mStore.SetState(TGameState::kMute, "2");  // still muted: the saved volume stays
  EXPECT_EQ(mVolume.sets, 1);
  mStore.SetState(TGameState::kMute, "0");
  EXPECT_FLOAT_EQ(mVolume.volume, 0.75f);
  EXPECT_FALSE(mStore.QueryMuteGame());
  mStore.SetState(TGameState::kMute, "");  // unmuted again: nothing changes
  EXPECT_EQ(mVolume.sets, 2);

  // A volume changed while unmuted is the one saved next time.
  mVolume.volume = 0.5f;
  // The last write left the key empty, which counts as 0, so the step gives 1 and mutes just as a
  // plain "1" would.
  mStore.SetState("++mute", "");
  EXPECT_FLOAT_EQ(mVolume.volume, 0.0f);
  mStore.SetState(TGameState::kMute, "0");
  EXPECT_FLOAT_EQ(mVolume.volume, 0.5f);
}

class RecordingHandler : public TGameStateHandler {
 public:
  explicit RecordingHandler(std::string* log) : mLog(log) {}
  ~RecordingHandler() override { *mLog += "deleted;"; }
  bool OnSetState(const char* key, const char* value) override {
    *mLog += std::string("set ") + key + "=" + value + ";";
    // Returning true claims the key. The store then leaves the master volume alone, which the test
    // checks by the number of SetVolume calls.
    return std::string(key) == "mute";
  }
  str OnGetState(const char* key, const char* value) override {
    return std::string(key) == "secret" ? str("filtered") : str(value);
  }
  bool QueryRestartMode() override { return true; }
  bool QueryJumpToMenu() override { return false; }
  bool QueryMuteGame() override { return true; }

 private:
  std::string* mLog;
};

TEST_F(GameStateTest, HandlersSeeWritesFilterReadsAndAreOwned) {
  EXPECT_FALSE(mStore.QueryRestartMode());
  EXPECT_FALSE(mStore.QueryJumpToMenu());
  std::string log;
  {
    // The store lives in its own block so that its destructor, which deletes the handler, has run
    // before the log is compared. The handler therefore has to come from new, and the log string
    // must outlive the store.
    TGameState store;
    store.AddHandler(new RecordingHandler(&log));
    store.SetState("secret", "plain");
    EXPECT_STREQ(store.GetState("secret").c_str(), "filtered");
    store.SetState("mute", "1");  // handled: the volume is not touched
    EXPECT_EQ(mVolume.sets, 0);
    EXPECT_TRUE(store.QueryMuteGame());
    EXPECT_TRUE(store.QueryRestartMode());
    EXPECT_FALSE(store.QueryJumpToMenu());
  }
  EXPECT_EQ(log, "set secret=plain;set mute=1;deleted;");
}

TEST(GameStateInstanceTest, NoStoreWithoutThePlatform) {
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
  SetState("key", "value");  // nothing to write to, and nothing breaks
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
}

}  // namespace
