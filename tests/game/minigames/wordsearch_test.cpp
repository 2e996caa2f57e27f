// ctest-labels: game;display
// The word search: the placement order, the grid size for the words, the
// frozen layouts of two seeds, the step range, the give-up path (a word
// that never fits, the retry counter kept, 11 tries), finding a word with
// a band (also when the pointer leaves the grid), the hint, the solved
// delay, the screen's reports and the limits of the level data. Without a
// string table every word of a view reads "#####".
#include "game/minigames/wordsearchview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/text/textsprite.h"
#include "core/render/texture.h"
#include "game/hud/extendedtext.h"
#include "game/hud/spritetree.h"
#include "game/minigames/lettergrid.h"
#include "game/minigames/wordsearchcategory.h"
#include "game/minigames/wordsearchgame.h"
#include "game/minigames/wordsearchpuzzle.h"
#include "minigamestestsupport.h"

namespace {

using wordsearch::WordList;

// Checks the word search from the inside out: first the sorted word list and the grid size, then
// the seeded placement on a bare LetterGrid, then the category lists, and last the whole screen.
// Sorted builds the list that PopulatePuzzle works through, and Letters and FindWord read the
// filled grid back. Placement and fill draw from one TRandom, so each draw shifts what follows,
// and several tests compare generators to count the draws. The view tests find the word by its "#"
// letters and drag a band over it in view coordinates.
std::vector<std::string> Entries(const WordList& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.mCount; ++i) entries.push_back(list.mWords[size_t(i)].c_str());
  return entries;
}

// The order comes from Insert itself, so the words can be given in any order and no sort follows.
WordList Sorted(const std::vector<const char*>& words) {
  WordList list;
  for (const char* word : words) list.Insert(word);
  return list;
}

// The grid's letters row by row, rows apart by "/".
std::string Letters(const LetterGrid& grid) {
  std::string letters;
  // The contents are asked for by column first and row second, although the text is put together
  // row by row.
  for (int r = 0; r < grid.GetNumRow(); ++r) {
    if (r > 0) letters += "/";
    for (int c = 0; c < grid.GetNumCol(); ++c) letters += grid.GetContent(c, r).c_str();
  }
  return letters;
}

// Words of equal length keep the order in which they were inserted: LEMON stays before MELON.
TEST(WordSearchWords, PlacementListIsLongestFirstAndStable) {
  EXPECT_EQ(Entries(Sorted({"PEAR", "FIG", "APPLE"})), (std::vector<std::string>{"APPLE", "PEAR", "FIG"}));
  EXPECT_EQ(Entries(Sorted({"LEMON", "FIG", "MELON", "KIWI"})),
            (std::vector<std::string>{"LEMON", "MELON", "KIWI", "FIG"}));
  // An empty word holds a place that never counts; letters are code points.
  WordList list = Sorted({"", "\xC3\x96L\xC3\x96", "ABCD"});
  // The middle word has three letters in five bytes. Counted in bytes it would come before ABCD.
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"ABCD", "\xC3\x96L\xC3\x96", ""}));
  EXPECT_TRUE(list.IsOpen(0));
  // The empty word is never open, so a search for words still to be found passes over it.
  EXPECT_FALSE(list.IsOpen(2));
  // A word that is done is overwritten with the marker and not taken out, so the other indices
  // stay valid.
  list.mWords[0] = wordsearch::kFound;
  EXPECT_FALSE(list.IsOpen(0));
  WordList full;
  for (int i = 0; i < 21; ++i) full.Insert(str::getFormatted("W%02d", i));
  EXPECT_EQ(full.mCount, 20);
  // The words have the same length and keep their order, so the last one kept is the 20th, W19.
  EXPECT_EQ(std::string(full.mWords[19].c_str()), "W19") << "the 21st is not taken";
}

