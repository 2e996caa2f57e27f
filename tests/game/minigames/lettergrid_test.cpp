// ctest-labels: game;display
// The letter grid and its rubber bands: the size limits, points to cells
// (truncated toward zero), the eight directions, reading a band forwards
// and backwards, one-cell bands, the band sound per new end cell, the
// capsule's geometry, the seeded fill, and the band slots running out.
#include "game/minigames/lettergrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/text/textsprite.h"
#include "game/hud/hudtestsupport.h"
#include "game/hud/spritetree.h"

namespace {

constexpr int kCell = 20;
// The body picture is made this wide, and the capsule test uses the same number to turn a stretch
// factor back into pixels.
constexpr int kBodyWidth = 10;

class LetterGridTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // The base SetUp may have skipped the test, and its return does not end this function.
    if (IsSkipped()) return;
    Picture(CircleHighlight::kCapImage, 20, 20);
    Picture(CircleHighlight::kBodyImage, kBodyWidth, 20);
  }
  // A grid whose cell (0, 0) is centred on (100, 100), rows of letters
  // given top to bottom.
  std::shared_ptr<LetterGrid> Grid(const std::vector<std::string>& rows, int columns = 6, int height = 6) {
    auto grid = LetterGrid::Create(1, columns, height, kCell, kCell);
    grid->SetPositionTL(100, 100);
    // Rows are cut byte by byte, so they must be ASCII; other letters are set through SetContent
    // directly. SetContent takes the column first, while the rows are indexed by row first.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) grid->SetContent(int(c), int(r), str(rows[r].substr(c, 1).c_str()));
    return grid;
  }
  // The screen point of the cell's centre.
  static TPoint At(int column, int row) { return TPoint(100 + column * kCell, 100 + row * kCell); }
  static std::string Text(const str& s) { return s.c_str(); }
};

// Sizes beyond the limits are cut, 16 by 21 to 15 by 20, and a negative count becomes 0. Cells are
// placed by their pitch: cell (3, 2) with 21 pixels lies at (63, 42). Access outside the grid is
// ignored or reads as empty.
TEST_F(LetterGridTest, SizeIsHeldToFifteenColumnsOfTwentyEmptyCells) {
  auto grid = LetterGrid::Create(0, 16, 21, 21, 21);
  EXPECT_EQ(grid->GetNumCol(), 15);
  EXPECT_EQ(grid->GetNumRow(), 20);
  EXPECT_TRUE(grid->IsAvailable(TPoint(14, 19)));
  EXPECT_FALSE(grid->IsAvailable(TPoint(15, 0)));
  EXPECT_EQ(hud::GetSpritePosition(*grid->GetCell(3, 2)), TVec2(63, 42));
  EXPECT_EQ(grid->GetCell(0, 0)->GetLayer(), LetterGrid::kCellLayer);
  EXPECT_EQ(grid->GetBand(0).mCapsule->GetLayer(), LetterGrid::kBandLayer);
  EXPECT_FALSE(grid->GetBand(0).mCapsule->IsVisible());
  grid->SetContent(15, 0, "X");  // outside: ignored
  EXPECT_EQ(Text(grid->GetContent(15, 0)), "");
  EXPECT_EQ(Text(grid->GetContent(-1, 0)), "");
  // A cell size of 0 is raised to 1, which also keeps the division in QueryColumn valid: 50 / 1
  // gives column 50.
  auto none = LetterGrid::Create(0, -3, 0, 0, 0);
  EXPECT_EQ(none->GetNumCol(), 0);
  EXPECT_EQ(none->QueryColumn(50), 50) << "cells of at least one pixel";
}

TEST_F(LetterGridTest, PointsTruncateTowardZeroIntoCells) {
  auto grid = Grid({});
  // The grid's left edge is at 90: half a cell left of it is still column 0.
  const struct {
    int x, column;
  } kCases[] = {{90, 0}, {80, 0}, {71, 0}, {69, -1}, {49, -2}, {109, 0}, {110, 1}, {209, 5}, {210, 6}, {400, 15}};
  // The distance from the edge at 90 is divided by 20 with the fraction dropped toward zero: x 71
  // gives -19 / 20 = 0, x 69 gives -21 / 20 = -1. Column 0 therefore spans 71 to 109, wider than
  // the others. The result is not held to the grid, as x 400 gives 15 in a grid of six columns.
  for (const auto& c : kCases) {
    EXPECT_EQ(grid->QueryColumn(c.x), c.column) << c.x;
    EXPECT_EQ(grid->QueryRow(c.x), c.column) << c.x;
  }
}

