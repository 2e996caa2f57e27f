// ctest-labels: journal;display
// The journal and the dossier in the real program: over a running mini-game
// (opened by the display's journal button), as a level of the flow, and the
// dossier opened from the journal's people.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Dark;
using testsupport::IsNear;
using testsupport::Like;
using testsupport::TFrame;
using testsupport::TInputScript;
using testsupport::TProfileSet;
using testsupport::TRgb;

// The main menu's Play button and the display's journal button.
const TPoint kPlay = e2etest::kMenuPlay;
const TPoint kJournalButton(678, 555);
const TPoint kMenuButton(678, 583);
// The pause screen's Resume.
const TPoint kResume(400, 330);
// recap.lua's buttons (their centres) and the journal's places.
const TPoint kRestart(100, 26);
const TPoint kContinue(700, 26);
const TPoint kChapterNext(604, 36);
const TPoint kProfilesNext(766, 174);
const TPoint kTornPhoto(350, 310);
const TPoint kChiefPruitt(350, 150);
const TPoint kAlley(100, 150);
// profile.lua's page buttons.
const TPoint kPageLeft(434, 554);
const TPoint kPageRight(670, 554);

// The sample data's colours (data/sample/journal.py).
const TRgb kPaper{236, 226, 200};
const TRgb kDossierPaper{228, 218, 196};
// Below the middle of the icons (cards of their kind's colour, its picture
// on them): the persuasion's brown card, the torn photo's green; the popup's
// photo of City Hall, the building's front.
const TRgb kChiefPruittIcon{140, 106, 81};
const TRgb kTornPhotoIcon{89, 149, 89};
const TRgb kTornPhotoPicture{187, 163, 125};
const TRgb kSampleButton{90, 90, 110};
const TRgb kArrow{150, 120, 80};
// Portrait heads, by person.
const TRgb kEditor{150, 90, 60}, kWendell{70, 110, 160}, kMayor{120, 40, 40}, kUnited{80, 80, 90}, kAnton{40, 150, 150},
    kKeller{60, 130, 90};

class JournalTest : public testsupport::TGameTest {
 protected:
  // The test build's fake mini-game in the data, with a flow entry of its own.
  void AddFakeMiniGame() {
    const std::string script = testsupport::ReadFile(testsupport::SourcePath("tests/testgame/fakeminigame.lua"));
    ASSERT_FALSE(script.empty());
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/fakeminigame.lua"), script));
    std::string flow = testsupport::ReadFile(Asset("scripts/flow.lua"));
    flow += "table.insert(gFlow, { name = 'scripts/fakeminigame.lua', table = {} })\n";
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/flow.lua"), flow));
  }
  // A player at the chapter whose saved level Play resumes.
  bool SeedPlayer(int chapter, const std::string& level, std::vector<TProfileSet> more = {}) {
    std::vector<TProfileSet> sets = {
        {"curuser", "0"}, {"name", "Ann", 0}, {"curchapter", std::to_string(chapter), 0}, {"curgame", level, 0}};
    sets.insert(sets.end(), more.begin(), more.end());
    return SeedProfile(sets);
  }
  static TInputScript& Play(TInputScript& input) {
    return input.Until("TransitionManager: scripts/mainmenu.lua shown").Click(kPlay.x, kPlay.y);
  }
  // The head of a portrait whose button is centred at the point, drawn at the scale.
  static TRgb Head(const TFrame& frame, const TPoint& button, float scale = 1) {
    return frame.At(button.x, button.y - int(10 * scale));
  }
  // The last log line starting with prefix before the first line holding marker.
  std::string LastLineBefore(const std::string& prefix, const std::string& marker) {
    const std::string log = Run().Err();
    size_t end = log.find(marker);
    std::string last;
    for (size_t at = log.find(prefix); at != std::string::npos && at < end; at = log.find(prefix, at + 1)) {
      if (at > 0 && log[at - 1] != '\n') continue;
      last = log.substr(at, log.find('\n', at) - at);
    }
    return last;
  }
  // The log lines "FakeMiniGameView: play N ms" (N is the game's play time)
  // before the first line holding `from`, after the first line holding `to`
  // that follows it, and between the two.
  struct PlayAround {
    int lastBefore = -1;
    int firstAfter = -1;
    int between = 0;
  };
  PlayAround PlayTimes(const std::string& from, const std::string& to) {
    PlayAround around;
    const std::string log = Run().Err();
    const std::string play = "FakeMiniGameView: play ";
    size_t start = log.find(from);
    size_t end = start == std::string::npos ? std::string::npos : log.find(to, start);
    for (size_t at = log.find(play); at != std::string::npos; at = log.find(play, at + 1)) {
      int ms = std::atoi(log.c_str() + at + play.size());
      if (at < start) {
        around.lastBefore = ms;
      } else if (at < end) {
        ++around.between;
      } else if (around.firstAfter < 0) {
        around.firstAfter = ms;
      }
    }
    return around;
  }
};

