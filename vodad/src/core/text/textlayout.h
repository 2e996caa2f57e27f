#pragma once
// Line layout of marked-up text: the text is cut into runs of one style and
// the runs into lines that fit the box. Positions inside a line are quarter
// pixels (the rasteriser's sub-pixel grid); heights and box sizes are pixels;
// indexes into the text count bytes. Layout measures glyphs and draws nothing.
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/base/str.h"
#include "core/text/textmarkup.h"

class TMvecFont;
class TFontData;

// A stretch of text of one style.
struct TTextRun {
  // Starts a run at byte first from the state's current entries; an override
  // font draws the run and keeps the entry's font as its style font.
  TTextRun() = default;
  TTextRun(TTextState* state, int first, TMvecFont* overrideFont, TFontData* fonts);

  TMvecFont* mFont = nullptr;
  TMvecFont* mStyleFont = nullptr;  // set only when mFont is the fallback font
  float mScale = 0.0f;              // quarter pixels per font unit
  int mSize = 0;                    // pixels
  int mBaseline = 0;                // quarter pixels below the line's top
  TColor mColor;
  bool mBold = false, mItalic = false, mUnderline = false;
  bool mCursor = false;  // a cursor mark follows the run's text
  int mFirst = 0;
  int mLast = -2;  // inclusive; below mFirst for an empty run
  int mXStart = 0, mXEnd = 0;  // pixels from the line's origin
  str mLinkId;
  TColor mLinkColor;
  float mOutlineSize = 0.0f;
  TColor mOutlineColor;
  int mTab = 0;  // quarter pixels; non-zero when a tab tag follows the run
  int mFontDepth = 0;
};

struct TTextLine {
  int mHeight = 0;    // pixels
  int mBaseline = 0;  // quarter pixels
  int mX = 0;         // pixels
  float mXOffset = 0.0f;
  std::vector<TTextRun> mRuns;
};

using TTextLineList = std::vector<std::shared_ptr<TTextLine>>;

// What one layout pass takes and gives.
struct TTextLayoutInput {
  str mText;
  str mFontName;
  int mSize = 16;
  TColor mColor;
  unsigned mFlags = 0;
  int mBoxWidth = 0, mBoxHeight = 0;
  bool mLegacyLineWrap = false;
};

struct TTextLayoutResult {
  TTextLineList mLines;
  int mBlockTop = 0;
  int mTotalHeight = 0;
  float mVerticalOffset = 0.0f;
};

// Bits of a text's flags word.
enum ETextFlags : unsigned {
  kTextHAlignCenter = 1,
  kTextHAlignRight = 2,
  kTextVAlignCenter = 4,
  kTextVAlignBottom = 8,
};

// Lays the whole text out again, resetting state first.
TTextLayoutResult LayoutText(const TTextLayoutInput& input, TTextState* state, TFontData* fonts);