// The grid is at least 7 x 7 and as wide as the longest word. 18 words of 9 letters are 162
// letters: with 10 columns, 16 rows hold only 160, so 17 are needed.
TEST(WordSearchWords, GridSizeHoldsTheWords) {
  auto words = [](std::vector<int> lengths) {
    std::vector<str> list;
    for (int length : lengths) list.push_back(str(std::string(size_t(length), 'A').c_str()));
    return list;
  };
  const struct {
    std::vector<int> lengths;
    int columns, rows;
  } kCases[] = {
      {{8, 7, 7, 6}, 8, 8},  {{12, 12}, 12, 12}, {{5, 5, 5}, 7, 7},
      {std::vector<int>(18, 9), 10, 17},          {{}, 7, 7},
      {std::vector<int>(20, 3), 10, 7},  // 10 x 6 holds the 60 letters
  };
  for (const auto& c : kCases) {
    // Values that no grid can have show up if one of the two is left unset.
    int columns = -1, rows = -1;
    wordsearch::FixColRow(words(c.lengths), columns, rows);
    EXPECT_EQ(columns, c.columns) << c.lengths.size();
    EXPECT_EQ(rows, c.rows) << c.lengths.size();
  }
  // The origin is the centre of the first cell, and grids of different sizes share one centre.
  // With cells of 21, 520 + 9 * 10.5 and 551.5 + 6 * 10.5 are both 614.5; downwards, 130 + 17 *
  // 10.5 and 245.5 + 6 * 10.5 are both 308.5.
  EXPECT_EQ(WordSearchView::GridOrigin(10, 18), TVec2(520, 130));
  EXPECT_EQ(WordSearchView::GridOrigin(7, 7), TVec2(551.5f, 245.5f));
}

// Whether the word lies in the grid along one of the steps.
bool FindWord(const LetterGrid& grid, const std::string& word, const std::vector<TPoint>& steps) {
  for (int c = 0; c < grid.GetNumCol(); ++c)
    for (int r = 0; r < grid.GetNumRow(); ++r)
      for (const TPoint& step : steps) {
        std::string read;
        // The word is stepped through byte by byte, so it has to be plain ASCII. Cells beyond the
        // edge are asked for too, and the comparison then fails.
        for (size_t i = 0; i < word.size(); ++i) read += grid.GetContent(c + int(i) * step.x, r + int(i) * step.y).c_str();
        if (read == word) return true;
      }
  return false;
}

// The step (0, 0) is missing because it would read the same cell again and again.
const std::vector<TPoint> kEightSteps = {TPoint(1, 0),  TPoint(-1, 0), TPoint(0, 1),  TPoint(0, -1),
                                         TPoint(1, 1),  TPoint(-1, -1), TPoint(1, -1), TPoint(-1, 1)};

// Adds nothing of its own; the base fixture is there for the tests that create grids, pictures and
// categories.
class WordSearchLayoutTest : public minigametest::MiniGameFixture {};

// The exact letters depend on the seed and on the number and order of the draws. Any change to the
// draws in placement or fill changes these strings, even if the puzzle is still a good one.
TEST_F(WordSearchLayoutTest, ASeedGivesItsFrozenLayout) {
  const struct {
    std::vector<const char*> words;
    // lo and hi bound the step in both directions: 1 and 1 leave only down-right, -1 and 1 allow
    // all eight directions. WITNESS has seven letters, so in a 7 x 7 grid its diagonal can start
    // only at the top left.
    int columns, rows, lo, hi;
    unsigned seed;
    const char* letters;
  } kCases[] = {
      // The sample level: one word, placed only down-right, so on the diagonal.
      {{"WITNESS"}, 7, 7, 1, 1, 42, "WHPZDIY/HIBVMNX/NJTHAOP/LLPNXEX/HUECEZC/PFBRGSF/DNYLRUS"},
      {{"PEAR", "FIG", "APPLE"}, 8, 8, -1, 1, 7,
       "FOFAPPLE/LXMIJKKR/YDJOLLAB/ANMHSQCI/PTJLKNSP/YRVJXGNG/FMTREISZ/RAEPTFYY"},
  };
  for (const auto& c : kCases) {
    auto grid = LetterGrid::Create(1, c.columns, c.rows, 21, 21);
    WordList list = Sorted(c.words);
    TRandom random;
    random.Seed(c.seed);
    EXPECT_TRUE(wordsearch::PopulatePuzzle(*grid, list, c.lo, c.hi, random, nullptr));
    // The fill goes on with the generator where the placement left it, and it has to come last,
    // because it fills the cells that no word has taken.
    grid->RandomFill(random);
    EXPECT_EQ(Letters(*grid), c.letters) << c.seed;
    // The second layout shows three directions: APPLE runs right in the top row, PEAR left in the
    // bottom row and FIG upwards in the sixth column.
    for (const char* word : c.words) EXPECT_TRUE(FindWord(*grid, word, kEightSteps)) << word;
  }
}

