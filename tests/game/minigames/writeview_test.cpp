// ctest-labels: game;display
// The story-writing view in its screen, on a hand-driven timer: the rows
// and the deal of the notebook, its slide, clicks and the hint while the
// story types and while it waits, the cross-out's stop, the win, the
// editor after a wrong answer and the reset, the skip and the over times,
// bad level data, and the screen's rules.
#include "game/minigames/writeview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/files/stringtable.h"
#include "game/core/basewindow.h"
#include "game/hud/actionsprite.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"
#include "game/minigames/writefiller.h"
#include "game/minigames/writegame.h"
#include "game/minigames/writestory.h"
#include "minigamestestsupport.h"

namespace {

const char* const kStrings[][2] = {
    {"one_paragraph", "The @ sat."},
    {"two_paragraph", "The @ met the @."},
    {"four_paragraph", "@ @ @ @"},
    {"w_cat", "cat"}, {"w_mayor", "mayor"}, {"w_editor", "editor"},
    {"w_a", "alpha"}, {"w_b", "bravo"}, {"w_c", "charlie"}, {"w_d", "delta"}, {"w_e", "echo"},
    {"writegame_wrong_feedback_editor", "No, not %1%."},
    {"the_comment", "Print it."},
};

constexpr const char* kOne = "{ paragraph = 'one_paragraph', answers = { 'w_cat' } }";
constexpr const char* kTwo = "{ paragraph = 'two_paragraph', answers = { 'w_mayor', 'w_editor' } }";
// Four answers: "swg_sample01" (12 characters) deals them to rows 0, 2, 1, 3.
constexpr const char* kFour = "{ paragraph = 'four_paragraph', answers = { 'w_a', 'w_b', 'w_c', 'w_d' } }";

class WriteViewTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    std::string rows = "<Workbook><Table>";
    for (const auto& row : kStrings)
      rows += std::string("<Row><Cell><Data>") + row[0] + "</Data></Cell><Cell><Data>" + row[1] +
              "</Data></Cell></Row>";
    rows += "</Table></Workbook>";
    mStrings.MergeStringTableBytes(rows.data(), rows.size(), "test");
    hud::SetStringTableForTesting(&mStrings);
    WriteView::ResetSlideSoundForTesting();
    mManager->AddWindowType("WriteGame", WriteGame::ClassId());
    mManager->AddWindowType("WriteView", WriteView::ClassId());
    Picture(WriteView::kNotebookImage, 260, 360);
    Picture(WriteView::kTypewriterImage, 100, 100);
    if (mWithCrossOut) Animation(WriteView::kCrossOutAnimation, 24, 16, 8);
  }
  void TearDown() override {
    hud::SetStringTableForTesting(nullptr);
    MiniGameFixture::TearDown();
  }
  // The screen as the game's script builds it, "reset" and "skip" in the view.
  WriteView* Open(const std::string& level, const std::string& code = "swg_sample01") {
    Levels().mCurrent = code.c_str();
    Build("gFlow = { { name = '" + code + "', table = " + level + ", next = 'map_city' } }\n"
          "WriteGame{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, flow = gFlow,\n"
          "  WriteView{ name = 'view', x = 0, y = 0, w = 800, h = 600,\n"
          "    Window{ name = 'reset', x = 500, y = 10, w = 80, h = 30 },\n"
          "    Window{ name = 'skip', x = 700, y = 10, w = 80, h = 30 } },\n"
          "}()");
    mScreen = TWindow::GetCast<MiniGameShell>(mManager->GetTopModalWindow()->GetChildWindow("basewindow", -1));
    mView = mScreen ? TWindow::GetCast<WriteView>(mScreen->GetView()) : nullptr;
    return mView;
  }
  bool Shown(const char* window) {
    TWindow* found = mScreen->GetChildWindow(window, -1);
    return found && found->HasFlag(TWindow::kWindowVisible);
  }
  std::string Paragraph() { return mView->GetStory()->GetText().c_str(); }
  float NotebookX() { return hud::GetSpritePosition(*mView->GetNoteBook().mSprite).x; }
  // Ticks until the story waits and the notebook is in; false if it never does.
  bool UntilBlank(int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (mView->GetStory()->IsWaiting() && NotebookX() <= mView->GetNotebookTargetX()) return true;
      Tick();
    }
    return false;
  }
  bool UntilState(int state, int limit = 600) {
    for (int i = 0; i < limit && mView->GetState() != state; ++i) Tick();
    return mView->GetState() == state;
  }
  int RowOf(const char* word) {
    for (int i = 0; i < mView->GetNoteBook().mCount; ++i)
      if (mView->GetNoteBook().mRows[size_t(i)]->GetWord() == str(word)) return i;
    return -1;
  }
  // Clicks the row of the word, once the story waits for it.
  void Pick(const char* word) {
    ASSERT_TRUE(UntilBlank()) << word;
    const int row = RowOf(word);
    ASSERT_GE(row, 0) << word;
    mView->OnMouseDown(mView->RowPoint(row));
    mView->OnMouseUp(mView->RowPoint(row));
  }
  std::vector<std::string> Deal() {
    std::vector<std::string> words;
    for (int i = 0; i < mView->GetNoteBook().mCount; ++i)
      words.push_back(mView->GetNoteBook().mRows[size_t(i)]->GetWord().c_str());
    return words;
  }
  // Ticks until the state, gathering the sounds of the last ticks (the
  // effect channels hold eight).
  bool UntilState(int state, std::vector<std::string>& sounds) {
    for (int i = 0; i < 600 && mView->GetState() != state; ++i) {
      TakeSounds();
      Tick();
    }
    sounds = TakeSounds();
    return mView->GetState() == state;
  }

  TStringTable mStrings;
  WriteView* mView = nullptr;
  bool mWithCrossOut = true;
};

