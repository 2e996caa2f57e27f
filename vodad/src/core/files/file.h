#pragma once
// Virtual file system: every file the engine reads or writes is opened by a
// virtual name through TFile. Names resolve through the resource map (filled by
// scanning the data, user and common folders and the archives of the data
// folder), the "::", "user:", "common:" and "desktop:" prefixes and a leading
// "assets/". The location found picks the back end: disk, archive member ('@')
// or memory block ('&').
#include <map>
#include <set>
#include <cstdio>
#include <vector>

#include "core/base/str.h"

enum eFileMode {
  kFileReadBinary = 0,
  kFileReadText = 1,
  kFileWrite = 2,
  kFileWriteText = 3,
  kFileAppend = 4,
  kFileAppendText = 5,
};

// Seek origins; note the order differs from the standard library's.
enum eFileSeek {
  kSeekCurrent = 0,
  kSeekBegin = 1,
  kSeekEnd = 2,
};

inline bool IsWriteMode(eFileMode mode) { return mode > kFileReadText; }

// One open back end of a TFile.
class TFileData {
 public:
  virtual ~TFileData() = default;
  virtual bool Open(str name, eFileMode mode) = 0;
  virtual int Close() = 0;
  virtual int Unget() = 0;
  virtual void Seek(long offset, eFileSeek whence) = 0;
  virtual long Size() = 0;
  virtual long Tell() = 0;
  virtual unsigned long Read(void* buffer, unsigned long count) = 0;
  virtual unsigned long Write(void const* data, unsigned long count) = 0;
  virtual bool AtEOF() = 0;
};

class TDiskFileData : public TFileData {
 public:
  ~TDiskFileData() override;
  bool Open(str path, eFileMode mode) override;
  int Close() override;
  int Unget() override;
  void Seek(long offset, eFileSeek whence) override;
  long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(void const* data, unsigned long count) override;
  bool AtEOF() override;

 private:
  FILE* mStream = nullptr;
  int mLastByte = -1;
};

using TResourceMap = std::map<str, str>;

class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(TFile const&) = delete;
  TFile& operator=(TFile const&) = delete;

  bool Open(str name, eFileMode mode);
  void Close();
  bool IsOpen() const { return mData != nullptr; }

  unsigned long Read(void* buffer, unsigned long count);
  unsigned long Write(void const* data, unsigned long count);
  void Seek(long offset, eFileSeek whence);
  long Size();
  long Tell();
  int Unget();
  bool AtEOF();

  // Physical location of a virtual name, or an empty string. checkAccess: the
  // caller needs an existing file (read modes).
  static str TranslateResource(str name, bool checkAccess);
  static bool Exists(str name);

  static void ScanForResources();
  static void ScanFolderForResources(str folder, str prefix);
  // Applies a blank-separated list of masked keys; "-*" clears the masks and
  // makes the result true.
  static bool InternalAddFileMask(char const* text, bool add);
  // Steps through the keys below folder ("fonts" lists "fonts/..."; a folder
  // ending in ':' or '/' is used as it stands, e.g. "user:").
  static bool GetNextFile(str folder, str* cursor, bool recursive);
  // Whether the resource map holds a file below the folder (a leading
  // "assets/" is dropped, as names are).
  static bool HasFolder(str folder);
  static void AddMemoryFile(str name, void* data, unsigned int size);
  static void ShutDownFileSystem();

  static TResourceMap mResourceMap;
  static std::set<str> mIgnoredFiles;
  static str mUserDir;
  static str mCommonDir;
  static str mDesktopDir;
  // Folders laid out like "assets" (the build's generated files), mapped by
  // every resource scan before the data folder's assets, which win.
  static std::vector<str> mAssetFolders;

 private:
  static void CreateFoldersFor(str const& path);

  TFileData* mData = nullptr;
};

// Lists the entries of one disk folder.
class TDirectorySearch {
 public:
  explicit TDirectorySearch(char const* path);
  ~TDirectorySearch();
  TDirectorySearch(TDirectorySearch const&) = delete;
  TDirectorySearch& operator=(TDirectorySearch const&) = delete;

  // Next entry other than "." and ".."; with a null isFolder only files are
  // returned. False at the end.
  bool GetNextFile(str* name, bool* isFolder);

 private:
  struct Record;
  Record* mRecord = nullptr;
};

// Stream-style access used by the script loader and the media decoders.
TFile* vx_open(char const* name, int mode);
void vx_close(TFile* file);
unsigned long vx_read(TFile* file, void* buffer, unsigned long count);
unsigned long vx_write(TFile* file, void const* data, unsigned long count);
void vx_seek(TFile* file, long offset, int whence);
long vx_tell(TFile* file);
int vx_eof(TFile* file);
int vx_error(TFile* file);
int vx_getc(TFile* file);
int vx_ungetc(TFile* file);
// fgets-like: stops after a line feed or carriage return (kept). Null when no
// file is open or when nothing could be read; otherwise the buffer.
char* vx_gets(TFile* file, char* buffer, int size);
