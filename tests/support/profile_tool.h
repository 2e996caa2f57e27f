#pragma once
// The player profile of an end-to-end run, seeded before and read after it
// through the build's odette-profile tool (tools/src/profile), which opens
// the preferences database with the game's own key.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct TProfileDump {
  int users = 0;
  std::map<std::string, std::string> globals;
  std::vector<std::map<std::string, std::string>> profiles;  // by profile number

  // A global key (user -1) or a key of profile user; fallback when absent.
  std::string Get(const std::string& key, int user = -1, const std::string& fallback = "") const;
  bool Has(const std::string& key, int user = -1) const;

 private:
  const std::map<std::string, std::string>* Values(int user) const;
};

struct TProfileSet {
  std::string key;
  std::string value;
  int user = -1;  // -1: global
};

class TProfileTool {
 public:
  TProfileTool(std::string dataFolder, std::string userFolder)
      : mData(std::move(dataFolder)), mUserFolder(std::move(userFolder)) {}

  static std::string ToolPath();
  // Writes the keys; false (with the tool's errors in Errors()) on failure.
  bool Seed(const std::vector<TProfileSet>& sets);
  // Every key; nothing when the tool fails.
  std::optional<TProfileDump> Dump();
  const std::string& Errors() const { return mErrors; }

 private:
  std::string mData;
  std::string mUserFolder;
  std::string mErrors;
};

// The tool's listing read back; nothing for a line it cannot read.
std::optional<TProfileDump> ParseProfileDump(const std::string& listing);

}  // namespace testsupport