TEST_F(LetterGridTest, BandsRunInTheEightDirectionsOnly) {
  const struct {
    TPoint to;
    bool accepted;
  } kCases[] = {
      {TPoint(5, 4), false}, {TPoint(5, 5), true}, {TPoint(2, 5), true}, {TPoint(0, 2), true},
      {TPoint(4, 0), true},  {TPoint(0, 0), true}, {TPoint(3, 0), false}, {TPoint(2, 2), true},
  };
  // A band is accepted when it stays in its row or column, or when it moves equally far in both.
  // From (2, 2), the cell (4, 0) is 2 and -2 away and fits, while (3, 0) is 1 and -2 away and does
  // not.
  for (const auto& c : kCases) {
    auto grid = Grid({});
    const str word = "X";
    // A touch takes no band without a word list, so even tests that find no word need one.
    grid->SetWordList(&word, 1);
    grid->Touch(At(2, 2));
    grid->Drag(At(c.to.x, c.to.y));
    const LetterGrid::Highlight& band = grid->GetBand(0);
    // A refused drag leaves the band's end where it last was, here still on the start cell.
    const TPoint end = c.accepted ? c.to : TPoint(2, 2);
    EXPECT_EQ(TPoint(band.mEndColumn, band.mEndRow), end) << c.to.x << "," << c.to.y;
    EXPECT_EQ(TPoint(band.mStartColumn, band.mStartRow), TPoint(2, 2));
  }
}

TEST_F(LetterGridTest, ABandReadsFromStartToEndAndStaysOnlyOnAnExactListedWord) {
  const struct {
    const char* listed;
    TPoint from, to;
    const char* read;
    bool stays;
  } kCases[] = {
      {"CAT", TPoint(0, 0), TPoint(2, 0), "TAC", true},   // listed backwards
      {"TAC", TPoint(0, 0), TPoint(2, 0), "TAC", true},
      {"CAT", TPoint(2, 0), TPoint(0, 0), "CAT", true},
      {"cat", TPoint(2, 0), TPoint(0, 0), "CAT", false},  // case and all
      {"TO", TPoint(0, 0), TPoint(1, 1), "TO", true},     // diagonal
      {"TON", TPoint(0, 0), TPoint(0, 2), "TXN", false},  // column
      {"T", TPoint(0, 0), TPoint(0, 0), "T", true},       // one cell
  };
  for (const auto& c : kCases) {
    auto grid = Grid({"TAC", "XOX", "NXE"});
    const str word = c.listed;
    grid->SetWordList(&word, 1);
    grid->Touch(At(c.from.x, c.from.y));
    grid->Drag(At(c.to.x, c.to.y));
    // Release returns the letters in the order they were dragged, whether or not the word is
    // listed. A listed word read backwards counts as found but still comes back as read, "TAC" for
    // "CAT".
    EXPECT_EQ(Text(grid->Release()), c.read) << c.listed;
    // A found word keeps its band on screen and moves on to the next one. Otherwise the same band
    // is hidden, its start set to -1, and it is used again.
    EXPECT_EQ(grid->GetCurrentBand(), c.stays ? 1 : 0) << c.listed;
    EXPECT_EQ(grid->GetBand(0).mCapsule->IsVisible(), c.stays) << c.listed;
    EXPECT_EQ(grid->GetBand(0).mStartColumn, c.stays ? c.from.x : -1) << c.listed;
  }
}

