// ctest-labels: foundation
// The file back ends (disk, memory block, archive member) behind TFile and the
// vx_ stream functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/files/archive.h"
#include "core/files/file.h"
#include "core/files/memfile.h"
#include "support/test_support.h"
#include "support/vxp_writer.h"

using namespace testsupport;

namespace {

// Holds the three cases a line reader must tell apart: a carriage return with a line feed, a line
// feed alone, and a last line with no end. That is 13 bytes; the array's own terminating zero is
// left out wherever its size is used.
const char kLines[] = "one\r\ntwo\nlast";

// Registers the same bytes as a disk file, a memory block and an archive
// member, so every test can run on all three back ends.
class BackEndTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Google Test runs this once for each suite built on the fixture, and PackedBackEndTest below is
  // a second one. Setup therefore has to work again after TearDownTestSuite.
  static void SetUpTestSuite() {
    sDir = MakeTempDir("backends");
    WriteFile(sDir + "/lines.txt", kLines);
    // The padding member is listed first so that lines.txt does not come first in the archive; a
    // position counted from the wrong start would then give wrong bytes.
    WriteVxp(sDir + "/pack.vxp", {{"padding", "xxxxxxxx"}, {"lines.txt", kLines}});
    // The resource map and the list of archives are static, so entries left by tests that ran
    // earlier in the process are cleared before anything is registered.
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
    TFile::mResourceMap["disk/lines.txt"] = (sDir + "/lines.txt").c_str();
    TFlatFile::ReadFlatFile(TFile::mResourceMap, ("::" + sDir + "/pack.vxp").c_str());
    // The archive enters its member under its own name. The copy gives it the name the test
    // parameters use.
    TFile::mResourceMap["member/lines.txt"] = TFile::mResourceMap["lines.txt"];
    // The block is kLines itself and not a copy, which is why the cast is needed. The name is in
    // mixed case while the tests open it in lower case.
    TFile::AddMemoryFile("Memory/Lines.txt", const_cast<char*>(kLines), sizeof kLines - 1);
  }
  static void TearDownTestSuite() {
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
    RemoveTree(sDir);
  }
  static std::string sDir;
};
std::string BackEndTest::sDir;

TEST_P(BackEndTest, SeekToTheEndTellsTheSizeAndReadsNothing) {
  TFile file;
  ASSERT_TRUE(file.Open(GetParam(), kFileReadBinary));
  long size = static_cast<long>(sizeof kLines - 1);
  EXPECT_EQ(file.Size(), size);
  file.Seek(0, kSeekEnd);
  EXPECT_EQ(file.Tell(), size);
  char byte;
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  EXPECT_TRUE(file.AtEOF());
  // Moving back has to clear the end state set by the failed read. Offset 2 is the "e" of "one".
  file.Seek(2, kSeekBegin);
  EXPECT_FALSE(file.AtEOF());
  EXPECT_EQ(file.Read(&byte, 1), 1u);
  EXPECT_EQ(byte, 'e');
}

TEST_P(BackEndTest, LinesComeBackWithFgetsRules) {
  TFile* file = vx_open(GetParam(), kFileReadBinary);
  ASSERT_NE(file, nullptr);
  char line[16];
  ASSERT_NE(vx_gets(file, line, sizeof line), nullptr);
  // A carriage return ends a line here just as a line feed does, so "one\r\n" comes back in two
  // pieces, the second a bare line feed.
  EXPECT_STREQ(line, "one\r");
  ASSERT_NE(vx_gets(file, line, sizeof line), nullptr);
  EXPECT_STREQ(line, "\n");
  // A size of 3 leaves room for 2 characters and the zero. The rest of the line is not lost; the
  // next call returns "o\n".
  ASSERT_NE(vx_gets(file, line, 3), nullptr);  // size - 1 bytes at most
  EXPECT_STREQ(line, "tw");
  ASSERT_NE(vx_gets(file, line, sizeof line), nullptr);
  EXPECT_STREQ(line, "o\n");
  EXPECT_EQ(vx_gets(file, line, sizeof line), line);  // last line without a line end
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(vx_gets(file, line, sizeof line), nullptr);
  EXPECT_EQ(vx_getc(file), -1);
  EXPECT_EQ(vx_eof(file), 1);
  vx_close(file);
}

TEST_P(BackEndTest, GetcAndUngetStepThroughBytes) {
  TFile* file = vx_open(GetParam(), kFileReadBinary);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(vx_getc(file), 'o');
  EXPECT_EQ(vx_getc(file), 'n');
  // Takes no character, unlike the C function: it moves back one byte, so the same "n" is read
  // again.
  vx_ungetc(file);
  EXPECT_EQ(vx_getc(file), 'n');
  vx_seek(file, -1, kSeekEnd);
  EXPECT_EQ(vx_getc(file), 't');
  EXPECT_EQ(vx_getc(file), -1);
  // Running into the end of the file does not count as an error.
  EXPECT_EQ(vx_error(file), 0);
  vx_close(file);
}

