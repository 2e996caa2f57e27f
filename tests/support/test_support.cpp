/*
 * Gives tests their paths, scratch folders and whole-file reading and writing, and can strip the
 * process of root's power over file modes. The file helpers report failure through an empty string
 * or false, or ignore it, so callers check the result where it matters. The two path helpers join
 * onto roots fixed when the tests are built.
 */
#include "support/test_support.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

std::string SourcePath(const std::string& relative) { return std::string(ODETTE_SOURCE_DIR) + "/" + relative; }

std::string BuildPath(const std::string& relative) { return std::string(ODETTE_BUILD_DIR) + "/" + relative; }

std::string MakeTempDir(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / ("odette-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the name it chose over the six X's, so it needs the string's own writable
  // buffer.
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& path) {
  // With an error code, remove_all reports trouble there instead of throwing, so cleanup cannot
  // fail a test.
  std::error_code ec;
  fs::remove_all(path, ec);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ObeyFileModes(const std::string& readOnlyFile) {
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) == 0) {
    // access() checks root against the permitted set, so both go.
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      // Capabilities are spread over 32-bit words: the quotient picks the word, the remainder the
      // bit.
      data[capability / 32].effective &= ~(1u << (capability % 32));
      data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    syscall(SYS_capset, &header, data);
  }
  // The answer comes from trying the file, so an ordinary user gets true as well. The file must
  // exist, since a missing one is refused too.
  return access(readOnlyFile.c_str(), W_OK) != 0;
}

}  // namespace testsupport
