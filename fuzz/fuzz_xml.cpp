// Parses the input as XML or "ZXML" from memory and through a file handle,
// writes the tree out and reads that again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/files/file.h"
#include "core/files/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TXmlNode fromBytes;
  fromBytes.ParseBytes(reinterpret_cast<const char*>(data), size);
  str written = fromBytes.AsString();

  TXmlNode reread;
  reread.ParseString(written.c_str());

  std::vector<uint8_t> bytes(data, data + size);
  TFile::AddMemoryFile("fuzz.xml", bytes.empty() ? nullptr : bytes.data(), static_cast<unsigned>(bytes.size()));
  TXmlNode fromFile;
  fromFile.ParseFile("fuzz.xml");
  TFile::ShutDownFileSystem();
  return 0;
}
