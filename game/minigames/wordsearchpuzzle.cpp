/*
 * Arranges words on a letter grid. WordList sorts them by length so that the longest are placed
 * while the grid is emptiest, FixColRow picks a size, and PopulatePuzzle draws a step and a start
 * for each word. ScanSlot tests a line before PlotWord writes it, and words may cross on equal
 * letters.
 */
#include "game/minigames/wordsearchpuzzle.h"

#include <algorithm>
#include <cstdint>

#include "core/base/random.h"
#include "game/minigames/lettergrid.h"
#include "game/minigames/utf8text.h"

namespace wordsearch {

namespace {

constexpr int kMinSide = 7;
constexpr int kGrownColumns = 10;
constexpr int kGrownRows = 18;
// Steps past any grid's side place nothing more than a step of 1000 does;
// the bound keeps the walk's arithmetic small.
constexpr int kMaxStep = 1000;

// With lo -1 and span 3, a random value of 0.5 gives -1 + int(1.5) = 0.
int Draw(int lo, int span, TRandom& random) { return lo + int(double(span) * random.RandDouble()); }

}  // namespace

void WordList::Insert(const str& word) {
  if (mCount >= kMaxWords) return;
  const int at = mCount++;
  if (word.length() == 0) {
    mWords[size_t(at)] = str();
    return;
  }
  const int length = utf8text::Count(word);
  int to = at;
  for (int i = 0; i < at; ++i) {
    // The test is strict, so equal lengths keep their order: "pear" put into "apple", "plum",
    // "fig" lands after "plum".
    if (utf8text::Count(mWords[size_t(i)]) < length) {
      to = i;
      break;
    }
  }
  for (int i = at; i > to; --i) mWords[size_t(i)] = mWords[size_t(i - 1)];
  mWords[size_t(to)] = word;
}

bool WordList::IsOpen(int index) const {
  const str& word = mWords[size_t(index)];
  return word.length() > 0 && !(word == str(kFound));
}

// For a longest word of 8 letters and 90 letters in all, the 8 x 8 start is too small; columns
// grow to 10 (80 cells), then rows to 9 (90 cells).
void FixColRow(const std::vector<str>& words, int& columns, int& rows) {
  int64_t longest = 0, total = 0;
  for (const str& word : words) {
    const int64_t length = utf8text::Count(word);
    longest = std::max(longest, length);
    total += length;
  }
  int64_t wide = longest, high = longest;
  while (wide * high < total && wide < kGrownColumns) ++wide;
  while (wide * high < total && high < kGrownRows) ++high;
  columns = int(std::clamp<int64_t>(wide, kMinSide, INT32_MAX));
  rows = int(std::clamp<int64_t>(high, kMinSide, INT32_MAX));
}

bool ScanSlot(const LetterGrid& grid, const str& word, int column, int row, int dx, int dy) {
  const std::vector<str> letters = utf8text::Split(word);
  for (size_t i = 0; i < letters.size(); ++i) {
    // 64-bit sums let a long step run far outside the grid without overflow before the range
    // check.
    const int64_t c = column + int64_t(i) * dx, r = row + int64_t(i) * dy;
    if (c < 0 || r < 0 || c >= grid.GetNumCol() || r >= grid.GetNumRow()) return false;
    const str held = grid.GetContent(int(c), int(r));
    if (!(held == str(LetterGrid::kEmpty)) && !(held == letters[i])) return false;
  }
  return true;
}

// Does no range check of its own; call it only after ScanSlot has accepted the same arguments.
void PlotWord(LetterGrid& grid, const str& word, int column, int row, int dx, int dy) {
  const std::vector<str> letters = utf8text::Split(word);
  for (size_t i = 0; i < letters.size(); ++i)
    grid.SetContent(column + int(i) * dx, row + int(i) * dy, letters[i]);
}

bool PopulatePuzzle(LetterGrid& grid, WordList& list, int lo, int hi, TRandom& random,
                    const std::function<void(const str&)>& giveUp) {
  lo = std::clamp(lo, -kMaxStep, kMaxStep);
  hi = std::clamp(hi, -kMaxStep, kMaxStep);
  const int span = hi - lo + 1;
  const int halfColumns = grid.GetNumCol() / 2, halfRows = grid.GetNumRow() / 2;
  int attempts = 0, retries = 0;
  bool placedAll = true;
  for (int i = 0; i < list.mCount; ++i) {
    // An empty word takes its attempt like any other, so that one seed
    // always draws the same numbers for the same list; it fits at once.
    const str word = list.mWords[size_t(i)];
    for (;;) {
      int dx = Draw(lo, span, random), dy = Draw(lo, span, random);
      // Bit 0 of the counter picks the right half and bit 1 the lower half. On a 10 x 18 grid
      // attempt 2 starts in columns 0 to 4 and rows 9 to 17.
      int column = ((attempts & 1) ? halfColumns : 0) + int(halfColumns * random.RandDouble());
      int row = ((attempts & 2) ? halfRows : 0) + int(halfRows * random.RandDouble());
      // A zero step would stack all letters on one cell, and the walk below would never leave the
      // grid.
      if (dx == 0 && dy == 0) dx = dy = 1;
      bool fits = false;
      while (grid.IsGridIndexValid(TPoint(column, row))) {
        if ((fits = ScanSlot(grid, word, column, row, dx, dy))) break;
        // In 10 columns a five-letter word with step 1 that starts at column 8 runs out on the
        // right; moving back through 7 and 6 it fits at 5.
        column -= dx;
        row -= dy;
      }
      ++attempts;
      if (fits) {
        PlotWord(grid, word, column, row, dx, dy);
        retries = 0;
        break;
      }
      if (retries < kMaxRetries) {
        ++retries;
        continue;
      }
      if (giveUp) giveUp(word);
      list.mWords[size_t(i)] = kFound;
      placedAll = false;
      break;
    }
  }
  return placedAll;
}

}  // namespace wordsearch
