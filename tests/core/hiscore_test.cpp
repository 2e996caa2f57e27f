// ctest-labels: audio
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/online/hiscore.h"
#include "core/text/textmarkup.h"
#include "hiscoretestsupport.h"

namespace {

class HiscoreTest : public HiscoreFolderTest {
 protected:
  // Turns the local table into pairs of "name#rank" and score, in table order, so that one
  // comparison checks order, ranks and names together.
  std::vector<std::pair<std::string, int>> Rows(TVxHiscores& scores) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < scores.GetScoreCount(true); ++i) {
      char name[64];
      int rank = 0, score = 0;
      EXPECT_TRUE(scores.GetScore(true, i, &rank, name, sizeof name, nullptr, &score, nullptr, 0));
      rows.emplace_back(std::string(name) + "#" + std::to_string(rank), score);
    }
    return rows;
  }

  // Returns the 32 characters after the first guid=" in the saved text, which is six characters
  // long. That is the guid of the first row written, so a test relying on it must know which row
  // comes first. The store has to be one that saves, and an empty string means no row was found.
  std::string Guid() {
    // The guid is only visible through the file.
    std::string text = SavedText();
    size_t at = text.find("guid=\"");
    return at == std::string::npos ? "" : text.substr(at + 6, 32);
  }
};

TEST_F(HiscoreTest, RanksTiesAndKeepsBestOnly) {
  TVxHiscores scores(true);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  scores.KeepScore(90, false, nullptr);
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "bob");
  scores.KeepScore(100, false, nullptr);
  scores.KeepScore(80, false, nullptr);
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "cy");
  scores.KeepScore(90, false, nullptr);  // after the equal one, same rank
  using Rows_t = std::vector<std::pair<std::string, int>>;
  // A rank is one more than the number of better scores: 100 is first, both 90s share rank 2, and
  // 80 comes after three better rows and so gets rank 4. Among equal scores the earlier one stays
  // in front.
  EXPECT_EQ(Rows(scores), (Rows_t{{"bob#1", 100}, {"ann#2", 90}, {"cy#2", 90}, {"bob#4", 80}}));

  // Best only: lower or equal changes nothing; higher moves the row and keeps its guid.
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "cy");
  scores.KeepScore(90, true, nullptr);
  scores.KeepScore(10, true, nullptr);
  EXPECT_EQ(Rows(scores).size(), 4u);

  // The player's 90 gives way to the 120 instead of a fifth row being added, and every rank below
  // the new place is worked out again: ann moves from 2 to 3.
  scores.KeepScore(120, true, "data");
  EXPECT_EQ(Rows(scores), (Rows_t{{"cy#1", 120}, {"bob#2", 100}, {"ann#3", 90}, {"bob#4", 80}}));
  // Three bytes hold two characters and the terminator, so "data" must come back as "da".
  char data[3];
  int score = 0;
  EXPECT_TRUE(scores.GetUserScore(false, &score, nullptr, data, sizeof data));
  EXPECT_EQ(score, 120);
  EXPECT_STREQ(data, "da");  // cut and terminated
}

TEST_F(HiscoreTest, BestOnlyKeepsTheGuidOfTheReplacedRow) {
  TVxHiscores scores(true);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  scores.KeepScore(50, true, nullptr);
  // With a single row in the table, the first guid in the file is that row's.
  std::string first = Guid();
  ASSERT_EQ(first.size(), 32u);
  scores.KeepScore(70, true, nullptr);
  EXPECT_EQ(Guid(), first);
  // Not limited to the best, this adds a second row. 80 beats 70, so the new row is written first
  // and is the one Guid() now finds.
  scores.KeepScore(80, false, nullptr);
  EXPECT_NE(Guid(), first);  // a new row gets a new guid
}

