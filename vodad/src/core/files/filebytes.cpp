/*
 * Checks a virtual file's size against the limit before allocating, then reads it in one call.
 */
#include "core/files/filebytes.h"

#include "core/files/file.h"

bool ReadFileBytes(const char* name, std::vector<unsigned char>* bytes, size_t maxBytes) {
  bytes->clear();
  if (!name) return false;
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return false;
  long size = file.Size();
  if (size < 0 || static_cast<unsigned long>(size) > maxBytes) return false;
  bytes->resize(static_cast<size_t>(size));
  // An empty file succeeds with no bytes; a short read is a failure.
  if (size > 0 && file.Read(bytes->data(), static_cast<unsigned long>(size)) != static_cast<unsigned long>(size)) {
    bytes->clear();
    return false;
  }
  return true;
}
