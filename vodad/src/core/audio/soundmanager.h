#pragma once
// The sound manager owns the audio output (core/audio/soundoutput.h: the
// OpenAL device and context on Linux), the streams that are playing, the
// master and group volumes, and the sound thread that keeps every stream fed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "core/base/thread.h"

class TSoundManager;
class TSoundManagerData;
class TSoundStream;

// Which output the manager opens. The loopback device renders on request
// into memory instead of to a sound card.
enum class ESoundOutput { kDefaultDevice, kLoopback };

class SoundThread : public TThread {
 public:
  explicit SoundThread(TSoundManager* manager) : mManager(manager) {}
  ~SoundThread() override { StopTask(); }

 protected:
  // Refills the streams, then sleeps until a buffer has played, a stream
  // changes or the thread is stopped.
  void Task(std::atomic<bool>* stop) override;
  void WakeForStop() override;

 private:
  TSoundManager* mManager;
};

class TSoundManager {
 public:
  // Opens the output; a machine without a device goes on silently.
  explicit TSoundManager(ESoundOutput output = ESoundOutput::kDefaultDevice);
  virtual ~TSoundManager();
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  // Starts the sound thread; true, also when already started.
  bool Init();
  bool IsInitialised() const { return mInitialised; }
  // Whether an OpenAL context exists; without one streams play silently.
  bool HasOutput() const;

  // Effective volume of a group: the master volume times the group's own
  // volume when it has one. Group -1 never has one: GetVolume(-1) is the
  // master volume.
  float GetVolume(int group);
  void SetVolume(float volume);
  void SetTypeVolume(int group, float volume);
  void UpdateAllVolumes();
  void SetStreamVolume(const std::shared_ptr<TSoundStream>& stream);
  // group -1 pauses or resumes every stream.
  void PauseAllSounds(bool pause, int group);
  // System pause while the application is in the background.
  void AppActivate(bool active);
  bool IsAppActive() const { return mAppActive; }

  void RegisterStream(TSoundStream* stream);
  void StopStream(const std::shared_ptr<TSoundStream>& stream);
  void StopStreamDelayed(const std::shared_ptr<TSoundStream>& stream);
  // Main thread: releases the streams stopped with delay.
  void HandleNotifications();
  // Sound thread: refills every stream and retires those that played out.
  void InternalHandleNotifications(bool flag);
  // Seconds until the first playing stream has played a buffer (a refill
  // or its end is then due); none while no stream plays.
  std::optional<double> SecondsUntilStreamsDue();
  // Ends the sound thread's wait at once: a stream was added, started or
  // resumed, the output moved on, or the thread stops.
  void WakeSoundThread();
  // Sound thread: the wake count, to be passed to WaitForStreams.
  uint64_t GetWakeCount();
  // Sound thread: blocks for up to the given seconds (for ever without),
  // or until WakeSoundThread was called after the count was read.
  void WaitForStreams(uint64_t wakeCount, std::optional<double> seconds);

  // The manager made last and not yet deleted; the platform facade makes
  // the only one.
  static TSoundManager* GetCurrent();

  // Number of streams in the active list.
  size_t GetStreamCount();
  // Notification passes made so far, by any thread.
  uint64_t GetPassCount() const { return mPassCount.load(); }
  // Loopback output only: renders frames of 16-bit stereo at kLoopbackRate.
  bool RenderLoopback(int16_t* out, int frames);
  static constexpr int kLoopbackRate = 44100;

 private:
  TSoundManagerData* mData;
  // Read by the sound thread without the lock.
  std::atomic<bool> mInitialised{false};
  std::atomic<bool> mAppActive{true};
  std::atomic<uint64_t> mPassCount{0};
  // The sound thread's wait, apart from the audio lock so that waking it
  // never waits on a pass.
  std::mutex mWakeMutex;
  std::condition_variable mWakeSignal;
  uint64_t mWakeCount = 0;
};
