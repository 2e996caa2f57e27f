// ctest-labels: game
// The settings service: players and their sound settings, the movie volume
// file, the frame clock, effect channels, number and time texts and nested
// metric timers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "gamecoretestsupport.h"

namespace {

class SettingsTest : public gamecoretest::GameCoreFixture {
 protected:
  std::string FlashVolumeFile() { return testsupport::ReadFile(mDir + "/common/flashvolume.xml"); }
  // Builds the whole expected text, so a comparison also catches leftover or missing bytes around
  // the number.
  static std::string FlashVolume(int volume) {
    return "<Row>\n<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">FLASH_volume</Data></Cell>\n"
           "<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">" +
           std::to_string(volume) + "</Data></Cell>\n</Row>";
  }
};

// The template counts only by its number of digits: 9999 keeps the last four of 1234567, giving
// 4567 and then "4.567". The sign is dropped, and zero gives an empty text. The lowest int is
// written as a subtraction because its magnitude, 2147483648, does not fit an int.
TEST_F(SettingsTest, FormatNumberGroupsTheDigitsOfTheTemplateWidth) {
  struct Case {
    int value, widthTemplate;
    const char* delimiter;
    const char* text;
  } const cases[] = {
      {1234567, 999999999, ",", "1,234,567"},
      {-50, 100, ",", "50"},
      {0, 100, ",", ""},
      {1234567, 9999, ".", "4.567"},  // cut to the template's width
      {1000, 999999, " ", "1 000"},
      {7, 9, ",", "7"},
      {-2147483647 - 1, 1999999999, ",", "2,147,483,648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(Settings::FormatNumber(c.value, c.widthTemplate, c.delimiter).c_str()), c.text)
        << c.value << " " << c.widthTemplate;
}

// Parts of a second are cut off, so 999 ms is still zero. 400000000 ms is 111 h 6 min 40 s: the
// hours stop at 99 while the minutes and seconds stay true.
TEST_F(SettingsTest, HourMinuteSecondGivesTwoDigitsEachAndAtMost99Hours) {
  struct Case {
    int ms;
    const char* text;
  } const cases[] = {{0, "00:00:00"}, {999, "00:00:00"}, {3723000, "01:02:03"}, {400000000, "99:06:40"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(Settings::HourMinuteSecond(c.ms).c_str()), c.text) << c.ms;
  EXPECT_EQ(std::string(Settings::IntToStr(-42).c_str()), "-42");
}

// The state is "1" while at least one start is open. After two starts the first stop leaves "1"
// and the second gives "0". Stops without a start, at the beginning and the end, leave it at "0".
TEST_F(SettingsTest, NestedMetricTimersRunFromTheFirstStartToTheLastStop) {
  struct Step {
    bool start;
    const char* value;
  } const steps[] = {{false, "0"}, {true, "1"}, {true, "1"}, {false, "1"}, {false, "0"}, {false, "0"}};
  for (const Step& step : steps) {
    Settings::SetMetricTimer("TimerX", step.start);
    EXPECT_EQ(std::string(State().GetState("TimerX").c_str()), step.value);
  }
}

// A frame counts for at most 1000 ms, so 5000 becomes 1000, and a timer that went back by 50 also
// counts as 1000.
TEST_F(SettingsTest, FrameClockClampsLongAndBackwardFramesAndFreezes) {
  struct Step {
    int advance;  // negative: the timer goes back
    int elapsed;
  } const steps[] = {{16, 16}, {5000, 1000}, {1000, 1000}, {200, 200}, {-50, 1000}, {16, 16}};
  // Sets the time from which the first step is measured.
  Prefs().Update();
  for (const Step& step : steps) {
    // A negative advance wraps as unsigned, so the addition takes the timer back: adding
    // uint32_t(-50) subtracts 50.
    mTimer.Set(mTimer.Now() + uint32_t(step.advance));
    Prefs().Update();
    EXPECT_EQ(Prefs().GetTimeElapsed(false), step.elapsed) << step.advance;
  }
  Prefs().mFreezeTime = true;
  // While frozen, passing false gives 0 and passing true still gives the last frame's real 16 ms.
  EXPECT_EQ(Prefs().GetTimeElapsed(false), 0);
  EXPECT_EQ(Prefs().GetTimeElapsed(true), 16);
}

// There are eight channels, 0 to 7. One query and one effect together move on by exactly one, so
// the query at i = 8 gives 0 again.
TEST_F(SettingsTest, TheNinthEffectTakesChannelZeroAgain) {
  std::vector<int> channels;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 10; ++i) {
    channels.push_back(Prefs().GetNextEffectChannel());
    Prefs().PlaySfx("audio/sound/none.ogg");
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST_F(SettingsTest, PlayersAreCreatedWithTheCurrentSoundAndDeletedDownwards) {
  Prefs().CreateNewUser("Ann");
  Prefs().SetCurrentUser(0);
  // The fallback -9 is none of the expected values, so a setting that was not stored fails the
  // check.
  EXPECT_EQ(Database().GetInt("curuser", -9, TPrefsDB::kGlobals), 0);
  EXPECT_EQ(Database().GetStr("name", "", 0), str("Ann"));
  EXPECT_EQ(Database().GetInt("soundlevel", -9, 0), 750);
  EXPECT_EQ(Database().GetInt("soundoff", -9, 0), 0);

  // The next player inherits Ann's settings.
  Database().SetInt("soundlevel", 300, 0, true);
  Database().SetInt("soundoff", 1, 0, true);
  Prefs().CreateNewUser("Bob");
  // Creating a player also selects it.
  EXPECT_EQ(Prefs().GetCurrentUser(), 1);
  EXPECT_EQ(Database().GetInt("soundlevel", -9, 1), 300);
  EXPECT_EQ(Database().GetInt("soundoff", -9, 1), 1);
  EXPECT_EQ(Database().GetInt("musiclevel", -9, 1), 750);
  Prefs().CreateNewUser("Cy");
  EXPECT_TRUE(Prefs().IsNameInUse("Bob"));
  EXPECT_FALSE(Prefs().IsNameInUse("bob"));

  // An index past the last player is ignored, so Cy at index 2 stays selected.
  Prefs().SetCurrentUser(3);  // no such player
  EXPECT_EQ(Prefs().GetCurrentUser(), 2);
  for (int index : {-1, 3, 99}) Prefs().DeleteUser(index);
  EXPECT_EQ(Prefs().GetNumUsers(), 3);

  // Deleting player 0 of 3 selects the last of the two left.
  Prefs().DeleteUser(0);
  // The players behind the deleted one move down: Bob goes from 1 to 0 and Cy from 2 to 1.
  EXPECT_EQ(Prefs().GetNumUsers(), 2);
  EXPECT_EQ(Prefs().GetCurrentUser(), 1);
  EXPECT_EQ(Prefs().GetCurrentUserName(), str("Cy"));
  Prefs().DeleteUser(0);
  Prefs().DeleteUser(0);
  EXPECT_EQ(Prefs().GetNumUsers(), 0);
  // With no players left, the current index is -1.
  EXPECT_EQ(Prefs().GetCurrentUser(), -1);
}

TEST_F(SettingsTest, TheMovieVolumeFileHoldsExactlyTheMusicLevelOrZeroWhenMuted) {
  // Levels run in thousandths and the file holds a percentage, so 750 is written as 75, here
  // before any player exists.
  EXPECT_EQ(FlashVolumeFile(), FlashVolume(75));
  Prefs().CreateNewUser("Ann");
  Database().SetInt("musiclevel", 420, 0, true);
  // Storing the level does not touch the file; applying the player's sound writes it.
  Prefs().SetSoundForCurrentUser();
  EXPECT_EQ(FlashVolumeFile(), FlashVolume(42));
  Prefs().ToggleSoundMute();
  EXPECT_EQ(FlashVolumeFile(), FlashVolume(0));
  EXPECT_EQ(Database().GetInt("soundoff", -1, 0), 1);
  Prefs().ToggleSoundMute();
  // Muting leaves the stored level alone, so unmuting brings back 42.
  EXPECT_EQ(FlashVolumeFile(), FlashVolume(42));
}

// A full disk, as a file-size limit of 16 bytes: the write fails with the
// file left whole and one line (the log goes to a pipe, which the limit does
// not reach); without the limit the next write lands.
TEST_F(SettingsTest, AMovieVolumeFileThatCannotBeWrittenKeepsItsOldTextAndSaysSo) {
  Prefs().CreateNewUser("Ann");
  Database().SetInt("musiclevel", 420, 0, true);
  Prefs().UpdateFlashVolume();
  ASSERT_EQ(FlashVolumeFile(), FlashVolume(42));
  Database().SetInt("musiclevel", 900, 0, true);
  // The block runs in a child process, so the size limit, the ignored signal and the redirected
  // stderr do not reach the parent. SIGXFSZ has to be ignored, or the signal would end the child
  // before the write could report its failure. Both write ends of the pipe are closed before the
  // read, which would otherwise wait forever if nothing was logged. The exit code tells what
  // failed: 2 or 3 is the setup, 4 a changed file, 8 a wrong log, 16 a leftover temporary file,
  // and sums combine the last three.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        int log[2];
        if (pipe(log) != 0 || dup2(log[1], STDERR_FILENO) < 0) _exit(2);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 16;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        Prefs().UpdateFlashVolume();
        close(log[1]);
        close(STDERR_FILENO);
        std::string text(4096, '\0');
        ssize_t got = read(log[0], &text[0], text.size());
        text.resize(got > 0 ? size_t(got) : 0);
        int failures = 0;
        if (FlashVolumeFile() != FlashVolume(42)) failures |= 4;
        if (text.rfind("ERROR: Settings: cannot write common:flashvolume.xml (", 0) != 0 ||
            std::count(text.begin(), text.end(), '\n') != 1)
          failures |= 8;
        if (access((mDir + "/common/flashvolume.xml.tmp").c_str(), F_OK) == 0) failures |= 16;
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
  // The parent still has 900 stored and no limit, so this write gives 90.
  Prefs().UpdateFlashVolume();
  EXPECT_EQ(FlashVolumeFile(), FlashVolume(90));
}

// The medal table ends at index 14 and the mode table at 0; one past the end and -1 both give an
// empty text.
TEST_F(SettingsTest, IdentityNamesOutsideTheirTablesAreEmpty) {
  EXPECT_EQ(Prefs().GetVXMedalName(0), str("odette-hollis_chapter01"));
  EXPECT_EQ(Prefs().GetVXMedalName(14), str("odette-hollis_odettehollis"));
  EXPECT_EQ(Prefs().GetVXMedalName(15), str());
  EXPECT_EQ(Prefs().GetVXMedalName(-1), str());
  EXPECT_EQ(Prefs().GetVXGameModeName(0), str("odette-hollis_story"));
  EXPECT_EQ(Prefs().GetVXGameModeName(1), str());
}

}  // namespace
