/*
 * Resolves virtual file names to locations and does the reading and writing through the back end
 * that fits. Scans fill one static map from lower-cased keys to locations; opening a name looks
 * there first, then tries the prefixes, and the first character of the location picks the back
 * end. The map, the masks and the folder settings are shared by all files, so folders and masks
 * must be set before the scan that uses them. Later map entries replace earlier ones, which makes
 * the order of the scans the order of precedence. The vx_ functions wrap the same object for
 * callers that want plain functions.
 */
#include "core/files/file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "core/base/config.h"
#include "core/base/platformservices.h"
#include "core/files/archive.h"
#include "core/files/memfile.h"

// Keys are lower-cased; a value is a disk path, or a text starting with '@' or '&' for the other
// back ends.
TResourceMap TFile::mResourceMap;
// Holds lower-cased keys, compared whole and not as patterns.
std::set<str> TFile::mIgnoredFiles;
str TFile::mUserDir;
str TFile::mCommonDir;
str TFile::mDesktopDir;
std::vector<str> TFile::mAssetFolders;

namespace {

// The mask file must stay below this size; at 100000 bytes or more it is ignored.
constexpr long kMaxMaskFileSize = 100000;

str Lower(str text) {
  text.downcase();
  return text;
}

bool StartsWith(str const& text, char const* prefix) {
  return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool IsReadable(char const* path) { return access(path, R_OK) == 0; }
bool IsReadWrite(char const* path) { return access(path, R_OK | W_OK) == 0; }

// A name below one of the per-user folders must stay inside it.
bool StaysInsideFolder(str const& rest) {
  // Walks the parts between slashes of either kind. "a/../b" is refused for its ".." part, while
  // "a..b" passes because the dots are not a part of their own.
  char const* p = rest.c_str();
  if (*p == '/' || *p == '\\') return false;
  while (*p) {
    char const* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

struct TFolderPrefix {
  char const* mPrefix;
  str* mFolder;
};

}  // namespace

// ---------------------------------------------------------------- disk files

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(str path, eFileMode mode) {
  Close();
  if (path.length() == 0) return false;
  // Text and binary modes open alike, so a disk file gets no line-end conversion.
  char const* how = "rb";
  if (mode == kFileWrite || mode == kFileWriteText) how = "wb";
  if (mode == kFileAppend || mode == kFileAppendText) how = "ab";
  mStream = std::fopen(path.c_str(), how);
  mLastByte = -1;
  return mStream != nullptr;
}

int TDiskFileData::Close() {
  if (!mStream) return 0;
  int result = std::fclose(mStream);
  mStream = nullptr;
  return result;
}

int TDiskFileData::Unget() {
  // Only one byte can be put back: mLastByte is used up here, and a second call without a read
  // between gives -1.
  if (!mStream || mLastByte < 0) return -1;
  int result = std::ungetc(mLastByte, mStream);
  mLastByte = -1;
  return result;
}

void TDiskFileData::Seek(long offset, eFileSeek whence) {
  if (!mStream) return;
  int origin = SEEK_SET;
  if (whence == kSeekCurrent) origin = SEEK_CUR;
  if (whence == kSeekEnd) origin = SEEK_END;
  std::fseek(mStream, offset, origin);
}

// Measures by going to the end and back, so the position is kept, but fseek also clears the
// stream's end-of-file state.
long TDiskFileData::Size() {
  if (!mStream) return 0;
  long here = std::ftell(mStream);
  std::fseek(mStream, 0, SEEK_END);
  long size = std::ftell(mStream);
  std::fseek(mStream, here, SEEK_SET);
  return size;
}

long TDiskFileData::Tell() { return mStream ? std::ftell(mStream) : 0; }

unsigned long TDiskFileData::Read(void* buffer, unsigned long count) {
  if (!mStream || count == 0) return 0;
  unsigned long got = std::fread(buffer, 1, count, mStream);
  if (got > 0) mLastByte = static_cast<unsigned char const*>(buffer)[got - 1];
  return got;
}

unsigned long TDiskFileData::Write(void const* data, unsigned long count) {
  if (!mStream || count == 0) return 0;
  return std::fwrite(data, 1, count, mStream);
}

// The stream reports its end only after a read has tried to go past it. Having read exactly the
// last byte still gives false, unlike a memory file.
bool TDiskFileData::AtEOF() { return !mStream || std::feof(mStream); }

// ---------------------------------------------------------------- TFile

TFile::~TFile() { Close(); }

void TFile::Close() {
  delete mData;
  mData = nullptr;
}

// The old back end is closed first, so a failed open leaves the object closed. mData is set only
// once the new back end has opened, which is what IsOpen relies on. Only reading asks for an
// existing file.
bool TFile::Open(str name, eFileMode mode) {
  Close();
  str location = TranslateResource(name, !IsWriteMode(mode));
  if (location.length() == 0) return false;
  TFileData* data = nullptr;
  if (location[0] == '@') {
    data = new TFlatFile;
  } else if (location[0] == '&') {
    data = new TMemoryFile;
  } else {
    // fopen creates a file but not its folders, so they have to exist before the back end opens.
    if (IsWriteMode(mode)) CreateFoldersFor(location);
    data = new TDiskFileData;
  }
  if (!data->Open(location, mode)) {
    delete data;
    return false;
  }
  mData = data;
  return true;
}

// Creates the missing folders of a path that is about to be written, below the
// user or common folder when the path lies there.
void TFile::CreateFoldersFor(str const& path) {
  std::string text = path.c_str();
  size_t first = 0;
  // Folders at and above the base are left alone. With mUserDir "/u" and the path "/u/a/b.sav",
  // first becomes 3 and the only folder tried is "/u/a". The test for '/' at n keeps "/u" from
  // matching "/u2/a".
  for (str const* base : {&mUserDir, &mCommonDir}) {
    size_t n = base->length();
    if (n > 0 && text.compare(0, n, base->c_str()) == 0 && text.size() > n && text[n] == '/') {
      first = n + 1;
      break;
    }
  }
  for (size_t slash = text.find('/', first); slash != std::string::npos; slash = text.find('/', slash + 1)) {
    // The slash that starts an absolute path has no folder name before it.
    if (slash == 0) continue;
    std::string folder = text.substr(0, slash);
    // The result of mkdir is not looked at; if a folder is still missing, the fopen that follows
    // fails and Open returns false.
    if (!IsReadWrite(folder.c_str())) mkdir(folder.c_str(), 0777);
  }
}

unsigned long TFile::Read(void* buffer, unsigned long count) { return mData ? mData->Read(buffer, count) : 0; }

unsigned long TFile::Write(void const* data, unsigned long count) { return mData ? mData->Write(data, count) : 0; }

void TFile::Seek(long offset, eFileSeek whence) {
  if (mData) mData->Seek(offset, whence);
}

long TFile::Size() { return mData ? mData->Size() : 0; }

long TFile::Tell() { return mData ? mData->Tell() : -1; }

int TFile::Unget() { return mData ? mData->Unget() : -1; }

bool TFile::AtEOF() { return mData ? mData->AtEOF() : true; }

// The map is asked first, so scanned, memory and archive files win over the prefix rules and no
// access check is made for them. Masks are tested after that, so a name already in the map still
// resolves when it is masked later.
str TFile::TranslateResource(str name, bool checkAccess) {
  str key = Lower(name);
  auto found = mResourceMap.find(key);
  if (found != mResourceMap.end()) return found->second;

  // Physical paths keep the caller's spelling: the file system is case-sensitive.
  if (StartsWith(key, "::")) {
    // The rest is a disk path taken as it stands; it must be readable whatever checkAccess says,
    // and it is not entered in the map.
    str path = name.substr(2);
    return IsReadable(path.c_str()) ? path : str();
  }
  if (checkAccess && mIgnoredFiles.count(key)) return str();

  TFolderPrefix const prefixes[] = {{"user:", &mUserDir}, {"common:", &mCommonDir}, {"desktop:", &mDesktopDir}};
  for (TFolderPrefix const& prefix : prefixes) {
    if (!StartsWith(key, prefix.mPrefix)) continue;
    str rest = name.substr(std::strlen(prefix.mPrefix));
    // A folder that has not been set makes its whole prefix unavailable.
    if (prefix.mFolder->length() == 0 || !StaysInsideFolder(rest)) return str();
    str path = *prefix.mFolder + "/" + rest;
    // Reading needs read access only: a file that cannot be written is still
    // read, and its writers say so when they fail.
    if (checkAccess && !IsReadable(path.c_str())) return str();
    // Remembering the path lets GetNextFile list a file made after the scan. The first spelling is
    // kept: after "user:Save.txt", a request for "user:save.txt" reaches Save.txt too.
    mResourceMap[key] = path;
    return path;
  }

  // Keys carry no "assets/", so its 7 characters are dropped and the rest is resolved again:
  // "assets/fonts/a.xml" becomes "fonts/a.xml".
  if (StartsWith(key, "assets/") || StartsWith(key, "assets\\")) return TranslateResource(name.substr(7), false);
  return str();
}

bool TFile::Exists(str name) { return TranslateResource(name, true).length() > 0; }

namespace {

struct TScanState {
  std::set<std::pair<dev_t, ino_t>> mVisited;  // guards against folder links that loop
};

// Maps the entries of a folder under keyPrefix + their lower-cased name, and
// its subfolders below that; archives are mounted only where asked.
void ScanEntries(str const& folder, str const& keyPrefix, bool archives, TScanState& state) {
  struct stat info;
  // Device and inode identify a folder however it is reached, so a link back to a parent ends the
  // recursion here. A folder that cannot be examined is skipped.
  if (stat(folder.c_str(), &info) != 0 || !state.mVisited.insert({info.st_dev, info.st_ino}).second) return;
  // Archives go in before the loose files, so a loose file of this folder replaces an entry with
  // the same key.
  if (archives) TFlatFile::InitFlatFiles(folder, TFile::mResourceMap);

  TDirectorySearch search(folder.c_str());
  str name;
  bool isFolder = false;
  while (search.GetNextFile(&name, &isFolder)) {
    str key = keyPrefix + Lower(name);
    // This comes before the recursion, so masking a folder's key, such as "fonts", leaves out
    // everything below it.
    if (TFile::mIgnoredFiles.count(key)) continue;
    str path = folder + "/" + name;
    if (isFolder) {
      if (Lower(name) == str(".svn")) continue;
      ScanEntries(path, key + "/", archives, state);
    } else {
      TFile::mResourceMap[key] = path;
    }
  }
}

void ScanTree(str const& folder, str prefix, TScanState& state) {
  // Archives come only from the data folder: a file dropped into the user or
  // common folder must not replace the game's own data.
  bool dataFolder = prefix.length() == 0 || prefix == str(".");
  str keyPrefix = Lower(prefix);
  if (dataFolder) {
    str lowerFolder = Lower(folder);
    // Keys are relative to the data folder: "assets/fonts" loses 7 characters and gives the key
    // prefix "fonts/". A prefix such as "user:" is used without a slash, to match the names
    // TranslateResource is given.
    keyPrefix = StartsWith(lowerFolder, "assets") ? lowerFolder.substr(7) : lowerFolder;
    if (keyPrefix.length() > 0) keyPrefix += '/';
  }
  ScanEntries(folder, keyPrefix, dataFolder, state);
}

}  // namespace

void TFile::ScanForResources() {
  // The first scan runs before the facade exists; the second one registers.
  if (TPlatformServices* platform = TPlatformServices::Current()) platform->RegisterFiles();

  TFile masks;
  // The masks must be in place before any folder is scanned, because ScanEntries tests them as it
  // fills the map. The "::" name works here without a map.
  if (masks.Open("::final.txt", kFileReadBinary)) {
    long size = masks.Size();
    if (size > 0 && size < kMaxMaskFileSize) {
      // The extra zero byte ends the text for InternalAddFileMask.
      std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
      if (masks.Read(text.data(), static_cast<unsigned long>(size)) == static_cast<unsigned long>(size))
        InternalAddFileMask(text.data(), true);
    }
    masks.Close();
  }

  // Files the build made come first, so that the data folder's own win.
  for (str const& folder : mAssetFolders) {
    // A new state for each folder: a folder visited in one scan may be mapped again by the next.
    TScanState state;
    ScanEntries(folder, str(), false, state);
  }
  ScanFolderForResources("assets", "");
  if (TConfig::GetConfig("activex", "") == str("1")) return;
  if (mUserDir.length() > 0) ScanFolderForResources(mUserDir, "user:");
  if (mCommonDir.length() > 0) ScanFolderForResources(mCommonDir, "common:");
}

void TFile::ScanFolderForResources(str folder, str prefix) {
  TScanState state;
  ScanTree(folder, prefix, state);
}

// Words are applied from left to right, so "-*" drops what came before it and keeps what follows.
// Adding "a.png -* B.png" leaves only "b.png" and returns true. "-*" clears in both modes,
// whatever add is.
bool TFile::InternalAddFileMask(char const* text, bool add) {
  bool cleared = false;
  std::string copy = text ? text : "";
  char const* separators = " \t\n\r";
  size_t start = copy.find_first_not_of(separators);
  while (start != std::string::npos) {
    size_t end = copy.find_first_of(separators, start);
    str word = Lower(str(copy.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str()));
    if (word == str("-*")) {
      mIgnoredFiles.clear();
      cleared = true;
    } else if (add) {
      mIgnoredFiles.insert(word);
    } else {
      mIgnoredFiles.erase(word);
    }
    start = end == std::string::npos ? end : copy.find_first_not_of(separators, end);
  }
  return cleared;
}

bool TFile::GetNextFile(str folder, str* cursor, bool recursive) {
  str base = Lower(folder);
  unsigned n = base.length();
  if (n > 0 && base[n - 1] != '/' && base[n - 1] != ':') base += '/';
  unsigned skip = base.length();

  // The cursor holds the last key returned, and upper_bound goes on after it even when that key
  // has since been removed. An empty cursor starts at the first key of the folder.
  auto it = cursor->length() > 0 ? mResourceMap.upper_bound(Lower(*cursor)) : mResourceMap.lower_bound(base);
  for (; it != mResourceMap.end(); ++it) {
    str const& key = it->first;
    // The map is sorted, so keys with the same beginning are neighbours and the first other key
    // ends the listing.
    if (!StartsWith(key, base.c_str())) return false;
    // A further slash means a subfolder: below "fonts/", "fonts/b.xml" is returned and
    // "fonts/a/b.xml" passed over.
    if (!recursive && std::strchr(key.c_str() + skip, '/')) continue;
    *cursor = key;
    return true;
  }
  return false;
}

bool TFile::HasFolder(str folder) {
  str key = Lower(folder);
  if (StartsWith(key, "assets/")) folder = folder.substr(7);
  str cursor;
  // Searching recursively makes a folder count when it holds only subfolders with files.
  return GetNextFile(folder, &cursor, true);
}

// The block is not copied; the map stores its address, so the memory must stay valid while the
// name is registered or a file on it is open.
void TFile::AddMemoryFile(str name, void* data, unsigned int size) {
  TMemoryFile::AddFile(mResourceMap, name, data, size);
}

// Only the map is emptied; masks and folder settings stay.
void TFile::ShutDownFileSystem() { mResourceMap.clear(); }

// ---------------------------------------------------------------- folders

struct TDirectorySearch::Record {
  DIR* mStream;
  str mPath;
};

TDirectorySearch::TDirectorySearch(char const* path) {
  // A null path becomes "", which opendir refuses, so no record is made and GetNextFile returns
  // false at once.
  DIR* stream = opendir(path ? path : "");
  if (stream) mRecord = new Record{stream, str(path)};
}

TDirectorySearch::~TDirectorySearch() {
  if (!mRecord) return;
  closedir(mRecord->mStream);
  delete mRecord;
}

bool TDirectorySearch::GetNextFile(str* name, bool* isFolder) {
  while (mRecord) {
    dirent* entry = readdir(mRecord->mStream);
    if (!entry) {
      closedir(mRecord->mStream);
      delete mRecord;
      // Clearing the record keeps the destructor from closing the stream twice and makes further
      // calls return false.
      mRecord = nullptr;
      return false;
    }
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    struct stat info;
    str full = mRecord->mPath + "/" + entry->d_name;
    // stat follows links, so a link to a folder counts as a folder; an entry that cannot be
    // examined counts as a file.
    bool folder = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (folder && !isFolder) continue;
    if (isFolder) *isFolder = folder;
    *name = entry->d_name;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- vx_ stream API

TFile* vx_open(char const* name, int mode) {
  // The caller owns the returned object and gives it back with vx_close.
  TFile* file = new TFile;
  if (!file->Open(name, static_cast<eFileMode>(mode))) {
    delete file;
    return nullptr;
  }
  return file;
}

void vx_close(TFile* file) { delete file; }

unsigned long vx_read(TFile* file, void* buffer, unsigned long count) { return file ? file->Read(buffer, count) : 0; }

unsigned long vx_write(TFile* file, void const* data, unsigned long count) {
  return file ? file->Write(data, count) : 0;
}

void vx_seek(TFile* file, long offset, int whence) {
  // The number is taken as an eFileSeek, so 0 is the current position and 1 the beginning, not as
  // with fseek.
  if (file) file->Seek(offset, static_cast<eFileSeek>(whence));
}

long vx_tell(TFile* file) { return file ? file->Tell() : -1; }

int vx_eof(TFile* file) { return !file || file->AtEOF() ? 1 : 0; }

int vx_error(TFile* file) { return !file || !file->IsOpen() ? 1 : 0; }

int vx_getc(TFile* file) {
  if (!file || !file->IsOpen() || file->AtEOF()) return -1;
  // Read into an unsigned byte, so 0xFF comes back as 255 and cannot be mistaken for the -1 of a
  // failed read.
  unsigned char byte = 0;
  return file->Read(&byte, 1) == 1 ? byte : -1;
}

int vx_ungetc(TFile* file) { return file ? file->Unget() : -1; }

char* vx_gets(TFile* file, char* buffer, int size) {
  if (!file || !file->IsOpen() || size < 1) return nullptr;
  int stored = 0;
  while (stored < size - 1) {
    char byte = 0;
    if (file->Read(&byte, 1) != 1) break;
    buffer[stored++] = byte;
    // Either character ends the line, so "a\r\n" read in binary mode gives "a\r" and then a line
    // of just "\n".
    if (byte == '\n' || byte == '\r') break;
  }
  buffer[stored] = '\0';
  // A last line without a line end is still returned; the call after it gives null.
  if (stored == 0 && file->AtEOF()) return nullptr;
  return buffer;
}
