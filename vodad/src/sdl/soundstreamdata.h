#pragma once
// The OpenAL side of a sound stream: one source and two buffers refilled in
// turn. Without an OpenAL context (a machine without sound) the stream runs
// silently on the clock: buffers count as played when their time has passed.
#include <chrono>
#include <deque>
#include <optional>

#include "core/audio/soundoutput.h"

class TOpenALStreamData : public TSoundStreamData {
 public:
  static constexpr unsigned kNone = 0xffffffffu;
  static constexpr int kBufferBytes = 65536;

  TOpenALStreamData() = default;
  ~TOpenALStreamData() override;

  bool Init(int frequency, int channels, int bitsPerSample, float bufferSeconds, TStreamSpooler* spooler,
            bool loop) override;
  unsigned GetAudioSource();
  // Refills the buffers that have played; true while one is still queued.
  bool StreamHelper();
  void Play(bool flag = false) override;
  bool Stream() override;
  std::optional<double> SecondsUntilBufferPlayed() override;
  void Pause() override;
  void Resume() override;
  void SetVolume(float gain) override;
  void Destroy() override;

  bool IsComplete() const override { return mComplete; }
  bool IsPaused() const override { return mPaused; }
  bool IsPlaying() const override { return mPlaying; }
  bool IsSilent() const override { return mSilent; }
  unsigned GetSource() const { return mSource; }
  float GetGain() const override { return mGain; }
  int GetUnderruns() const override { return mUnderruns; }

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
