#pragma once
// The OpenAL side of a sound stream: one source and two buffers refilled in
// turn. Without an OpenAL context (a machine without sound) the stream runs
// silently on the clock: buffers count as played when their time has passed.
#include <chrono>
#include <deque>
#include <optional>

class TStreamSpooler;

class TSoundStreamData {
 public:
  static constexpr unsigned kNone = 0xffffffffu;
  static constexpr int kBufferBytes = 65536;

  TSoundStreamData() = default;
  ~TSoundStreamData();
  TSoundStreamData(const TSoundStreamData&) = delete;
  TSoundStreamData& operator=(const TSoundStreamData&) = delete;

  // The four numbers are not used: format and frequency come from the data
  // source at each refill.
  bool Init(int frequency, int channels, int bitsPerSample, float bufferSeconds, TStreamSpooler* spooler,
            bool loop);
  unsigned GetAudioSource();
  // Refills the buffers that have played; true while one is still queued.
  bool StreamHelper();
  // Starts from the beginning of the data.
  void Play(bool flag = false);
  bool Stream();
  // Seconds until the oldest queued buffer has played (0 or less: due now);
  // none while nothing sounds, so nothing can become due by itself.
  std::optional<double> SecondsUntilBufferPlayed();
  void Pause();
  void Resume();
  void SetVolume(float gain);
  void Destroy();

  bool IsComplete() const { return mComplete; }
  bool IsPaused() const { return mPaused; }
  bool IsPlaying() const { return mPlaying; }
  bool IsSilent() const { return mSilent; }
  unsigned GetSource() const { return mSource; }
  float GetGain() const { return mGain; }
  // Times the source ran dry before its data had ended.
  int GetUnderruns() const { return mUnderruns; }

 private:
  struct TQueuedBuffer {
    int mSlot;
    double mSeconds;
  };

  void UnqueuePlayedBuffers();
  void ForgetQueued(int slot);
  void QueueBuffer(int slot, unsigned bytes);
  void AdvanceSilentClock();

  bool mLoop = false;
  bool mPlaying = false;
  bool mComplete = false;
  bool mEndOfData = false;
  bool mPaused = false;
  TStreamSpooler* mSpooler = nullptr;
  int mBufferIdle[2] = {1, 1};
  unsigned mBuffers[2] = {kNone, kNone};
  unsigned mSource = kNone;
  float mGain = 1.0f;
  int mUnderruns = 0;
  // The queued buffers, oldest first, with how long each plays.
  std::deque<TQueuedBuffer> mQueue;

  // Clock of the silent form: time played of the oldest buffer and when it
  // was last advanced.
  bool mSilent = false;
  double mSilentPlayed = 0;
  std::chrono::steady_clock::time_point mSilentLast;
};
