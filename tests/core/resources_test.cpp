// ctest-labels: foundation
// Resolution of virtual names against a data folder built at run time: scan
// order, masks, archives, prefixes, write modes, string tables and settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "core/files/archive.h"
#include "core/base/config.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/files/settingsfile.h"
#include "core/files/stringtable.h"
#include "support/test_support.h"
#include "support/vxp_writer.h"

using namespace testsupport;

namespace {

// Builds one table row with the label in the first cell and its text in the second. Nothing is
// escaped, so neither argument may contain markup characters.
std::string Row(const std::string& label, const std::string& text) {
  return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
         "</Data></Cell></Row>\n";
}

std::string Sheet(const std::string& rows) { return "<Workbook><Worksheet><Table>\n" + rows + "</Table></Worksheet></Workbook>"; }

// Contents of a virtual name, or "<none>" when it does not open.
std::string Contents(const char* name) {
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return "<none>";
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return bytes;
}

// The file system and configuration keep their state in statics, so whatever one test scans, masks
// or configures would leak into the next. SetUp and TearDown both call this, and a test may call
// it midway to get back to the unscanned state. The working directory is left alone.
void ResetFileSystem() {
  TFile::ShutDownFileSystem();
  TFile::mIgnoredFiles.clear();
  TFlatFile::mFlatFiles.clear();
  TFile::mUserDir = str();
  TFile::mCommonDir = str();
  TFile::mDesktopDir = str();
  TFile::mAssetFolders.clear();
  TConfig::Clear();
}

// Builds a fresh tree for each test, with a game folder, a user folder and a common folder side by
// side under one temporary root. The process stands in the game folder while a test runs, but
// nothing is scanned until the test calls Scan(), so a test can change folders or configuration
// first.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    mOldCwd = cwd;
    mRoot = MakeTempDir("resources");
    ASSERT_FALSE(mRoot.empty());
    mWork = mRoot + "/Game";
    // The space in the folder name makes each user path exercise names with blanks.
    mUser = mRoot + "/Home/User Data";
    mCommon = mRoot + "/Shared/Common";

    // The same script is also a member of a.vxp and user.vxp, each with different text, so the
    // contents read back tell which source won.
    WriteFile(mWork + "/assets/Scripts/MainLoop.lua", "loose-main");
    WriteFile(mWork + "/assets/Scripts/Debug.lua", "debug");
    WriteFile(mWork + "/assets/Scripts/.svn/entries", "svn");
    WriteFile(mWork + "/assets/.svn/Top.txt", "svn");
    WriteFile(mWork + "/assets/Dev/Tool.lua", "dev");
    WriteFile(mWork + "/assets/fonts/a.mvec", "a");
    WriteFile(mWork + "/assets/fonts/b.mvec", "b");
    WriteFile(mWork + "/assets/fonts/sub/c.mvec", "c");
    // This name begins with "fonts" but is a sibling of that folder. A listing that compared bare
    // string prefixes would wrongly include it.
    WriteFile(mWork + "/assets/fonts.txt", "not in the folder");
    WriteFile(mWork + "/assets/notes.vxp.txt", "plain notes");
    WriteFile(mWork + "/assets/strings.xml", Sheet(Row("GREETING", "Hello") + Row("TITLE", "Odette") +
                                                   Row("FAREWELL", "Bye")));
    WriteFile(mWork + "/assets/settings.xml",
              "<?xml version=\"1.0\"?>\n<settings>\n  <!-- tuning -->\n  <memorymax>5</memorymax>\n"
              "  <publisher>Small  Press</publisher>\n</settings>\n");
    WriteVxp(mWork + "/assets/a.vxp", {{"Scripts/Intro.lua", "a-intro"},
                                       {"scripts/shared.lua", "a-shared"},
                                       {"scripts/mainloop.lua", "a-main"}});
    // scripts/shared.lua is in both archives, which makes the mounting order visible, while
    // Data/OnlyB.txt shows that b.vxp is mounted at all.
    WriteVxp(mWork + "/assets/b.vxp", {{"scripts/shared.lua", "b-shared"}, {"Data/OnlyB.txt", "only-b"}});
    // The mask file mixes a CRLF ending, a leading tab and trailing blanks. Masks must be trimmed
    // of all of these, or "dev" and "scripts/debug.lua" would match nothing.
    WriteFile(mWork + "/final.txt", "scripts/debug.lua\r\n\tdev  \n");
    WriteFile(mWork + "/plain.txt", "work-plain");

