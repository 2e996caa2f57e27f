#include "sdl/resourcefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/base/debug.h"

namespace vodad {

namespace {

std::string sEnvVariable;
std::vector<std::string> sCandidates;

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void SetResourceSearch(const std::string& envVariable, const std::vector<std::string>& candidates) {
  sEnvVariable = envVariable;
  sCandidates = candidates;
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

std::string FindResourceFolder() {
  if (!sEnvVariable.empty()) {
    const char* named = std::getenv(sEnvVariable.c_str());
    if (named != nullptr && named[0] != '\0') {
      if (!IsFolder(named)) WriteDbg("%s names no folder: %s", sEnvVariable.c_str(), named);
      return named;
    }
  }
  for (const std::string& candidate : sCandidates) {
    std::string folder = candidate.empty() || candidate[0] == '/'
                             ? candidate
                             : ExecutableFolder() + "/" + candidate;
    if (IsFolder(folder + "/assets")) return folder;
  }
  return std::string();
}

}  // namespace vodad
