/*
 * Loads a WAVE file into interleaved float samples and measures loudness and single tones in them.
 * Read walks the chunks, taking the layout from "fmt " and converting "data" through Sample. The
 * measuring methods turn seconds into frames with FrameAt, which holds them to the capture, so
 * times outside it shorten the range rather than read past the samples. The searches for sound and
 * tones are built on the two RMS measures, taken window by window.
 */
#include "support/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/test_support.h"

namespace testsupport {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from the highest byte down. The caller makes sure that size bytes exist at that
// place and that size is at most 4.
uint32_t Le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
  return value;
}

float Sample(const std::string& bytes, size_t at, uint16_t format, int bits) {
  if (format == kFormatFloat) {
    uint32_t raw = Le(bytes, at, 4);
    float value = 0;
    std::memcpy(&value, &raw, 4);
    return value;
  }
  // Unsigned 8-bit sound rests at 128, so 128 gives 0 and 0 gives -1.
  if (bits == 8) return (float(uint8_t(bytes[at])) - 128.0f) / 128.0f;
  uint32_t raw = Le(bytes, at, bits / 8);
  // Sign-extended from the sample's width.
  int32_t value = int32_t(raw << (32 - bits)) >> (32 - bits);
  // Divides by the width's full scale: at 16 bits 16384 / 32768 = 0.5. The 64-bit shift is needed
  // for 32-bit samples, whose scale does not fit in an int32_t.
  return float(double(value) / double(int64_t(1) << (bits - 1)));
}

}  // namespace

TWaveFile TWaveFile::Read(const std::string& path) {
  std::string bytes = ReadFile(path);
  // The RIFF size at offset 4 is not looked at, so a capture whose sizes were never filled in
  // still opens.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return TWaveFile();
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    size_t size = Le(bytes, at + 4, 4);
    size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + size <= bytes.size()) {
      format = uint16_t(Le(bytes, body, 2));
      channels = uint16_t(Le(bytes, body + 2, 2));
      rate = Le(bytes, body + 4, 4);
      bits = uint16_t(Le(bytes, body + 14, 2));
      // The extensible format names the plain one in its sub-format's first bytes.
      if (format == kFormatExtensible && size >= 26) format = uint16_t(Le(bytes, body + 24, 2));
    } else if (id == "data") {
      bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      bool real = format == kFormatFloat && bits == 32;
      // The "fmt " chunk must come before the data: without it channels and rate are still 0 and
      // the file is refused.
      if (channels == 0 || rate == 0 || (!pcm && !real)) return TWaveFile();
      // A capture cut short has 0 (or too much) here.
      size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
      TWaveFile wave;
      wave.mRate = int(rate);
      wave.mChannels = channels;
      size_t step = bits / 8;
      // The division drops an unfinished last frame: 10 bytes of 16-bit stereo, at 4 bytes a
      // frame, give 2 frames.
      size_t frames = (end - body) / (step * channels);
      wave.mSamples.reserve(frames * channels);
      for (size_t i = 0; i < frames * channels; ++i) wave.mSamples.push_back(Sample(bytes, body + i * step, format, bits));
      return wave;
    }
    // Chunks begin at even offsets, so an odd size has a padding byte after it: size 5 moves on by
    // 8 + 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  return TWaveFile();
}

double TWaveFile::Seconds() const {
  return Ok() ? double(mSamples.size() / size_t(mChannels)) / mRate : 0;
}

size_t TWaveFile::FrameAt(double seconds) const {
  size_t frames = Ok() ? mSamples.size() / size_t(mChannels) : 0;
  if (seconds <= 0) return 0;
  // At 1000 Hz 0.5 s is frame 500; a time past the end gives the frame count, which serves as an
  // exclusive end.
  return std::min(frames, size_t(seconds * mRate));
}

double TWaveFile::Rms(double from, double to) const { return FramesRms(FrameAt(from), FrameAt(to)); }

