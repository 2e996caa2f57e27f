#pragma once
// Sounds are the assets through which everything plays audio: TSound::Get
// finds or loads one by file name, and every Play starts an independent
// TSoundInstance that lives until its stream has played out or is killed.
#include <memory>
#include <set>

#include "core/base/str.h"
#include "core/files/asset.h"

class TSound;
class TSoundDataSource;
class TSoundStream;

// Told by a stream once, when it has ended.
class TStreamNotify {
 public:
  virtual ~TStreamNotify() = default;
  virtual void StreamFinished(TSoundStream* stream) = 0;
};

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
 public:
  TSoundInstance(TSoundStream* stream, std::weak_ptr<TSound> sound) : mStream(stream), mSound(std::move(sound)) {}
  virtual ~TSoundInstance() = default;

  // Each does nothing once the instance's stream is gone.
  void Pause(bool pause);
  void SetPosition(float seconds);
  void Kill();

  // Whether a stream still plays this instance.
  bool HasStream() const;
  TSoundStream* GetStream() const { return mStream; }
  // Called by the stream as it is destroyed.
  void ForgetStream(TSoundStream* stream);

 private:
  TSoundStream* mStream;
  std::weak_ptr<TSound> mSound;
};

// The state a sound shares with its streams.
class TSoundData : public TStreamNotify {
 public:
  void StreamFinished(TSoundStream* stream) override;

  std::set<std::shared_ptr<TSoundInstance>> mInstances;
  int mGroup = 0;
  std::shared_ptr<TSoundDataSource> mDataSource;
  str mName;
  TSound* mOwner = nullptr;
};

class TSound : public TAsset {
 public:
  TSound();
  ~TSound() override;
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;

  str GetTypeName() const override { return "TSound"; }
  bool IsKindOf(int id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
  static int ClassId();

  // Finds or loads the sound of a file. inMemory: the data are held in memory
  // (short sounds decoded once); otherwise decoded from the file while
  // playing. A "?group=N" suffix on the name overrides group. Empty for an
  // empty name; a sound without a file is kept and plays nothing.
  static std::shared_ptr<TSound> Get(str name, bool inMemory, int group);
  // The asset manager's sound under a key; empty without an asset manager.
  static std::shared_ptr<TSound> InternalGet(str key);
  // A new sound, entered in the asset manager under the key when there is one.
  static std::shared_ptr<TSound> InternalNew(str key);

  // Starts an instance; empty when nothing can be played.
  std::shared_ptr<TSoundInstance> Play(bool loop);
  // False when the sound has no instance.
  bool Pause(bool pause);
  // True when at least one instance was killed.
  bool Kill();
  bool KillInstance(const std::shared_ptr<TSoundInstance>& instance);
  float GetSoundLength();
  str GetName() const;
  std::shared_ptr<TSound> GetRef() { return std::static_pointer_cast<TSound>(shared_from_this()); }

  // The instances playing now.
  size_t GetInstanceCount();
  const std::shared_ptr<TSoundData>& GetData() const { return mData; }

 private:
  std::weak_ptr<TSound> GetWeakRef() { return std::static_pointer_cast<TSound>(shared_from_this()); }

  std::shared_ptr<TSoundData> mData;
};
