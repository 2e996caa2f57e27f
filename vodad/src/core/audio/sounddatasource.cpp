/*
 * Chooses a builder for a sound name and provides the source that serves fully decoded PCM from
 * memory. Create tries the name's extension first, then looks for a file under each registered
 * one; it clears the failure flag at the start, so TakeFailureReported speaks of the latest call.
 */
#include "core/audio/sounddatasource.h"

#include <cstring>

#include "core/files/file.h"

TMutex TLockSoundMutex::mMutex;
std::map<str, TSoundDataSourceBuilder*> TSoundDataSourceFactory::mBuilderMap;
bool TSoundDataSourceFactory::mFailureReported = false;

bool TSoundDataSourceFactory::TakeFailureReported() {
  bool reported = mFailureReported;
  mFailureReported = false;
  return reported;
}

void TSoundDataSourceFactory::Register(str extension, TSoundDataSourceBuilder* builder) {
  mBuilderMap[extension] = builder;
}

std::shared_ptr<TSoundDataSource> TSoundDataSourceFactory::Create(str name, bool fromFile) {
  mFailureReported = false;
  // The last dot counts: "theme.v2" has the extension "v2", and if that is not registered, probing
  // tries names such as "theme.v2.ogg".
  int dot = name.find('.', str::kBackwards);
  if (dot >= 0) {
    auto found = mBuilderMap.find(name.substr(dot + 1));
    // A registered extension whose builder fails does not fall back to probing.
    if (found != mBuilderMap.end()) return found->second->Create(name, fromFile);
  }
  for (auto& [extension, builder] : mBuilderMap) {
    // The builder gets the name without the extension and must add it itself.
    if (TFile::Exists(name + "." + extension)) return builder->Create(name, fromFile);
  }
  return nullptr;
}

TMemDataSource::TMemDataSource(std::shared_ptr<TSoundDataSource> source)
    : mRawLength(static_cast<uint32_t>(source->GetRawLength())),
      mChannels(source->GetChannels()),
      mFrequency(source->GetBitRate()),
      mSeconds(source->GetSeconds()) {
  mData.assign(mRawLength, 0);
  // Data that end early end the copy there too, as they would end the source.
  unsigned got = source->Read(mData.data(), 0, mRawLength);
  if (got < mRawLength) mRawLength = got;
}

unsigned TMemDataSource::Read(void* destination, unsigned offset, unsigned length) {
  TMutexLock lock(TLockSoundMutex::mMutex);
  unsigned count = 0;
  if (offset < mRawLength) {
    // Subtracting avoids the overflow offset + length could cause. With 1000 bytes, offset 900 and
    // length 200 give 100.
    count = length < mRawLength - offset ? length : mRawLength - offset;
    std::memcpy(destination, mData.data() + offset, count);
  }
  return count;
}
