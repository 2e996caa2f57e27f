// ctest-labels: tooling
// The profile tool (odette-profile) seeds and lists the preferences database
// of a data folder and a user folder with the key the game would use.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/files/file.h"
#include "core/files/prefsdb.h"
#include "core/platform/platform.h"
#include "game/app/venturn.h"
#include "support/profile_tool.h"
#include "support/program_run.h"
#include "support/test_support.h"

namespace {

using testsupport::TProfileDump;
using testsupport::TProfileTool;

// Gives each test a fresh folder with a data folder in it. The user folder is only named, not
// created, so a test can check that nothing has been written there.
class ProfileToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDir = testsupport::MakeTempDir("profile");
    ASSERT_FALSE(mDir.empty());
    // The file's text does not matter; it is there so that data/assets exists.
    testsupport::WriteFile(mDir + "/data/assets/readme.txt", "a data folder");
  }
  void TearDown() override {
    // The folder of a failed test stays on disk, with the database the tool wrote.
    if (!HasFailure()) testsupport::RemoveTree(mDir);
  }
  // Each call makes a new tool object on the same two folders, so what one call seeds reaches the
  // next through the files.
  TProfileTool Tool() const { return TProfileTool(mDir + "/data", mDir + "/user"); }
  // The tool's exit status and its error stream.
  int RunTool(std::vector<std::string> args, std::string* err) {
    // The arguments are taken by value, so putting the program's path in front changes only this
    // copy.
    args.insert(args.begin(), TProfileTool::ToolPath());
    std::string out;
    return testsupport::RunCommand(args, &out, err);
  }

  std::string mDir;
};

TEST_F(ProfileToolTest, SeedsGlobalAndProfileKeysThatTheGameReadsAndListsThemAll) {
  TProfileTool tool = Tool();
  // A listing of nothing creates nothing.
  ASSERT_TRUE(tool.Dump()) << tool.Errors();
  EXPECT_EQ(tool.Dump()->users, 0);
  EXPECT_FALSE(std::filesystem::exists(mDir + "/user/prefsdb.dat"));
  // A third value names the profile; entries without one are global. The second Seed() adds to the
  // first, as "name" is still there in the dump below.
  ASSERT_TRUE(tool.Seed({{"curgame", "hog_01"}, {"curuser", "1"}, {"name", "Ann", 1}, {"note", "two\nlines", 1}}))
      << tool.Errors();
  ASSERT_TRUE(tool.Seed({{"soundlevel", "750", 1}}));
  std::optional<TProfileDump> dump = tool.Dump();
  ASSERT_TRUE(dump) << tool.Errors();
  // Profile 1 makes profile 0 too, empty.
  EXPECT_EQ(dump->users, 2);
  EXPECT_EQ(dump->globals, (std::map<std::string, std::string>{{"curgame", "hog_01"}, {"curuser", "1"}}));
  EXPECT_TRUE(dump->profiles[0].empty());
  EXPECT_EQ(dump->Get("name", 1), "Ann");
  EXPECT_EQ(dump->Get("soundlevel", 1), "750");
  // The dump writes a newline as \x0A, so a value with two lines stays on one line of the listing.
  EXPECT_EQ(dump->Get("note", 1), "two\\x0Alines");
  EXPECT_FALSE(dump->Has("name"));

  // The game's own key reads what the tool wrote.
  TFile::mUserDir = (mDir + "/user").c_str();
  VenturnInit();
  {
    // The inner block closes the database before the configuration and the user folder are reset
    // below.
    TPrefsDB db(false);
    EXPECT_EQ(db.GetStr("curgame", "", TPrefsDB::kGlobals), "hog_01");
    EXPECT_EQ(db.GetInt("soundlevel", 0, 1), 750);
  }
  // Both settings are static and shared by the whole test process, so they are put back for the
  // tests that follow.
  TConfig::Clear();
  TFile::mUserDir = "";
}

TEST_F(ProfileToolTest, TakesTheKeyFromTheDataSettingsAsTheGameDoes) {
  // Seeded before settings.xml exists, so this value is written under the built-in key.
  ASSERT_TRUE(Tool().Seed({{"curgame", "map_02"}}));
  testsupport::WriteFile(mDir + "/data/assets/settings.xml",
                         "<settings><encryptionkey>ZyxwvUtsrqpO</encryptionkey></settings>");
  // Under the data's own key the value written under the built-in one is
  // not what was seeded.
  std::optional<TProfileDump> dump = Tool().Dump();
  // Reading under another key still yields a dump; only the value differs. After a new Seed()
  // under the data's key the value reads back correctly.
  ASSERT_TRUE(dump);
  EXPECT_NE(dump->Get("curgame"), "map_02");
  ASSERT_TRUE(Tool().Seed({{"curgame", "map_03"}}));
  EXPECT_EQ(Tool().Dump()->Get("curgame"), "map_03");
}

// Status 2 stands for a wrong command line and 1 for a data folder that is not there. Each --user
// must follow a --set of its own, so a second one in a row is refused, and 65 is the first number
// past the allowed range.
TEST_F(ProfileToolTest, RefusesWrongArgumentsWithItsUsage) {
  std::string data = mDir + "/data", user = mDir + "/user";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  } const cases[] = {
      {{"--user-folder", user}, 2, "--data and --user-folder are needed"},
      {{"--data", data, "--user-folder", user, "--user", "0"}, 2, "--user names the profile of the --set before it"},
      {{"--data", data, "--user-folder", user, "--set", "a=1", "--user", "0", "--user", "1"}, 2, "--user names"},
      {{"--data", data, "--user-folder", user, "--set", "a=1", "--user", "65"}, 2, "from 0 to 64"},
      {{"--data", data, "--user-folder", user, "--set", "a=1", "--user", "x"}, 2, "from 0 to 64"},
      {{"--data", data, "--user-folder", user, "--set", "novalue"}, 2, "KEY=VALUE"},
      {{"--data", data, "--user-folder", user, "--set", "=1"}, 2, "KEY=VALUE"},
      {{"--data", data, "--user-folder", user, "--wipe"}, 2, "unknown or incomplete argument"},
      {{"--data", data, "--user-folder"}, 2, "unknown or incomplete argument"},
      {{"--data", mDir + "/nothing", "--user-folder", user}, 1, "no data folder"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(RunTool(c.args, &err), c.status) << c.says;
    // Only a part of the message has to match, so the usage text around it can change.
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // Nothing was written by any of them.
  EXPECT_EQ(testsupport::ReadFile(user + "/prefsdb.dat"), "");
}

TEST_F(ProfileToolTest, HelpPrintsTheUsageAndSucceedsWhateverElseIsGiven) {
  // The first list spells out its type because the loop takes the element type from it; the bare
  // braces after it could not supply one.
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"-h"}, {"--data", "x", "--help"}}) {
    args.insert(args.begin(), TProfileTool::ToolPath());
    std::string out, err;
    // After the insertion args[0] is the tool's path, so args[1] is the first real argument. The
    // third case lacks --user-folder and still succeeds, because help goes before the check for
    // needed arguments.
    EXPECT_EQ(testsupport::RunCommand(args, &out, &err), 0) << args[1];
    EXPECT_EQ(out.rfind("usage: odette-profile --data DIR --user-folder DIR", 0), 0u) << out;
    EXPECT_NE(out.find("--user N"), std::string::npos) << out;
    EXPECT_EQ(err, "");
  }
}

}  // namespace
