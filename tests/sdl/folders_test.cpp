// ctest-labels: foundation
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/base/config.h"
#include "core/platform/platform.h"
#include "sdl/folders.h"
#include "support/test_support.h"

namespace {

// Runs each test with HOME in a fresh temporary folder and both XDG variables unset, so the
// results do not depend on the user's own folders. The environment and TConfig are shared by the
// whole process, so both are put right again afterwards.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TConfig::Clear();
    mHome = testsupport::MakeTempDir("folders");
    // Saving has to come before the changes below, or TearDown would restore the test's values.
    Save("HOME");
    Save("XDG_DATA_HOME");
    Save("XDG_CONFIG_HOME");
    setenv("HOME", mHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (auto& [name, value] : mSaved) {
      if (value.first)
        setenv(name.c_str(), value.second.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    testsupport::RemoveTree(mHome);
    TConfig::Clear();
  }
  void Save(const char* name) {
    const char* v = std::getenv(name);
    // The flag tells an unset variable from one set to an empty string; TearDown unsets the first
    // and sets the second.
    mSaved.push_back({name, {v != nullptr, v ? v : ""}});
  }
  static unsigned Mode(const std::string& path) {
    struct stat info;
    // The mask keeps the permission bits and drops the file type. 0xFFFF lies above 07777, so a
    // missing path cannot pass for a real mode.
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xFFFF;
  }

  std::string mHome;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> mSaved;
};

TEST_F(FoldersTest, NamesFromConfigurationOnlyWithTheFixSwitch) {
  struct Case {
    const char* publisher;
    const char* game;
    // Null leaves the switch unset.
    const char* fix;
    const char* wantPublisher;
    const char* wantApplication;
  };
  const Case cases[] = {
      {"Acme", "mygame", nullptr, "Quorlan", "bundle"},
      {"Acme", "mygame", "1", "Acme", "mygame"},
      {"", "", "1", "Quorlan", "bundle"},
      // Names that would leave their parent folder fall back.
      {"..", "a/b", "1", "Quorlan", "bundle"},
  };
  for (const Case& c : cases) {
    // Without this, names or a switch from the row before would still apply.
    TConfig::Clear();
    TPlatform::SetConfig(TPlatform::kPublisherName, c.publisher);
    TPlatform::SetConfig(TPlatform::kGameName, c.game);
    if (c.fix) TPlatform::SetConfig("mac_fix_common_and_user_dirs", c.fix);
    vodad::TFolderNames names = vodad::ChooseFolderNames("bundle");
    EXPECT_EQ(names.publisher, c.wantPublisher) << c.publisher;
    EXPECT_EQ(names.application, c.wantApplication) << c.game;
  }
}

TEST_F(FoldersTest, DerivesFromTheXdgBaseFolders) {
  vodad::TFolderNames names{"game", "Pub"};
  // The user folder is base, publisher, application; the shared one puts "Common" between the last
  // two.
  vodad::TUserFolders f = vodad::DeriveUserFolders(names);
  EXPECT_EQ(f.user, mHome + "/.local/share/Pub/game");
  EXPECT_EQ(f.common, mHome + "/.local/share/Pub/Common/game");
  EXPECT_EQ(f.desktop, mHome + "/Desktop");

  // The trailing slash must not show up doubled in the result.
  setenv("XDG_DATA_HOME", (mHome + "/data/").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (mHome + "/conf").c_str(), 1);
  // The desktop entry is picked out from among other lines, its $HOME is expanded and its final
  // slash dropped.
  testsupport::WriteFile(mHome + "/conf/user-dirs.dirs",
                         "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch/\"\n");
  // Variables and file are read afresh by each call, so the changes take effect without any reset.
  f = vodad::DeriveUserFolders(names);
  EXPECT_EQ(f.user, mHome + "/data/Pub/game");
  EXPECT_EQ(f.desktop, mHome + "/Schreibtisch");

  // A relative XDG value is invalid and ignored.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(vodad::DeriveUserFolders(names).user, mHome + "/.local/share/Pub/game");
}

TEST_F(FoldersTest, CreatedFoldersAreNeverWorldWritable) {
  // With no umask to take bits away, the modes seen are those the code asks for. The umask belongs
  // to the process, so it is restored before the checks.
  mode_t old = umask(0);
  vodad::TUserFolders f = vodad::DeriveUserFolders({"game", "Pub"});
  vodad::CreateUserFolders(f);
  umask(old);
  EXPECT_EQ(Mode(f.user), 0755u);
  EXPECT_EQ(Mode(f.common), 0755u);
  EXPECT_EQ(Mode(mHome + "/.local"), 0700u);
  // A strict umask does not narrow them either.
  old = umask(077);
  // A new application name is needed: the folder made above already exists with mode 0755 and
  // would prove nothing. Under this umask a plain mkdir could give at most 0700.
  f = vodad::DeriveUserFolders({"other", "Pub"});
  vodad::CreateUserFolders(f);
  umask(old);
  EXPECT_EQ(Mode(f.user), 0755u);
}

}  // namespace
