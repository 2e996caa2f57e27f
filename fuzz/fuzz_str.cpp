// Walks and edits arbitrary bytes as text the way font and file code does.
#include <cstddef>
#include <cstdint>

#include "core/base/str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  str text(reinterpret_cast<const char*>(data), size);
  const char* p = text.c_str();
  // Advance by the lead byte's sequence length, stopping at the terminator.
  while (*p) {
    str::to_utf32(p);
    unsigned char lead = static_cast<unsigned char>(*p);
    unsigned step = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    while (step-- && *p) ++p;
  }
  if (size >= 2) {
    str needle = text.substr(size / 2, 2);
    for (unsigned flags = 0; flags < 8; ++flags) {
      str copy = text;
      copy.find(needle, flags, data[0] % 8);
      copy.find(static_cast<char>(data[1]), flags, data[0] % 8);
      copy.replace(needle, text.substr(0, 3), flags, data[1] % 4);
    }
    str edited = text;
    edited.erase(data[0] % (size + 1), data[1] % 5 - 1);
    edited.overlay(-1, reinterpret_cast<const char*>(data), static_cast<unsigned>(size), data[0] & 1);
    edited.downcase();
  }
  return 0;
}
