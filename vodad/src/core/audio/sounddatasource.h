#pragma once
// Sound data sources: a sound file seen as 16-bit little-endian PCM that can
// be read at any byte offset, shared by every instance of a sound. Sources are
// made by builders registered per file extension.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/base/thread.h"

// Guards the decoder state of every source during a read. Taken after the
// sound manager's lock, never before it.
class TLockSoundMutex {
 public:
  static TMutex mMutex;
};

class TSoundDataSource {
 public:
  virtual ~TSoundDataSource() = default;
  // Copies up to length bytes starting at byte offset; fewer only at the end.
  virtual unsigned Read(void* destination, unsigned offset, unsigned length) = 0;
  virtual uint64_t GetRawLength() = 0;
  // The sampling frequency in Hz.
  virtual int GetBitRate() = 0;
  virtual int GetChannels() = 0;
  virtual double GetSeconds() = 0;
};

class TSoundDataSourceBuilder {
 public:
  virtual ~TSoundDataSourceBuilder() = default;
  virtual std::shared_ptr<TSoundDataSource> Create(str name, bool fromFile) = 0;
};

class TSoundDataSourceFactory {
 public:
  // Replaces an earlier builder of the same extension (given without the dot).
  static void Register(str extension, TSoundDataSourceBuilder* builder);
  // Picks the builder by the name's extension, or probes the registered
  // extensions when the name has none; empty when nothing fits.
  static std::shared_ptr<TSoundDataSource> Create(str name, bool fromFile);

  // A builder that has written why a file could not be used notes it, so the
  // caller does not write a second line about the same file.
  static void NoteFailureReported() { mFailureReported = true; }
  static bool TakeFailureReported();

  // Builders are not owned.
  static std::map<str, TSoundDataSourceBuilder*> mBuilderMap;

 private:
  static bool mFailureReported;
};

// A decoded copy held in memory; keeps no read position, so any number of
// readers may use it at once.
class TMemDataSource : public TSoundDataSource {
 public:
  explicit TMemDataSource(std::shared_ptr<TSoundDataSource> source);

  unsigned Read(void* destination, unsigned offset, unsigned length) override;
  uint64_t GetRawLength() override { return mRawLength; }
  int GetBitRate() override { return mFrequency; }
  int GetChannels() override { return mChannels; }
  double GetSeconds() override { return mSeconds; }

 private:
  std::vector<unsigned char> mData;
  uint32_t mRawLength = 0;
  int mChannels = 0;
  int mFrequency = 0;
  double mSeconds = 0;
};