    // Overrides GREETING from the data folder and adds NEW, in compressed form, so the string
    // table test also covers unpacking.
    WriteFile(mUser + "/strings_extra.xml", MakeZxml(Sheet(Row("GREETING", "Hi from user") + Row("NEW", "New"))));
    WriteFile(mUser + "/Notes/Today.txt", "today");
    WriteVxp(mUser + "/user.vxp", {{"scripts/sneaky.lua", "replaced"}, {"scripts/mainloop.lua", "replaced"}});
    // Lies one level above the user folder, so "user:../outside.txt" would find a real file if the
    // prefix check let it through.
    WriteFile(mRoot + "/Home/outside.txt", "outside");
    WriteFile(mCommon + "/strings_z.xml", Sheet(Row("FAREWELL", "Common bye")));
    WriteFile(mCommon + "/common.txt", "common");

    ResetFileSystem();
    // The scan and the "::" names work from the current directory, so this has to come before any
    // Scan().
    ASSERT_EQ(chdir(mWork.c_str()), 0);
  }

  void TearDown() override {
    ResetFileSystem();
    // Step out of the tree before removing it, so that the process is not left in a deleted
    // directory and the next SetUp can still call getcwd.
    ASSERT_EQ(chdir(mOldCwd.c_str()), 0);
    RemoveTree(mRoot);
  }

  // The two start-up scans: the first before the folders are known.
  void Scan() {
    TFile::ScanForResources();
    // Set between the scans, so the user and common folders can only be picked up by the second
    // one.
    TFile::mUserDir = mUser.c_str();
    TFile::mCommonDir = mCommon.c_str();
    TFile::ScanForResources();
  }

  std::string mOldCwd, mRoot, mWork, mUser, mCommon;
};

TEST_F(ResourcesTest, EveryNameOpensTheFileThePrecedenceRulesPick) {
  Scan();
  struct Case {
    const char* name;
    const char* expected;
  } const cases[] = {
      // loose files win over archive members; names ignore case
      {"Scripts/MainLoop.lua", "loose-main"},
      {"scripts/mainloop.lua", "loose-main"},
      {"assets/scripts/MAINLOOP.lua", "loose-main"},
      {"assets\\scripts/mainloop.lua", "loose-main"},
      // archive members; the later archive in name order wins
      {"scripts/intro.lua", "a-intro"},
      {"Scripts/Shared.lua", "b-shared"},
      {"data/onlyb.txt", "only-b"},
      // a name containing ".vxp" that is no archive stays a plain file
      {"notes.vxp.txt", "plain notes"},
      // masks from final.txt, a masked folder hides its tree; .svn is not scanned
      {"scripts/debug.lua", "<none>"},
      {"dev/tool.lua", "<none>"},
      {"scripts/.svn/entries", "<none>"},
      {".svn/top.txt", "<none>"},
      // plain names come only from the data folder; "::" reaches the working folder
      {"plain.txt", "<none>"},
      {"::plain.txt", "work-plain"},
      {"::PLAIN.txt", "<none>"},
      {"::assets/Scripts/MainLoop.lua", "loose-main"},
      // user and common folders keep the spelling of their paths
      {"user:notes/today.txt", "today"},
      {"USER:Notes/Today.txt", "today"},
      {"common:common.txt", "common"},
      // archives of the user folder are not mounted
      {"scripts/sneaky.lua", "<none>"},
      // names under a folder prefix never leave the folder
      {"user:../outside.txt", "<none>"},
      {"user:Notes/../../outside.txt", "<none>"},
      {"user:/etc/hostname", "<none>"},
      {"desktop:anything.txt", "<none>"},
  };
  // The name is streamed into the message because the cases share one line of code and a failure
  // would otherwise not say which one broke.
  for (const Case& c : cases) EXPECT_EQ(Contents(c.name), c.expected) << c.name;
  // the user folder's archive is an ordinary file there
  EXPECT_EQ(Contents("user:user.vxp").substr(0, 4), "VXPK");
}

