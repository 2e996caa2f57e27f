#pragma once
// The playfield of the word search (window type "WordSearchView", the
// child "view" of a WordSearchGame): the level's words, in up to three
// categories, lie in straight lines in a letter grid filled with random
// letters; the player draws rubber bands over the grid to find them. The
// notepad lists each category with its first word; a found word shows
// ticked, and a hint shows every word. Once every word is found the game
// ends about 1000 ms later (the preset congratulation).
//
// The puzzle follows from the level's "randseed" (the string-table text of
// that id, a decimal number, seeds the game's shared generator once) and
// the level data: every load of a level builds the same grid. Up to 11
// tries lay it out; a word that cannot be placed is taken off the notepad
// and counts as found. When every try fails no grid is shown.
//
// Level table: "leftimage", "instruction", "tutorialid", "randseed",
// "categories" (entries with "name" and "words", string ids), "numCol",
// "numRow" (the grid's size; when either is 0 or less it is computed),
// "dir_x" ({lo, hi}: the range of the step between letters, for columns
// and rows alike; default {-1, 1}). Over 3 categories, 6 words in a
// category or 20 in all, the first ones are kept and the log says so once;
// a category without "words" is skipped.
//
// Writes "++wordsearch_found" and "++NumWords" per found word,
// "++wordsearch_hintused" and "HintsUsed" per hint (the screen's exit report
// reads "HintsUsed" and starts it at 0), "UnfoundWord" (the
// longest word still to find) every frame while there is one, besides the
// frame's keys. Unlike the other views it keeps taking input in the over
// state. Leaving the grid while drawing a band ends the band as a release
// would; the HUD's click waits for the real release. Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "game/minigames/minigameframe.h"
#include "game/minigames/wordsearchpuzzle.h"

class LetterGrid;
class WordSearchCategory;

class WordSearchView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(WordSearchView, MiniGameFrame)

 public:
  static constexpr int kMaxCategories = 3;
  static constexpr int kMaxCategoryWords = 6;
  static constexpr int kMaxTries = 11;
  static constexpr int kHudLayer = 3;
  static constexpr int kFeedbackLayer = 4;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr int kCellSize = 21;
  static constexpr int kSolvedDelayMs = 1000;
  static constexpr const char* kNotepadImage = "ui/wordsearch/notepad";
  static constexpr const char* kFoundSound = "audio/sound/circleword.ogg";

  WordSearchView();
  ~WordSearchView() override;

  void Load(TLuaTable& level) override;
  void InitCategory(TLuaTable& level);
  void SortWords();
  bool InitGrid(TLuaTable& level);
  bool PopulatePuzzle(TLuaTable& level);
  // Where cell (0, 0) of a grid of that size is centred.
  static TVec2 GridOrigin(int columns, int rows);

  bool HandleWordFound(const str& word);
  bool IsPuzzleSolved();
  void EnableHint() { ActivateHint(); }

  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override { return false; }

  const std::shared_ptr<LetterGrid>& GetGrid() const { return mGrid; }
  int GetNumCategories() const { return mNumCategories; }
  const std::shared_ptr<WordSearchCategory>& GetCategory(int index) const { return mCategories[size_t(index)]; }
  const wordsearch::WordList& GetWords() const { return mWords; }
  int GetSolvedTimer() const { return mSolvedTimer; }
  int GetTries() const { return mTries; }

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;

 private:
  void LoadWordSearchHud(TLuaTable& level);
  void SeedGenerator(TLuaTable& level);
  // The band under the point ends; a listed word is found.
  void EndBand();
  bool OnGrid(const TPoint& point) const;

  std::shared_ptr<LetterGrid> mGrid;
  std::array<std::shared_ptr<WordSearchCategory>, kMaxCategories> mCategories;
  int mNumCategories = 0;
  std::shared_ptr<TSprite> mNotepad;
  std::shared_ptr<TSprite> mLeftImage;
  // The words in level order, as the categories hold them, and sorted for
  // placement.
  std::vector<str> mLevelWords;
  wordsearch::WordList mWords;
  int mSolvedTimer = kSolvedDelayMs;
  int mTries = 0;
  bool mReportedExcess = false;
};
