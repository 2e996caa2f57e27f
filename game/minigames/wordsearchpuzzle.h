#pragma once
// How the word search lays out its puzzle, apart from its screen: the
// placement list (every word, longest first), the grid size that holds the
// words when the level gives none, and the placement of the words in the
// letter grid in straight lines.
//
// Placement draws four numbers per attempt from the generator it is given
// (the step along columns and rows in the level's range, then the start
// column and row in the quarter of the grid the attempt counter picks:
// top-left, top-right, bottom-left, bottom-right in turn); a word that does
// not fit at the start is tried one step further back until it fits or
// leaves the grid. A word gets its first attempt and up to 100 retries; the
// retry counter only returns to 0 when a word is placed, so after a word is
// given up the next one that misses its first attempt is given up at once.
// A word given up becomes "_found" in the list. An empty word has its
// attempt (its four draws) and fits at once without a letter; it never
// counts as a word to find. Lengths and letters are UTF-8 code points.
#include <array>
#include <functional>
#include <vector>

#include "core/base/str.h"

class LetterGrid;
class TRandom;

namespace wordsearch {

constexpr int kMaxWords = 20;
constexpr int kMaxRetries = 100;
constexpr const char* kFound = "_found";

struct WordList {
  // Longest first, words of one length in the order they came; ignored
  // when the list is full.
  void Insert(const str& word);
  void Clear() { mCount = 0; }
  // Whether the entry still waits to be found.
  bool IsOpen(int index) const;

  std::array<str, kMaxWords> mWords;
  int mCount = 0;
};

// Columns and rows for the words: a square of the longest word, grown in
// columns up to 10, then in rows up to 18, until it has a cell per letter;
// never below 7 x 7.
void FixColRow(const std::vector<str>& words, int& columns, int& rows);

// Every letter from the start by the step lies in the grid on an empty cell
// or one holding the same letter.
bool ScanSlot(const LetterGrid& grid, const str& word, int column, int row, int dx, int dy);
void PlotWord(LetterGrid& grid, const str& word, int column, int row, int dx, int dy);

// Places the list's words with steps between lo and hi; giveUp hears of
// each word given up (before its entry becomes "_found"). True when none
// was.
bool PopulatePuzzle(LetterGrid& grid, WordList& list, int lo, int hi, TRandom& random,
                    const std::function<void(const str&)>& giveUp);

}  // namespace wordsearch
