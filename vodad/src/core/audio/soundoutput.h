#pragma once
// The sound output the audio floor plays through: the device side of the
// sound manager and the source side of each stream. The Linux layer
// (vodad/src/sdl) supplies both over OpenAL through the two factories.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class SoundThread;
class TSoundStream;
class TStreamSpooler;
enum class ESoundOutput;

// The sound manager's stream lists and volumes, and its output device.
class TSoundManagerData {
 public:
  TSoundManagerData() = default;
  virtual ~TSoundManagerData() = default;
  TSoundManagerData(const TSoundManagerData&) = delete;
  TSoundManagerData& operator=(const TSoundManagerData&) = delete;

  // Whether an output device is open; without one streams play silently.
  virtual bool HasOutput() const = 0;
  // Loopback output only: renders frames of 16-bit stereo.
  virtual bool RenderLoopback(int16_t* out, int frames) = 0;

  std::vector<std::shared_ptr<TSoundStream>> mActiveStreams;
  float mMasterVolume = 1.0f;
  std::map<int, float> mGroupVolumes;
  std::vector<std::shared_ptr<TSoundStream>> mDelayedStreams;
  SoundThread* mThread = nullptr;

 protected:
  // Releases every stream under the lock; an output calls it while its
  // streams can still delete their sources.
  void ReleaseStreams();
};

// One stream's source: refills two buffers in turn from the spooler.
class TSoundStreamData {
 public:
  TSoundStreamData() = default;
  virtual ~TSoundStreamData() = default;
  TSoundStreamData(const TSoundStreamData&) = delete;
  TSoundStreamData& operator=(const TSoundStreamData&) = delete;

  // The four numbers are not used: format and frequency come from the data
  // source at each refill.
  virtual bool Init(int frequency, int channels, int bitsPerSample, float bufferSeconds, TStreamSpooler* spooler,
                    bool loop) = 0;
  // Starts from the beginning of the data.
  virtual void Play(bool flag = false) = 0;
  // One refill; true while a buffer is still queued.
  virtual bool Stream() = 0;
  // Seconds until the oldest queued buffer has played (0 or less: due now);
  // none while nothing sounds, so nothing can become due by itself.
  virtual std::optional<double> SecondsUntilBufferPlayed() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void SetVolume(float gain) = 0;
  virtual void Destroy() = 0;

  virtual bool IsComplete() const = 0;
  virtual bool IsPaused() const = 0;
  virtual bool IsPlaying() const = 0;
  // Plays on the clock alone, without an output device.
  virtual bool IsSilent() const = 0;
  virtual float GetGain() const = 0;
  // Times the source ran dry before its data had ended.
  virtual int GetUnderruns() const = 0;
};

std::unique_ptr<TSoundManagerData> CreateSoundManagerData(ESoundOutput output);
std::unique_ptr<TSoundStreamData> CreateSoundStreamData();
