#pragma once
// ".vxp" archives: a table of named slices of one file. Mounting enters each
// member into the resource map as "@index:offset,size"; TFlatFile reads one
// member through its own stream on the archive.
#include <string>
#include <vector>

#include "core/files/file.h"

struct TArchiveEntry {
  str mName;  // lower-cased
  long mOffset;
  long mSize;
};

// Reads the table of an open archive. False (and no entries) when the file is
// not an archive or its table cannot be read whole; entries whose slice lies
// outside the file are left out. error receives a one-line reason when the
// table is damaged (it stays empty for a file that is simply no archive).
bool ReadArchiveTable(TFile& archive, std::vector<TArchiveEntry>* entries, std::string* error);

class TFlatFile : public TFileData {
 public:
  ~TFlatFile() override;
  bool Open(str location, eFileMode mode) override;
  int Close() override;
  int Unget() override;
  void Seek(long offset, eFileSeek whence) override;
  long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(void const* data, unsigned long count) override;
  bool AtEOF() override;

  // Mounts every file of the folder whose name contains ".vxp", in name order.
  static void InitFlatFiles(str folder, TResourceMap& map);
  static void ReadFlatFile(TResourceMap& map, str archiveName);

  // Virtual names of the mounted archives; the index is the number in "@".
  static std::vector<str> mFlatFiles;

 private:
  TFile mArchive;
  eFileMode mMode = kFileReadBinary;
  long mOffset = 0;
  long mSize = 0;
  long mPos = 0;
  bool mEOF = true;
};
