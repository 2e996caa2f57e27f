#pragma once
// Ogg Vorbis data sources, decoded with vorbisfile straight from the file,
// from the compressed file held in memory, or once into a decoded copy.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/audio/sounddatasource.h"

class TFile;
struct OggVorbis_File;

// Decoder callbacks over an engine file; the decoder owns the file.
size_t vx_read_func(void* buffer, size_t size, size_t count, void* file);
int vx_seek_func(void* file, int64_t offset, int whence);
int vx_close_func(void* file);
long vx_tell_func(void* file);

// A whole compressed file held in memory, and the decoder callbacks over it.
struct TOggMemFile {
  unsigned char* mData = nullptr;  // owned, new[]
  int32_t mSize = 0;
  int32_t mPosition = 0;
};

class TOggMem {
 public:
  static size_t ogg_mem_read(void* buffer, size_t size, size_t count, void* record);
  static int ogg_mem_seek(void* record, int64_t offset, int whence);
  static long ogg_mem_tell(void* record);
  // Frees the data and the record.
  static int ogg_mem_close(void* record);
};

class TOggDataSource : public TSoundDataSource {
 public:
  TOggDataSource() = default;
  ~TOggDataSource() override;
  TOggDataSource(const TOggDataSource&) = delete;
  TOggDataSource& operator=(const TOggDataSource&) = delete;

  // Registers the builder under "ogg".
  static void Register();

  unsigned Read(void* destination, unsigned offset, unsigned length) override;
  uint64_t GetRawLength() override { return mRawLength; }
  int GetBitRate() override { return mFrequency; }
  int GetChannels() override { return mChannels; }
  double GetSeconds() override { return mSeconds; }

  // Opens name (or name with ".ogg"); fromFile decodes from the file while
  // playing, otherwise the compressed bytes are read into memory first.
  virtual bool InitFromFile(str name, bool fromFile);
  // Takes the compressed bytes of a whole file; copies them.
  bool InitFromMemory(const void* bytes, size_t size);

 private:
  bool OpenDecoder(void* dataSource, bool memory);
  bool TakeStreamInfo();
  void FreeDecoder();

  // The file's name for the log; bytes handed over in memory have none.
  str mName = "(memory)";
  int mFrequency = 0;
  int mChannels = 0;
  double mSeconds = 0;
  uint64_t mRawLength = 0;
  OggVorbis_File* mDecoder = nullptr;
  uint32_t mPosition = 0;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
 public:
  // Chooses the form: from the file, a decoded copy for sounds under two
  // seconds, else compressed in memory unless "keepogguncompressed" is set.
  std::shared_ptr<TSoundDataSource> Create(str name, bool fromFile) override;
};

extern TOggDataSourceBuilder gOggBuilder;
