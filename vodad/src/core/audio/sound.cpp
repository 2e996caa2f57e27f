/*
 * Loads sounds by name and plays them as independent instances. Get finds a sound by key or
 * creates one with a data source; Play wraps that source in a new stream and puts an instance into
 * the set in TSoundData. The stream reports its end to TSoundData, which drops the instance again.
 * Instances hold a plain pointer to their stream, so the code that uses it takes the sound
 * manager's lock first.
 */
#include "core/audio/sound.h"

#include <vector>

#include "core/audio/sounddatasource.h"
#include "core/audio/soundlock.h"
#include "core/audio/soundmanager.h"
#include "core/audio/soundstream.h"
#include "core/base/debug.h"

void TSoundInstance::Pause(bool pause) {
  TSoundManagerLock lock;
  if (mStream) mStream->Pause(pause);
}

void TSoundInstance::SetPosition(float seconds) {
  TSoundManagerLock lock;
  if (mStream) mStream->SetPosition(seconds);
}

void TSoundInstance::Kill() {
  if (auto sound = mSound.lock()) sound->KillInstance(shared_from_this());
}

bool TSoundInstance::HasStream() const {
  TSoundManagerLock lock;
  return mStream != nullptr;
}

// The comparison keeps a stream from clearing a pointer to a different one. No lock is taken here.
void TSoundInstance::ForgetStream(TSoundStream* stream) {
  if (mStream == stream) mStream = nullptr;
}

void TSoundData::StreamFinished(TSoundStream* stream) {
  TSoundManagerLock lock;
  // Keeps the sound alive to the end of the report.
  std::shared_ptr<TAsset> owner = mOwner ? mOwner->weak_from_this().lock() : nullptr;
  if (auto instance = stream->GetInstance().lock()) mInstances.erase(instance);
}

TSound::TSound() : mData(std::make_shared<TSoundData>()) { mData->mOwner = this; }

TSound::~TSound() {
  TSoundManagerLock lock;
  // Cleared before Kill, so that a stream ending because of it finds no owner to reach in
  // StreamFinished.
  mData->mOwner = nullptr;
  Kill();
  mData.reset();
}

int TSound::ClassId() {
  static const int sId = NewClassId();
  return sId;
}

std::shared_ptr<TSound> TSound::Get(str name, bool inMemory, int group) {
  if (name.length() == 0) return nullptr;
  int query = name.find('?');
  if (query >= 0) {
    // For "boom.ogg?group=3" the query starts at 8 and "group=" at 9, so the number is read from
    // 15: group 3, name "boom.ogg". This precedes the key, so the key for in-memory use is
    // "boom.ogg;1;3", and another group or mode is a separate sound.
    int found = name.find("group=", 0, static_cast<unsigned>(query));
    if (found >= 0) group = name.substr(static_cast<unsigned>(found) + 6).to_int();
    name = name.substr(0, query);
  }
  str key = str::getFormatted("%s;%d;%d", name.c_str(), inMemory ? 1 : 0, group);
  if (auto sound = InternalGet(key)) return sound;

  // Entered in the asset manager before loading, so a sound whose file failed is found by later
  // calls and the load is not tried again while it stays there.
  auto sound = InternalNew(key);
  sound->mData->mName = name;
  sound->mData->mGroup = group;
  sound->mData->mDataSource = TSoundDataSourceFactory::Create(name, !inMemory);
  // A file that was found but could not be decoded has been reported already.
  if (!sound->mData->mDataSource && !TSoundDataSourceFactory::TakeFailureReported())
    WriteDbg("TSound::Get: No valid sound file found: %s", name.c_str());
  return sound;
}

std::shared_ptr<TSound> TSound::InternalGet(str key) {
  TAssetManager* assets = TAssetManager::GetInstance();
  return assets ? TAsset::GetCast<TSound>(assets->GetAsset(key)) : nullptr;
}

std::shared_ptr<TSound> TSound::InternalNew(str key) {
  auto sound = std::make_shared<TSound>();
  if (TAssetManager* assets = TAssetManager::GetInstance()) assets->AddAsset(key, sound);
  return sound;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
  std::shared_ptr<TSoundDataSource> source = mData->mDataSource;
  if (!source) return nullptr;
  TSoundManager* manager = TSoundManager::GetCurrent();
  if (!manager) {
    WriteDbg("No Sound Manager");
    return nullptr;
  }
  auto stream = std::make_shared<TSoundStream>(manager, new TStreamSpooler(source), loop, mData->mGroup, mData);
  auto instance = std::make_shared<TSoundInstance>(stream.get(), GetWeakRef());
  // Held throughout, so the sound thread cannot retire the stream before it
  // knows its instance.
  TSoundManagerLock lock;
  // Must come before the stream can report its end: StreamFinished only erases, so an instance
  // inserted afterwards would stay in the set.
  mData->mInstances.insert(instance);
  if (stream->Init(source->GetBitRate(), source->GetChannels(), 16, 2.0f)) stream->Play(false);
  stream->SetInstance(instance);
  // A stream that did not register ends here and takes its instance out of
  // the set again.
  stream.reset();
  return instance;
}

bool TSound::Pause(bool pause) {
  TSoundManagerLock lock;
  if (mData->mInstances.empty()) return false;
  for (const auto& instance : mData->mInstances) {
    if (TSoundStream* stream = instance->GetStream()) stream->Pause(pause);
  }
  return true;
}

bool TSound::Kill() {
  TSoundManagerLock lock;
  // A copy is needed because KillInstance erases from mInstances, which would invalidate the
  // iterator of a loop over the set.
  std::vector<std::shared_ptr<TSoundInstance>> instances(mData->mInstances.begin(), mData->mInstances.end());
  bool killed = false;
  // KillInstance stands left of the || so that it runs for each instance, even after one has
  // returned true.
  for (const auto& instance : instances) killed = KillInstance(instance) || killed;
  return killed;
}

bool TSound::KillInstance(const std::shared_ptr<TSoundInstance>& instance) {
  if (!instance) return false;
  TSoundManagerLock lock;
  mData->mInstances.erase(instance);
  TSoundStream* stream = instance->GetStream();
  // The listener test leaves alone a stream that belongs to another sound or has already dropped
  // its listener. The result is true even then.
  if (stream && stream->GetListener().lock() == mData) stream->Kill(false);
  return true;
}

float TSound::GetSoundLength() {
  return mData->mDataSource ? static_cast<float>(mData->mDataSource->GetSeconds()) : 0.0f;
}

str TSound::GetName() const { return mData->mName; }

size_t TSound::GetInstanceCount() {
  TSoundManagerLock lock;
  return mData->mInstances.size();
}