class WriteViewWithoutCrossOutTest : public WriteViewTest {
 protected:
  WriteViewWithoutCrossOutTest() { mWithCrossOut = false; }
};

TEST_F(WriteViewTest, RowsStandTwentyFivePixelsApartAroundTheNotebooksMiddle) {
  struct Case {
    const char* level;
    std::vector<float> ys;
  } const kCases[] = {
      {kOne, {-12}},
      {kFour, {-50, -25, 0, 25}},
      {"{ paragraph = 'four_paragraph', answers = { 'w_a', 'w_b', 'w_c', 'w_d', 'w_e' } }", {-62, -37, -12, 13, 38}},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(Open(c.level)) << c.level;
    const WriteView::NoteBook& book = mView->GetNoteBook();
    ASSERT_EQ(book.mCount, int(c.ys.size()));
    for (size_t j = 0; j < c.ys.size(); ++j) {
      EXPECT_EQ(hud::GetSpritePosition(*book.mRows[j]), TVec2(-80, c.ys[j])) << c.level << " row " << j;
      EXPECT_EQ(book.mRows[j]->GetDefaultPosition(), TVec2(-80, c.ys[j]));
      EXPECT_EQ(hud::GetSpritePosition(*book.mCrossOuts[j]), TVec2(-80, c.ys[j]));
      EXPECT_FALSE(book.mCrossOuts[j]->IsVisible());
    }
  }
  EXPECT_EQ(hud::GetSpritePosition(*mView->GetNoteBook().mSprite), TVec2(1100, 255)) << "off the screen";
  EXPECT_EQ(mView->GetNotebookTargetX(), 670);
  EXPECT_EQ(mView->RowBox(0), TRect(1020, 178, 1220, 208));
}

TEST_F(WriteViewTest, TheDealHangsOnTheLengthOfTheLevelCode) {
  struct Case {
    const char* code;
    std::vector<std::string> rows;
  } const kCases[] = {
      {"swg_sample01", {"alpha", "charlie", "bravo", "delta"}},
      {"swg_other_01", {"alpha", "charlie", "bravo", "delta"}},
      {"swg_abcd", {"bravo", "charlie", "delta", "alpha"}},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(Open(kFour, c.code));
    EXPECT_EQ(Deal(), c.rows) << c.code;
  }
}