INSTANTIATE_TEST_SUITE_P(AllBackEnds, BackEndTest,
                         ::testing::Values("disk/lines.txt", "memory/lines.txt", "member/lines.txt"));

// Text mode drops carriage returns only for memory blocks and archive members.
using PackedBackEndTest = BackEndTest;

TEST_P(PackedBackEndTest, TextModeDropsCarriageReturnsAndSeeksClamp) {
  TFile file;
  ASSERT_TRUE(file.Open(GetParam(), kFileReadText));
  char text[32] = {};
  // The count is of bytes delivered, after the carriage return is dropped: 6 come out although 7
  // were passed over in the data.
  EXPECT_EQ(file.Read(text, 6), 6u);
  EXPECT_STREQ(text, "one\ntw");
  file.Seek(-100, kSeekCurrent);
  EXPECT_EQ(file.Tell(), 0);
  file.Seek(100, kSeekBegin);
  EXPECT_EQ(file.Tell(), file.Size());
  // A distance far beyond the file has to end at 0 like the small one above, so the sum must be
  // limited before it is used as a position.
  file.Seek(-(1L << 62), kSeekEnd);
  EXPECT_EQ(file.Tell(), 0);
  // Memory blocks and archive members are read-only: a write stores nothing and returns 0, and
  // opening for writing is refused.
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_FALSE(file.Open(GetParam(), kFileWrite));
}

INSTANTIATE_TEST_SUITE_P(MemoryAndMember, PackedBackEndTest,
                         ::testing::Values("memory/lines.txt", "member/lines.txt"));

TEST(MemoryFileTest, RegistrationIgnoresCaseAndRemovalUndoesIt) {
  // The block is static and so outlives its registration, which refers to it by address and
  // length; 3 leaves out the terminating zero.
  static char block[] = "png";
  TFile::AddMemoryFile("Built/Cursor.png", block, 3);
  EXPECT_TRUE(TFile::Exists("BUILT/cursor.PNG"));
  TFile file;
  ASSERT_TRUE(file.Open("built/cursor.png", kFileReadBinary));
  EXPECT_EQ(file.Size(), 3);
  file.Close();
  // Registering a null block under the name removes the entry. The file was closed first, so no
  // open reader depends on it.
  TFile::AddMemoryFile("Built/Cursor.png", nullptr, 0);
  EXPECT_FALSE(TFile::Exists("built/cursor.png"));
}

TEST(MemoryFileTest, MalformedLocationsDoNotOpen) {
  // Each text breaks the form in another place: a zero before the comma, no comma, nothing after
  // the ampersand, and no ampersand in front.
  for (const char* location : {"&0,4", "&1234", "&", "x12,3"}) {
    TMemoryFile file;
    EXPECT_FALSE(file.Open(location, kFileReadBinary)) << location;
  }
}

TEST(ClosedFileTest, EveryOperationIsHarmless) {
  TFile file;
  char byte;
  EXPECT_FALSE(file.Open("not/mapped.txt", kFileReadBinary));
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_EQ(file.Tell(), -1);
  EXPECT_EQ(file.Size(), 0);
  // A file that is not open reports its end, so a loop that reads until the end stops at once.
  EXPECT_TRUE(file.AtEOF());
  EXPECT_EQ(vx_open("not/mapped.txt", 0), nullptr);
  // The stream functions accept null, so the result of a failed vx_open can be passed on and ends
  // up as end of file or an error value.
  EXPECT_EQ(vx_getc(nullptr), -1);
  EXPECT_EQ(vx_eof(nullptr), 1);
  EXPECT_EQ(vx_error(nullptr), 1);
  EXPECT_EQ(vx_tell(nullptr), -1);
  vx_close(nullptr);
}

TEST(DirectorySearchTest, ListsFilesAloneOrWithFolders) {
  std::string dir = MakeTempDir("dirsearch");
  WriteFile(dir + "/f.txt", "f");
  WriteFile(dir + "/sub/g.txt", "g");
  str name;
  bool isFolder = false;
  int files = 0, folders = 0;
  // The file in the subfolder is not counted, so the search stays on one level and reports the
  // folder itself as an entry.
  for (TDirectorySearch all(dir.c_str()); all.GetNextFile(&name, &isFolder);) (isFolder ? folders : files)++;
  EXPECT_EQ(files, 1);
  EXPECT_EQ(folders, 1);
  TDirectorySearch onlyFiles(dir.c_str());
  // Passing null for the folder flag asks for files alone: there would be no way to tell the
  // caller that an entry is a folder.
  ASSERT_TRUE(onlyFiles.GetNextFile(&name, nullptr));
  EXPECT_STREQ(name.c_str(), "f.txt");
  EXPECT_FALSE(onlyFiles.GetNextFile(&name, nullptr));
  // A folder that does not exist gives an empty search, the same answer as one with no entries.
  TDirectorySearch missing((dir + "/none").c_str());
  EXPECT_FALSE(missing.GetNextFile(&name, &isFolder));
  RemoveTree(dir);
}

}  // namespace
