// Mounts the input as a ".vxp" archive and reads every member it names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/archive.h"
#include "core/files/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The mounted files sit in static tables that outlast this call, so they are emptied here and
  // again at the end; otherwise one input's members would show up in the next run.
  TFile::ShutDownFileSystem();
  TFlatFile::mFlatFiles.clear();
  std::vector<uint8_t> bytes(data, data + size);
  TFile::AddMemoryFile("fuzz.vxp", bytes.empty() ? nullptr : bytes.data(), static_cast<unsigned>(bytes.size()));
  TFlatFile::ReadFlatFile(TFile::mResourceMap, "fuzz.vxp");

  // Names are copied out first, so no iterator into the map is held while files are opened.
  std::vector<str> members;
  for (auto const& entry : TFile::mResourceMap)
    if (entry.second.c_str()[0] == '@') members.push_back(entry.first);
  char buffer[512];
  for (str const& name : members) {
    for (eFileMode mode : {kFileReadBinary, kFileReadText}) {
      TFile file;
      if (!file.Open(name, mode)) continue;  // a member named like the archive itself
      long total = 0;
      while (unsigned long got = file.Read(buffer, sizeof buffer)) total += static_cast<long>(got);
      // Reading less than Size is accepted; only reading more traps.
      if (total > file.Size()) __builtin_trap();
      file.Seek(-3, kSeekEnd);
      file.Unget();
      file.Read(buffer, 7);
      // A seek far past the end must stop at the end, so Tell has to equal Size.
      file.Seek(1L << 40, kSeekCurrent);
      if (file.Tell() != file.Size()) __builtin_trap();
    }
  }
  TFile::ShutDownFileSystem();
  TFlatFile::mFlatFiles.clear();
  return 0;
}