TEST_F(LetterGridTest, LettersAreCodePointsForwardsAndBackwards) {
  auto grid = Grid({});
  grid->SetContent(0, 0, "\xC3\x96");  // Ö
  grid->SetContent(1, 0, "L");
  const str word = "L\xC3\x96";
  grid->SetWordList(&word, 1);
  // The word matches when turned round letter by letter. Reversing the bytes would tear the two
  // bytes of the Ö apart and find nothing.
  EXPECT_TRUE(grid->WordInList("\xC3\x96L"));
  EXPECT_FALSE(grid->WordInList(""));
  grid->Touch(At(0, 0));
  grid->Drag(At(1, 0));
  EXPECT_EQ(Text(grid->Release()), "\xC3\x96L");
  EXPECT_EQ(grid->GetCurrentBand(), 1);
}

TEST_F(LetterGridTest, TheBandSoundPlaysOncePerNewEndCell) {
  auto grid = Grid({});
  // This word is never read from the empty grid, so the list permits bands but no release keeps
  // one.
  const str word = "NONE";
  grid->SetWordList(&word, 1);
  grid->Touch(At(1, 1));
  EXPECT_EQ(grid->GetBandSoundPlays(), 1) << "a first touch is a band of one cell";
  // Five pixels off the centre stay inside the cell, which reaches 10 to each side.
  grid->Drag(TPoint(At(1, 1).x + 5, At(1, 1).y + 5));
  EXPECT_EQ(grid->GetBandSoundPlays(), 1) << "inside the same cell";
  grid->Drag(At(2, 1));
  grid->Drag(At(3, 2));  // refused
  EXPECT_EQ(grid->GetBandSoundPlays(), 2);
  grid->Drag(At(1, 1));
  EXPECT_EQ(grid->GetBandSoundPlays(), 3) << "back to the start is a new end";
  grid->Release();
  grid->Drag(At(2, 2));
  EXPECT_EQ(grid->GetBandSoundPlays(), 3) << "no band, no drag";
  grid->Touch(At(1, 1));
  EXPECT_EQ(grid->GetBandSoundPlays(), 4) << "the same cell after a release";
}

TEST_F(LetterGridTest, TheCapsuleLiesBetweenTheCellsOfItsBand) {
  auto grid = Grid({});
  const str word = "NONE";
  grid->SetWordList(&word, 1);
  grid->Touch(At(1, 1));
  const CircleHighlight& one = *grid->GetBand(0).mCapsule;
  EXPECT_TRUE(one.IsVisible());
  // Cell (1, 1) lies at (20, 20) relative to the grid, and the capsule sits one pixel higher.
  // Start and end are the same cell, so the caps meet and the body shrinks to nothing.
  EXPECT_EQ(hud::GetSpritePosition(*one.GetStartCap()), TVec2(20, 19)) << "the cell's place, a pixel up";
  EXPECT_EQ(hud::GetSpritePosition(*one.GetEndCap()), TVec2(20, 19));
  EXPECT_EQ(one.GetBody()->mSpec.mMatrix[0][0], 0) << "a body of length 0";
  EXPECT_NE(one.GetEndCap()->mSpec.mFlags & kDrawMirrorX, 0u);
  EXPECT_EQ(one.GetStartCap()->mSpec.mFlags & kDrawMirrorX, 0u);

  // The distance from (0, 0) to (30, 40) is 50, so the body sits at the midpoint and is stretched
  // by 50 / 10 = 5.
  CircleHighlight capsule(1);
  capsule.SetPosition(TVec2(0, 0), TVec2(30, 40));
  EXPECT_EQ(hud::GetSpritePosition(*capsule.GetBody()), TVec2(15, 20));
  // Sending the unit x vector through the matrix and taking off the position leaves the turned and
  // scaled axis, here (3, 4). Times the picture's width of 10 this gives (30, 40).
  const TVec2 axis = TVec2(1, 0) * capsule.GetBody()->mSpec.mMatrix - TVec2(15, 20);
  // The body's width, stretched and turned, spans the 50 pixels.
  EXPECT_NEAR(axis.x * kBodyWidth, 30, 1e-2);
  EXPECT_NEAR(axis.y * kBodyWidth, 40, 1e-2);
  const TVec2 capAxis = TVec2(1, 0) * capsule.GetEndCap()->mSpec.mMatrix - TVec2(30, 40);
  EXPECT_NEAR(capAxis.x, 0.6f, 1e-4) << "caps turned, not stretched";
  EXPECT_NEAR(capAxis.y, 0.8f, 1e-4);
  // A second call must not build on the first one's matrix: 20 / 10 gives a stretch of 2 with no
  // turn left over.
  capsule.SetPosition(TVec2(0, 0), TVec2(20, 0));
  EXPECT_NEAR(capsule.GetBody()->mSpec.mMatrix[0][0], 2, 1e-5) << "transforms start again";
  EXPECT_NEAR(capsule.GetBody()->mSpec.mMatrix[0][1], 0, 1e-5);
}