// With a range of 0 to 1, words can run only right, down or down-right. Several seeds are tried,
// since one could keep to these directions by luck.
TEST_F(WordSearchLayoutTest, TheStepRangeLimitsTheDirections) {
  for (unsigned seed = 1; seed <= 5; ++seed) {
    auto grid = LetterGrid::Create(1, 8, 8, 21, 21);
    WordList list = Sorted({"APPLE", "PEAR", "FIG", "LEMON"});
    TRandom random;
    random.Seed(seed);
    ASSERT_TRUE(wordsearch::PopulatePuzzle(*grid, list, 0, 1, random, nullptr));
    for (const char* word : {"APPLE", "PEAR", "FIG", "LEMON"})
      EXPECT_TRUE(FindWord(*grid, word, {TPoint(1, 0), TPoint(0, 1), TPoint(1, 1)})) << word << " seed " << seed;
  }
}

TEST_F(WordSearchLayoutTest, AWordThatNeverFitsIsGivenUpAndTheRetriesAreKept) {
  // No word of five letters fits into 3 x 3 cells, whatever its direction, while XY does.
  auto grid = LetterGrid::Create(1, 3, 3, 21, 21);
  WordList list = Sorted({"ABCDE", "FGHIJ", "XY"});
  TRandom random;
  random.Seed(3);
  std::vector<std::string> givenUp;
  EXPECT_FALSE(wordsearch::PopulatePuzzle(*grid, list, -1, 1, random,
                                          [&](const str& word) { givenUp.push_back(word.c_str()); }));
  EXPECT_EQ(givenUp, (std::vector<std::string>{"ABCDE", "FGHIJ"}));
  // A word that was given up gets the same marker as a found one, so nothing waits for it later.
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"_found", "_found", "XY"}));
  EXPECT_TRUE(FindWord(*grid, "XY", kEightSteps)) << "a word that fits is still placed";
  // The first word had its attempt and 100 retries; the second, meeting
  // the retry counter still at 100, only its first attempt: four draws each.
  auto tooSmall = LetterGrid::Create(1, 3, 3, 21, 21);
  WordList twoLong = Sorted({"ABCDE", "FGHIJ"});
  random.Seed(3);
  wordsearch::PopulatePuzzle(*tooSmall, twoLong, -1, 1, random, nullptr);
  TRandom replay;
  replay.Seed(3);
  // 101 rounds for the first word and one for the second make 102 * 4 = 408 draws. If the next
  // draws of both generators agree, the count was right.
  for (int i = 0; i < (101 + 1) * 4; ++i) replay.RandDouble();
  EXPECT_EQ(random.RandDouble(), replay.RandDouble());
  // The asterisk stands for a cell without a letter; no fill has run here.
  EXPECT_EQ(Letters(*tooSmall), "***/***/***");
}