TEST_F(HiscoreTest, FullTableDropsLowScoresAndPushesOutTheLast) {
  TVxHiscores scores(false);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "p");
  // Fills the table from 1000 downwards without a tie, so the last row holds 1000 - (kMaxLocalRows
  // - 1) and any change at the end can be seen in its score.
  for (int i = 0; i < kMaxLocalRows; ++i) scores.KeepScore(1000 - i, false, nullptr);
  ASSERT_EQ(scores.GetScoreCount(true), kMaxLocalRows);
  int last = 0;
  // Lower than every row of a full table, so it is dropped and the last row stays as it was.
  scores.KeepScore(1, false, nullptr);
  ASSERT_TRUE(scores.GetScore(true, kMaxLocalRows - 1, nullptr, nullptr, 0, nullptr, &last, nullptr, 0));
  EXPECT_EQ(last, 1000 - kMaxLocalRows + 1);
  scores.KeepScore(5000, false, nullptr);
  EXPECT_EQ(scores.GetScoreCount(true), kMaxLocalRows);
  ASSERT_TRUE(scores.GetScore(true, kMaxLocalRows - 1, nullptr, nullptr, 0, nullptr, &last, nullptr, 0));
  // The 5000 went in at the front and pushed out the last row. The row that was last but one, 1000
  // - (kMaxLocalRows - 2), is now at the end.
  EXPECT_EQ(last, 1000 - kMaxLocalRows + 2);
  int first = 0, rank = 0;
  ASSERT_TRUE(scores.GetScore(true, 0, &rank, nullptr, 0, nullptr, &first, nullptr, 0));
  EXPECT_EQ(first, 5000);
  EXPECT_EQ(rank, 1);
}

