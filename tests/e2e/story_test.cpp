// ctest-labels: game;display
// The story flow through the real program: a new game's introduction, the
// chapter card's typing, the front page's clicks, the story scenes' steps
// and skip, and the city map with the newsroom hub.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chapterplaces.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Bright;
using testsupport::IsNear;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TRgb;

const TPoint kSkip = e2etest::kStorySkip;
const TPoint kDialogYes(290, 400);
const TPoint kDialogNo(510, 400);
const TPoint kNewsroom(260, 300);
const TPoint kTally(560, 300);
const TPoint kHubExit = e2etest::kHubExit;
constexpr int kGraphicShots = 10;
const TPoint kHudMenu(678, 583);

class StoryTest : public testsupport::TGameTest {
 protected:
  // A player whose saved level is the one given.
  void Resume(const std::string& level, std::vector<testsupport::TProfileSet> more = {}) {
    std::vector<testsupport::TProfileSet> sets = {{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0}};
    sets.insert(sets.end(), more.begin(), more.end());
    ASSERT_TRUE(SeedProfile(sets));
  }
  static TInputScript& Play(TInputScript& input) {
    return input.Until("scripts/mainmenu.lua shown").Wait(200).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  }
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }
  std::string Saved(const char* key) {
    std::optional<testsupport::TProfileDump> profile = ReadProfile();
    return profile ? profile->Get(key, 0, "(none)") : "(no profile)";
  }
  // Milliseconds between two marks of the run.
  int Between(const char* from, const char* to) {
    auto a = WaitForMark(from), b = WaitForMark(to);
    return a && b ? int(b->gameMs) - int(a->gameMs) : -1;
  }
  size_t At(const std::string& text, size_t from = 0) { return Run().Err().find(text, from); }
  // How long the line of the label takes to read: a second and 60 ms a
  // character of its text, mark-up left out.
  int ReadingMs(const char* label) {
    TFile::mResourceMap["strings.xml"] = Asset("strings.xml").c_str();
    TStringTable strings;
    EXPECT_TRUE(strings.LoadStringTable("strings.xml"));
    TFile::mResourceMap.clear();
    int characters = 0;
    bool tag = false;
    for (unsigned char c : std::string(strings.GetString(label).c_str())) {
      if (c == '<') tag = true;
      if (!tag && (c & 0xC0) != 0x80) ++characters;
      if (c == '>') tag = false;
    }
    return 1000 + 60 * characters;
  }
};

TEST_F(StoryTest, PlayWithoutASavedLevelResetsTheChapterAndShowsTheIntroduction) {
  // Back to the menu after the introduction, so that no card sets a chapter.
  // A second cut-scene after it, whose still a click ends.
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/flow.lua"),
                                     "ReadFile('scripts/storylevels.lua')\n"
                                     "gFlow = { { name = 'cut_intro01', table = gStoryIntro, next = 'cut_again' },"
                                     " { name = 'cut_again', table = gStoryIntro, next = 'scripts/mainmenu.lua' } }\n"));
  Resume("", {{"curchapter", "5", 0}});
  TInputScript input = Input();
  // No movie plays here: the still stands in for it, a few seconds. The
  // graphic shows while the fade that brought the scene uncovers it: a
  // shot of each frame of that.
  Play(input).Until("Cutscene: showing").Mark("still");
  for (int i = 0; i < kGraphicShots; ++i) input.Shot("graphic" + std::to_string(i));
  input.Until("LevelManager: launching cut_again").Mark("still gone");
  input.Until("Cutscene: showing").Wait(800).Mark("click").Click(400, 300);
  input.Until("LevelManager: launching scripts/mainmenu.lua").Mark("clicked away").Until("scripts/mainmenu.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  // The still's dusk and city above the street, on average.
  const TRect city(0, 100, 800, 440);
  TRgb brightest;
  for (int i = 0; i < kGraphicShots; ++i) {
    TFrame graphic = WaitForFrame("graphic" + std::to_string(i));
    ASSERT_TRUE(graphic.Ok()) << Run().Err();
    if (graphic.Average(city).r > brightest.r) brightest = graphic.Average(city);
  }
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_NE(At("Cutscene: showing \"\" / \"ui/cutscenes/intro01\""), std::string::npos) << Run().Err();
  // The still's purple dusk (data/sample/stills.py, about (120, 53, 110)
  // there), half uncovered at best.
  EXPECT_GT(brightest.r, 40) << brightest;
  EXPECT_GT(brightest.r, brightest.g * 2) << brightest;
  EXPECT_GT(brightest.b, brightest.g) << brightest;
  EXPECT_EQ(Saved("curchapter"), "0");
  EXPECT_EQ(Saved("cut_intro01"), "1");
  EXPECT_EQ(Saved("checkpoint_intro"), "1");
  EXPECT_GE(Between("still", "still gone"), 4000);
  EXPECT_LT(Between("still", "still gone"), 4600);
  EXPECT_LT(Between("click", "clicked away"), 300);
}

