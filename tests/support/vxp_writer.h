#pragma once
// Builders of the engine's packed file formats for tests: ".vxp" archives and
// "ZXML" compressed text.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct VxpMember {
  std::string name;
  std::string data;
};

// An archive whose table lists the members in order, their data following it.
std::string MakeVxp(const std::vector<VxpMember>& members);
bool WriteVxp(const std::string& path, const std::vector<VxpMember>& members);

// Bytes of a little-endian 32-bit number.
std::string Le32(uint32_t value);

// "ZXML", compressed length, text length, zlib stream.
std::string MakeZxml(const std::string& text);

}  // namespace testsupport
