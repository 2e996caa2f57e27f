/*
 * Runs a separate command-line program to store and list profile keys, and reads its text listing
 * back into maps. Each Seed or Dump is one run through RunCommand, which leaves the program's
 * error text in mErrors. A listing goes through ParseProfileDump into one map for the globals and
 * one for each profile, and lookups pick their map through Values.
 */
#include "support/profile_tool.h"

#include <sstream>

#include "support/program_run.h"
#include "support/test_support.h"

namespace testsupport {

// A negative user means the globals; a number past the last profile gives null, which Get and Has
// treat as an absent key.
const std::map<std::string, std::string>* TProfileDump::Values(int user) const {
  if (user < 0) return &globals;
  return size_t(user) < profiles.size() ? &profiles[size_t(user)] : nullptr;
}

std::string TProfileDump::Get(const std::string& key, int user, const std::string& fallback) const {
  const auto* values = Values(user);
  // Without a map the iterator is only a placeholder: the return line tests values first and never
  // compares it.
  auto found = values ? values->find(key) : std::map<std::string, std::string>::const_iterator();
  return values && found != values->end() ? found->second : fallback;
}

bool TProfileDump::Has(const std::string& key, int user) const {
  const auto* values = Values(user);
  return values && values->count(key) > 0;
}

std::string TProfileTool::ToolPath() { return BuildPath("odette-profile"); }

bool TProfileTool::Seed(const std::vector<TProfileSet>& sets) {
  std::vector<std::string> argv = {ToolPath(), "--data", mData, "--user-folder", mUserFolder};
  for (const TProfileSet& set : sets) {
    // Each --user directly follows the --set it goes with; a global key has none.
    argv.insert(argv.end(), {"--set", set.key + "=" + set.value});
    if (set.user >= 0) argv.insert(argv.end(), {"--user", std::to_string(set.user)});
  }
  std::string out;
  return RunCommand(argv, &out, &mErrors) == 0;
}

std::optional<TProfileDump> TProfileTool::Dump() {
  std::string out;
  if (RunCommand({ToolPath(), "--data", mData, "--user-folder", mUserFolder, "--dump"}, &out, &mErrors) != 0)
    return std::nullopt;
  return ParseProfileDump(out);
}

std::optional<TProfileDump> ParseProfileDump(const std::string& listing) {
  TProfileDump dump;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string scope, pair;
    int user = -1;
    words >> scope;
    if (scope == "users" && words >> dump.users) {
      dump.profiles.resize(size_t(dump.users));
      continue;
    }
    // A user line needs the users line before it: dump.users is 0 until then, so every number is
    // refused.
    if (scope == "user" && !(words >> user && user >= 0 && user < dump.users)) return std::nullopt;
    if (scope != "global" && scope != "user") return std::nullopt;
    std::getline(words >> std::ws, pair);
    // The first '=' splits the pair, so "a=b=c" is key "a" with value "b=c".
    size_t equals = pair.find('=');
    if (equals == std::string::npos) return std::nullopt;
    auto& values = user < 0 ? dump.globals : dump.profiles[size_t(user)];
    values[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  return dump;
}

}  // namespace testsupport