TEST_F(StoryTest, AfterTheClosingCutSceneAndTheCreditsPlayBeginsTheStoryAgain) {
  // The tally saved itself as the player's level before the closing scene.
  Resume("cut_outro01", {{"curchapter", "1", 0}});
  const TPoint kCreditsBack(700, 560);
  TInputScript input = Input();
  Play(input).Until("Cutscene: showing").Wait(500).Click(400, 300).Until("scripts/credits.lua shown");
  input.Wait(500).Click(kCreditsBack.x, kCreditsBack.y).Until("scripts/mainmenu.lua shown").Wait(300);
  input.Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y).Until("LevelManager: launching cut_intro01");
  input.Until("Cutscene: showing");
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const size_t credits = At("LevelManager: launching scripts/credits.lua");
  ASSERT_NE(credits, std::string::npos) << Run().Err();
  EXPECT_NE(At("LevelManager: launching cut_intro01", credits), std::string::npos) << Run().Err();
  EXPECT_EQ(At("LevelManager: launching cut_outro01", credits), std::string::npos) << "not the same scene again";
  EXPECT_EQ(At("dropped: a transition is running"), std::string::npos) << Run().Err();
}

TEST_F(StoryTest, TheChapterCardTypesACharacterEvery125msRecordsItselfAndLeavesAfterItsDelay) {
  Resume("chp_chapter01");
  TInputScript input = Input();
  Play(input).Until("ChapterView: 8 characters shown").Mark("eight").Shot("eight");
  input.Until("ChapterView: 11 characters shown").Mark("eleven").Shot("title");
  input.Until("ChapterView: 25 characters shown").Mark("typed");
  input.Until("LevelManager: launching scripts/newspaper01.lua").Mark("left").Until("scripts/newspaper01.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame eight = WaitForFrame("eight"), title = WaitForFrame("title");
  ASSERT_TRUE(eight.Ok() && title.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // Eight 16 ms frames a character.
  EXPECT_NEAR(Between("eight", "eleven"), 3 * 128, 16);
  EXPECT_GE(Between("typed", "left"), 1500);
  EXPECT_LE(Between("typed", "left"), 1600);
  // "Chapter O" grows to "Chapter One" along the title's line.
  TRect line(0, 150, 800, 260);
  TRect partial = eight.Extent(line, Bright(200)), whole = title.Extent(line, Bright(200));
  ASSERT_GT(whole.Width(), 50) << "no title seen";
  EXPECT_LT(partial.Width(), whole.Width());
  EXPECT_GT(partial.Width(), whole.Width() / 2);
  EXPECT_EQ(Saved("curchapter"), "1");
  EXPECT_EQ(Saved("curgame"), "chp_chapter01");
}

TEST_F(StoryTest, TheFrontPageIgnoresAClickBeforeFullSizeAndTakesOneAfter) {
  Resume("scripts/newspaper01.lua");
  TInputScript input = Input();
  Play(input).Until("Newspapers: the page spins in").Wait(350).Click(400, 300).Mark("early");
  input.Wait(600).Mark("second").Click(400, 300).Until("LevelManager: launching dia_meet01");
  input.Until("scripts/storyscene.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  ASSERT_TRUE(WaitForMark("second")) << Run().Err();
  size_t early = At("NewspapersView: a click before full size");
  size_t second = At("second");
  size_t complete = At("NewspapersView: complete");
  ASSERT_NE(early, std::string::npos) << Run().Err();
  ASSERT_NE(complete, std::string::npos) << Run().Err();
  EXPECT_LT(early, second);
  EXPECT_GT(complete, second);
  EXPECT_GT(At("LevelManager: launching dia_meet01"), second);
  EXPECT_EQ(At("dropped: a transition is running"), std::string::npos) << "asked again during the transition";
}

TEST_F(StoryTest, StoryStepsStayUpForTheirReadingTimeAndAClickGoesOnAtOnce) {
  Resume("dia_meet01");
  TInputScript input = Input();
  Play(input).Until("fading to scripts/storyscene.lua").Mark("fading");
  input.Until("PROGRESS: N").Mark("second step").Until("PROGRESS: N").Mark("third step");
  input.Wait(200).Mark("click").Click(400, 300).Until("PROGRESS: Y").Mark("done");
  input.Until("LevelManager: launching dia_meet02").Until("scripts/storyscene.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // Each step goes on 500 ms after its longest voice clip, here its line's
  // clip of silence, which lasts as long as the line takes to read. The
  // scene starts at full cover (256 ms).
  EXPECT_NEAR(Between("fading", "second step"), 256 + ReadingMs("dia_meet01_hello") + 500, 40);
  // The second step also plays its one-second voice: the reading wins.
  EXPECT_NEAR(Between("second step", "third step"), ReadingMs("dia_meet01_reply") + 500, 40);
  EXPECT_LT(Between("click", "done"), 150);
  EXPECT_EQ(Saved("met_nadia"), "1");
  EXPECT_EQ(Saved("dia_meet01"), "1");
}

TEST_F(StoryTest, SkipAsksAndItsYesIsRemembered) {
  Resume("dia_meet02");
  TInputScript input = Input();
  Play(input).Until("scripts/storyscene.lua shown").Click(kSkip.x, kSkip.y).Until("MiniGameOver: skip mode");
  // The pointer comes back to the skip button from elsewhere, as a player's would.
  input.Wait(300).Click(kDialogNo.x, kDialogNo.y).Wait(300).Mark("stayed").Move(600, 300).Wait(100);
  input.Click(kSkip.x, kSkip.y);
  input.Until("MiniGameOver: skip mode").Wait(300).Click(kDialogYes.x, kDialogYes.y);
  input.Until("LevelManager: launching map_city").Until("scripts/map.lua shown");
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(Saved("dialog_skipped"), "1");
  EXPECT_EQ(Saved("dia_meet02"), "1");
  size_t stayed = At("stayed");
  ASSERT_NE(stayed, std::string::npos) << Run().Err();
  EXPECT_EQ(At("LevelManager: launching", At("launching dia_meet02") + 1), At("LevelManager: launching map_city"));

}

TEST_F(StoryTest, OnceASkipWasConfirmedTheSkipLeavesAtOnce) {
  Resume("dia_meet01", {{"dialog_skipped", "1", 0}});
  TInputScript again = Input();
  Play(again).Until("scripts/storyscene.lua shown").Click(kSkip.x, kSkip.y).Until("LevelManager: launching dia_meet02");
  again.Until("scripts/storyscene.lua shown");
  ASSERT_TRUE(Start(Quit(again)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(At("MiniGameOver"), std::string::npos) << Run().Err();
  EXPECT_EQ(Saved("dia_meet01"), "1");
}

TEST_F(StoryTest, TheMapLeadsToTheHubWhoseExitGreysTheNewsroomAndOffersTheFallback) {
  Resume("map_city", {{"hog_sample01", "1", 0}, {"hog_sample02", "1", 0}});
  TInputScript input = Input();
  Play(input).Until("MapView: thought thought_map_city_00").Until("scripts/map.lua shown").Wait(300).Shot("map");
  // The heads-up display's menu button is offered: it opens the pause screen.
  input.Click(kHudMenu.x, kHudMenu.y).Until("STATE pause=1").Wait(300).Key("r").Until("STATE pause=0").Wait(200);
  input.Click(kNewsroom.x, kNewsroom.y).Until("scripts/roomhub.lua shown").Wait(300).Shot("hub");
  input.Click(kHubExit.x, kHubExit.y).Until("MapView: thought thought_map_city_01").Until("scripts/map.lua shown");
  input.Wait(300).Move(700, 100).Wait(100).Shot("back");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame map = WaitForFrame("map"), hub = WaitForFrame("hub"), back = WaitForFrame("back");
  ASSERT_TRUE(map.Ok() && hub.Ok() && back.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const TRgb grey{128, 128, 128}, newsroom{220, 60, 60}, tally{60, 90, 220};
  const TPoint newsroomPlate = e2etest::Plate(kNewsroom), tallyPlate = e2etest::Plate(kTally);
  EXPECT_TRUE(IsNear(map.At(newsroomPlate.x, newsroomPlate.y), newsroom, 40));
  EXPECT_TRUE(IsNear(map.At(tallyPlate.x, tallyPlate.y), grey));
  // The names in their bubbles, in the labels' pink.
  auto pink = [](const TRgb& c) { return c.r > 150 && c.g < 140 && c.b > 90 && c.r > c.b; };
  EXPECT_GT(map.Count(TRect(200, 230, 320, 270), pink), 10);
  // The hub's exit shows once both rooms are done.
  EXPECT_GT(hub.Count(TRect(320, 396, 480, 436), Bright(200)), 30);
  EXPECT_TRUE(IsNear(back.At(newsroomPlate.x, newsroomPlate.y), grey));
  EXPECT_TRUE(IsNear(back.At(tallyPlate.x, tallyPlate.y), tally, 40));
  EXPECT_EQ(Saved("rss_newsroom"), "1");
  EXPECT_NE(At("LevelManager: launching rss_newsroom"), std::string::npos);
}

TEST_F(StoryTest, TheHubHidesItsExitUntilEveryRoomIsDoneAndNamesItsRooms) {
  Resume("rss_newsroom", {{"hog_sample01", "1", 0}});
  const TRect kAboveTheArchive(180, 150, 320, 205);
  TInputScript input = Input();
  Play(input).Until("scripts/roomhub.lua shown").Move(700, 100).Wait(300).Shot("hub");
  // The pointer on the archive (done, greyed): its tooltip above it.
  input.Move(250, 250).Wait(400).Shot("tooltip");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame hub = WaitForFrame("hub"), tooltip = WaitForFrame("tooltip");
  ASSERT_TRUE(hub.Ok() && tooltip.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(hub.Count(TRect(320, 396, 480, 436), Bright(200)), 0);
  EXPECT_GT(tooltip.Count(kAboveTheArchive, Bright(230)), 10 * hub.Count(kAboveTheArchive, Bright(230)) + 300)
      << "the tooltip's bubble";
}

}  // namespace