TEST_F(WriteViewTest, TheNotebookSlidesInAtTheFirstBlankWithItsSoundOnce) {
  ASSERT_TRUE(Open(kOne));
  EXPECT_EQ(mView->GetEditor()->mSpec.mFlags & kDrawMirrorX, unsigned(kDrawMirrorX));
  EXPECT_FALSE(mView->GetEditor()->IsVisible());
  TakeSounds();
  Ticks(40);
  EXPECT_EQ(NotebookX(), 1100) << "still while the story types";
  for (int i = 0; i < 200 && !mView->GetStory()->IsWaiting(); ++i) Tick();
  EXPECT_NEAR(NotebookX(), 1100 - 16 * 0.6f, 0.01f) << "600 pixels a second";
  std::vector<std::string> sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), WriteView::kSlideSound), 1);
  ASSERT_TRUE(UntilBlank());
  EXPECT_EQ(NotebookX(), 670) << "stops on its mark";
  // A second game in the same run: silent.
  ASSERT_TRUE(Open(kOne));
  TakeSounds();
  ASSERT_TRUE(UntilBlank());
  sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), WriteView::kSlideSound), 0);
  EXPECT_TRUE(WriteView::HasSlideSoundPlayed());
}

TEST_F(WriteViewTest, RowsTakeClicksOnlyWhileTheStoryWaits) {
  ASSERT_TRUE(Open(kTwo));
  ASSERT_TRUE(UntilBlank());
  // Typing again: the notebook stays in and takes no click.
  hud::SetSpritePosition(*mView->GetNoteBook().mSprite, 670, 255);
  Pick("mayor");
  const int mayor = RowOf("mayor"), editor = RowOf("editor");
  EXPECT_FALSE(mView->GetStory()->IsWaiting());
  mView->OnMouseDown(mView->RowPoint(editor));
  EXPECT_EQ(mView->GetChosen()[1], str("")) << "not while typing";
  // The highlight: hovering a row while typing shows nothing new.
  mView->OnMouseMove(mView->RowPoint(editor));
  EXPECT_FALSE(mView->GetNoteBook().mRows[size_t(editor)]->IsShowingPopText());
  ASSERT_TRUE(UntilBlank());
  Ticks(10);
  ASSERT_TRUE(mView->IsCrossedOut(mayor));
  TakeSounds();
  mView->OnMouseMove(mView->RowPoint(mayor));
  EXPECT_FALSE(mView->GetNoteBook().mRows[size_t(mayor)]->IsShowingPopText()) << "crossed out";
  mView->OnMouseDown(mView->RowPoint(mayor));
  EXPECT_EQ(mView->GetStory()->GetNumFilled(), 1) << "a crossed-out row takes no click";
  mView->OnMouseMove(mView->RowPoint(editor));
  EXPECT_TRUE(mView->GetNoteBook().mRows[size_t(editor)]->IsShowingPopText());
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{WriteView::kHoverSound}));
  mView->OnMouseMove(TPoint(10, 10));
  EXPECT_FALSE(mView->GetNoteBook().mRows[size_t(editor)]->IsShowingPopText());
}

TEST_F(WriteViewTest, TheCrossOutStopsAtTheWordsLength) {
  ASSERT_TRUE(Open(kOne));
  Pick("cat");
  const auto& crossOut = mView->GetNoteBook().mCrossOuts[0];
  EXPECT_TRUE(crossOut->IsVisible());
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_FALSE(crossOut->IsPlaying(-1));
  EXPECT_EQ(crossOut->GetCurrentFrame(), 3) << "a frame a letter of \"cat\"";
}

