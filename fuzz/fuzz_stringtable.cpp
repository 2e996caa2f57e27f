// Merges the input as a string-table file and resolves every label in it.
#include <cstddef>
#include <cstdint>
#include <list>

#include "core/files/stringtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStringTable table;
  table.MergeStringTableBytes(reinterpret_cast<const char*>(data), size, "fuzz");
  std::list<str> labels;
  table.GetFlashStrings(labels);
  int checked = 0;
  for (auto const& entry : table.GetStrings()) {
    if (++checked > 200) break;
    str result = table.GetString(entry.first, "%%", str("%") + entry.first + "%", "7");
    // Only percent sequences change a text.
    if (entry.second.find('%') < 0 && !(result == entry.second)) __builtin_trap();
  }
  return 0;
}
