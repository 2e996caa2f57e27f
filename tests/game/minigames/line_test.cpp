// ctest-labels: game;display
// The persuasion-lines game: the deal of words to lines (a permutation),
// the answer rules, the level's limits (nine pairs, no pairs, the
// character's default place, paths without a puzzle image), the hint, the
// pick from a hovered bubble, the revelation and what follows it, and the
// screen that keeps its report across a restart.
#include "game/minigames/lineview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/core/settings.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"
#include "game/minigames/linegame.h"
#include "minigamestestsupport.h"

namespace {

// Runs the persuasion-lines view through its pure helpers first, then through whole screens. The
// helper tests call RandSeries and FindAnswer directly. The rest build a screen from a level
// string with Open, read the dealt lines back from the view and drive it by mouse calls and 16 ms
// ticks. The deal is random, so these tests look up a word's line through mLine instead of
// expecting a fixed one. A pick leads to the revelation, and that ends in the over state or in a
// restart. The restart hands its data to the next screen through game state keys.
TEST(LineDeal, RandSeriesIsAPermutation) {
  for (int count = 1; count <= 10; ++count) {
    for (int run = 0; run < 20; ++run) {
      // 99 lies outside every valid result (0 to 9 at most), so a slot that RandSeries leaves
      // unwritten fails the check.
      std::vector<int> values(size_t(count), 99);
      LineView::RandSeries(values.data(), count);
      std::vector<int> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      // Sorted values equal to 0, 1, 2 and so on up to count - 1 rule out duplicates, gaps and
      // values out of range in one pass. The order itself is random, hence the 20 runs for each
      // count.
      for (int i = 0; i < count; ++i) ASSERT_EQ(sorted[size_t(i)], i) << count << " values, run " << run;
    }
  }
}

TEST(LineDeal, TheAnswerRules) {
  const std::vector<str> words = {"Flatter", "Threaten", "Flatter", "#####"};
  struct Case {
    const char* answer;
    // The draw matters only for an empty text. There the expected indices follow draw * 4 cut to a
    // whole number: 0.49 gives 1.96, so 1, and 0.9999 gives 3.9996, so 3. In the first three rows
    // 0.9 would pick index 3, so their results show that the draw was ignored.
    double draw;
    int index;
  } const kCases[] = {
      {"Threaten", 0.9, 1},
      {"Flatter", 0.9, 0},  // the lower of two equal words
      {"Bribe", 0.9, 0},    // no word matches
      {"#####", 0.9, 3},    // a missing label matches a missing word first
      {"", 0.0, 0},         // an empty text: the draw picks
      {"", 0.49, 1},
      {"", 0.9999, 3},
  };
  for (const Case& c : kCases) EXPECT_EQ(LineView::FindAnswer(c.answer, words, c.draw), c.index) << c.answer << c.draw;
  // With no words the result is still 0, which is not a valid index into the list. A caller has to
  // know that there are words before using it.
  EXPECT_EQ(LineView::FindAnswer("", {}, 0.5), 0);
}

// Two pairs; their word bubbles sit left of the start points.
const char* const kTwoPairs =
    "{ puzzleimage = 'line/puzzle', imageX = 440, imageY = 290, character = 'line/character', charX = 0, charY = 10,\n"
    "  pairs = { { startX = 320, startY = 200, endX = 560, endY = 380, path = 'line/path' },\n"
    "            { startX = 320, startY = 400, endX = 560, endY = 200, path = 'line/path' } },\n"
    "  words = { 'w1', 'w2' }, answer = 'w1', win_speech = 'win', lose_speech = 'lose' }";

// Adds to the shared fixture the window types and pictures a line level names, and the helpers
// that open a level and press its bubbles.
class LineTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    // A skip inside the base SetUp returns only from that function, so the derived one has to
    // check before it uses what the base would have made.
    if (IsSkipped()) return;
    // The script that Open builds creates both windows by these names, so the types must be
    // registered before any level opens.
    mManager->AddWindowType("LineGame", LineGame::ClassId());
    mManager->AddWindowType("LineView", LineView::ClassId());
    for (const char* tile : {"bubble_middle", "bubble_side", "bubble_corner"})
      Picture(std::string("ui/common/bubbles/") + tile, 32, 32);
    // 240 is also the horizontal span of both lines in kTwoPairs, from x 320 to x 560.
    Picture("line/path", 240, 240);
  }
  // Each call builds a new screen and points mScreen at it, so a view from an earlier call should
  // not be used afterwards. The result is null when the screen or view was not made, which is why
  // callers assert it first.
  LineView* Open(const std::string& level = kTwoPairs) {
    BuildScreen<LineGame>("LineGame", "LineView", level, "plg_chief01");
    return ViewOf<LineView>();
  }
  // A bubble's sprite position is its middle, so cutting it to whole pixels gives a point inside
  // the bubble.
  static TPoint Centre(const LineView::Bubble& bubble) {
    const TVec2 at = hud::GetSpritePosition(*bubble.mBubble);
    return TPoint(int(at.x), int(at.y));
  }
  // Hovers over word i's bubble and presses it.
  static bool Pick(LineView& view, int word) {
    const TPoint at = Centre(view.GetWord(word));
    // The move has to come first: a bubble takes a press only while it is hovered.
    view.OnMouseMove(at);
    return view.OnMouseDown(at);
  }
  // A word i other than the answer.
  static int Wrong(const LineView& view) { return view.GetAnswer() == 0 ? 1 : 0; }
};

