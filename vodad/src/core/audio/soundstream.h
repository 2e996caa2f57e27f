#pragma once
// A sound stream plays one instance of a sound: the portable state here, the
// output side in TSoundStreamData (core/audio/soundoutput.h). The spooler reads the sound's PCM data.
#include <memory>
#include <optional>

#include "core/audio/sounddatasource.h"

class TSoundManager;
class TSoundStreamData;
class TStreamNotify;
class TSoundInstance;

class TStreamSpooler {
 public:
  explicit TStreamSpooler(std::shared_ptr<TSoundDataSource> source) : mSource(std::move(source)) {}
  virtual ~TStreamSpooler() = default;

  // Copies up to length bytes from the read position into buffer (zeroed
  // first) and sets written. A looping spooler wraps to the start without a
  // gap. False once the end of the data has been reached (for a looping
  // spooler only when its data yield nothing at all).
  virtual bool StreamToBuffer(int length, void* buffer, unsigned* written, bool loop);
  // Moves the read position to the sample frame at that time.
  virtual void SetPosition(float seconds);
  virtual float GetLength();
  // Deletes the spooler.
  virtual void Destroy() { delete this; }
  virtual void Reset() { SetPosition(0); }

  const std::shared_ptr<TSoundDataSource>& GetDataSource() const { return mSource; }
  unsigned GetPosition() const { return mPosition; }

 private:
  std::shared_ptr<TSoundDataSource> mSource;
  unsigned mPosition = 0;
};

class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
 public:
  // Takes the spooler; listener is told once when the stream has ended.
  TSoundStream(TSoundManager* manager, TStreamSpooler* spooler, bool loop, int group,
               std::shared_ptr<TStreamNotify> listener);
  virtual ~TSoundStream();
  TSoundStream(const TSoundStream&) = delete;
  TSoundStream& operator=(const TSoundStream&) = delete;

  // Sets up the OpenAL side and registers with the manager; false while the
  // manager is not initialised or buffers cannot be made.
  bool Init(int frequency, int channels, int bitsPerSample, float bufferSeconds);
  // Applies the group's volume and starts from the beginning.
  void Play(bool flag = false);
  // Game pause and system pause: the stream sounds only when neither holds.
  void Pause(bool pause);
  void SystemPause(bool pause);
  // Clamped to 0..1.
  void SetVolume(float volume);
  bool StreamComplete();
  // One refill; true while a buffer is still queued.
  bool Stream(bool flag = true);
  // Seconds until the oldest queued buffer has played; none while the
  // stream is not sounding (not started, paused or complete).
  std::optional<double> SecondsUntilBufferPlayed();
  // Pauses and leaves the manager; delayed: released later on the main thread.
  void Kill(bool delayed);
  void SetPosition(float seconds);

  int GetGroup() const { return mGroup; }
  bool IsLooping() const { return mLoop; }
  bool IsPaused() const { return mPaused; }
  bool IsSystemPaused() const { return mSystemPaused; }
  std::weak_ptr<TStreamNotify> GetListener() const { return mListener; }
  void ClearListener() { mListener.reset(); }
  std::weak_ptr<TSoundInstance> GetInstance() const { return mInstance; }
  void SetInstance(std::weak_ptr<TSoundInstance> instance) { mInstance = std::move(instance); }
  TSoundStreamData* GetData() const { return mData; }

 private:
  void ChangePause(bool& flag, bool otherFlag, bool pause);

  TSoundManager* mManager;
  TStreamSpooler* mSpooler;
  std::weak_ptr<TStreamNotify> mListener;
  TSoundStreamData* mData = nullptr;
  std::weak_ptr<TSoundInstance> mInstance;
  int mGroup;
  bool mLoop;
  bool mPaused = false;
  bool mSystemPaused = false;
};