TEST_F(ResourcesTest, FolderListingStaysInsideTheFolder) {
  Scan();
  auto list = [](const char* folder, bool recursive) {
    std::vector<std::string> keys;
    // An empty cursor starts the walk. Each successful call replaces it with the next key, which
    // is both the result and the position for the following call.
    str cursor;
    while (TFile::GetNextFile(folder, &cursor, recursive)) keys.push_back(cursor.c_str());
    return keys;
  };
  // Keys come back lower-cased and sorted whatever case the folder was asked for in. Without
  // recursion fonts/sub/c.mvec is left out, and fonts.txt appears in neither listing.
  EXPECT_EQ(list("Fonts", false), (std::vector<std::string>{"fonts/a.mvec", "fonts/b.mvec"}));
  EXPECT_EQ(list("fonts", true), (std::vector<std::string>{"fonts/a.mvec", "fonts/b.mvec", "fonts/sub/c.mvec"}));
  // Notes/Today.txt is missing because it lies in a subfolder. The archive is listed as a file,
  // not by its members.
  EXPECT_EQ(list("user:", false), (std::vector<std::string>{"user:strings_extra.xml", "user:user.vxp"}));
  EXPECT_TRUE(list("nothing", true).empty());
}

TEST_F(ResourcesTest, BuiltAssetFoldersFillGapsAndTheDataFolderWins) {
  std::string built = mRoot + "/Build/assets";
  WriteFile(built + "/Fonts/Default.mvec", "built-default");
  // This name exists in the data folder too, with the text "a", so it shows which side wins.
  // Default.mvec exists only here and shows the gap being filled.
  WriteFile(built + "/fonts/a.mvec", "built-a");
  WriteVxp(built + "/built.vxp", {{"scripts/frombuild.lua", "member"}});
  // Must come after SetUp, whose reset empties the list, and before Scan(), which reads it.
  TFile::mAssetFolders.push_back(built.c_str());
  Scan();
  EXPECT_EQ(Contents("fonts/default.mvec"), "built-default");
  EXPECT_EQ(Contents("fonts/a.mvec"), "a");
  // Only the data folder's archives are mounted.
  EXPECT_EQ(Contents("scripts/frombuild.lua"), "<none>");
}

TEST_F(ResourcesTest, ActiveXKeepsUserFilesOutOfTheScanButNotOutOfReach) {
  // Set before Scan(), since it changes what the scan records. With no recorded spelling for user
  // files, a name has to match the case on disk to open.
  TPlatform::SetConfig("activex", "1");
  Scan();
  str cursor;
  EXPECT_FALSE(TFile::GetNextFile("user:", &cursor, true));
  EXPECT_EQ(Contents("user:notes/today.txt"), "<none>");  // lower-cased path does not exist
  EXPECT_EQ(Contents("user:Notes/Today.txt"), "today");
}

TEST_F(ResourcesTest, MaskTextClearsWithDashStar) {
  // Masks are split at blanks and stored in lower case. The result is false for this text, which
  // only adds, and true below for the text holding "-*".
  EXPECT_FALSE(TFile::InternalAddFileMask("A.txt b.txt", true));
  EXPECT_EQ(TFile::mIgnoredFiles, (std::set<str>{"a.txt", "b.txt"}));
  // Entries apply from left to right: x.txt joins a.txt and b.txt, "-*" drops all three, and c.txt
  // is added to the empty set.
  EXPECT_TRUE(TFile::InternalAddFileMask("x.txt -* c.txt", true));
  EXPECT_EQ(TFile::mIgnoredFiles, (std::set<str>{"c.txt"}));
  // Passing false removes the mask instead of adding it, again without regard to case.
  TFile::InternalAddFileMask("C.TXT", false);
  EXPECT_TRUE(TFile::mIgnoredFiles.empty());
}