TEST_F(WordSearchLayoutTest, AnEmptyWordTakesItsFourDraws) {
  // The empty word sorts last; after it the generator stands four draws
  // further than after the list without it, so the fill letters follow the
  // same order of draws.
  auto withEmpty = LetterGrid::Create(1, 8, 8, 21, 21);
  auto without = LetterGrid::Create(1, 8, 8, 21, 21);
  // Both lists place FIG from the same seed, so the empty word is the only difference between
  // them.
  WordList withList = Sorted({"", "FIG"}), withoutList = Sorted({"FIG"});
  TRandom random, replay;
  random.Seed(11);
  replay.Seed(11);
  EXPECT_TRUE(wordsearch::PopulatePuzzle(*withEmpty, withList, -1, 1, random, nullptr));
  EXPECT_TRUE(wordsearch::PopulatePuzzle(*without, withoutList, -1, 1, replay, nullptr));
  EXPECT_EQ(Letters(*withEmpty), Letters(*without)) << "the empty word places nothing";
  // The second generator makes up the four draws by hand; only then do the two agree again.
  for (int i = 0; i < 4; ++i) replay.RandDouble();
  EXPECT_EQ(random.RandDouble(), replay.RandDouble());
  EXPECT_EQ(Entries(withList), (std::vector<std::string>{"FIG", ""}));
}

TEST_F(WordSearchLayoutTest, ACategoryListsItsWordsInTwoColumnsAndTicksThemWithoutCase) {
  Picture(WordSearchCategory::kTickUp, 24, 24);
  Picture(WordSearchCategory::kTickDown, 24, 24);
  const str words[] = {"Apple", "Pear", "Fig", "Plum", "Lime"};
  auto category = WordSearchCategory::Create(1, "Fruit", words, 5, 220, 70);
  // The title is the word count followed by the name, and creating the category also writes that
  // count to the game state.
  EXPECT_EQ(std::string(category->GetTitle()->GetText().c_str()), "5 Fruit");
  EXPECT_EQ(Get("wordsearch_num_word"), "5");
  // Three rows: the first column at x 0, the second at 118, 19 apart.
  const TVec2 ticks[] = {TVec2(0, 20), TVec2(0, 39), TVec2(0, 58), TVec2(118, 20), TVec2(118, 39)};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(hud::GetSpritePosition(*category->GetTickBox(i)), ticks[i]) << i;
    EXPECT_EQ(hud::GetSpritePosition(*category->GetWordText(i)), ticks[i] + TVec2(10, 0)) << i;
    EXPECT_FALSE(category->GetWordText(i)->IsVisible());
  }
  EXPECT_TRUE(category->ShowAWord());
  EXPECT_TRUE(category->GetWordText(0)->IsVisible());
  // The word is switched on fully transparent, so that it can fade in.
  EXPECT_EQ(category->GetWordText(0)->mSpec.mAlpha, 0);
  // A band can be drawn from either end, so the letters are compared in both directions and
  // without regard to case.
  category->MarkFound("ELPPA");  // backwards, in capitals
  EXPECT_EQ(category->GetTickBox(0)->GetTexture(), TTexture::Get(WordSearchCategory::kTickDown, 0));
  category->MarkFound("MULP");
  EXPECT_TRUE(category->GetWordText(3)->IsVisible()) << "a found word shows";
  // Pear has not been found, so its box has to keep the empty tick.
  EXPECT_EQ(category->GetTickBox(1)->GetTexture(), TTexture::Get(WordSearchCategory::kTickUp, 0));
  category->MarkFound("KIWI");  // not in the category: nothing
  EXPECT_FALSE(category->GetWordText(2)->IsVisible());
  // Taking out a word moves the later ones up; the title counts again.
  EXPECT_FALSE(category->RemoveWord("pear")) << "exactly";
  EXPECT_TRUE(category->RemoveWord("Pear"));
  EXPECT_EQ(category->GetNumWords(), 4);
  EXPECT_EQ(std::string(category->GetWord(1).c_str()), "Fig");
  // Lime moves from place 4 to place 3, and the box left over at the end is hidden.
  EXPECT_EQ(std::string(category->GetWordText(3)->GetText().c_str()), "Lime");
  EXPECT_FALSE(category->GetTickBox(4)->IsVisible());
  EXPECT_EQ(std::string(category->GetTitle()->GetText().c_str()), "4 Fruit");
  for (const char* word : {"Apple", "Fig", "Plum", "Lime"}) EXPECT_TRUE(category->RemoveWord(word));
  EXPECT_FALSE(category->IsVisible()) << "no word left";
}

