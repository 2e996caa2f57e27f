// ctest-labels: foundation
// Mounting ".vxp" archives: intact, damaged and hostile tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/files/archive.h"
#include "core/files/file.h"
#include "support/vxp_writer.h"

using namespace testsupport;

namespace {

// Feeds archive bytes held in memory to the mounting code, then checks which members appear and
// what can be read from them. A test builds the bytes with MakeVxp, or by hand from the magic, a
// count and table entries, passes them to Mount and opens members through TFile. The resource map
// and the list of flat files are static state, so the fixture resets the file system and the list
// before and after a test.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
  }
  void TearDown() override { SetUp(); }

  // Mounts bytes held in memory; returns the members that were entered.
  std::vector<std::string> Mount(const std::string& bytes) {
    // AddMemoryFile gets a bare pointer and a length, so the bytes sit in a field that outlives
    // this call and can back later reads.
    mBytes = bytes;
    TFile::AddMemoryFile("test.vxp", mBytes.data(), static_cast<unsigned>(mBytes.size()));
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "test.vxp");
    std::vector<std::string> names;
    // A value starting with '@' marks an archive member. Names come back in map order, not table
    // order.
    for (auto& entry : TFile::mResourceMap)
      if (entry.second.c_str()[0] == '@') names.push_back(entry.first.c_str());
    return names;
  }

  std::string Member(const char* name) {
    TFile file;
    if (!file.Open(name, kFileReadBinary)) return "<none>";
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    // Cuts the string to the count really read, so a short read shows up as a shorter string and
    // not as padding.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
  }

  std::string mBytes;
};

// One table entry: a length byte, the name, then offset and size. Entry("a", 0, 1) takes 1 + 1 + 4
// + 4 = 10 bytes, so substr(0, 9) below loses its last byte.
std::string Entry(const std::string& name, uint32_t offset, uint32_t size) {
  return std::string(1, static_cast<char>(name.size())) + name + Le32(offset) + Le32(size);
}

TEST_F(ArchiveTest, MembersOpenByNameWithoutCase) {
  EXPECT_EQ(Mount(MakeVxp({{"Scripts/Intro.lua", "print(1)"}, {"empty", ""}})),
            (std::vector<std::string>{"empty", "scripts/intro.lua"}));
  EXPECT_EQ(Member("SCRIPTS/intro.LUA"), "print(1)");
  EXPECT_EQ(Member("empty"), "");
  ASSERT_EQ(TFlatFile::mFlatFiles.size(), 1u);
}

TEST_F(ArchiveTest, DamagedOrForeignFilesMountNothing) {
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"other magic", "XXXX" + Le32(0)},
      {"short magic", "VX"},
      {"no count", "VXPK"},
      {"table cut inside an entry", "VXPK" + Le32(2) + Entry("a", 0, 1) + "\x20" "abcdefghij"},
      {"second entry cut short", "VXPK" + Le32(2) + Entry("a", 0, 1) + Entry("b", 0, 1).substr(0, 9)},
      {"count far beyond the file", "VXPK" + Le32(0x7FFFFFFF) + Entry("a", 0, 1)},
      {"negative count", "VXPK" + Le32(0xFFFFFFFF) + Entry("a", 0, 1)},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Mount(c.bytes).empty()) << c.what;
    std::string errors = ::testing::internal::GetCapturedStderr();
    // One log line at most, even for a count of 0x7FFFFFFF: a bad table must not be reported entry
    // by entry.
    EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what;
    TFile::ShutDownFileSystem();
  }
}

TEST_F(ArchiveTest, EntriesOutsideTheFileAreSkipped) {
  // Built twice: Le32 has a fixed width, so the length measured with 0 still holds once the real
  // size is filled in.
  auto build = [](uint32_t fileSize) {
    // For "wraps", 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, so a check of the plain sum would let it
    // pass.
    return "VXPK" + Le32(4) + Entry("inside", 0, 4) + Entry("past.end", 0, 1000) +
           Entry("wraps", 0xFFFFFFF0u, 0x20) + Entry("at.end", fileSize, 0);
  };
  // "at.end" is an empty slice at the very end of the file.
  std::string bytes = build(static_cast<uint32_t>(build(0).size()));
  EXPECT_EQ(Mount(bytes), (std::vector<std::string>{"at.end", "inside"}));
  EXPECT_EQ(Member("inside"), "VXPK");
  EXPECT_EQ(Member("at.end"), "");
}

TEST_F(ArchiveTest, MemberReadsStopAtTheSliceEnd) {
  Mount(MakeVxp({{"a", "AAAA"}, {"b", "BB"}}));
  TFile file;
  ASSERT_TRUE(file.Open("a", kFileReadBinary));
  char buffer[16];
  // Asks for 16 bytes and gets 4; the "BB" of the next member must not leak in.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
  EXPECT_EQ(std::string(buffer, 4), "AAAA");
  EXPECT_TRUE(file.AtEOF());
  file.Seek(1, kSeekBegin);
  file.Unget();
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.Read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "AA");
}

TEST_F(ArchiveTest, AMemberOfAnArchiveThatWentAwayFailsToOpen) {
  Mount(MakeVxp({{"a", "AAAA"}}));
  // Replaces the archive with nothing while the map still lists "a".
  TFile::AddMemoryFile("test.vxp", nullptr, 0);
  TFile file;
  EXPECT_FALSE(file.Open("a", kFileReadBinary));
  TFile::mResourceMap["forged"] = "@7:0,4";
  EXPECT_FALSE(file.Open("forged", kFileReadBinary));
  // a member that carries the archive's own name cannot stand in for it
  SetUp();
  Mount(MakeVxp({{"test.vxp", "loop"}}));
  EXPECT_EQ(Member("test.vxp"), "<none>");
}

}  // namespace