TEST_F(ResourcesTest, WriteModesCreateFoldersBelowTheUserFolder) {
  TFile::mUserDir = mUser.c_str();
  TFile file;
  // Neither the folders nor the file exist yet, so the read fails, while the write that follows
  // creates Saves and Slot1 on the way.
  EXPECT_FALSE(file.Open("user:Saves/Slot1/game.dat", kFileReadBinary));
  ASSERT_TRUE(file.Open("user:Saves/Slot1/game.dat", kFileWrite));
  EXPECT_EQ(file.Write("saved", 5), 5u);
  file.Close();
  EXPECT_EQ(ReadFile(mUser + "/Saves/Slot1/game.dat"), "saved");
  // Appending under another spelling must reach the file just written. If it created a second
  // file, the check below would read "saved" without "+more".
  ASSERT_TRUE(file.Open("user:saves/slot1/GAME.dat", kFileAppend));  // the name is remembered
  file.Write("+more", 5);
  file.Close();
  EXPECT_EQ(Contents("user:Saves/Slot1/game.dat"), "saved+more");
  EXPECT_FALSE(file.Open("user:../escape.dat", kFileWrite));
}

// Root ignores file modes, so the check runs in a child that obeys them.
TEST_F(ResourcesTest, AReadOnlyUserFileOpensForReadingButNotForWriting) {
  TFile::mUserDir = mUser.c_str();
  TFile::mCommonDir = mCommon.c_str();
  // Removing the tree later still works, because deleting a file needs write permission on its
  // folder, not on the file.
  ASSERT_EQ(chmod((mUser + "/Notes/Today.txt").c_str(), 0444), 0);
  ASSERT_EQ(chmod((mCommon + "/strings_z.xml").c_str(), 0444), 0);
  // The child reports through its exit code, one bit for each failed check, so 20 would mean that
  // reading failed (4) and writing was allowed (16). Code 2 means the child could not be made to
  // obey file modes. It leaves through _exit, so the parent's exit handlers do not run in it.
  EXPECT_EXIT(
      {
        if (!ObeyFileModes(mUser + "/Notes/Today.txt")) _exit(2);
        int failures = 0;
        if (Contents("user:Notes/Today.txt") != "today") failures |= 4;
        if (!TFile::Exists("common:strings_z.xml")) failures |= 8;
        TFile file;
        if (file.Open("user:Notes/Today.txt", kFileWrite)) failures |= 16;
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ResourcesTest, StringTablesMergeDataUserAndCommonFiles) {
  Scan();
  TStringTable table;
  // TITLE exists only in the data folder's table, GREETING is replaced by the user file and
  // FAREWELL by the common file, so each lookup below proves one source was merged.
  EXPECT_TRUE(LoadStartupStringTables(table));
  EXPECT_STREQ(table.GetString("GREETING").c_str(), "Hi from user");  // compressed user file
  EXPECT_STREQ(table.GetString("NEW").c_str(), "New");
  EXPECT_STREQ(table.GetString("FAREWELL").c_str(), "Common bye");
  EXPECT_STREQ(table.GetString("TITLE").c_str(), "Odette");

  // The files are still on disk, but without a scan and without folders none is found. Loading
  // then reports false, and a lookup gives the "#####" placeholder.
  ResetFileSystem();
  TStringTable empty;
  EXPECT_FALSE(LoadStartupStringTables(empty));
  EXPECT_STREQ(empty.GetString("TITLE").c_str(), "#####");
}

TEST_F(ResourcesTest, SettingsFileSetsConfigurationKeys) {
  // A value set beforehand shows that the settings file replaces existing keys and does not only
  // fill in missing ones.
  TPlatform::SetConfig("memorymax", "100000000");
  ApplySettingsXml();
  EXPECT_STREQ(TPlatform::GetConfig("memorymax", "").c_str(), "5");
  // The file has two spaces between the words, and the run is reduced to one.
  EXPECT_STREQ(TPlatform::GetConfig("publisher", "").c_str(), "Small Press");
  // The comment in the file must not be taken for an element named "!--".
  EXPECT_STREQ(TPlatform::GetConfig("!--", "unset").c_str(), "unset");

  // Start from an empty map, so that a single key written by either of the next two calls would
  // show.
  TConfig::Clear();
  ApplySettingsXml("::assets/missing.xml");
  // This file is well formed, but its root is "config" and not "settings", so its memorymax must
  // be ignored.
  WriteFile(mWork + "/other.xml", "<config><memorymax>1</memorymax></config>");
  ApplySettingsXml("::other.xml");
  EXPECT_TRUE(TConfig::mConfigMap.empty());
}

}  // namespace