TEST_F(JournalTest, OverARunningMiniGameShowsTheChaptersPageAndFreezesTheGame) {
  AddFakeMiniGame();
  ASSERT_TRUE(
      SeedPlayer(0, "scripts/fakeminigame.lua",
                 {{"plg_ChiefPruitt", "1", 0}, {"tpg_NewspaperAffair", "1", 0}, {"time_chapter_0", "754000", 0}}));
  TInputScript input = Input();
  Play(input)
      .Until("FakeMiniGameView: play 500 ms")
      .Click(kJournalButton.x, kJournalButton.y)
      .Until("RecapView: chapter 0")
      .Wait(300)
      .Shot("journal")
      .Move(kChiefPruitt.x, kChiefPruitt.y)
      .Wait(300)
      .Shot("tooltip")
      .Move(200, 450)
      .Click(kChapterNext.x, kChapterNext.y)
      .Until("RecapView: chapter 1")
      .Wait(300)
      .Shot("next")
      .Click(kMenuButton.x, kMenuButton.y)
      .Until("STATE pause=1")
      .Wait(500)
      .Click(kResume.x, kResume.y)
      .Until("STATE pause=0")
      .Wait(300)
      .Click(kContinue.x, kContinue.y)
      .Until("STATE recap=0")
      .Until("FakeMiniGameView: play")
      .Until("FakeMiniGameView: play")
      .Close();
  ASSERT_TRUE(Start(input));

  ASSERT_TRUE(WaitForLine("STATE pause=1")) << Run().Err();
  ASSERT_TRUE(WaitForLine("STATE recap=1")) << Run().Err();
  auto title = WaitForLine("RecapView: chapter 0");
  ASSERT_TRUE(title) << Run().Err();
  EXPECT_NE(title->find("\"Chapter 0: A Torn Photograph\""), std::string::npos) << *title;
  TFrame journal = WaitForFrame("journal");
  ASSERT_TRUE(journal.Ok()) << Run().Err();
  EXPECT_TRUE(IsNear(journal.At(kRestart.x, kRestart.y), kPaper)) << "no restart over a game";
  EXPECT_TRUE(IsNear(journal.At(kContinue.x - 60, kContinue.y + 10), kSampleButton));
  // The completed icons in their places; the scene not played leaves its place empty.
  EXPECT_TRUE(IsNear(journal.At(kChiefPruitt.x - 10, kChiefPruitt.y + 10), kChiefPruittIcon));
  EXPECT_TRUE(IsNear(journal.At(kTornPhoto.x - 10, kTornPhoto.y + 10), kTornPhotoIcon));
  EXPECT_EQ(journal.Count(TRect(kAlley.x - 50, kAlley.y - 38, kAlley.x + 50, kAlley.y + 38), Like(kPaper)), 100 * 76);
  // The panel's values ("00:12:34" and "2 of 3") under their captions.
  EXPECT_GT(journal.Count(TRect(460, 566, 580, 594), Dark(120)), 50);
  EXPECT_GT(journal.Count(TRect(270, 563, 390, 588), Dark(120)), 50);

  // The tooltip above the hovered icon.
  TFrame tooltip = WaitForFrame("tooltip");
  ASSERT_TRUE(tooltip.Ok());
  const TRect above(250, 56, 450, 75);
  EXPECT_GT(tooltip.Count(above, Dark(120)), journal.Count(above, Dark(120)) + 30);

  // The next page: chapter 1, none of whose levels is completed.
  auto next = WaitForLine("RecapView: chapter 1");
  ASSERT_TRUE(next);
  EXPECT_NE(next->find("\"Chapter 1: The Night Desk\""), std::string::npos) << *next;
  TFrame page = WaitForFrame("next");
  ASSERT_TRUE(page.Ok());
  EXPECT_TRUE(IsNear(page.At(kChiefPruitt.x - 10, kChiefPruitt.y + 10), kPaper));

  // Continue closes the journal, also after the pause screen set "pause"
  // back to 0: "pause" as it was before the journal, "recap" back to 0, and
  // the game's play time goes on from where it stood.
  ASSERT_TRUE(WaitForLine("STATE recap=0")) << Run().Err();
  EXPECT_EQ(LastLineBefore("STATE pause=", "STATE recap=0"), "STATE pause=");
  EXPECT_EQ(LastLineBefore("LevelManager: launching", "STATE recap=0"),
            "LevelManager: launching scripts/fakeminigame.lua (scripts/fakeminigame.lua)")
      << "no level launched";
  ASSERT_TRUE(WaitForLine("FakeMiniGameView: play")) << Run().Err();
  PlayAround around = PlayTimes("STATE recap=1", "STATE recap=0");
  EXPECT_GE(around.lastBefore, 500);
  EXPECT_EQ(around.between, 0) << "the journal froze the game's clock";
  EXPECT_EQ(around.firstAfter, around.lastBefore + 250) << "and it goes on from there";
}