TEST_F(HiscoreTest, GetScoreBoundsAndTruncation) {
  TVxHiscores scores(false);
  EXPECT_FALSE(scores.GetScore(true, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "a long player name");
  scores.KeepScore(5, false, "g");
  EXPECT_FALSE(scores.GetScore(true, -1, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  EXPECT_FALSE(scores.GetScore(true, 1, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  // Filled beforehand so that a missing terminator would show. Seven bytes leave room for the six
  // characters "a long".
  char name[7] = "xxxxxx";
  bool anonymous = false;
  EXPECT_TRUE(scores.GetScore(true, 0, nullptr, name, sizeof name, &anonymous, nullptr, nullptr, 0));
  EXPECT_STREQ(name, "a long");
  EXPECT_TRUE(anonymous);
  // The local row must not turn up in the service's list, which is empty because nothing has been
  // received.
  EXPECT_FALSE(scores.GetScore(false, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  // The number 7 is cast in as a kind of score that does not exist, and the call must refuse it
  // even though the player has a row.
  EXPECT_FALSE(scores.GetUserBestScore(static_cast<TVxHiscores::EUserScore>(7), nullptr, nullptr, nullptr, 0));
}

// Every name shown comes out as plain text: its mark-up escaped, and cut
// only after a whole character and a whole escape.
TEST_F(HiscoreTest, NamesShownAreEscapedAndCutAfterWholeCharacters) {
  struct Case {
    std::string name;
    unsigned size;
    const char* shown;
  } const cases[] = {
      {"Ann<b>", 64, "Ann\\<b>"},
      {"back\\slash", 64, "back\\\\slash"},
      {"Jos\xC3\xA9", 5, "Jos"},           // not the first byte of the e acute
      {"Jos\xC3\xA9", 6, "Jos\xC3\xA9"},
      {"ab<c", 4, "ab"},                   // not the escape without its "<"
      {"ab<c", 5, "ab\\<"},
      {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC"},
  };
  // The sizes above count the terminator. "Jos" and the two-byte e acute need 5 + 1 = 6 bytes, so
  // a size of 5 drops the whole letter. "ab<c" is shown as "ab\<c": a size of 4 could hold "ab\"
  // but would split the escape, so only "ab" is left, while 5 holds "ab\<".
  TVxHiscores scores(false);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  for (Case const& c : cases) {
    scores.SetProperty(TVxHiscores::kCurrentPlayer, c.name.c_str());
    scores.KeepScore(10, false, nullptr);
    char name[64];
    ASSERT_TRUE(scores.GetScore(true, 0, nullptr, name, c.size, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(name, c.shown) << c.name << " in " << c.size;
    // Every case keeps the same score, and equal scores go in after the earlier ones. Without
    // this, index 0 would still show the name of the first case.
    scores.ClearPlayerData(c.name.c_str());
  }
  // A long name fills the 63 bytes the screens read with whole characters.
  std::string longName;
  // Forty letters of two bytes each make 80 bytes. Of the 63 that fit before the terminator only
  // 62 can be used, which is 31 whole letters.
  for (int i = 0; i < 40; ++i) longName += "\xC3\xA9";
  scores.SetProperty(TVxHiscores::kCurrentPlayer, longName.c_str());
  scores.KeepScore(10, false, nullptr);
  char name[64];
  ASSERT_TRUE(scores.GetScore(true, 0, nullptr, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(std::string(name), longName.substr(0, 62));

  // The service's names and categories alike.
  ASSERT_TRUE(scores.ParseScoreData("<hiscore><scores><score name=\"&lt;i&gt;Zo&#195;&#171;\" score=\"5\"/>"
                                    "</scores></hiscore>"));
  // The escaped name begins with the six bytes "\<i>Zo", which fill a buffer of seven together
  // with the terminator, so the next letter is left out completely.
  ASSERT_TRUE(scores.GetScore(false, 0, nullptr, name, 7, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ(name, "\\<i>Zo");
  ASSERT_TRUE(scores.ParseCategoryData("<hiscore><tables><table table=\"t\" name=\"a&lt;b\"/></tables></hiscore>"));
  ASSERT_TRUE(scores.GetCategoryName(0, name, sizeof name));
  EXPECT_STREQ(name, "a\\<b");
}

TEST_F(HiscoreTest, ClearPlayerDataForgetsRowsMedalsAndLogin) {
  // This store saves, because the end of the test checks both the file's text and what a second
  // store reads from it.
  TVxHiscores scores(true);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  scores.KeepScore(100, false, nullptr);
  scores.KeepMedal("gold", TVxHiscores::kMedalPerGame, "");
  scores.SetProperty(TVxHiscores::kGameMode, "timed");
  scores.KeepScore(7, false, nullptr);
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "bob");
  scores.KeepScore(90, false, nullptr);
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.KeepScore(80, false, nullptr);

  // Must remove ann's rows in both modes and her medals, and leave bob's rows alone. In "story"
  // that leaves only bob's 80, which moves up from rank 2 to rank 1.
  scores.ClearPlayerData("ann");
  EXPECT_EQ(scores.GetScoreCount(true), 1);
  int rank = 0;
  ASSERT_TRUE(scores.GetScore(true, 0, &rank, nullptr, 0, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(rank, 1);  // re-ranked
  // Medals are counted for the current player, so ann has to be chosen again before the count says
  // anything about her.
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  EXPECT_EQ(scores.GetNumMedalsEarned(), 0);

  scores.ClearPlayerData("bob");
  EXPECT_EQ(scores.GetScoreCount(true), 0);
  // A mode that has lost its last row is still written, as an element without rows, and the loader
  // has to accept such an element.
  EXPECT_NE(SavedText().find("<score\n    name=\"story\">\n</score>"), std::string::npos);
  TVxHiscores reloaded(false);
  reloaded.SetProperty(TVxHiscores::kGameMode, "story");
  EXPECT_EQ(reloaded.GetScoreCount(true), 0);
}

TEST_F(HiscoreTest, MedalsOncePerGameOrPerMode) {
  TVxHiscores scores(false);
  scores.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  scores.SetProperty(TVxHiscores::kGameMode, "story");
  scores.KeepMedal("gold", TVxHiscores::kMedalPerGame, "a");
  scores.KeepMedal("gold", TVxHiscores::kMedalPerGame, "b");
  scores.KeepMedal("fast", TVxHiscores::kMedalPerMode, "");
  scores.SetProperty(TVxHiscores::kGameMode, "timed");
  scores.KeepMedal("fast", TVxHiscores::kMedalPerMode, "");
  scores.KeepMedal("fast", TVxHiscores::kMedalPerMode, "");
  // Of five calls three count: "gold" once for the whole game, and "fast" once in each of the two
  // modes. A repeated medal is ignored rather than updated, so the data of "gold" stays "a".
  ASSERT_EQ(scores.GetNumMedalsEarned(), 3);
  EXPECT_EQ(scores.GetNumMedalsToSubmit(), 3);
  str name, mode, data;
  TVxHiscores::EMedalType type;
  ASSERT_TRUE(scores.GetEarnedMedalInfo(0, &name, &type, &mode, &data));
  EXPECT_STREQ(name.c_str(), "gold");
  EXPECT_EQ(type, TVxHiscores::kMedalPerGame);
  EXPECT_STREQ(data.c_str(), "a");
  // Medals keep the order in which they were earned, so index 2 is the "fast" of the second mode.
  // Results the caller does not want may be null.
  ASSERT_TRUE(scores.GetEarnedMedalInfo(2, nullptr, &type, &mode, nullptr));
  EXPECT_EQ(type, TVxHiscores::kMedalPerMode);
  EXPECT_STREQ(mode.c_str(), "timed");
  EXPECT_FALSE(scores.GetEarnedMedalInfo(3, &name, nullptr, nullptr, nullptr));
  EXPECT_FALSE(scores.GetEarnedMedalInfo(-1, &name, nullptr, nullptr, nullptr));
}

TEST_F(HiscoreTest, SettingsFileFixesLanguageAndDefaultError) {
  // Written before the store is constructed, so the settings are there whenever it comes to read
  // them.
  testsupport::WriteFile(mFolder + "/hiscore.xml",
                         "<hiscore><language>fr</language><defaulterror>Hors ligne</defaulterror></hiscore>");
  TVxHiscores scores(false);
  scores.SetProperty(TVxHiscores::kLanguage, "de");
  char message[64];
  // With no request ever made, a poll reports an error at once, and its text is the one from the
  // settings file instead of the built-in one.
  EXPECT_EQ(scores.GetServerRequestStatus(message, sizeof message, nullptr), TVxHiscores::kStatusError);
  EXPECT_STREQ(message, "Hors ligne");
}

TEST_F(HiscoreTest, PollingBeforeAnyRequestGivesTheConnectionMessage) {
  TVxHiscores scores(false);
  // Sixteen bytes hold 15 characters and the terminator, so the message ends in the middle of
  // "connect".
  char message[16];
  EXPECT_EQ(scores.GetServerRequestStatus(message, sizeof message, nullptr), TVxHiscores::kStatusError);
  EXPECT_STREQ(message, "Unable to conne");
}

TEST_F(HiscoreTest, ServiceAddressOverrideAcceptsOnlyHttpsOrLoopback) {
  struct Case {
    const char* line;
    const char* expected;
  } const cases[] = {
      {"https://scores.example.org/go/hiscore\n", "https://scores.example.org/go/hiscore"},
      {"http://127.0.0.1:8080/go/hiscore\r\n", "http://127.0.0.1:8080/go/hiscore"},
      {"http://[::1]/go/hiscore", "http://[::1]/go/hiscore"},
      {"http://scores.example.org/go/hiscore\n", HISCORE_SERVER_URL},
      {"http://127.0.0.1.evil.example/go\n", HISCORE_SERVER_URL},
      {"file:///etc/passwd\n", HISCORE_SERVER_URL},
  };
  for (Case const& c : cases) {
    testsupport::WriteFile(mFolder + "/hiscoreserver.txt", c.line);
    TVxHiscores scores(false);
    EXPECT_STREQ(scores.GetServiceAddress().c_str(), c.expected) << c.line;
  }
}

TEST(HiscoreHelpersTest, SafeStringAndMessages) {
  EXPECT_TRUE(SafeString(""));
  // The check is not a plain ASCII test: the bytes 0x7f and 0xbf pass, while 0xc3, which starts an
  // accented letter in UTF-8, does not.
  EXPECT_TRUE(SafeString("Ann-99 \x7f\xbf"));
  EXPECT_FALSE(SafeString("Ren\xc3\xa9"));
  char out[8];
  // Of the two texts the last one wins when it is not empty, then the first, and with neither the
  // built-in message is used. Eight bytes cut that one to "Unable ".
  FillInErrorMessage(out, sizeof out, "", "");
  EXPECT_STREQ(out, "Unable ");
  FillInErrorMessage(out, sizeof out, "down", "");
  EXPECT_STREQ(out, "down");
  FillInErrorMessage(out, sizeof out, "down", "bad");
  EXPECT_STREQ(out, "bad");
  EXPECT_STREQ(EscapeTextMarkup("<b>x\\").c_str(), "\\<b>x\\\\");
}

}  // namespace
