/*
 * Picks the folder the program works in from what SetResourceSearch stored: a folder named by the
 * environment variable wins, otherwise the first candidate that holds "assets" is taken. Both
 * settings are shared by the whole file, so they have to be stored before the search runs; until
 * then it finds nothing.
 */
#include "core/platform/resourcefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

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
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  // A program at /opt/game/run gives /opt/game; one directly under the root, such as /run, has its
  // only slash at 0 and gives "/".
  return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

namespace {

// The named folder of the environment variable, or null when it is unset.
const char* NamedFolder() {
  if (sEnvVariable.empty()) return nullptr;
  const char* named = std::getenv(sEnvVariable.c_str());
  return named != nullptr && named[0] != '\0' ? named : nullptr;
}

std::string CandidatePath(const std::string& candidate) {
  // Relative candidates hang off the program's folder, not the current directory: "data" becomes
  // /opt/game/data for /opt/game/run.
  return candidate.empty() || candidate[0] == '/' ? candidate : ExecutableFolder() + "/" + candidate;
}

}  // namespace

std::string FindResourceFolder() {
  // A folder named on purpose is the only one tried.
  if (const char* named = NamedFolder()) return IsFolder(named) ? named : std::string();
  for (const std::string& candidate : sCandidates) {
    std::string folder = CandidatePath(candidate);
    if (IsFolder(folder + "/assets")) return folder;
  }
  return std::string();
}

// Meant for use after a failed search: it checks no folder again, so a variable that is set is
// reported as naming none.
std::string DescribeResourceSearch() {
  if (const char* named = NamedFolder()) return sEnvVariable + " names no folder: " + named;
  std::string text = "no folder holding \"assets\" in";
  const char* separator = " ";
  for (const std::string& candidate : sCandidates) {
    text += separator + CandidatePath(candidate);
    separator = ", ";
  }
  if (sCandidates.empty()) text += " no place";
  if (!sEnvVariable.empty()) text += " (" + sEnvVariable + " is not set)";
  return text;
}

}  // namespace vodad