double TWaveFile::FramesRms(size_t first, size_t last) const {
  if (last <= first) return 0;
  double sum = 0;
  // The channels are pooled, so sound in one of two channels alone measures lower than the same
  // sound in both.
  for (size_t i = first * size_t(mChannels); i < last * size_t(mChannels); ++i) sum += double(mSamples[i]) * mSamples[i];
  return std::sqrt(sum / double((last - first) * size_t(mChannels)));
}

bool TWaveFile::HasSound(double from, double to, double threshold) const {
  double start = FirstSound(from, threshold);
  // FirstSound gives -1 when it finds nothing, so a plain start < to would take silence for sound.
  return start >= 0 && start < to;
}

double TWaveFile::FirstSound(double from, double threshold) const {
  // Whole frames, so that the windows fall on the same samples every time.
  size_t window = std::max<size_t>(1, size_t(kWindowSeconds * mRate));
  size_t frames = Ok() ? mSamples.size() / size_t(mChannels) : 0;
  for (size_t first = FrameAt(from); first < frames; first += window)
    if (FramesRms(first, std::min(frames, first + window)) >= threshold) return double(first) / mRate;
  return -1;
}

double TWaveFile::ToneRms(double hz, double from, double to) const {
  size_t first = FrameAt(from), last = FrameAt(to);
  if (last <= first) return 0;
  // Goertzel's filter over the channels' mean, under a Hann window so that
  // tones a few hundred hertz away do not leak in: the amplitude of one
  // frequency's component, as an RMS.
  double coefficient = 2 * std::cos(2 * M_PI * hz / mRate);
  // The filter's last two outputs, and the sum of the window's weights that the result is scaled
  // by.
  double previous = 0, before = 0, weights = 0;
  double span = double(last - first - 1);
  for (size_t frame = first; frame < last; ++frame) {
    double sample = 0;
    for (int c = 0; c < mChannels; ++c) sample += mSamples[frame * size_t(mChannels) + size_t(c)];
    // The weight rises from 0 at the edges to 1 in the middle: 0, 0.5, 1, 0.5, 0 over five frames.
    // A single frame has no span to divide by and counts in full.
    double weight = span > 0 ? 0.5 * (1 - std::cos(2 * M_PI * double(frame - first) / span)) : 1;
    weights += weight;
    double current = weight * sample / mChannels + coefficient * previous - before;
    before = previous;
    previous = current;
  }
  // The squared strength of the component. Rounding can bring it just below 0, hence the max
  // before the root.
  double power = previous * previous + before * before - coefficient * previous * before;
  // A sine of amplitude A leaves about A * weights / 2 here, so this gives A back; an amplitude of
  // 0.5 is returned as an RMS of about 0.354.
  double amplitude = weights > 0 ? 2 * std::sqrt(std::max(power, 0.0)) / weights : 0;
  return amplitude / std::sqrt(2.0);
}

double TWaveFile::LoudestTone(double hz, double from, double to, double window) const {
  double loudest = 0;
  if (window <= 0) return loudest;
  // Windows overlap by half, since a short tone at the edge of one is almost weighted away but
  // lies near the middle of the next. From 0 to 1 with a window of 0.5 they start at 0, 0.25 and
  // 0.5.
  for (double at = from; at + window <= to; at += window / 2)
    loudest = std::max(loudest, ToneRms(hz, at, at + window));
  return loudest;
}

int TWaveFile::CountTone(double hz, double from, double to, double threshold) const {
  int count = 0;
  bool sounding = false;
  // Whole windows only: a few samples at the end of a capture answer every frequency.
  to = std::min(to, Seconds());
  for (double t = std::max(from, 0.0); t + kWindowSeconds <= to; t += kWindowSeconds) {
    bool now = ToneRms(hz, t, t + kWindowSeconds) >= threshold;
    // Only a change from quiet to sounding counts: quiet, tone, tone, quiet, tone makes 2. Two
    // tones with no quiet window between them count as one.
    if (now && !sounding) ++count;
    sounding = now;
  }
  return count;
}

}  // namespace testsupport