TEST_F(WriteViewTest, TheRightLastWordWinsOnceTyped) {
  ASSERT_TRUE(Open("{ paragraph = 'two_paragraph', answers = { 'w_mayor', 'w_editor' }, comment = 'the_comment' }"));
  Pick("mayor");
  EXPECT_TRUE(Shown("reset"));
  Pick("editor");
  EXPECT_FALSE(Shown("reset")) << "at once";
  EXPECT_FALSE(Shown("skip"));
  EXPECT_EQ(mView->GetState(), WriteView::kStateNormal) << "the story still types";
  EXPECT_EQ(Get("minigame_won"), "0");
  std::vector<std::string> sounds;
  ASSERT_TRUE(UntilState(WriteView::kStateOver, sounds));
  EXPECT_EQ(Paragraph(), "The mayor met the editor.");
  EXPECT_EQ(Get("minigame_won"), "1");
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds.back(), WriteView::kDoneSound);
  EXPECT_EQ(sounds[sounds.size() - 2], MiniGameFrame::kCongratulationSound);
  EXPECT_TRUE(mView->GetEditor()->IsVisible()) << "the editor speaks the comment";
  ASSERT_TRUE(mView->GetBubble());
  EXPECT_EQ(std::string(mView->GetBubble()->GetInput().c_str()), "Print it.");
  EXPECT_EQ(mView->GetOverTimer(), 3500);
  Ticks(218);
  EXPECT_FALSE(mView->IsComplete());
  Ticks(1);
  EXPECT_TRUE(mView->IsComplete());
}

TEST_F(WriteViewTest, AWrongAnswerBringsTheEditorAndTheResetKeepsTheRightWords) {
  ASSERT_TRUE(Open(kFour));
  Pick("alpha");
  Pick("bravo");
  Pick("delta");
  Pick("charlie");
  ASSERT_TRUE(UntilState(WriteView::kStateEditor));
  EXPECT_TRUE(mView->GetEditor()->IsVisible());
  EXPECT_TRUE(Shown("skip"));
  ASSERT_TRUE(mView->GetBubble());
  EXPECT_EQ(std::string(mView->GetBubble()->GetInput().c_str()), "No, not 'delta'.") << "the first wrong word";
  EXPECT_EQ(Paragraph(), "alpha bravo <u><font color='ff0000'>delta</font></u> <u><font color='ff0000'>charlie</font></u>");
  // Presses count as handled only after 3000 ms.
  EXPECT_FALSE(mView->OnMouseDown(TPoint(300, 300)));
  Ticks(188);
  EXPECT_TRUE(mView->OnMouseDown(TPoint(300, 300)));
  Run("WriteViewOnBtnResetClick()");
  EXPECT_EQ(mView->GetState(), WriteView::kStateNormal);
  EXPECT_FALSE(mView->GetEditor()->IsVisible());
  EXPECT_FALSE(mView->GetBubble()->IsVisible());
  EXPECT_EQ(Paragraph(), "alpha bravo ") << "typed at once up to the first dropped word";
  EXPECT_EQ(Get("NumResets"), "1");
  EXPECT_EQ(NotebookX(), 930) << "back off the screen";
  EXPECT_TRUE(mView->IsCrossedOut(RowOf("alpha")));
  EXPECT_TRUE(mView->IsCrossedOut(RowOf("bravo")));
  EXPECT_FALSE(mView->IsCrossedOut(RowOf("charlie")));
  EXPECT_FALSE(mView->IsCrossedOut(RowOf("delta")));
  TakeSounds();
  Pick("charlie");
  std::vector<std::string> sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), WriteView::kSlideSound), 0) << "silent the second time";
  Pick("delta");
  ASSERT_TRUE(UntilState(WriteView::kStateOver));
  EXPECT_EQ(Paragraph(), "alpha bravo charlie delta");
  EXPECT_EQ(mView->GetOverTimer(), 1000);
}

TEST_F(WriteViewTest, TheHintClicksTheAnswersRowOrOnlyRefillsTheMeter) {
  ASSERT_TRUE(Open(kTwo));
  Ticks(10);
  mView->GetHud()->SetHintChargeMeter(0);
  mView->ActivateWriteHint();
  EXPECT_EQ(Get("HintsUsed"), "0") << "while typing: the meter only";
  EXPECT_FLOAT_EQ(mView->GetHud()->GetHintChargeMeter(), 1.0f);
  ASSERT_TRUE(UntilBlank());
  TakeSounds();
  mView->ActivateWriteHint();
  EXPECT_EQ(mView->GetChosen()[0], str("mayor"));
  EXPECT_EQ(Get("HintsUsed"), "1");
  std::vector<std::string> sounds = TakeSounds();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[sounds.size() - 2], WriteView::kCrossOutSound) << "the click first";
  EXPECT_EQ(sounds.back(), MiniGameFrame::kHintSound);
}