TEST_F(LetterGridTest, TheSameSeedFillsTheSameLetters) {
  std::string letters[2];
  for (std::string& fill : letters) {
    auto grid = Grid({"WORD"}, 5, 4);
    TRandom random;
    random.Seed(42);
    grid->RandomFill(random);
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 4; ++r) fill += grid->GetContent(c, r).c_str();
  }
  EXPECT_EQ(letters[0], letters[1]);
  // Stops the test here if the fill is too short, since substr throws for a start beyond the end.
  ASSERT_EQ(letters[0].size(), 20u);
  for (char letter : letters[0]) EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << letters[0];
  // The letters were gathered column by column with 4 rows each, so the top row is found at 0, 4,
  // 8 and 12.
  EXPECT_EQ(letters[0].substr(0, 1) + letters[0].substr(4, 1) + letters[0].substr(8, 1) + letters[0].substr(12, 1),
            "WORD")
      << "placed letters stay";
  // One draw per empty cell, column by column.
  TRandom random;
  random.Seed(42);
  auto grid = Grid({}, 2, 1);
  grid->RandomFill(random);
  TRandom again;
  again.Seed(42);
  // The two variables are initialised in order, so the first gets the first draw. A draw below 1
  // times 26 gives 0 to 25, hence A to Z.
  const char first = char('A' + int(again.RandDouble() * 26)), second = char('A' + int(again.RandDouble() * 26));
  EXPECT_EQ(Text(grid->GetContent(0, 0) + grid->GetContent(1, 0)), std::string() + first + second);
}

TEST_F(LetterGridTest, NoBandIsTakenOnceEveryWordHasOne) {
  auto grid = Grid({"ABCDEF"});
  const str none[1] = {"Q"};
  grid->Touch(At(0, 0));
  EXPECT_FALSE(grid->GetBand(0).mCapsule->IsVisible()) << "no word list yet";
  // Twenty one-letter words, all found: the index rests at the 20 slots.
  std::vector<str> words(20, str("A"));
  grid->SetWordList(words.data(), 20);
  for (int i = 0; i < 20; ++i) {
    grid->Touch(At(0, 0));
    EXPECT_EQ(Text(grid->Release()), "A");
  }
  EXPECT_EQ(grid->GetCurrentBand(), 20);
  grid->Touch(At(1, 0));
  grid->Drag(At(2, 0));
  // The index is now 20, one past the last band, so each of these calls has to do nothing instead
  // of reaching outside the slots. Band 19 must still be shown afterwards.
  grid->AddCurHighlightPoint(1, 0);
  grid->AdvanceCurHighlight();
  grid->ResetCurHighlight();
  EXPECT_EQ(Text(grid->ExtractWordFromCurHighlight()), "");
  EXPECT_EQ(Text(grid->Release()), "");
  EXPECT_EQ(grid->GetCurrentBand(), 20);
  EXPECT_TRUE(grid->GetBand(19).mCapsule->IsVisible());
  // A shorter list stops at its own length.
  auto small = Grid({"ABCDEF"});
  small->SetWordList(none, 1);
  small->SetContent(0, 0, "Q");
  small->Touch(At(0, 0));
  small->Release();
  EXPECT_EQ(small->GetCurrentBand(), 1);
  // The single word is found, so this touch takes no band and the sound count stays at 1.
  small->Touch(At(1, 0));
  EXPECT_EQ(small->GetBandSoundPlays(), 1);
}

}  // namespace
