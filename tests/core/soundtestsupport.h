#pragma once
// Helpers of the audio tests: Ogg files made with sox, tone levels measured
// with the Goertzel filter, and waiting on the sound thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace soundtest {

// Writes an Ogg Vorbis file with a sine of the given frequency; amplitude is
// a fraction of full scale. Returns the path.
inline std::string MakeTone(const std::string& dir, const std::string& name, double frequency, double seconds,
                            int channels = 1, double amplitude = 0.5, int rate = 44100) {
  std::string path = dir + "/" + name;
  std::string command = "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" + path +
                        "' synth " + std::to_string(seconds) + " sine " + std::to_string(frequency) + " vol " +
                        std::to_string(amplitude) + " 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

// The amplitude, in sample units, of the frequency's component in every
// stride-th sample from first on, over count samples.
inline double ToneLevel(const int16_t* samples, size_t count, size_t stride, double frequency, double rate) {
  double coefficient = 2 * std::cos(2 * M_PI * frequency / rate);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < count; ++i) {
    double s = samples[i * stride] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 2 * std::sqrt(power > 0 ? power : 0) / static_cast<double>(count);
}

// Largest absolute sample.
inline int Peak(const int16_t* samples, size_t count) {
  int peak = 0;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

// Polls the condition until it holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Engine file name of a disk file.
inline std::string DiskName(const std::string& path) { return "::" + path; }

}  // namespace soundtest
