#pragma once
// The summary's sprites, typed in black: a statistics block (bells found
// of bells available, hints used, puzzles skipped) and a score block with
// one row per chapter from chapter 1 to the current one (eleven at most)
// and their total. Built once by Load; the view takes no input.
#include <array>
#include <memory>

#include "core/ui/window.h"

class TSprite;
class TTextSprite;

class SummaryView : public TWindow {
  VODAD_WINDOW_CLASS(SummaryView, TWindow)

 public:
  static constexpr int kChapterRows = 11;
  static constexpr int kStatisticRows = 3;
  using TextRef = std::shared_ptr<TTextSprite>;

  // Rows: bells, hints, puzzles skipped.
  struct Statistics {
    TextRef mTitle;
    std::array<TextRef, kStatisticRows> mLabels;
    std::array<TextRef, kStatisticRows> mValues;
  };
  struct Scores {
    TextRef mTitle;
    std::array<TextRef, kChapterRows> mLabels;
    std::array<TextRef, kChapterRows> mValues;
    TextRef mTotalLabel;
    TextRef mTotalValue;
  };

  SummaryView();
  ~SummaryView() override;

  void Load();
  void Draw() override;
  bool OnMouseDown(const TPoint&) override { return false; }
  bool OnMouseMove(const TPoint&) override { return false; }
  bool OnMouseUp(const TPoint&) override { return false; }

  const Statistics& GetStatistics() const { return mStatistics; }
  const Scores& GetScores() const { return mScores; }
  TSprite& GetRoot() const { return *mRoot; }

 private:
  void InitScores();
  void InitStatistics();

  std::shared_ptr<TSprite> mRoot;
  Statistics mStatistics;
  Scores mScores;
};
