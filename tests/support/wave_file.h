#pragma once
// What the program played, as OpenAL Soft's wave writer captured it: a RIFF
// WAVE file of PCM (8, 16, 24 or 32 bits) or 32-bit float samples, plain or
// in the extensible format, read into floats of full scale 1 so that tests
// can ask whether there was sound at a time.
#include <string>
#include <vector>

namespace testsupport {

class TWaveFile {
 public:
  // The RMS, at full scale 1, of a 10 ms window that counts as sound: about
  // -40 dB, far above dither and far below any sample sound of the game.
  static constexpr double kAudible = 0.01;
  static constexpr double kWindowSeconds = 0.01;

  // Not Ok() for a file that is missing or of another kind. The sizes in
  // the header of a capture cut short (the writer fills them in when it
  // closes) are taken from the file's length.
  static TWaveFile Read(const std::string& path);

  bool Ok() const { return mRate > 0 && mChannels > 0; }
  int Rate() const { return mRate; }
  int Channels() const { return mChannels; }
  double Seconds() const;
  // The root mean square of every channel's samples from one time to
  // another (seconds from the start of the capture); 0 for no samples.
  double Rms(double from, double to) const;
  // Whether some 10 ms window between the times reaches the threshold.
  bool HasSound(double from, double to, double threshold = kAudible) const;
  // The start of the first 10 ms window at or after from that reaches the
  // threshold; negative when none does.
  double FirstSound(double from = 0, double threshold = kAudible) const;
  // The RMS of the part of the sound at one frequency (Hz) from one time to
  // another: what a tone of that frequency adds, whatever else plays.
  double ToneRms(double hz, double from, double to) const;
  // The loudest the tone is over any `window` seconds of the span (windows
  // half their length apart). A longer window spreads thinner the splash
  // that a sound cut off or started mid-wave leaves at every frequency.
  double LoudestTone(double hz, double from, double to, double window = 0.1) const;
  // How many separate times the tone sounds between the times: runs of
  // whole 10 ms windows of the capture in which it reaches the threshold.
  int CountTone(double hz, double from, double to, double threshold = kAudible) const;

 private:
  size_t FrameAt(double seconds) const;
  double FramesRms(size_t first, size_t last) const;

  int mRate = 0;
  int mChannels = 0;
  std::vector<float> mSamples;  // interleaved
};

}  // namespace testsupport
