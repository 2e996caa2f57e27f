// ctest-labels: audio
#include <gtest/gtest.h>
#include <dirent.h>

#include <cstring>
#include <string>

#include "core/files/file.h"
#include "core/ui/moviehost.h"
#include "core/files/stringtable.h"
#include "support/test_support.h"

namespace {

// Checks the steps that prepare a Flash movie for playback: file addresses, the HTML page, the
// strings text, the wrapper movie and the temporary files, and then the host that plays it. The
// early tests compare returned text or bytes, while the last two work on disk. Those two use
// CountMovieTempFiles, which counts names starting with "vodadmovie" and gives 0 for a folder it
// cannot open, to show that files appear and vanish again.
int CountMovieTempFiles(const std::string& folder) {
  int count = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) count += std::strncmp(entry->d_name, "vodadmovie", 10) == 0;
    closedir(dir);
  }
  return count;
}

TEST(MovieHostTest, FileAddressesEscapeBlanksAndPlusSigns) {
  EXPECT_STREQ(AsFileURL("/data/my movies/a+b.swf").c_str(), "file:///data/my%20movies/a%2Bb.swf");
}

TEST(MovieHostTest, PageEmbedsTheWrapperWithItsVariables) {
  EXPECT_STREQ(BuildMoviePage("file:///tmp/w.swf", "file:///tmp/s.txt", "file:///m/intro.swf", "file:///tmp/e.html",
                              1024, 768, false)
                   .c_str(),
               "<html><body style=\"margin: 0px\" bgcolor='#000000'><object name=\"flash\" data=\"file:///tmp/w.swf\" "
               "border=\"0\" width=\"1024\" height=\"768\" loop=\"false\" ><PARAM NAME=\"flashvars\" "
               "VALUE=\"strings=file:///tmp/s.txt&swf=file:///m/intro.swf&endurl=file:///tmp/e.html\">"
               "</object></body></html>");
  // find returns npos when the text is absent; -1 converts to that same unsigned value, so this
  // asserts that the loop flag was found.
  EXPECT_NE(BuildMoviePage("w", "s", "m", "e", 800, 600, true).find("loop=\"true\""), -1);
}

TEST(MovieHostTest, StringsFileNamesAndTexts) {
  TStringTable table;
  // The doubled percent sign in the second row comes out single in the result. The first name
  // loses its "FLASH_" there, while flash01_02 is kept whole.
  std::string rows = "<Workbook><Table>"
                     "<Row><Cell><Data>FLASH_volume</Data></Cell><Cell><Data>Volume</Data></Cell></Row>"
                     "<Row><Cell><Data>flash01_02</Data></Cell><Cell><Data>Hi 50%%</Data></Cell></Row>"
                     "</Table></Workbook>";
  table.MergeStringTableBytes(rows.data(), rows.size(), "test");
  EXPECT_STREQ(BuildMovieStrings({"FLASH_volume", "flash01_02"}, &table).c_str(),
               "volume@@~~@@~~Volume@@~~@@~~flash01_02@@~~@@~~Hi 50%@@~~@@~~");
}

TEST(MovieHostTest, WrapperRunsIntroAndOutroSlower) {
  struct Case {
    const char* movie;
    unsigned char rate;
  } const cases[] = {{"file:///a/intro.swf", 12}, {"file:///a/outro.swf", 12}, {"file:///a/chapter1.swf", 30}};
  for (Case const& c : cases) {
    std::vector<unsigned char> movie = BuildWrapperMovie(c.movie);
    ASSERT_GT(movie.size(), 20u);
    EXPECT_EQ(std::string(movie.begin(), movie.begin() + 3), "FWS");
    EXPECT_EQ(movie[3], 6);
    // Bytes 4 to 7 of an SWF header hold the file length, low byte first, and must match the real
    // size.
    EXPECT_EQ(movie[4] | movie[5] << 8 | movie[6] << 16 | movie[7] << 24, static_cast<int>(movie.size()));
    // The frame rate is 8.8 fixed point with the fraction first, so byte 18 holds the whole frames
    // per second.
    EXPECT_EQ(movie[18], c.rate) << c.movie;
    EXPECT_EQ(movie[19] | movie[20] << 8, 3);  // frames
  }
}

TEST(MovieHostTest, TemporaryFilesAreWrittenAndRemoved) {
  std::string folder = testsupport::MakeTempDir("moviehost");
  {
    // The inner scope ends this object's life before the folder is counted again, since its
    // destructor removes the three files.
    TMovieTempFiles files;
    files.Create(folder.c_str(), "file:///a/intro.swf", false, nullptr);
    ASSERT_GT(files.mEndPageFile.length(), 0u);
    EXPECT_EQ(testsupport::ReadFile(files.mEndPageFile.c_str()),
              "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>\n");
    EXPECT_EQ(testsupport::ReadFile(files.mEndPageFile.c_str()).size(), 65u);
    EXPECT_EQ(testsupport::ReadFile(files.mStringsFile.c_str()), "");
    EXPECT_EQ(testsupport::ReadFile(files.mMovieFile.c_str())[18], 12);
    EXPECT_EQ(CountMovieTempFiles(folder), 3);
  }
  EXPECT_EQ(CountMovieTempFiles(folder), 0);

  TMovieTempFiles unwritable;
  // The folder does not exist, so nothing can be created. The file names stay empty, which is how
  // a caller can tell.
  unwritable.Create((folder + "/missing").c_str(), "m", false, nullptr);
  EXPECT_EQ(unwritable.mMovieFile.length(), 0u);
  EXPECT_EQ(unwritable.mEndPageFile.length(), 0u);
  testsupport::RemoveTree(folder);
}

// Without a movie player every movie is unavailable at once: nothing is shown
// and nothing is written.
TEST(MovieHostTest, HostIsNeverReadyWithoutAMoviePlayer) {
  std::string folder = testsupport::MakeTempDir("moviehost");
  testsupport::WriteFile(folder + "/intro.swf", "FWS");
  for (std::string name : {std::string("::") + folder + "/intro.swf", std::string("no/such/movie.swf")}) {
    // Compares with the count before the start instead of with zero, because /tmp may already hold
    // such files from elsewhere.
    int before = CountMovieTempFiles("/tmp");
    TFlashHost host(name.c_str());
    EXPECT_FALSE(host.Start(false, true, false)) << name;
    EXPECT_FALSE(host.IsPlaying()) << name;
    // Stop follows a Start that returned false, so it must cope with a host that never began
    // playing.
    host.Stop();
    EXPECT_EQ(CountMovieTempFiles("/tmp"), before);
  }
  testsupport::RemoveTree(folder);
}

}  // namespace
