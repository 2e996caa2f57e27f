#pragma once
// The end-to-end fixture of the mini-game screens played on their sample
// levels: a player in chapter 1 whose saved game is the level, the sample
// levels' file changed for a test, the way from the main menu into the
// level, and readers of the log and the saved profile.
#include <string>
#include <utility>
#include <vector>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace e2etest {

class MiniGameTest : public testsupport::TGameTest {
 protected:
  // The levels file (under the assets) that ChangeLevels edits.
  explicit MiniGameTest(std::string levels) : mLevels(std::move(levels)) {}

  // A player in chapter 1 whose saved game is the level, with more keys.
  void Prepare(const std::string& level, const std::vector<testsupport::TProfileSet>& more = {}) {
    std::vector<testsupport::TProfileSet> sets = {{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0},
                                                  {"curchapter", "1", 0}};
    sets.insert(sets.end(), more.begin(), more.end());
    ASSERT_TRUE(SeedProfile(sets));
  }
  // Changes a sample level's table: text of the levels file replaced.
  void ChangeLevels(const std::string& from, const std::string& to) {
    std::string levels = testsupport::ReadFile(Asset(mLevels));
    size_t at = levels.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    levels.replace(at, from.size(), to);
    ASSERT_TRUE(testsupport::WriteFile(Asset(mLevels), levels));
  }
  // From the main menu into the saved level, once its view has loaded.
  testsupport::TInputScript Play(const std::string& view) {
    testsupport::TInputScript input = Input();
    input.Until("STATE MainMenuScreenTime=1").Wait(200).Click(kMenuPlay.x, kMenuPlay.y).Until(view + ": loaded");
    input.Wait(300);
    return input;
  }
  std::vector<std::string> Lines() { return LogLines(Run().Err()); }
  std::string Saved(const std::string& key) {
    auto dump = ReadProfile();
    return dump ? dump->Get(key, 0, "-") : "no profile";
  }
  // The last value written to the key before the line ("" before none, or
  // for no line).
  static std::string ValueBefore(const std::vector<std::string>& lines, const std::string& key, int line) {
    if (line < 0 || line > int(lines.size())) return "";
    std::vector<std::string> values = StateWrites(std::vector<std::string>(lines.begin(), lines.begin() + line), key);
    return values.empty() ? "" : values.back();
  }

 private:
  std::string mLevels;
};

}  // namespace e2etest
