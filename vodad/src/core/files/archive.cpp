/*
 * Mounts archives and reads their members as if they were separate files. InitFlatFiles passes
 * each archive to ReadFlatFile, which parses the table and maps member names to location strings;
 * Open later decodes such a string. Its index refers to a position in mFlatFiles, so that list may
 * only grow at the end while mapped locations are in use. An open member keeps its archive stream
 * at mOffset + mPos, and every move has to update both.
 */
#include "core/files/archive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/base/debug.h"
#include "core/files/memfile.h"

std::vector<str> TFlatFile::mFlatFiles;

namespace {

// Smallest entry: a length byte of 0 with no name, then a four-byte offset and a four-byte size.
constexpr unsigned kMinEntryBytes = 1 + 4 + 4;

// Assembles the value lowest byte first, whatever the host's byte order: 2C 01 00 00 gives 300.
bool ReadU32(TFile& file, uint32_t* value) {
  unsigned char bytes[4];
  if (file.Read(bytes, 4) != 4) return false;
  *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

}  // namespace

bool ReadArchiveTable(TFile& archive, std::vector<TArchiveEntry>* entries, std::string* error) {
  entries->clear();
  error->clear();
  // The filler makes a short read fail the comparison: a file holding just "VX" leaves "VXXX".
  char magic[4] = {'X', 'X', 'X', 'X'};
  archive.Seek(0, kSeekBegin);
  archive.Read(magic, 4);
  if (std::memcmp(magic, "VXPK", 4) != 0) return false;

  long fileSize = archive.Size();
  uint32_t rawCount = 0;
  if (!ReadU32(archive, &rawCount)) {
    *error = "header ends before the entry count";
    return false;
  }
  int32_t count = static_cast<int32_t>(rawCount);
  // The count is taken as signed, so 0 and anything from 2^31 up yield a valid, empty table.
  if (count <= 0) return true;
  // Each entry takes at least nine bytes: refuse a count the file cannot hold
  // before reserving anything for it.
  if (static_cast<uint64_t>(count) * kMinEntryBytes > static_cast<uint64_t>(fileSize - 8)) {
    *error = "table of " + std::to_string(count) + " entries does not fit in the file";
    return false;
  }

  // Filled locally and swapped in at the end, so a table that breaks off halfway leaves the
  // caller's list empty.
  std::vector<TArchiveEntry> table;
  table.reserve(static_cast<size_t>(count));
  long skipped = 0;
  for (int32_t i = 0; i < count; ++i) {
    unsigned char length = 0;
    char name[256];
    uint32_t offset = 0, size = 0;
    // The operands run left to right, which matches the stored order. A length byte is at most
    // 255, so the name fits its buffer; it has no terminator, hence the explicit length below.
    if (archive.Read(&length, 1) != 1 || archive.Read(name, length) != length || !ReadU32(archive, &offset) ||
        !ReadU32(archive, &size)) {
      *error = "table ends inside entry " + std::to_string(i);
      return false;
    }
    // Added in 64 bits because 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass. A slice ending
    // exactly at the file's end is kept.
    if (static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(fileSize)) {
      ++skipped;
      continue;
    }
    str key(name, length);
    key.downcase();
    table.push_back({key, static_cast<long>(offset), static_cast<long>(size)});
  }
  if (skipped > 0) *error = std::to_string(skipped) + " entries point outside the file and were skipped";
  entries->swap(table);
  return true;
}

void TFlatFile::ReadFlatFile(TResourceMap& map, str archiveName) {
  TFile archive;
  if (!archive.Open(archiveName, kFileReadBinary)) return;
  std::vector<TArchiveEntry> entries;
  std::string error;
  bool ok = ReadArchiveTable(archive, &entries, &error);
  // Logged before ok is tested, since a successful read can also carry a message about skipped
  // entries.
  if (!error.empty()) WriteDbg("ERROR: archive %s: %s", archiveName.c_str(), error.c_str());
  if (!ok) return;

  int index = static_cast<int>(mFlatFiles.size());
  mFlatFiles.push_back(archiveName);
  for (TArchiveEntry const& entry : entries)
    map[entry.mName] = str::getFormatted("@%d:%ld,%ld", index, entry.mOffset, entry.mSize);
}

void TFlatFile::InitFlatFiles(str folder, TResourceMap& map) {
  std::vector<str> names;
  TDirectorySearch search(folder.c_str());
  str name;
  while (search.GetNextFile(&name, nullptr))
    if (name.find(".vxp") >= 0) names.push_back(name);
  // Sorting keeps archive indexes, and which archive is mapped last for a shared member name,
  // independent of the directory listing order.
  std::sort(names.begin(), names.end());
  for (str const& archive : names) ReadFlatFile(map, str("::") + folder + "/" + archive);
}

TFlatFile::~TFlatFile() { mArchive.Close(); }

bool TFlatFile::Open(str location, eFileMode mode) {
  Close();
  // Members are read-only: a write open fails instead of losing the data.
  if (IsWriteMode(mode)) return false;
  // For "@2:100,50" the three conversions give archive 2, offset 100 and size 50, each starting
  // just past the previous separator.
  char const* text = location.c_str();
  if (*text != '@') return false;
  char* end = nullptr;
  long index = std::strtol(text + 1, &end, 10);
  if (*end != ':' || index < 0 || index >= static_cast<long>(mFlatFiles.size())) return false;
  long offset = std::strtol(end + 1, &end, 10);
  if (*end != ',') return false;
  long size = std::strtol(end + 1, nullptr, 10);
  if (offset < 0 || size < 0) return false;
  // A member may carry the archive's own name; reading the archive through it
  // would recurse without end.
  str const& archive = mFlatFiles[static_cast<size_t>(index)];
  if (TFile::TranslateResource(archive, true)[0] == '@') return false;
  if (!mArchive.Open(archive, kFileReadBinary)) return false;
  mOffset = offset;
  mSize = size;
  mMode = mode;
  mEOF = false;
  mPos = 0;
  mArchive.Seek(mOffset, kSeekBegin);
  return true;
}

int TFlatFile::Close() {
  mSize = 0;
  mPos = 0;
  mArchive.Close();
  mEOF = true;
  return 0;
}

int TFlatFile::Unget() {
  if (mPos == 0) return 0;
  --mPos;
  mArchive.Seek(mOffset + mPos, kSeekBegin);
  mEOF = false;
  return 0;
}

void TFlatFile::Seek(long offset, eFileSeek whence) {
  long base = whence == kSeekBegin ? 0 : whence == kSeekEnd ? mSize : mPos;
  // Tests for a target past the end without adding to base, which could overflow. With size 100
  // and position 90, moving by 20 is beyond (90 > 80) and leaves mEOF as it was; moving by 10 is
  // not, and clears it.
  bool beyond = offset > 0 && base > mSize - offset;
  mPos = ClampedSeekTarget(mPos, mSize, offset, whence);
  if (!beyond) mEOF = false;
  mArchive.Seek(mOffset + mPos, kSeekBegin);
}

long TFlatFile::Size() { return mSize; }

long TFlatFile::Tell() { return mPos; }

unsigned long TFlatFile::Read(void* buffer, unsigned long count) {
  if (!mArchive.IsOpen()) return 0;
  unsigned long left = static_cast<unsigned long>(mSize - mPos);
  // Only asking for more than is left raises mEOF; reading exactly up to the end does not.
  if (count > left) {
    mEOF = true;
    count = left;
  }
  unsigned char* out = static_cast<unsigned char*>(buffer);
  if (mMode != kFileReadText) {
    unsigned long got = mArchive.Read(out, count);
    mPos += static_cast<long>(got);
    return got;
  }
  // Carriage returns are consumed but not stored, so mPos can advance further than the returned
  // count: asking for 3 bytes of "a\r\nb" returns 3 and moves mPos by 4.
  unsigned long stored = 0;
  while (stored < count && mPos < mSize) {
    unsigned char byte = 0;
    if (mArchive.Read(&byte, 1) != 1) break;
    ++mPos;
    if (byte != '\r') out[stored++] = byte;
  }
  return stored;
}

unsigned long TFlatFile::Write(void const*, unsigned long) { return 0; }

bool TFlatFile::AtEOF() { return mEOF; }
