#pragma once
// Where the engine keeps per-user data on Linux, following the XDG base
// directory rules: nothing is ever made world-writable.
#include <string>

namespace vodad {

struct TFolderNames {
  std::string application;  // the game's own folder name
  std::string publisher;    // the publisher's folder name
};

struct TUserFolders {
  std::string user;     // $XDG_DATA_HOME/<publisher>/<application>
  std::string common;   // $XDG_DATA_HOME/<publisher>/Common/<application>
  std::string desktop;  // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
};

// Folder names from the configuration: "gamename" and "publisher" count only
// when "mac_fix_common_and_user_dirs" is set too.
TFolderNames ChooseFolderNames(const std::string& bundleName);

// Derives the three folders from the environment (HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME) without touching the disk, apart from reading user-dirs.dirs.
TUserFolders DeriveUserFolders(const TFolderNames& names);

// Creates the user and common folders (0755, missing parents 0700).
// Failures are not reported; the paths stay in use.
void CreateUserFolders(const TUserFolders& folders);

// The user's home folder: HOME, else the password database.
std::string HomeFolder();

}  // namespace vodad
