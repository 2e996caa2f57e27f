// ctest-labels: game
// The summary: one row per chapter from the chapter keys of the profile,
// the total below them, and the statistics block.
#include "game/screens/summary.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "game/screens/screenwindows.h"
#include "game/screens/summaryview.h"
#include "screentestsupport.h"

namespace {

// Builds the summary screen from Lua and reads back the text sprites its view has laid out. The
// profile is filled before Open, as the view takes its chapter scores and statistics from there
// while it is built. Each sprite is compared as text with its position, so one expectation covers
// both the number and its row.
class SummaryTest : public screentest::ScreenFixture {
 protected:
  SummaryView& Open() {
    Run("Summary{ name = 'summary', SummaryView{ name = 'view', x = 0, y = 0, w = 800, h = 600 } }()");
    Summary* summary = TWindow::GetCast<Summary>(mLayer->GetChildWindow("summary", -1));
    EXPECT_NE(summary, nullptr);
    EXPECT_NE(summary->GetView(), nullptr);
    return *summary->GetView();
  }
  // "text@x,y" of a text sprite, "-" for none.
  static std::string At(const SummaryView::TextRef& text) {
    if (!text) return "-";
    // The third row of the matrix holds the translation, which is the position of the sprite;
    // casting to int drops fractions.
    const TVec3& place = text->mSpec.mMatrix[2];
    return std::string(text->GetText().c_str()) + "@" + std::to_string(int(place.x)) + "," + std::to_string(int(place.y));
  }
  static std::string Word(const char* id) { return screens::StringText(id).c_str(); }
};

TEST_F(SummaryTest, EachChapterShowsItsSceneAndMiniGameTotalsAndTheTotalTwoRowsBelow) {
  AddPlayer("Ann");
  Profile().SetCurChapter(3);
  // Scene and mini-game totals; a negative one counts as nothing.
  const int totals[3][2] = {{12000, 3000}, {0, -1}, {8000, 2500}};
  // The statistics add up over the chapters: 10 + 11 + 12 = 33 of 3 * 20 = 60, and 0 + 1 + 2 = 3.
  for (int c = 0; c < 3; ++c) Profile().SetChapterScores(c + 1, totals[c][0], totals[c][1], 10 + c, 20, c, 0);
  Profile().SetChapterTotal(1, 99999);  // the score tally's total is not what shows
  Profile().AddPuzzleSkipped("mag_01");
  SummaryView& view = Open();
  const SummaryView::Scores& scores = view.GetScores();
  EXPECT_EQ(At(scores.mValues[0]), "15000@685,130");
  EXPECT_EQ(At(scores.mValues[1]), "0@685,150");
  EXPECT_EQ(At(scores.mValues[2]), "10500@685,170");
  EXPECT_EQ(At(scores.mValues[3]), "-");
  EXPECT_EQ(At(scores.mLabels[2]), Word("summary_chapter") + " 3@420,170");
  // 15000 + 0 + 10500 = 25500. Rows are 20 apart from 130 on, and the total stands at 130 + (3 +
  // 2) * 20 = 230.
  EXPECT_EQ(At(scores.mTotalValue), "25500@685,230");
  EXPECT_EQ(At(scores.mTotalLabel), Word("summary_total") + "@420,230");
  EXPECT_EQ(At(scores.mTitle), Word("summary_score_title") + "@552,87");

  const SummaryView::Statistics& statistics = view.GetStatistics();
  EXPECT_EQ(At(statistics.mValues[0]), "33 / 60@327,150");
  EXPECT_EQ(At(statistics.mValues[1]), "3@327,170");
  EXPECT_EQ(At(statistics.mValues[2]), "1@327,190");
  EXPECT_EQ(At(statistics.mLabels[0]), Word("summary_bells_found") + "@102,150");
  // The scores make a title, a label and a value for each of three chapters, and two sprites for
  // the total: 9. The statistics make a title and three pairs: 7.
  EXPECT_EQ(view.GetRoot().GetChildren().size(), (1u + 2 * 3 + 2) + (1u + 2 * 3));
}

TEST_F(SummaryTest, WithoutAChapterOnlyTheTitleAndATotalOfZeroShow) {
  SummaryView& view = Open();  // "curchapter" unset: -1
  const SummaryView::Scores& scores = view.GetScores();
  EXPECT_EQ(At(scores.mLabels[0]), "-");
  // With -1 as the chapter the same sum gives 130 + (-1 + 2) * 20 = 150.
  EXPECT_EQ(At(scores.mTotalValue), "0@685,150");
  EXPECT_EQ(At(view.GetStatistics().mValues[0]), "0 / 0@327,150");
}

TEST_F(SummaryTest, AChapterPastTheLastShowsElevenRows) {
  AddPlayer("Ann");
  Profile().SetCurChapter(14);
  for (int c = 1; c <= 14; ++c) Profile().SetChapterScores(c, 100, 0, 0, 0, 0, 0);
  const SummaryView::Scores& scores = Open().GetScores();
  EXPECT_EQ(At(scores.mValues[10]), "100@685,330");
  // Eleven rows of 100 make 1100, so chapters 12 to 14 are left out of the total too; its place is
  // 130 + (11 + 2) * 20 = 390.
  EXPECT_EQ(At(scores.mTotalValue), "1100@685,390");
}

}  // namespace
