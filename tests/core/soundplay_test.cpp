// ctest-labels: audio
// Playback through OpenAL's default device, configured to write a wave file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "soundplaybehaviour.h"

namespace {

std::string ScratchPath(const char* extension) {
  return "/tmp/odette-soundplay-" + std::to_string(getpid()) + extension;
}
std::string WavePath() { return ScratchPath(".wav"); }

// Runs before OpenAL reads its configuration.
const bool sConfigured = [] {
  std::string conf = ScratchPath(".conf");
  std::atexit([] {
    std::remove(ScratchPath(".conf").c_str());
    std::remove(WavePath().c_str());
  });
  testsupport::WriteFile(conf, "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                               "[wave]\nfile=" + WavePath() + "\n");
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  return true;
}();

// The 16-bit samples of a wave file's data chunk.
std::vector<int16_t> WaveSamples(const std::string& bytes) {
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      std::vector<int16_t> samples(n);
      std::memcpy(samples.data(), bytes.data() + at + 8, n * 2);
      return samples;
    }
    at += 8 + size;
  }
  return {};
}

using soundtest::SoundPlayTest;

TEST_F(SoundPlayTest, ToneReachesTheDeviceAtItsVolume) {
  ASSERT_TRUE(mManager->HasOutput());
  mManager->SetTypeVolume(3, 0.5f);
  auto voice = Sound("long.ogg", 3, false);
  auto instance = voice->Play(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  mManager.reset();  // closes the wave file
  std::vector<int16_t> samples = WaveSamples(testsupport::ReadFile(WavePath()));
  std::remove(WavePath().c_str());
  ASSERT_GT(samples.size(), 2u * 44100);
  // Somewhere in the first second the tone sounds at half the centred level.
  double best = 0;
  for (size_t start = 0; start + 2 * 8820 <= samples.size() && start < 2 * 44100; start += 2 * 2205)
    best = std::max(best, soundtest::ToneLevel(samples.data() + start, 8820, 2, 440, 44100));
  EXPECT_NEAR(best, 0.5 * 0.6 * 0.5 * 32767, 0.05 * 0.6 * 0.5 * 32767);
}

}  // namespace