TEST_F(LineTest, WordsAndRepliesSitAtTheEndsOfTheirOwnLine) {
  LineView* view = Open();
  ASSERT_TRUE(view);
  ASSERT_EQ(view->GetNumPairs(), 2);
  std::set<int> lines;
  for (int i = 0; i < 2; ++i) {
    const LineView::Bubble& word = view->GetWord(i);
    const LineView::Bubble& reply = view->GetReply(i);
    EXPECT_EQ(word.mLine, reply.mLine);
    // Two different entries at the end prove that the two words were not dealt the same line.
    lines.insert(word.mLine);
    const LineView::Line& line = view->GetPair(word.mLine);
    const TVec2 at = hud::GetSpritePosition(*word.mBubble);
    // The bubble's right edge ends 4 pixels left of the start point. The half width is a
    // whole-number division here: a bubble 101 wide on a line starting at x 320 sits at 320 - 4 -
    // 50 = 266.
    EXPECT_EQ(at, TVec2(line.mStart.x - 4 - float(word.mBubble->GetWidth() / 2), line.mStart.y));
    const TVec2 replyAt = hud::GetSpritePosition(*reply.mBubble);
    // The reply begins right at the end point with no gap, and its half width keeps the fraction:
    // 101 wide at end x 560 gives 610.5.
    EXPECT_EQ(replyAt, TVec2(line.mEnd.x + float(reply.mBubble->GetWidth()) * 0.5f, line.mEnd.y));
    EXPECT_EQ(word.mBubble->GetState(), SpeechBubble::kNormal);
    EXPECT_TRUE(word.mBubble->IsDone());
    EXPECT_EQ(hud::GetSpritePosition(*line.mPath), TVec2(440, 290)) << "over the puzzle image";
  }
  EXPECT_EQ(lines.size(), 2u);
  // Without a string table every text is "#####": the answer label matches word 0.
  EXPECT_EQ(view->GetAnswer(), 0);
  // A charX of 0 selects the default place for both coordinates: the level's charY of 10 is
  // dropped as well.
  EXPECT_EQ(hud::GetSpritePosition(*view->GetCharacter()), TVec2(66, 328)) << "charX 0";
  EXPECT_EQ(hud::GetSpritePosition(*view->GetPuzzleImage()), TVec2(440, 290));
}

TEST_F(LineTest, NinePairsAtMost) {
  std::string pairs, words;
  for (int i = 0; i < 11; ++i) {
    // Eleven pairs are offered, two over the limit. The comma after the last entry is valid in a
    // Lua table.
    pairs += "{ startX = " + std::to_string(100 + 10 * i) + ", startY = 100, endX = 600, endY = 100, path = 'line/path' },";
    words += "'w" + std::to_string(i) + "',";
  }
  LineView* view = Open("{ charX = 5, charY = 6, pairs = { " + pairs + " }, words = { " + words + " } }");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetNumPairs(), 9);
  std::set<int> lines;
  for (int i = 0; i < 9; ++i) lines.insert(view->GetWord(i).mLine);
  EXPECT_EQ(lines, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // A charX other than 0 is taken as given, together with charY.
  EXPECT_EQ(hud::GetSpritePosition(*view->GetCharacter()), TVec2(5, 6));
  EXPECT_FALSE(view->GetPuzzleImage()) << "none named";
  EXPECT_EQ(hud::GetSpritePosition(*view->GetPair(0).mPath), TVec2(0, 0)) << "where the image would be";
}

