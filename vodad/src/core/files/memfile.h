#pragma once
// Read-only back end over a block of memory registered with
// TFile::AddMemoryFile; the location text is "&address,size".
#include "core/files/file.h"

class TMemoryFile : public TFileData {
 public:
  ~TMemoryFile() override = default;
  bool Open(str location, eFileMode mode) override;
  int Close() override;
  int Unget() override;
  void Seek(long offset, eFileSeek whence) override;
  long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(void const* data, unsigned long count) override;
  bool AtEOF() override;

  // Registers a block under a name (lower-cased); a null pointer removes it.
  static void AddFile(TResourceMap& map, str name, void* data, unsigned int size);

 private:
  unsigned char const* mBase = nullptr;
  long mSize = 0;
  long mPos = 0;
  eFileMode mMode = kFileReadBinary;
};

// New position of a seek inside a block of the given size, kept within 0..size.
long ClampedSeekTarget(long pos, long size, long offset, eFileSeek whence);