TEST_F(WordSearchLayoutTest, ATitleOfOneWordTakesTheNameForOne) {
  Picture(WordSearchCategory::kTickUp, 24, 24);
  Picture(WordSearchCategory::kTickDown, 24, 24);
  const str words[] = {"Witness", "Motive"};
  // The array has two words but the count passed is 1, so only the first is taken.
  auto lone = WordSearchCategory::Create(1, "Clues", words, 1, 220, 70);
  EXPECT_EQ(std::string(lone->GetTitle()->GetText().c_str()), "1 Clues") << "without a name for one";
  // The title is made again at once, without waiting for the count to change.
  lone->SetNameForOne("Clue");
  EXPECT_EQ(std::string(lone->GetTitle()->GetText().c_str()), "1 Clue");
  auto pair = WordSearchCategory::Create(1, "Clues", words, 2, 220, 70);
  pair->SetNameForOne("Clue");
  EXPECT_EQ(std::string(pair->GetTitle()->GetText().c_str()), "2 Clues");
  EXPECT_TRUE(pair->RemoveWord("Motive"));
  EXPECT_EQ(std::string(pair->GetTitle()->GetText().c_str()), "1 Clue") << "the count changed";
}

// ---- the view -----------------------------------------------------------------------------

class WordSearchViewTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("WordSearchGame", WordSearchGame::ClassId());
    mManager->AddWindowType("WordSearchView", WordSearchView::ClassId());
    // The band is drawn from a cap and a body picture, which the grid needs in addition to the two
    // ticks.
    Picture(CircleHighlight::kCapImage, 20, 20);
    Picture(CircleHighlight::kBodyImage, 10, 20);
    Picture(WordSearchCategory::kTickUp, 24, 24);
    Picture(WordSearchCategory::kTickDown, 24, 24);
  }
  // The view is remembered for the helpers below, which use it without a check; a test has to
  // assert the result before it calls them.
  WordSearchView* Open(const std::string& level) {
    BuildScreen<WordSearchGame>("WordSearchGame", "WordSearchView", level, "wsg_words01");
    mView = ViewOf<WordSearchView>();
    return mView;
  }
  // The centre of a cell in the view's coordinates.
  TPoint Cell(int column, int row) const {
    const LetterGrid& grid = *mView->GetGrid();
    // The origin of a 7 x 7 grid is (551.5, 245.5), cut here to (551, 245). Half a pixel does not
    // matter in a cell of 21.
    const TVec2 origin = WordSearchView::GridOrigin(grid.GetNumCol(), grid.GetNumRow());
    return TPoint(int(origin.x) + column * 21, int(origin.y) + row * 21);
  }
  // The first cell of "#####" on the diagonal of the grid.
  TPoint WordStart() const {
    const LetterGrid& grid = *mView->GetGrid();
    // The word has five letters, so its last one lies four cells further right and down. Testing
    // both ends is enough, since the fill is taken to use no "#".
    for (int c = 0; c < grid.GetNumCol(); ++c)
      for (int r = 0; r < grid.GetNumRow(); ++r)
        if (grid.GetContent(c, r) == str("#") && grid.GetContent(c + 4, r + 4) == str("#")) return TPoint(c, r);
    // No such diagonal was found; the tests check for -1 before they press anywhere.
    return TPoint(-1, -1);
  }
  // Ticks until the view is over; the play time it took.
  int MsUntilOver(int limit = 3000) {
    int ms = 0;
    // The limit keeps a view that never ends from hanging the test; the result then fails the
    // caller's upper bound.
    while (!mView->IsOver() && ms < limit) {
      Tick(16);
      ms += 16;
    }
    return ms;
  }
  WordSearchView* mView = nullptr;
};

