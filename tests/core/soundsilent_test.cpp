// ctest-labels: audio
// The same playback behaviour on a machine without sound: no device opens,
// and streams play and finish silently on the clock.
#include <cstdlib>

#include "soundplaybehaviour.h"

namespace {

// Runs before OpenAL reads its configuration.
const bool sNoDevice = [] {
  setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
  unsetenv("ALSOFT_CONF");
  return true;
}();

using soundtest::SoundPlayTest;

TEST_F(SoundPlayTest, NoDeviceMeansSilentStreamsThatKeepTime) {
  EXPECT_FALSE(mManager->HasOutput());
  auto sound = Sound("long.ogg", 1, false);
  auto instance = sound->Play(false);
  ASSERT_TRUE(instance->HasStream());
  EXPECT_TRUE(instance->GetStream()->GetData()->IsSilent());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sound->GetInstanceCount(), 1u) << "a three-second sound is still playing";
}

}  // namespace
