// ctest-labels: audio
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/online/hiscore.h"
#include "hiscoretestsupport.h"

namespace {

class HiscoreFileTest : public HiscoreFolderTest {
 protected:
  // Two modes, two players, a login and medals.
  void Fill(TVxHiscores& scores) {
    // In "story" the rows end up as ann 90, bob 70, ann 70, since bob's 70 was kept first, and
    // "timed" holds only ann's 5. Several tests count on three rows in the one mode and one in the
    // other.
    scores.SetProperty(TVxHiscores::kGameMode, "story");
    scores.SetProperty(TVxHiscores::kCurrentPlayer, "bob");
    scores.KeepScore(70, false, "");
    scores.KeepMedal("fast", TVxHiscores::kMedalPerMode, "x");
    scores.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
    // The game data and server data contain "&" and "<", so saving and loading also has to escape
    // them and turn them back.
    scores.RecordScore(90, false, "g&1", "<s/>");
    scores.KeepScore(70, false, nullptr);
    scores.KeepMedal("gold", TVxHiscores::kMedalPerGame, "");
    scores.KeepMedal("fast", TVxHiscores::kMedalPerMode, "");
    scores.SetProperty(TVxHiscores::kGameMode, "timed");
    scores.KeepScore(5, false, nullptr);
  }

  // Writes one line per player with everything the public calls tell about the store, so two
  // stores can be compared as text. The rows are the same for both players, while the open score,
  // medals and login depend on the current one. It changes the store's settings as it goes and
  // leaves bob and "timed" chosen.
  static std::string Describe(TVxHiscores& scores) {
    std::string out;
    for (const char* player : {"ann", "bob"}) {
      scores.SetProperty(TVxHiscores::kCurrentPlayer, player);
      for (const char* mode : {"story", "timed"}) {
        scores.SetProperty(TVxHiscores::kGameMode, mode);
        out += std::string(mode) + ":";
        for (int i = 0; i < scores.GetScoreCount(true); ++i) {
          char name[32], data[32];
          int rank = 0, score = 0;
          scores.GetScore(true, i, &rank, name, sizeof name, nullptr, &score, data, sizeof data);
          out += " " + std::to_string(rank) + "/" + name + "/" + std::to_string(score) + "/" + data;
        }
        int unsubmitted = 0;
        // Adds a part only when the player has a score in this mode that was not sent yet, so bob
        // has none under "timed".
        if (scores.GetUserBestScore(TVxHiscores::kBestUnsubmitted, &unsubmitted, nullptr, nullptr, 0))
          out += " open=" + std::to_string(unsubmitted);
        out += ";";
      }
      for (int i = 0; i < scores.GetNumMedalsEarned(); ++i) {
        str name, mode, data;
        scores.GetEarnedMedalInfo(i, &name, nullptr, &mode, &data);
        out += std::string(" medal ") + name.c_str() + "/" + mode.c_str() + "/" + data.c_str();
      }
      str user, pass;
      if (scores.GetRememberedUserInfo(&user, &pass)) out += std::string(" login ") + user.c_str() + "/" + pass.c_str();
      out += std::string(" to-submit ") + std::to_string(scores.GetNumMedalsToSubmit()) + "\n";
    }
    return out;
  }

  // Changes a single bit of the saved file. An exclusive or with a value other than zero can't
  // leave the byte as it was, so the file is sure to differ. A failed ASSERT_LT only leaves this
  // helper, not the test that called it.
  void FlipByte(size_t at) {
    std::string bytes = testsupport::ReadFile(FilePath());
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    testsupport::WriteFile(FilePath(), bytes);
  }
};

TEST_F(HiscoreFileTest, SavesTheDocumentAndLoadsItBack) {
  std::string expected;
  {
    TVxHiscores scores(true);
    Fill(scores);
    // Taken while the store that made the data is still alive. The second store further down has
    // nothing but the file to get the same text from.
    expected = Describe(scores);
  }
  std::string text = SavedText();
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the text begins with this.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<score\n    name=\"story\">\n    <row\n        rank=\"1\"\n"
                       "        score=\"90\"\n        submit=\"0\"\n        guid=\"",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("name=\"ann\"\n        gameData=\"g&amp;1\"\n        serverData=\"&lt;s/&gt;\"\n"
                      "        version=\"1.2\">\n    </row>"),
            std::string::npos);
  // An empty game data writes no attribute.
  EXPECT_NE(text.find("name=\"bob\"\n        version=\"1.2\">"), std::string::npos);
  // A medal given once per game still records the mode it was earned in, and unlike a row it
  // writes its game data even when that is empty.
  EXPECT_NE(text.find("<medals\n    user=\"ann\">\n    <medal\n        medalname=\"gold\"\n        type=\"game\"\n"
                      "        mode=\"story\"\n        gameData=\"\"\n        submit=\"0\">\n    </medal>"),
            std::string::npos);