// The step range 1 to 1 forces the word onto a down-right diagonal, which WordStart relies on.
constexpr const char* kOneWord =
    "{ randseed = 'seed', numCol = 7, numRow = 7, dir_x = { 1, 1 },\n"
    "  categories = { { name = 'clues', words = { 'word' } } } }";

TEST_F(WordSearchViewTest, ABandOverTheWordFindsItAndTheGameEndsASecondLater) {
  ASSERT_TRUE(Open(kOneWord));
  ASSERT_TRUE(mView->GetGrid());
  EXPECT_EQ(mView->GetTries(), 1);
  EXPECT_EQ(Get("wordsearch_found"), "0");
  // The recorder is set up after the screen is built, so the starting values are not among its
  // writes.
  minigametest::StateRecorder& record = Record();
  Tick();
  EXPECT_EQ(Get("UnfoundWord"), "#####");
  const TPoint start = WordStart();
  ASSERT_NE(start.x, -1);
  const WordSearchCategory& category = *mView->GetCategory(0);
  EXPECT_TRUE(category.GetWordText(0)->IsVisible()) << "the first word shows from the start";
  TakeSounds();
  // The band is drawn from the last letter back to the first, against the direction of the word.
  mView->OnMouseDown(Cell(start.x + 4, start.y + 4));
  mView->OnMouseMove(Cell(start.x, start.y));
  EXPECT_EQ(mView->GetGrid()->GetBandSoundPlays(), 2);
  mView->OnMouseUp(Cell(start.x, start.y));
  EXPECT_EQ(record.Of("wordsearch_found"), (std::vector<std::string>{"wordsearch_found=1"}));
  EXPECT_EQ(record.Of("NumWords"), (std::vector<std::string>{"NumWords=1"}));
  EXPECT_EQ(Get("wordsearch_found"), "1");
  EXPECT_EQ(Get("NumWords"), "1");
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{WordSearchView::kFoundSound}));
  EXPECT_EQ(category.GetTickBox(0)->GetTexture(), TTexture::Get(WordSearchCategory::kTickDown, 0));
  // The found band stays on the grid, and the next press works on a new one.
  EXPECT_EQ(mView->GetGrid()->GetCurrentBand(), 1);
  // The same band again finds nothing.
  mView->OnMouseDown(Cell(start.x, start.y));
  mView->OnMouseMove(Cell(start.x + 4, start.y + 4));
  mView->OnMouseUp(Cell(start.x + 4, start.y + 4));
  EXPECT_EQ(Get("NumWords"), "1");
  const int ms = MsUntilOver();
  // The wait is a second in steps of 16 ms, so the first possible end is 63 * 16 = 1008 ms; 1040
  // leaves two more ticks.
  EXPECT_GE(ms, 1000);
  EXPECT_LE(ms, 1040);
  EXPECT_TRUE(mView->IsOver());
  EXPECT_EQ(mView->GetCongratulation()->GetLayer(), WordSearchView::kCongratulationLayer);
  // The win is written some time after the view is over, so more ticks are needed before it can be
  // read.
  Ticks(70);
  EXPECT_EQ(Get("minigame_won"), "1");
  EXPECT_EQ(Get("NumPuzzlesCompleted"), "1");
}

