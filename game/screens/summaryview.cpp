/*
 * Builds the summary's text sprites under one root sprite and draws that root. Load fills the
 * score block and the statistics block from the current profile, and both cope with a missing
 * profile by showing zeros. The texts are computed at that moment, so later changes to the profile
 * do not show. Draw needs nothing but the root, which exists from construction on.
 */
#include "game/screens/summaryview.h"

#include <algorithm>

#include "core/render/sprite.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/core/settings.h"
#include "game/screens/screensprites.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(SummaryView)

namespace {

constexpr const char* kFont = "fonts/typewriter.mvec";
const TColor kInk(0, 0, 0, 1);
const screens::TextBox kScoreTitle{265, 25, 5, kFont, 25, kInk, 0};
const screens::TextBox kChapterLabel{132, 20, 4, kFont, 20, kInk, 0};
const screens::TextBox kChapterValue{132, 20, 6, kFont, 20, kInk, 0};
const screens::TextBox kTotalLabel{132, 24, 4, kFont, 24, kInk, 0};
const screens::TextBox kTotalValue{132, 24, 6, kFont, 24, kInk, 0};
const screens::TextBox kStatisticsTitle{255, 25, 5, kFont, 25, kInk, 0};
const screens::TextBox kStatisticLabel{135, 20, 4, kFont, 20, kInk, 0};
const screens::TextBox kStatisticValue{90, 20, 6, kFont, 20, kInk, 0};

constexpr float kLabelX = 420, kValueX = 685, kFirstRowY = 130, kRowHeight = 20;
constexpr float kStatisticLabelX = 102.5f, kStatisticValueX = 327.5f, kFirstStatisticY = 150;

// Applied to each part before adding, so a negative part cannot eat into the other: 120 and -30
// count as 120, not 90.
int NotNegative(int value) { return value < 0 ? 0 : value; }

}  // namespace

SummaryView::SummaryView() : mRoot(TSprite::Create(0)) {}

SummaryView::~SummaryView() = default;

void SummaryView::Load() {
  InitScores();
  InitStatistics();
}

void SummaryView::InitScores() {
  TSprite& root = *mRoot;
  mScores.mTitle = screens::AddText(root, kScoreTitle, 552.5f, 87.5f, screens::StringText("summary_score_title"));
  CurProfile* profile = CurProfile::mInstance__;
  // The game has chapters 0 to 11; a later one shows no further rows.
  int chapters = std::min(profile ? profile->GetCurChapter() : -1, kChapterRows);
  int total = 0;
  for (int i = 0; i < chapters; ++i) {
    float y = kFirstRowY + kRowHeight * float(i);
    str label = screens::StringText("summary_chapter") + " " + Settings::IntToStr(i + 1);
    mScores.mLabels[size_t(i)] = screens::AddText(root, kChapterLabel, kLabelX, y, label);
    int hog = 0, miniGames = 0, bells = 0, bellsTotal = 0, hints = 0, combo = 0;
    // Chapters are numbered from 1 here while rows count from 0. The output variables are declared
    // inside the loop, so no value carries over from the chapter before.
    profile->GetChapterScores(i + 1, hog, miniGames, bells, bellsTotal, hints, combo);
    int score = NotNegative(hog) + NotNegative(miniGames);
    mScores.mValues[size_t(i)] = screens::AddText(root, kChapterValue, kValueX, y, Settings::IntToStr(score));
    total += score;
  }
  // One empty row below the last chapter.
  float y = float(chapters + 2) * kRowHeight + kFirstRowY;
  mScores.mTotalLabel = screens::AddText(root, kTotalLabel, kLabelX, y, screens::StringText("summary_total"));
  mScores.mTotalValue = screens::AddText(root, kTotalValue, kValueX, y, Settings::IntToStr(total));
}

void SummaryView::InitStatistics() {
  TSprite& root = *mRoot;
  mStatistics.mTitle =
      screens::AddText(root, kStatisticsTitle, 222.5f, 112.5f, screens::StringText("summary_statistics_title"));
  // These zeros are what the block shows when there is no profile: "0 / 0", 0 and 0.
  int hog = 0, miniGames = 0, bells = 0, bellsTotal = 0, hints = 0, combo = 0, skipped = 0;
  if (CurProfile* profile = CurProfile::mInstance__) {
    profile->GetTotalScores(hog, miniGames, bells, bellsTotal, hints, combo);
    skipped = profile->GetPuzzleSkipped();
  }
  // Labels and values are paired by index, so a new or moved row must change both arrays in the
  // same way, along with kStatisticRows.
  const char* labels[kStatisticRows] = {"summary_bells_found", "summary_hints_used", "summary_puzzles_skipped"};
  str values[kStatisticRows] = {Settings::IntToStr(bells) + " / " + Settings::IntToStr(bellsTotal),
                                Settings::IntToStr(hints), Settings::IntToStr(skipped)};
  for (int r = 0; r < kStatisticRows; ++r) {
    float y = kFirstStatisticY + kRowHeight * float(r);
    mStatistics.mLabels[size_t(r)] =
        screens::AddText(root, kStatisticLabel, kStatisticLabelX, y, screens::StringText(labels[r]));
    mStatistics.mValues[size_t(r)] = screens::AddText(root, kStatisticValue, kStatisticValueX, y, values[r]);
  }
}

void SummaryView::Draw() { screens::DrawRoot(*mRoot); }
