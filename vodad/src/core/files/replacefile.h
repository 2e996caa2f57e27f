#pragma once
// Replacing a stored file whole, so that a crash, a kill or a full disk
// leaves either the old file or the new one, never half of one.
#include <cstddef>
#include <string>

// Writes the bytes to a temporary file beside the path (its missing folders
// are made, 0700), syncs it, gives it the mode and renames it over the path.
// A target that may not be written is left as it is (the rename would
// replace it all the same). False on any failure, with *why saying what
// failed; the temporary file is then removed.
bool ReplaceFileAtomically(const std::string& path, const void* bytes, size_t size, unsigned mode,
                           std::string* why);
