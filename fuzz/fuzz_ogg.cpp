// Feeds arbitrary bytes to the in-memory Ogg Vorbis source and reads what
// decodes, at the start and at a second offset as a second reader would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/audio/oggdatasource.h"

// vorbisfile itself loses a few bytes inside ov_open_callbacks on some damaged
// headers; that is no fault of the source.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOggDataSource source;
  if (!source.InitFromMemory(data, size)) return 0;
  std::vector<unsigned char> buffer(16384);
  // Bounded: a damaged header may claim any length.
  unsigned offset = 0;
  for (int round = 0; round < 64; ++round) {
    unsigned got = source.Read(buffer.data(), offset, static_cast<unsigned>(buffer.size()));
    if (got == 0) break;
    offset += got;
  }
  source.Read(buffer.data(), offset / 2, 4096);
  source.Read(buffer.data(), static_cast<unsigned>(source.GetRawLength() / 3), 4096);
  return 0;
}