TEST_F(LineTest, NoPairsNoPuzzle) {
  // Three ways to end up without pairs: an empty list, no list at all, and a pair with no words to
  // go with it.
  for (const char* level : {"{ pairs = {}, words = { 'w1' } }", "{ words = { 'w1' } }",
                            "{ pairs = { { startX = 1, path = 'line/path' } } }"}) {
    LineView* view = Open(level);
    ASSERT_TRUE(view) << level;
    EXPECT_EQ(view->GetNumPairs(), 0) << level;
    view->OnMouseMove(TPoint(260, 200));
    view->OnMouseDown(TPoint(260, 200));
    Ticks(5);
    // A level without pairs must not count as solved, and mouse input on it must change nothing.
    EXPECT_EQ(view->GetState(), MiniGameFrame::kNormal) << level;
  }
}

TEST_F(LineTest, AHintHidesAWrongWordWithItsLineAndReply) {
  LineView* view = Open();
  ASSERT_TRUE(view);
  const int wrong = Wrong(*view), answer = view->GetAnswer();
  view->ActivateHint();
  EXPECT_FALSE(view->IsWordShown(wrong));
  // Replies are indexed by word, but paths by line, so the path has to be looked up through the
  // word's mLine.
  EXPECT_FALSE(view->GetPair(view->GetWord(wrong).mLine).mPath->IsVisible());
  EXPECT_FALSE(view->GetReply(wrong).mBubble->IsVisible());
  EXPECT_TRUE(view->IsWordShown(answer));
  EXPECT_TRUE(view->GetPair(view->GetWord(answer).mLine).mPath->IsVisible());
  // With two words the first hint has already hidden the only wrong one. This second hint finds
  // nothing to hide, yet it still counts, so HintsUsed reaches 2.
  view->ActivateHint();
  EXPECT_TRUE(view->IsWordShown(answer)) << "the answer is never hidden";
  EXPECT_EQ(Get("HintsUsed"), "2");
  EXPECT_FALSE(Pick(*view, wrong)) << "a hidden word is no pick";
  EXPECT_EQ(view->GetChosen(), -1);
}

TEST_F(LineTest, OnlyAHoveredBubbleTakesThePress) {
  LineView* view = Open();
  ASSERT_TRUE(view);
  // Empties the sound list, so the comparison at the end sees only what the presses below caused.
  TakeSounds();
  const int answer = view->GetAnswer();
  view->OnMouseDown(Centre(view->GetWord(answer)));
  EXPECT_EQ(view->GetChosen(), -1) << "not hovered first";
  EXPECT_TRUE(Pick(*view, answer));
  EXPECT_EQ(view->GetChosen(), answer);
  EXPECT_EQ(view->GetState(), LineView::kRevelation);
  // The win is recorded at the pick itself, while the revelation is still to run.
  EXPECT_EQ(Get("minigame_won"), "1");
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{LineView::kHoverSound, LineView::kCorrectSound}));
}

TEST_F(LineTest, ARightPickRevealsForTwoAndAHalfSecondsOfPlayThenWins) {
  LineView* view = Open();
  ASSERT_TRUE(view);
  const int answer = view->GetAnswer(), wrong = Wrong(*view);
  ASSERT_TRUE(Pick(*view, answer));
  ASSERT_TRUE(view->GetSpeech());
  EXPECT_EQ(hud::GetSpritePosition(*view->GetSpeech()), TVec2(230, 55));
  EXPECT_EQ(view->GetSpeech()->GetInput(), str("win")) << "a missing label shows its id";
  EXPECT_EQ(view->GetSpeech()->GetLayer(), LineView::kSpeechLayer);
  EXPECT_FALSE(view->IsWordShown(wrong));
  EXPECT_TRUE(view->IsWordShown(answer));
  EXPECT_TRUE(view->GetReply(answer).mBubble->IsVisible());
  EXPECT_FALSE(SkipShown());
  EXPECT_FALSE(view->OnMouseDown(Centre(view->GetWord(answer)))) << "input is ignored";
  Settings::mInstance__->mFreezeTime = true;
  // 200 ticks are 3,200 ms, longer than the whole revelation, so a timer that ignored the freeze
  // would have run out here.
  Ticks(200);
  EXPECT_EQ(view->GetRevelationTimer(), LineView::kRevelationMs) << "a paused game clock holds it";
  Settings::mInstance__->mFreezeTime = false;
  // 156 ticks make 2,496 ms, 4 ms short of the two and a half seconds. The single tick that
  // follows brings it to 2,512 ms and ends the revelation.
  Ticks(156);
  EXPECT_EQ(view->GetState(), LineView::kRevelation);
  Tick();
  EXPECT_TRUE(view->IsOver());
  // The tick that enters the over state takes nothing off its timer yet.
  EXPECT_EQ(view->GetOverTimer(), MiniGameFrame::kOverMs) << "embossed";
}

