// odette-profile: seeds and lists the player profile of a data folder and a
// user folder, in the preferences database the game keeps there
// ("user:prefsdb.dat"), with the key the game itself would use: the game's
// start-up values, then the data folder's "assets/settings.xml".
//
//   odette-profile --data DIR --user-folder DIR [--set KEY=VALUE [--user N]]... [--dump]
//   odette-profile --help
//
// A --set writes a global key, or with the --user that follows it a key of
// profile N. With no --set, or with --dump, every key is listed afterwards:
//   users N
//   global KEY=VALUE
//   user N KEY=VALUE
// keys in order, control characters written as \xNN. A listing alone never
// writes (nor creates) the database.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/files/prefsdb.h"
#include "core/files/settingsfile.h"
#include "game/app/venturn.h"

namespace {

struct TSet {
  std::string key;
  std::string value;
  int user = TPrefsDB::kGlobals;
};

struct TOptions {
  std::string data;
  std::string userFolder;
  std::vector<TSet> sets;
  bool dump = false;
};

constexpr int kUsage = 2;
constexpr const char* kUsageLine =
    "usage: odette-profile --data DIR --user-folder DIR [--set KEY=VALUE [--user N]]... [--dump]\n";

int Usage(const char* why) {
  std::fprintf(stderr, "odette-profile: %s\n%s", why, kUsageLine);
  return kUsage;
}

int Help() {
  std::printf("%s"
              "Seeds and lists the game's player profile (user:prefsdb.dat) of a data folder and a user\n"
              "folder, with the key the game itself uses.\n"
              "  --data DIR          the data folder (the one holding assets/)\n"
              "  --user-folder DIR   the user folder, as $XDG_DATA_HOME/Quorlan/odette-hollis is the game's\n"
              "  --set KEY=VALUE     writes a global key\n"
              "  --user N            makes the --set before it a key of profile N (0 to 64)\n"
              "  --dump              lists every key afterwards (the default without --set)\n"
              "  --help              this text\n",
              kUsageLine);
  return EXIT_SUCCESS;
}

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

bool ReadUser(const char* text, int* user) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > TPrefsDB::kMaxNewProfile) return false;
  *user = int(value);
  return true;
}

// Parses the command line; a message when it is wrong.
const char* ReadOptions(int argc, char** argv, TOptions* options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--dump") {
      options->dump = true;
    } else if (arg == "--data" && hasValue) {
      options->data = argv[++i];
    } else if (arg == "--user-folder" && hasValue) {
      options->userFolder = argv[++i];
    } else if (arg == "--set" && hasValue) {
      std::string pair = argv[++i];
      size_t equals = pair.find('=');
      if (equals == 0 || equals == std::string::npos) return "--set needs KEY=VALUE";
      options->sets.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
    } else if (arg == "--user" && hasValue) {
      if (options->sets.empty() || options->sets.back().user != TPrefsDB::kGlobals)
        return "--user names the profile of the --set before it";
      if (!ReadUser(argv[++i], &options->sets.back().user)) return "--user needs a profile number from 0 to 64";
    } else {
      return "unknown or incomplete argument";
    }
  }
  if (options->data.empty() || options->userFolder.empty()) return "--data and --user-folder are needed";
  return nullptr;
}

// The game's configuration, as the game has it when it opens the profile.
bool EnterDataFolder(const TOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(options.userFolder, error);
  std::string userFolder = std::filesystem::absolute(options.userFolder, error).string();
  if (chdir(options.data.c_str()) != 0) {
    std::fprintf(stderr, "odette-profile: no data folder %s\n", options.data.c_str());
    return false;
  }
  VenturnInit();
  TFile::mUserDir = userFolder.c_str();
  TFile::ScanForResources();
  ApplySettingsXml();
  if (TConfig::GetConfig(TConfig::kEncryptionKey, "").length() == 0) {
    std::fprintf(stderr, "odette-profile: the game has no encryption key; its profile cannot be read\n");
    return false;
  }
  return true;
}

void PrintValues(TPrefsDB& db, int user) {
  for (const str& key : db.GetKeys(user)) {
    std::string value = LogSafe(db.GetStr(key, "", user).c_str());
    if (user == TPrefsDB::kGlobals)
      std::printf("global %s=%s\n", LogSafe(key.c_str()).c_str(), value.c_str());
    else
      std::printf("user %d %s=%s\n", user, LogSafe(key.c_str()).c_str(), value.c_str());
  }
}

void Dump(TPrefsDB& db) {
  int users = db.GetNumUsers();
  std::printf("users %d\n", users);
  PrintValues(db, TPrefsDB::kGlobals);
  for (int user = 0; user < users; ++user) PrintValues(db, user);
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) return Help();
  TOptions options;
  if (const char* wrong = ReadOptions(argc, argv, &options)) return Usage(wrong);
  if (!EnterDataFolder(options)) return EXIT_FAILURE;
  {
    // A listing alone reads the file as it is and never writes it.
    TPrefsDB db(!options.sets.empty());
    for (const TSet& set : options.sets) db.SetStr(set.key.c_str(), set.value.c_str(), set.user, false);
    if (!options.sets.empty()) db.SavePrefs();
    if (options.dump || options.sets.empty()) Dump(db);
  }
  TConfig::Clear();
  TFile::ShutDownFileSystem();
  return EXIT_SUCCESS;
}