TEST_F(WriteViewTest, TheHintPassesCrossedOutRowsOfTheSameWord) {
  ASSERT_TRUE(Open("{ paragraph = 'two_paragraph', answers = { 'w_cat', 'w_cat' } }"));
  Pick("cat");
  ASSERT_TRUE(UntilBlank());
  Ticks(10);
  mView->ActivateWriteHint();
  EXPECT_EQ(mView->GetStory()->GetNumFilled(), 2) << "the second row";
  EXPECT_EQ(Get("HintsUsed"), "1");
}

TEST_F(WriteViewTest, SkippingInTheEditorShowsTheAnswersInGreenForFiveSeconds) {
  ASSERT_TRUE(Open(kTwo));
  Pick("editor");
  Pick("mayor");
  ASSERT_TRUE(UntilState(WriteView::kStateEditor));
  State().SetState("minigame_skip", "1");
  Tick();
  EXPECT_EQ(mView->GetState(), WriteView::kStateSkip);
  EXPECT_FALSE(mView->GetEditor()->IsVisible());
  EXPECT_TRUE(mView->GetBubble()->IsVisible()) << "the remark stays";
  EXPECT_FALSE(Shown("reset"));
  EXPECT_EQ(Paragraph(), "The <u><font color='007f00'>mayor</font></u> met the <u><font color='007f00'>editor</font></u>.");
  Ticks(312);
  EXPECT_EQ(mView->GetState(), WriteView::kStateSkip);
  Ticks(2);
  EXPECT_EQ(mView->GetState(), WriteView::kStateOver);
  EXPECT_EQ(mView->GetOverTimer(), 500) << "plain";
  EXPECT_EQ(Paragraph(), "The <u><font color='007f00'>mayor</font></u> met the <u><font color='007f00'>editor</font></u>.");
}

TEST_F(WriteViewTest, BadLevelsStillPlay) {
  ASSERT_TRUE(Open("{ paragraph = 'one_paragraph' }"));
  EXPECT_EQ(mView->GetNumAnswers(), 0);
  ASSERT_TRUE(UntilState(WriteView::kStateOver)) << "no answers: solved once typed";
  EXPECT_EQ(Paragraph(), "The @ sat.");
  std::string many = "{ paragraph = 'four_paragraph', answers = {";
  for (int i = 0; i < 17; ++i) many += " 'w_a',";
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Open(many + " } }"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(mView->GetNumAnswers(), 15);
  EXPECT_EQ(mView->GetNoteBook().mCount, 15);
  EXPECT_NE(log.find("ERROR: WriteView: level swg_sample01 has 17 answers"), std::string::npos) << log;
}

TEST_F(WriteViewWithoutCrossOutTest, APickedRowStaysPickedWithoutTheStrokesAnimation) {
  ASSERT_TRUE(Open("{ paragraph = 'two_paragraph', answers = { 'w_cat', 'w_mayor' } }"));
  Pick("cat");
  ASSERT_TRUE(UntilBlank());
  mView->OnMouseDown(mView->RowPoint(RowOf("cat")));
  EXPECT_EQ(mView->GetStory()->GetNumFilled(), 1);
  Pick("mayor");
  EXPECT_EQ(mView->GetChosen()[1], str("mayor"));
}

TEST_F(WriteViewTest, TheScreensRulesAndItsDirectSkip) {
  const MiniGameShell::Rules rules = WriteGame::GameRules("swg_sample01");
  EXPECT_EQ(rules.reportName, str("WritingOrPersuasionPuzzleExit"));
  EXPECT_EQ(rules.reportCounters, (std::vector<str>{"HintsUsed", "NumResets"}));
  EXPECT_EQ(rules.loseKey, str("minigame_lose_write00"));
  EXPECT_TRUE(rules.countsActivity);
  EXPECT_FALSE(WriteGame::GameRules(WriteGame::kNoActivityLevel).countsActivity);
  ASSERT_TRUE(Open(kOne));
  EXPECT_EQ(Get("minigame_lose_bodytext"), "minigame_lose_write00");
  Run("WriteViewOnBtnSkipClick()");
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city") << "the next level at once";
}

}  // namespace