TEST_F(LineTest, AWrongPickRestartsTheLevelKeepingItsTime) {
  LineView* view = Open();
  ASSERT_TRUE(view);
  Ticks(100);
  ASSERT_TRUE(Pick(*view, Wrong(*view)));
  EXPECT_EQ(view->GetSpeech()->GetInput(), str("lose"));
  EXPECT_EQ(Get("minigame_won"), "0");
  // One tick more than 2,500 ms needs (157 * 16 = 2,512), so the revelation is finished and the
  // restart has been made.
  Ticks(157);
  EXPECT_FALSE(view->IsOver()) << "never over";
  EXPECT_EQ(Get("NumResets"), "1");
  // This flag and the time below are what the next screen reads to tell a restart from a fresh
  // start.
  EXPECT_EQ(Get("plg_reset"), "1");
  EXPECT_EQ(Get("plg_timespent"), std::to_string(mScreen->mTimeSpent));
  // 100 ticks before the pick and 157 after it make 257 * 16 = 4,112 ms. One tick of slack is
  // allowed.
  EXPECT_GE(mScreen->mTimeSpent, 257 * 16 - 16);
  // Another 3,200 ms on the same screen would be enough for a second revelation to run out and
  // raise the count to 2.
  Ticks(200);
  EXPECT_EQ(Get("NumResets"), "1") << "once";
}

TEST_F(LineTest, TheRestartedScreenKeepsTheReportAndThePlayTime) {
  // The recorder has to be attached before the writes below, so that the test's own Venue write
  // shows up in it.
  minigametest::StateRecorder& record = Record();
  State().SetState("plg_reset", "1");
  State().SetState("plg_timespent", "4321");
  State().SetState("HintsUsed", "2");
  State().SetState("NumResets", "1");
  State().SetState("Venue", "plg_chief01");
  Open();
  ASSERT_TRUE(mScreen);
  EXPECT_EQ(mScreen->mTimeSpent, 4321);
  EXPECT_EQ(Get("HintsUsed"), "2");
  EXPECT_EQ(Get("NumResets"), "1");
  // The hand-over keys are used up by the screen that reads them. If they stayed set, the next
  // Open would also pass for a restart.
  EXPECT_EQ(Get("plg_reset"), "0");
  EXPECT_EQ(Get("plg_timespent"), "0");
  EXPECT_EQ(record.Of("Venue="), (std::vector<std::string>{"Venue=plg_chief01"})) << "only the test's own write";
  EXPECT_EQ(Get("minigame_lose_bodytext"), "minigame_lose_line00");

  // A fresh start resets them.
  Open();
  EXPECT_EQ(mScreen->mTimeSpent, 0);
  EXPECT_EQ(Get("HintsUsed"), "0");
  EXPECT_EQ(Get("NumResets"), "0");
}

TEST_F(LineTest, TheExitReport) {
  minigametest::StateRecorder& record = Record();
  LineView* view = Open();
  ASSERT_TRUE(view);
  // The report goes out only if the current level differs from the one the screen was opened for,
  // here plg_chief01.
  Levels().mCurrent = "map_city";
  mScreen->OnPop();
  EXPECT_EQ(record.Of("add-state"), (std::vector<std::string>{"add-state=Venue", "add-state=EndState",
                                                              "add-state=HintsUsed", "add-state=NumResets"}));
  EXPECT_EQ(record.Of("begin-status"), (std::vector<std::string>{"begin-status=WritingOrPersuasionPuzzleExit"}));
}

}  // namespace