TEST_F(WordSearchViewTest, LeavingTheGridEndsTheBandAsAReleaseWould) {
  ASSERT_TRUE(Open(kOneWord));
  const TPoint start = WordStart();
  ASSERT_NE(start.x, -1);
  mView->OnMouseDown(Cell(start.x, start.y));
  mView->OnMouseMove(Cell(start.x + 4, start.y + 4));
  EXPECT_EQ(Get("NumWords"), "0");
  // The 7 x 7 grid ends at about x 688 and y 382, so this point lies outside it to the right and
  // below.
  mView->OnMouseMove(TPoint(700, 420));
  EXPECT_EQ(Get("NumWords"), "1") << "found without a release";
  EXPECT_EQ(mView->GetGrid()->GetCurrentBand(), 1);
  // The late release must not end the band again and count the word twice.
  mView->OnMouseUp(TPoint(700, 420));
  EXPECT_EQ(Get("NumWords"), "1");
}

TEST_F(WordSearchViewTest, AHintShowsEveryWordFadingIn) {
  // The two categories have three words and one, so it can be seen that the hint reaches beyond
  // the first category.
  ASSERT_TRUE(Open("{ randseed = 'seed', categories = {\n"
                   "    { name = 'a', words = { 'w1', 'w2', 'w3' } }, { name = 'b', words = { 'w4' } } } }"));
  ASSERT_EQ(mView->GetNumCategories(), 2);
  const WordSearchCategory& first = *mView->GetCategory(0);
  EXPECT_EQ(std::string(first.GetTitle()->GetText().c_str()), "3 #####");
  EXPECT_FALSE(first.GetWordText(1)->IsVisible());
  // The first word of the category began to fade in when the screen opened; it has to be finished
  // before the hint, so that only the other words are fading afterwards.
  Ticks(40);
  EXPECT_FLOAT_EQ(first.GetWordText(0)->mSpec.mAlpha, 1.0f) << "faded in";
  minigametest::StateRecorder& record = Record();
  TakeSounds();
  mView->EnableHint();
  EXPECT_EQ(record.Of("HintsUsed"), (std::vector<std::string>{"HintsUsed=1"}));
  EXPECT_EQ(record.Of("wordsearch_hintused"), (std::vector<std::string>{"wordsearch_hintused=1"}));
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{MiniGameFrame::kHintSound}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(first.GetWordText(i)->IsVisible()) << i;
  EXPECT_TRUE(mView->GetCategory(1)->GetWordText(0)->IsVisible());
  Ticks(16, 16);  // 256 ms
  // The fade adds 0.002 for each millisecond: 256 ms give 0.512. After 512 ms it would be 1.024,
  // and it is held at 1.
  EXPECT_NEAR(first.GetWordText(2)->mSpec.mAlpha, 0.512f, 1e-4);
  Ticks(16, 16);
  EXPECT_FLOAT_EQ(first.GetWordText(2)->mSpec.mAlpha, 1.0f);
  // The exit report names "HintsUsed", which the screen starts at 0: only
  // the hint's own write makes it tell of the hint.
  Levels().mCurrent = "map_city";
  mScreen->OnPop();
  EXPECT_EQ(Get("HintsUsed"), "1");
}

TEST_F(WordSearchViewTest, AWordThatNeverFitsEndsElevenTriesWithoutAGrid) {
  // The word reads as five letters, and the level itself fixes the grid at 3 x 3, so each try
  // fails in the same way.
  ASSERT_TRUE(Open("{ randseed = 'seed', numCol = 3, numRow = 3,\n"
                   "  categories = { { name = 'a', words = { 'w' } } } }"));
  EXPECT_EQ(mView->GetTries(), WordSearchView::kMaxTries);
  EXPECT_FALSE(mView->GetGrid());
  const WordSearchCategory& category = *mView->GetCategory(0);
  // The word that was given up is taken out of the list, so the player is not asked for a word
  // that the grid does not hold.
  EXPECT_EQ(category.GetNumWords(), 0);
  EXPECT_FALSE(category.IsVisible());
  EXPECT_EQ(std::string(category.GetTitle()->GetText().c_str()), "0 #####");
  // Nothing to find: over about a second later; presses do nothing.
  mView->OnMouseDown(TPoint(560, 250));
  mView->OnMouseUp(TPoint(560, 250));
  const int ms = MsUntilOver();
  EXPECT_GE(ms, 1000);
  EXPECT_LE(ms, 1040);
}

