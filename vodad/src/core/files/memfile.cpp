/*
 * Serves reads from a block of memory whose address and size travel as decimal text in the
 * resource map. AddFile writes that text and Open parses it back, so the two formats must change
 * together. The block is neither copied nor freed here.
 */
#include "core/files/memfile.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

// With size 100 and position 10, an offset of -30 gives -20 and so 0, and a huge positive offset
// returns 100 before the sum is formed.
long ClampedSeekTarget(long pos, long size, long offset, eFileSeek whence) {
  long base = whence == kSeekBegin ? 0 : whence == kSeekEnd ? size : pos;
  // Offsets come from scripts and decoders: keep the sum from overflowing.
  if (offset > 0 && base > size - offset) return size;
  long target = base + offset;
  if (target < 0) return 0;
  return target > size ? size : target;
}

bool TMemoryFile::Open(str location, eFileMode mode) {
  Close();
  mMode = mode;
  if (IsWriteMode(mode)) return false;
  char const* text = location.c_str();
  if (*text != '&') return false;
  char const* comma = std::strchr(text, ',');
  if (!comma) return false;
  uintmax_t address = std::strtoumax(text + 1, nullptr, 10);
  unsigned long size = std::strtoul(comma + 1, nullptr, 10);
  if (address == 0) return false;
  mBase = reinterpret_cast<unsigned char const*>(static_cast<uintptr_t>(address));
  mSize = static_cast<long>(size);
  mPos = 0;
  return true;
}

int TMemoryFile::Close() {
  mBase = nullptr;
  mSize = 0;
  mPos = 0;
  return 0;
}

int TMemoryFile::Unget() {
  // Steps back instead of pushing a byte back, so it can be repeated and stops at 0.
  Seek(-1, kSeekCurrent);
  return 0;
}

void TMemoryFile::Seek(long offset, eFileSeek whence) { mPos = ClampedSeekTarget(mPos, mSize, offset, whence); }

long TMemoryFile::Size() { return mSize; }

long TMemoryFile::Tell() { return mPos; }

unsigned long TMemoryFile::Read(void* buffer, unsigned long count) {
  if (!mBase) return 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  // Text mode drops carriage returns, so a read of Size() bytes may return fewer.
  if (mMode == kFileReadText) {
    unsigned long stored = 0;
    while (stored < count && mPos < mSize) {
      unsigned char byte = mBase[mPos++];
      if (byte != '\r') out[stored++] = byte;
    }
    return stored;
  }
  unsigned long left = static_cast<unsigned long>(mSize - mPos);
  unsigned long n = count < left ? count : left;
  if (n > 0) std::memcpy(out, mBase + mPos, n);
  mPos += static_cast<long>(n);
  return n;
}

unsigned long TMemoryFile::Write(void const*, unsigned long) { return 0; }

// True as soon as the last byte is taken, and also when closed, where both are 0.
bool TMemoryFile::AtEOF() { return mPos == mSize; }

void TMemoryFile::AddFile(TResourceMap& map, str name, void* data, unsigned int size) {
  // Names are entered lower-cased, so they are removed the same way.
  name.downcase();
  if (!data) {
    map.erase(name);
    return;
  }
  map[name] = str::getFormatted("&%" PRIuPTR ",%u", reinterpret_cast<uintptr_t>(data), size);
}