TEST_F(JournalTest, ThePicturePopupClosesTwoSecondsAfterItOpenedOrHalfASecondAfterALateRelease) {
  ASSERT_TRUE(SeedPlayer(0, "ode_chapter00", {{"tpg_NewspaperAffair", "1", 0}}));
  TInputScript input = Input();
  Play(input)
      .Until("RecapView: chapter 0")
      .Wait(300)
      .Click(kTornPhoto.x, kTornPhoto.y)
      .Mark("opened")
      .Click(60, 450)
      .Wait(1700)
      .Shot("quick_open")
      .Wait(500)
      .Shot("quick_closed")
      .Click(kTornPhoto.x, kTornPhoto.y)
      .Move(60, 450)
      .Down(60, 450)
      .Wait(5000)
      .Up(60, 450)
      .Wait(300)
      .Shot("late_open")
      .Wait(400)
      .Shot("late_closed")
      .Close();
  ASSERT_TRUE(Start(input));
  struct Case {
    const char* shot;
    bool open;
  } const cases[] = {{"quick_open", true}, {"quick_closed", false}, {"late_open", true}, {"late_closed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    TFrame frame = WaitForFrame(c.shot);
    ASSERT_TRUE(frame.Ok()) << Run().Err();
    // The picture is centred at (400, 250).
    EXPECT_TRUE(IsNear(frame.At(380, 270), c.open ? kTornPhotoPicture : kPaper));
  }
}

TEST_F(JournalTest, AsALevelContinueLeavesForTheFlowsNextEntryAndRestartRelaunchesIt) {
  ASSERT_TRUE(SeedPlayer(0, "ode_chapter00"));
  TInputScript input = Input();
  Play(input)
      .Until("RecapView: chapter 0")
      .Wait(300)
      .Shot("level")
      .Click(kRestart.x, kRestart.y)
      .Until("LevelManager: launching ode_chapter00")
      .Until("RecapView: chapter 0")
      .Wait(300)
      .Click(kContinue.x, kContinue.y)
      .Until("TransitionManager: scripts/mainmenu.lua shown")
      .Close();
  ASSERT_TRUE(Start(input));
  ASSERT_TRUE(WaitForLine("LevelManager: launching ode_chapter00 (scripts/recap.lua)")) << Run().Err();
  TFrame level = WaitForFrame("level");
  ASSERT_TRUE(level.Ok()) << Run().Err();
  EXPECT_TRUE(IsNear(level.At(kRestart.x - 60, kRestart.y + 10), kSampleButton)) << "Restart is offered";
  EXPECT_TRUE(WaitForLine("LevelManager: launching ode_chapter00 (scripts/recap.lua)")) << Run().Err();
  EXPECT_TRUE(WaitForLine("LevelManager: launching scripts/mainmenu.lua")) << Run().Err();
  EXPECT_TRUE(WaitForLine("STATE recap=0")) << Run().Err();
}

TEST_F(JournalTest, PeoplePageInTheirOrderAndOpenTheDossierOnThePersonClicked) {
  ASSERT_TRUE(SeedPlayer(3, "ode_chapter00", {{"chapter_done_3", "1", 0}}));
  TInputScript input = Input();
  Play(input).Until("RecapView: chapter 3").Wait(300).Shot("people0");
  for (int page = 1; page <= 4; ++page)
    input.Click(kProfilesNext.x, kProfilesNext.y)
        .Wait(200)
        .Move(200, 450)
        .Wait(100)
        .Shot("people" + std::to_string(page));
  // Back two, to the mayor and United; the mayor's dossier.
  input.Click(kProfilesNext.x - 260, kProfilesNext.y)
      .Wait(100)
      .Click(kProfilesNext.x - 260, kProfilesNext.y)
      .Wait(100)
      .Click(570, 172)
      .Until("STATE recapprofile_id=")
      .Wait(500)
      .Shot("dossier")
      .Click(kContinue.x, kContinue.y)
      .Wait(500)
      .Shot("back")
      .Close();
  ASSERT_TRUE(Start(input));
  const TRgb order[] = {kEditor, kWendell, kMayor, kUnited, kAnton, kKeller};
  for (int page = 0; page <= 4; ++page) {
    SCOPED_TRACE(page);
    TFrame frame = WaitForFrame("people" + std::to_string(page));
    ASSERT_TRUE(frame.Ok()) << Run().Err();
    EXPECT_TRUE(IsNear(Head(frame, TPoint(570, 172)), order[page]));
    EXPECT_TRUE(IsNear(Head(frame, TPoint(695, 172)), order[page + 1]));
  }
  ASSERT_TRUE(WaitForLine("STATE recapprofile_id=mayor")) << Run().Err();
  TFrame dossier = WaitForFrame("dossier");
  ASSERT_TRUE(dossier.Ok()) << Run().Err();
  // Six selectors in the grid, Anton the sixth at (320, 230); the mayor's page.
  const TPoint grid[] = {{120, 130}, {220, 130}, {320, 130}, {120, 230}, {220, 230}, {320, 230}};
  const TRgb people[] = {kEditor, kWendell, kMayor, kUnited, kKeller, kAnton};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsNear(Head(dossier, grid[i], 0.7f), people[i])) << i;
  EXPECT_TRUE(IsNear(dossier.At(120, 330), kDossierPaper)) << "no seventh";
  EXPECT_TRUE(IsNear(Head(dossier, TPoint(640, 130)), kMayor));
  // Nobody has more than ten lines yet: no page buttons.
  EXPECT_TRUE(IsNear(dossier.At(kPageLeft.x, kPageLeft.y), kDossierPaper));
  EXPECT_TRUE(IsNear(dossier.At(kPageRight.x, kPageRight.y), kDossierPaper));
  // Its close button (where the journal's Continue is) leads back to the journal as it was.
  TFrame back = WaitForFrame("back");
  ASSERT_TRUE(back.Ok()) << Run().Err();
  EXPECT_TRUE(IsNear(Head(back, TPoint(570, 172)), kMayor));
  EXPECT_TRUE(IsNear(Head(back, TPoint(695, 172)), kUnited));
}