  TVxHiscores reloaded(true);
  // Ranks and guids are not computed by the test: it compares the text before and after loading
  // first, and only then checks that text against the written-out one, so a failure shows whether
  // the loading or the store itself differs.
  EXPECT_EQ(Describe(reloaded), expected);
  EXPECT_EQ(expected,
            "story: 1/ann/90/g&1 2/bob/70/ 2/ann/70/ open=90;timed: 1/ann/5/ open=5; medal gold/story/"
            " medal fast/story/ to-submit 2\n"
            "story: 1/ann/90/g&1 2/bob/70/ 2/ann/70/ open=70;timed: 1/ann/5/; medal fast/story/x to-submit 1\n");

  struct stat info;
  ASSERT_EQ(stat(FilePath().c_str(), &info), 0);
  // The mask drops the file type bits. What is left must be read and write for the owner only,
  // since the file can also hold a remembered password.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(HiscoreFileTest, DamagedFilesAreIgnoredAndReplaced) {
  {
    TVxHiscores scores(true);
    Fill(scores);
  }
  std::string good = testsupport::ReadFile(FilePath());
  // Keeps the positions below from wrapping round, as size() - 9 is unsigned, and keeps them apart
  // from one another.
  ASSERT_GT(good.size(), 16u);
  // One position at the start, one in the middle, one nine bytes before the end and the very last
  // byte, so a change in any of these parts has to be noticed.
  const size_t damaged[] = {0, good.size() / 2, good.size() - 9, good.size() - 1};
  for (size_t at : damaged) {
    testsupport::WriteFile(FilePath(), good);
    FlipByte(at);
    // Does not save, so a damaged file is only read here.
    TVxHiscores scores(false);
    scores.SetProperty(TVxHiscores::kGameMode, "story");
    EXPECT_EQ(scores.GetScoreCount(true), 0) << at;
  }
  // A file cut to eight bytes, one missing its last three, an empty one and forty zero bytes.
  for (std::string bad : {good.substr(0, 8), good.substr(0, good.size() - 3), std::string(), std::string(40, '\0')}) {
    testsupport::WriteFile(FilePath(), bad);
    TVxHiscores scores(false);
    scores.SetProperty(TVxHiscores::kGameMode, "story");
    EXPECT_EQ(scores.GetScoreCount(true), 0) << bad.size();
  }

  // A fresh table starts and the next save replaces the damaged file.
  TVxHiscores scores(true);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "cy");
  scores.KeepScore(3, false, nullptr);
  TVxHiscores reloaded(false);
  reloaded.SetProperty(TVxHiscores::kGameMode, "story");
  // Only the new row is there. The three rows from the file that was written before the damage
  // have not come back.
  EXPECT_EQ(reloaded.GetScoreCount(true), 1);
}

