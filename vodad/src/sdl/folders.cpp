/*
 * Works out where per-user data lives and creates those folders. Folder names come from the
 * configuration, with the bundle name and fixed defaults as fallbacks, and are then joined onto
 * base paths read from the environment. Nothing is cached, so each call reads its sources afresh.
 * Creation is a separate last step that takes the finished paths.
 */
#include "sdl/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/base/config.h"

namespace vodad {

namespace {

constexpr size_t kMaxPathBytes = 4095;
constexpr const char* kDefaultPublisher = "Quorlan";

// Keeps a lone "/" intact, so root never becomes an empty path; "/home/u//" becomes "/home/u".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.size() > kMaxPathBytes) path.resize(kMaxPathBytes);
  return path;
}

std::string EnvFolder(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // Relative values are invalid by the XDG rules and are ignored.
  if (value != nullptr && value[0] == '/') return value;
  return fallback;
}

// A folder name must not climb out of its parent or hide a separator.
std::string SafeFolderName(const std::string& name, const std::string& fallback) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return fallback;
  return name;
}

// XDG_DESKTOP_DIR="$HOME/Desktop" style line of user-dirs.dirs; empty when absent.
std::string DesktopFromUserDirs(const std::string& configHome, const std::string& home) {
  std::ifstream in(configHome + "/user-dirs.dirs");
  std::string line;
  const std::string prefix = "XDG_DESKTOP_DIR=";
  // A missing file ends the loop at once and gives the empty result. A line whose value is not
  // absolute is passed over, so the first absolute one wins.
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With home "/home/u", "$HOME/Desktop" becomes "/home/u/Desktop".
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return std::string();
}

void MakeFolder(const std::string& path, mode_t mode) {
  struct stat info;
  // Whatever already exists at the path keeps its mode, since chmod runs only after a successful
  // mkdir.
  if (stat(path.c_str(), &info) == 0) return;
  if (mkdir(path.c_str(), mode) == 0) chmod(path.c_str(), mode);  // not narrowed by umask
}

// Creates every missing ancestor of path (0700) and then path itself.
void MakeFolderTree(const std::string& path, mode_t mode) {
  // The search starts at 1 to skip the root slash: "/a/b/c" makes "/a" and "/a/b" here, and
  // "/a/b/c" after the loop.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    MakeFolder(path.substr(0, slash), 0700);
  MakeFolder(path, mode);
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return WithoutTrailingSlash(home);
  struct passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return WithoutTrailingSlash(entry->pw_dir);
  return "/tmp";
}

TFolderNames ChooseFolderNames(const std::string& bundleName) {
  // Any non-empty value switches this on, even "0".
  bool fixDirs = TConfig::GetConfig("mac_fix_common_and_user_dirs", "").length() > 0;
  std::string gameName = TConfig::GetConfig(TConfig::kGameName, "").c_str();
  std::string publisher = TConfig::GetConfig(TConfig::kPublisherName, "").c_str();
  TFolderNames names;
  names.application = SafeFolderName(fixDirs ? gameName : "", bundleName);
  // The fallback is returned unchecked, so a second pass vets the bundle name itself: ".." ends up
  // as "vodad".
  names.application = SafeFolderName(names.application, "vodad");
  names.publisher = SafeFolderName(fixDirs ? publisher : "", kDefaultPublisher);
  return names;
}

TUserFolders DeriveUserFolders(const TFolderNames& names) {
  std::string home = HomeFolder();
  std::string dataHome = EnvFolder("XDG_DATA_HOME", home + "/.local/share");
  std::string configHome = EnvFolder("XDG_CONFIG_HOME", home + "/.config");
  std::string publisherFolder = WithoutTrailingSlash(dataHome) + "/" + names.publisher;

  // With HOME=/home/u, no XDG variables and default names, user is
  // "/home/u/.local/share/Quorlan/vodad".
  TUserFolders folders;
  folders.user = WithoutTrailingSlash(publisherFolder + "/" + names.application);
  folders.common = WithoutTrailingSlash(publisherFolder + "/Common/" + names.application);
  std::string desktop = DesktopFromUserDirs(configHome, home);
  folders.desktop = WithoutTrailingSlash(desktop.empty() ? home + "/Desktop" : desktop);
  return folders;
}

void CreateUserFolders(const TUserFolders& folders) {
  // This also makes the publisher folder, as a 0700 parent, which the next call finds in place.
  MakeFolderTree(folders.user, 0755);
  MakeFolderTree(folders.common, 0755);
}

}  // namespace vodad
