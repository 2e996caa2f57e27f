/*
 * Builds packed files in memory for tests to write out or feed to a reader. An archive is a table
 * of names, offsets and sizes followed by the members' data, and compressed text is a short header
 * before a zlib stream. Both store their numbers through Le32.
 */
#include "support/vxp_writer.h"

#include <zlib.h>

#include "support/test_support.h"

namespace testsupport {

std::string Le32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::string MakeVxp(const std::vector<VxpMember>& members) {
  // The table's size is needed first, because offsets count from the start of the archive. One
  // member named "a" makes 8 + 1 + 1 + 8 = 18, so its data begins at 18.
  size_t tableSize = 8;
  for (const VxpMember& m : members) tableSize += 1 + m.name.size() + 8;
  std::string table = "VXPK" + Le32(static_cast<uint32_t>(members.size()));
  std::string data;
  for (const VxpMember& m : members) {
    // The name's length is held in one byte, so names may have at most 255 characters.
    table += static_cast<char>(m.name.size());
    table += m.name;
    table += Le32(static_cast<uint32_t>(tableSize + data.size()));
    table += Le32(static_cast<uint32_t>(m.data.size()));
    data += m.data;
  }
  return table + data;
}

bool WriteVxp(const std::string& path, const std::vector<VxpMember>& members) {
  return WriteFile(path, MakeVxp(members));
}

std::string MakeZxml(const std::string& text) {
  // compressBound gives the worst case; compress then sets packedSize to the length really used,
  // and the buffer is cut to it.
  uLongf packedSize = compressBound(text.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
           text.size());
  packed.resize(packedSize);
  return "ZXML" + Le32(static_cast<uint32_t>(packed.size())) + Le32(static_cast<uint32_t>(text.size())) + packed;
}

}  // namespace testsupport