// A file the user may read but not write (root ignores file modes, so the
// check runs in a child that obeys them) is read, and every save says once
// that it failed and leaves the file as it was.
TEST_F(HiscoreFileTest, AReadOnlyFileIsReadAndEachFailedSaveSaysSoAndLeavesIt) {
  {
    TVxHiscores scores(true);
    Fill(scores);
  }
  ASSERT_EQ(chmod(FilePath().c_str(), 0444), 0);
  const std::string before = testsupport::ReadFile(FilePath());
  // The block runs in a child process, so giving up rights, redirecting stderr and clearing the
  // resource map do not reach the other tests. Exit codes 2 and 3 mean that the preparation
  // failed. The checks add up from 4: 4 for rows not read, 8 for a different log and 16 for a
  // changed file, so 24 means the last two together.
  EXPECT_EXIT(
      {
        if (!testsupport::ObeyFileModes(FilePath())) _exit(2);
        const std::string logFile = mFolder + "/log.txt";
        if (!std::freopen(logFile.c_str(), "w", stderr)) _exit(3);
        TFile::mResourceMap.clear();  // the name is resolved afresh, as at start-up
        int failures = 0;
        {
          TVxHiscores scores(true);
          scores.SetProperty(TVxHiscores::kGameMode, "story");
          if (scores.GetScoreCount(true) != 3) failures |= 4;
          scores.KeepScore(1, false, nullptr);
          scores.KeepScore(2, false, nullptr);
        }
        std::fflush(stderr);
        std::string log = testsupport::ReadFile(logFile);
        const std::string line = "ERROR: HiScores: could not write user:hiscore.dat (Permission denied); "
                                 "the file is left as it was\n";
        if (log != line + line) failures |= 8;
        if (testsupport::ReadFile(FilePath()) != before) failures |= 16;
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(HiscoreFileTest, WithoutPersistTheFileIsReadButNeverWritten) {
  {
    TVxHiscores scores(false);
    Fill(scores);
  }
  struct stat info;
  // A store that does not save must not even create the file, so asking for it has to fail.
  EXPECT_NE(stat(FilePath().c_str(), &info), 0);
  {
    TVxHiscores scores(true);
    Fill(scores);
  }
  std::string before = testsupport::ReadFile(FilePath());
  TVxHiscores scores(false);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  // The rows saved by the other store are read although this one never writes.
  EXPECT_EQ(scores.GetScoreCount(true), 3);
  scores.KeepScore(1, false, nullptr);
  EXPECT_EQ(testsupport::ReadFile(FilePath()), before);
}

// Saves are killed at random moments; what is on disk must always load.
TEST_F(HiscoreFileTest, AKilledSaveNeverLeavesAHalfWrittenFile) {
  {
    TVxHiscores scores(true);
    Fill(scores);
  }
  // The waiting time grows from 40 to 222 ms in steps of 13, so the kill lands at a different
  // point of a save in each round.
  for (int round = 0; round < 15; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TVxHiscores scores(true);
      scores.SetProperty(TVxHiscores::kGameMode, "story");
      scores.SetProperty(TVxHiscores::kCurrentPlayer, "writer");
      // Far more saves than are expected to fit in the time. The scores rise, so each one goes in
      // at the top and changes the table, and only "story" is touched.
      for (int i = 0; i < 100000; ++i) scores.KeepScore(i, false, nullptr);
      // Leaves without running the cleanup of the test program, which belongs to the parent
      // process.
      _exit(0);
    }
    // Meanwhile every read of the file must find a whole one.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40 + 13 * round);
    int reads = 0, broken = 0;
    while (std::chrono::steady_clock::now() < until) {
      std::string bytes = testsupport::ReadFile(FilePath());
      TVxHiscores reader(false);
      ++reads;
      // Takes the bytes read a moment ago instead of reading the file again, so a failure is about
      // exactly those bytes.
      broken += reader.LoadPreferencesFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ? 0 : 1;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so the file no longer changes during the checks and
    // two writers never overlap between rounds.
    waitpid(child, &status, 0);
    TVxHiscores scores(false);
    scores.SetProperty(TVxHiscores::kGameMode, "timed");
    // The child never writes to "timed", so the one row that Fill put there must survive every
    // round, whichever save was the last to finish.
    ASSERT_EQ(scores.GetScoreCount(true), 1) << "round " << round;
    ASSERT_EQ(broken, 0) << "of " << reads << " reads in round " << round;
  }
}

TEST_F(HiscoreFileTest, LoadingFromBytesReportsDamage) {
  TVxHiscores scores(false);
  Fill(scores);
  // The same image that a save would write, built in memory, so this test needs no file.
  std::vector<unsigned char> image = scores.BuildPreferencesFile();
  TVxHiscores other(false);
  EXPECT_TRUE(other.LoadPreferencesFromBytes(image.data(), image.size()));
  // One changed bit must be enough for the image to be refused.
  image[3] ^= 1;
  TVxHiscores damaged(false);
  EXPECT_FALSE(damaged.LoadPreferencesFromBytes(image.data(), image.size()));
  EXPECT_FALSE(damaged.LoadPreferencesFromBytes(image.data(), 8));
}

}  // namespace
