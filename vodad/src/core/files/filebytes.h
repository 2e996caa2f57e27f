#pragma once
// Reads a whole file of the virtual file system (disk, archive member or
// memory file) into memory for the decoders.
#include <cstddef>
#include <vector>

// Files above this size are refused rather than read.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// False (and bytes empty) when the file cannot be opened or read, or is too big.
bool ReadFileBytes(const char* name, std::vector<unsigned char>* bytes, size_t maxBytes = kMaxFileBytes);