TEST_F(WordSearchViewTest, LevelDataBeyondTheLimitsKeepsTheFirstEntries) {
  // The level has five categories, the first without words and the others with seven each. Three
  // places are kept, and the empty category uses up one of them.
  std::string level = "{ randseed = 'seed', categories = {\n  { name = 'none' },\n";
  for (int c = 0; c < 4; ++c) level += "  { name = 'c', words = { 'a', 'b', 'c', 'd', 'e', 'f', 'g' } },\n";
  level += "} }";
  // The error lines are written while the screen is built, so the capture has to enclose just that
  // call.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Open(level));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(mView->GetNumCategories(), 3);
  EXPECT_FALSE(mView->GetCategory(0)) << "a category without words is skipped";
  EXPECT_EQ(mView->GetCategory(1)->GetNumWords(), 6);
  EXPECT_EQ(mView->GetCategory(2)->GetNumWords(), 6);
  // Two categories with six words each are left, well within the 20 places of the word list.
  EXPECT_EQ(mView->GetWords().mCount, 12);
  // One line for the level (the fixture has none of the view's pictures,
  // which are named on lines of their own).
  size_t errors = 0;
  // Each search starts one character after the last hit; starting at the hit itself would find it
  // forever.
  for (size_t at = log.find("ERROR: WordSearchView"); at != std::string::npos;
       at = log.find("ERROR: WordSearchView", at + 1))
    ++errors;
  EXPECT_EQ(errors, 1u) << log;
  ASSERT_TRUE(mView->GetGrid()) << "the kept words are placed";
  Tick();
  EXPECT_EQ(Get("UnfoundWord"), "#####");
}

TEST_F(WordSearchViewTest, LeavingUnfinishedReportsTheWordsLeftFirst) {
  ASSERT_TRUE(Open(kOneWord));
  // The name of the unfound word is written on a tick, and the report below refers to it.
  Tick();
  minigametest::StateRecorder& record = Record();
  // Naming another place as the current level makes this a real exit and not a restart of the same
  // level.
  Levels().mCurrent = "map_city";
  mScreen->OnPop();
  std::vector<std::string> commands;
  // Popping the screen writes other states as well. Only the report commands and the HintSkip
  // value are kept, in the order in which they were written.
  for (const std::string& write : record.mWrites)
    if (write.find("-status=") != std::string::npos || write.compare(0, 4, "add-") == 0 ||
        write.compare(0, 9, "HintSkip=") == 0)
      commands.push_back(write);
  // HintSkip has to be written before the first report, which already includes it. The report on
  // the words left is closed before the exit report begins.
  EXPECT_EQ(commands, (std::vector<std::string>{
                          "HintSkip=S", "begin-status=WordSearchWordsLeft", "add-state=Venue", "add-state=HintSkip",
                          "add-state=UnfoundWord", "end-status=WordSearchWordsLeft",
                          "begin-status=WordSearchPuzzleExit", "add-state=Venue", "add-timer=PlayTime",
                          "add-state=EndState", "add-state=HintsUsed", "add-state=NumWords",
                          "end-status=WordSearchPuzzleExit"}));
}

TEST_F(WordSearchViewTest, RelaunchingTheLevelReportsNothing) {
  ASSERT_TRUE(Open(kOneWord));
  minigametest::StateRecorder& record = Record();
  // The current level was not changed, so popping the screen counts as a restart.
  mScreen->OnPop();
  EXPECT_TRUE(record.Of("begin-status").empty());
  EXPECT_TRUE(record.Of("HintSkip").empty());
}

}  // namespace