TEST_F(JournalTest, FromChapterSixAPersonWithMoreThanTenLinesHasASecondPage) {
  ASSERT_TRUE(SeedPlayer(6, "ode_chapter00", {{"chapter_done_6", "1", 0}}));
  TInputScript input = Input();
  // Wendell, the second person, has eleven lines at chapter 6.
  Play(input)
      .Until("RecapView: chapter 6")
      .Wait(300)
      .Click(695, 172)
      .Until("STATE recapprofile_id=wendell")
      .Wait(500)
      .Shot("first")
      .Click(kPageRight.x, kPageRight.y)
      .Wait(300)
      .Shot("second")
      .Close();
  ASSERT_TRUE(Start(input));
  TFrame first = WaitForFrame("first");
  ASSERT_TRUE(first.Ok()) << Run().Err();
  EXPECT_TRUE(IsNear(Head(first, TPoint(640, 130)), kWendell));
  EXPECT_TRUE(IsNear(first.At(kPageRight.x + 6, kPageRight.y), kArrow, 60));
  EXPECT_TRUE(IsNear(first.At(kPageLeft.x, kPageLeft.y), kDossierPaper));
  TFrame second = WaitForFrame("second");
  ASSERT_TRUE(second.Ok()) << Run().Err();
  EXPECT_TRUE(IsNear(Head(second, TPoint(640, 130)), kDossierPaper)) << "no portrait on page 2";
  EXPECT_TRUE(IsNear(second.At(kPageLeft.x - 6, kPageLeft.y), kArrow, 60));
  EXPECT_TRUE(IsNear(second.At(kPageRight.x, kPageRight.y), kDossierPaper));
  // One line on the second page, in the first box.
  EXPECT_GT(second.Count(TRect(410, 82, 690, 127), Dark(100)), 30);
  EXPECT_EQ(second.Count(TRect(410, 127, 690, 500), Dark(100)), 0);
}

}  // namespace
