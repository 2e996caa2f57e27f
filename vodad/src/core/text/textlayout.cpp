/*
 * Walks the marked-up text from left to right and builds lines out of single-style runs.
 * LayoutText makes one TLayoutPass per call, whose Run resets the parser state, lays out line
 * after line from byte index mI, then places the block in the box. Each line opens a run, reads
 * tags and characters until something ends it, closes it and goes on to the next run. When a
 * character does not fit, Overflow can move mI back to an earlier break, and then the parser state
 * must go back with it.
 */
#include "core/text/textlayout.h"

#include <algorithm>
#include <cmath>

#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"

TTextRun::TTextRun(TTextState* state, int first, TMvecFont* overrideFont, TFontData* fonts)
    : mFirst(first) {
  const TTextFontEntry& entry = state->CurrentFont();
  if (fonts == nullptr) fonts = TFontData::GetInstance();
  TMvecFont* styleFont = fonts->GetMvec(entry.mName);
  mFont = overrideFont != nullptr ? overrideFont : styleFont;
  if (overrideFont != nullptr) mStyleFont = styleFont;
  float ascent = mFont->GetAscent(), descent = mFont->GetDescent();
  // A font without glyphs has no metrics: its runs take no room.
  if (ascent + descent > 0.0f) {
    // The factor 4 turns pixels into quarter pixels: with a line percent of 1 and size 16, ascent
    // plus descent together span 64 quarter pixels.
    mScale = TMvecFont::GetLinePercent() * float(entry.mSize) * 4.0f / (ascent + descent);
    // Comes before the baseline is computed, so the baseline shrinks too, while mSize, which sets
    // the line height, stays whole.
    if (entry.mName.find(str("lithos")) >= 0) mScale *= 0.7f;
    mBaseline = int(mScale * (ascent + mFont->GetLeading(true)));
  }
  mSize = entry.mSize;
  mColor = entry.mColor;
  mBold = state->mBold;
  mItalic = state->mItalic;
  mUnderline = state->mUnderline;
  mLinkId = state->mLinkId;
  mLinkColor = state->mLinkColor;
  mOutlineSize = state->mOutlineSize;
  mOutlineColor = state->mOutlineColor;
}

namespace {

const unsigned kSoftHyphen = 0xAD;

// Quarter pixels to whole pixels: round half away from zero, then divide.
int ToPixels(float quarters) { return int(std::lround(quarters)) / 4; }

class TLayoutPass {
 public:
  TLayoutPass(const TTextLayoutInput& input, TTextState* state, TFontData* fonts)
      : mIn(input), mText(input.mText.c_str()), mLength(int(input.mText.length())), mState(state), mFonts(fonts) {}

  TTextLayoutResult Run();

 private:
  // The parser state and fallback choice in force where a run starts; a run
  // taken back on overflow restores it, so tags after the break point do not
  // take effect twice when the next line reads them again.
  struct TSnapshot {
    TTextState mState;
    bool mUseFallback = false;
  };
  // What a character that moves to the next line must give back.
  struct TPen {
    float mPen, mOverhang, mLead, mFirstOutline, mLastOutline;
    bool mFirstGlyph;
  };

  void LayOutLine();
  void StartRun();
  bool ReadItem();
  bool ReadTag();
  bool ReadChar();
  void Advance(int glyph, unsigned code);
  bool Overflows() const;
  void Overflow(int start, unsigned code, int next, const TPen& before);
  void TakeBack(size_t runIndex);
  void CloseRun();
  void CloseLine();
  void PlaceBlock();
  TPen SavePen() const { return {mPen, mOverhang, mLead, mFirstOutline, mLastOutline, mFirstGlyph}; }
  void RestorePen(const TPen& p);

  const TTextLayoutInput& mIn;
  const char* mText;
  int mLength;
  TTextState* mState;
  TFontData* mFonts;
  TMvecFont* mFallback = nullptr;
  TTextLayoutResult mOut;
  int mI = 0;
  // -1 leaves the alignment to the flags word; otherwise 0 is left, 1 centre and 2 right, carried
  // from line to line.
  int mAlignOverride = -1;
  bool mUseFallback = false;

  // Line state.
  std::shared_ptr<TTextLine> mLine;
  std::vector<TSnapshot> mSnapshots;  // one per run of the line
  float mPen = 0, mOverhang = 0, mLead = 0, mFirstOutline = 0, mLastOutline = 0;
  bool mFirstGlyph = true, mLineHasChar = false;
  int mBreakIndex = 0;
  // Pen before the last space of the line; 0 means there is no space to break at.
  float mBreakX = 0;
  bool mHyphen = false;
  int mHyphenIndex = 0;
  // mHyphenPen includes the hyphen's width, since it becomes the line's end if the break is taken.
  float mHyphenPen = 0, mHyphenWidth = 0;
  size_t mHyphenRun = 0;
  bool mPrevItalic = false, mLineBreak = false, mAlignChanged = false;
  int mPad = 0;

  // Run state.
  TTextRun mRun;
  TSnapshot mRunStart;
  bool mVisible = false, mRunHasItem = false;
  float mItalicMove = 0;
  int mPrevCharStart = 0;
};

// Empty text gives no lines and a total height of 0. The input must outlive the pass, which keeps
// a reference to it and a pointer into its text.
TTextLayoutResult TLayoutPass::Run() {
  mState->Reset(mIn.mFontName, mIn.mSize, mIn.mColor);
  mFallback = mFonts->GetMvec(TFontData::kFallbackName);
  while (mI < mLength) LayOutLine();
  PlaceBlock();
  return std::move(mOut);
}

void TLayoutPass::LayOutLine() {
  mLine = std::make_shared<TTextLine>();
  mSnapshots.clear();
  mPen = mOverhang = mLead = mFirstOutline = mLastOutline = 0;
  mFirstGlyph = true;
  mLineHasChar = false;
  mBreakIndex = mI;
  mBreakX = 0;
  mHyphen = false;
  mPrevItalic = mLineBreak = mAlignChanged = false;
  mPad = 0;
  do {
    StartRun();
    while (!ReadItem()) {
    }
    CloseRun();
  } while (mI < mLength && !mLineBreak);
  CloseLine();
}

void TLayoutPass::StartRun() {
  // Saved before the run reads anything, because ReadTag changes the state at the run's end and
  // Overflow may need the earlier one.
  mRunStart.mState = *mState;
  mRunStart.mUseFallback = mUseFallback;
  mRun = TTextRun(mState, mI, mUseFallback ? mFallback : nullptr, mFonts);
  mRun.mFontDepth = mState->mFontDepth;
  mRun.mXStart = ToPixels(mPen);
  mItalicMove = 0;
  // Makes room where the slant starts or stops: a third of the scaled descent on entering italics,
  // a third of the ascent on leaving them.
  if (mRun.mItalic != mPrevItalic) {
    float metric = mRun.mItalic ? mRun.mFont->GetDescent() : mRun.mFont->GetAscent();
    mItalicMove = mRun.mScale / 3.0f * metric;
    mPen += mItalicMove;
    mPrevItalic = mRun.mItalic;
  }
  mVisible = mRunHasItem = false;
  // One below the run's first byte, so a run that ends before its first character comes out empty.
  mPrevCharStart = mI - 1;
}

bool TLayoutPass::ReadItem() {
  // A '<' that ParseTag refuses falls through and is read as an ordinary character.
  if (mText[mI] == '<' && ReadTag()) return true;
  return ReadChar();
}

bool TLayoutPass::ReadTag() {
  int consumed = 0, tab = 0;
  bool lineBreak = false, cursor = false, alignTag = false;
  if (!mState->ParseTag(mText + mI, &consumed, &lineBreak, &mPad, &cursor, &alignTag, &tab)) return false;
  // With no character read yet, the run gives back the slant room and ends where it began.
  if (cursor && !mRunHasItem) mPen -= mItalicMove;
  // Marks the run visible though it may hold no text, so an empty line made by a break tag still
  // gets the font's height.
  if (cursor || lineBreak) mVisible = true;
  mRun.mLast = mI - 1;
  mRun.mCursor = cursor;
  mI += consumed;
  if (lineBreak || alignTag) mLineBreak = true;
  mAlignChanged = mAlignChanged || alignTag;
  if (tab != 0) {
    // A tab stop is an absolute position on the line, not a distance added to the pen.
    mPen = float(tab);
    mRun.mTab = tab;
  }
  return true;
}

bool TLayoutPass::ReadChar() {
  const int start = mI;
  const TPen before = SavePen();
  unsigned code = 0;
  const int next = DecodeTextChar(mText, mLength, mI, &code);
  const int lastByte = next - 1;
  mI = next;
  if (code == ' ') {
    mBreakIndex = lastByte;
    mBreakX = mPen;
    mHyphen = false;
  }
  // A run in the fallback font ends as soon as the style font has the character. Moving mI back
  // lets the next run read it again.
  if (mRun.mStyleFont != nullptr && mRun.mStyleFont->GetGlyphIndex(code) >= 0) {
    // Back to the text's own font from here on.
    mRun.mLast = mPrevCharStart;
    mUseFallback = false;
    mI = start;
    return true;
  }
  int glyph = mRun.mFont->GetGlyphIndex(code);
  if (glyph >= 0) {
    // Cannot bounce between fonts forever: the next run has a style font set, so it never takes
    // this branch. A character found in neither font adds no width.
    Advance(glyph, code);
  } else if (mRun.mStyleFont == nullptr && mFallback->GetGlyphIndex(code) >= 0) {
    mRun.mLast = start;
    mUseFallback = true;
    mI = start;
    return true;
  }
  mVisible = mRunHasItem = true;
  if (code == '\n') {
    // A newline at the very end of the text stays in its run and adds no empty line after it.
    mRun.mLast = next < mLength ? start - 1 : lastByte;
    if (next < mLength) mLineBreak = true;
    return true;
  }
  // Tested with the soft hyphen's width still included, so a hyphen is remembered as a break only
  // if it would fit when shown.
  if (Overflows()) {
    Overflow(start, code, next, before);
    mLineBreak = true;
    return true;
  }
  mLineHasChar = true;
  mPrevCharStart = start;
  if (code == kSoftHyphen) {
    // Shown only if the line breaks here.
    mRun.mLast = start - 1;
    mHyphen = true;
    mHyphenIndex = lastByte;
    mHyphenPen = mPen;
    mHyphenRun = mLine->mRuns.size();
    // The line goes on as if the hyphen had no width; Overflow puts the width back if it breaks
    // here.
    mPen -= mHyphenWidth;
    mOverhang = 0;
    return true;
  }
  if (next >= mLength) {
    mRun.mLast = lastByte;
    return true;
  }
  return false;
}

// With advance 10, maxX 12 and scale 2, the pen moves 24 and mOverhang becomes -4. A following
// glyph of advance 10 then moves it 16, which makes 40, the two plain advances.
void TLayoutPass::Advance(int glyph, unsigned code) {
  TMvecFont* font = mRun.mFont;
  const float advance = font->GetGlyphAdvance(glyph), maxX = font->GetGlyphMaxX(glyph), scale = mRun.mScale;
  // Ink reaching past the advance moves the pen to the ink's end; the rest of
  // the advance is given back at the next glyph.
  const float carried = mOverhang;
  if (maxX > advance) {
    mPen = mPen + carried + maxX * scale;
    mOverhang = (advance - maxX) * scale;
  } else {
    mPen = mPen + carried + advance * scale;
    mOverhang = 0;
  }
  if (code == kSoftHyphen) mHyphenWidth = std::max(advance, maxX) * scale;
  if (mFirstGlyph) {
    // Shifts the line so that the first glyph's ink starts 4 quarter pixels, one pixel, from the
    // origin, whatever its left bearing.
    mLead = 4.0f - scale * font->GetGlyphMinX(glyph);
    mPen += mLead;
    mFirstOutline = mRun.mOutlineSize;
    mFirstGlyph = false;
  }
  mLastOutline = mRun.mOutlineSize;
}

bool TLayoutPass::Overflows() const {
  // Keeps one pixel free besides both outlines. Without outlines a box 100 wide allows 400 quarter
  // pixels: a pen at 396 fits, one at 397 does not.
  return std::lround(mPen + (mFirstOutline + 1.0f + mLastOutline) * 4.0f) > 4L * mIn.mBoxWidth;
}

void TLayoutPass::RestorePen(const TPen& p) {
  mPen = p.mPen;
  mOverhang = p.mOverhang;
  mLead = p.mLead;
  mFirstOutline = p.mFirstOutline;
  mLastOutline = p.mLastOutline;
  mFirstGlyph = p.mFirstGlyph;
}

// Makes run runIndex of the line the current run again, dropping the runs
// after it; their text is read again on the next line.
void TLayoutPass::TakeBack(size_t runIndex) {
  mRun = mLine->mRuns[runIndex];
  mRunStart = mSnapshots[runIndex];
  mLine->mRuns.resize(runIndex);
  mSnapshots.resize(runIndex);
  mVisible = true;
}

// Picks the break in order: the last soft hyphen, the last space, then the character itself. A
// space read after a hyphen clears mHyphen, so the later of the two wins.
void TLayoutPass::Overflow(int start, unsigned code, int next, const TPen& before) {
  if (mHyphen) {
    if (mHyphenRun < mLine->mRuns.size()) TakeBack(mHyphenRun);
    *mState = mRunStart.mState;
    mUseFallback = mRunStart.mUseFallback;
    // Lengthens the run to take in the hyphen, which ReadChar had left out.
    mRun.mLast = mHyphenIndex;
    mPen = mHyphenPen;
    mI = mHyphenIndex + 1;
    return;
  }
  if (mBreakX != 0) {
    mRun.mLast = mBreakIndex - 1;
    // The break may lie in an earlier run. In "ab <b>cd" overflowing at d, the space is byte 2 and
    // the bold run starts at 6, so the first run is taken back with mLast 1 and reading resumes at
    // 3, where the bold tag is read again.
    while (mBreakIndex < mRun.mFirst && !mLine->mRuns.empty()) {
      TakeBack(mLine->mRuns.size() - 1);
      mRun.mLast = mBreakIndex - 1;
    }
    *mState = mRunStart.mState;
    mUseFallback = mRunStart.mUseFallback;
    mPen = mBreakX;
    mI = mBreakIndex + 1;
    return;
  }
  // The first character of a line stays even when wider than the box; sent to the next line, it
  // would be refused there again and the layout would never end.
  const bool stays = !mLineHasChar || (code == ' ' && before.mPen == 0);
  if (stays || mIn.mLegacyLineWrap) {
    mRun.mLast = next - 1;
    mLineHasChar = true;
    return;
  }
  // The character starts the next line; this line keeps only what fits.
  mRun.mLast = start - 1;
  mI = start;
  RestorePen(before);
}

void TLayoutPass::CloseRun() {
  mRun.mXEnd = ToPixels(mPen);
  // Stops a run without text, such as one between two font tags, from raising the line's height or
  // baseline.
  if (!mVisible) {
    mRun.mSize = 0;
    mRun.mBaseline = 0;
  }
  mLine->mRuns.push_back(mRun);
  mSnapshots.push_back(mRunStart);
}

void TLayoutPass::CloseLine() {
  for (const TTextRun& run : mLine->mRuns) {
    mLine->mHeight = std::max(mLine->mHeight, run.mSize);
    mLine->mBaseline = std::max(mLine->mBaseline, run.mBaseline);
  }
  mLine->mHeight += mPad;
  const int width = ToPixels(mPen);
  int align = mAlignOverride;
  if (align < 0) align = (mIn.mFlags & kTextHAlignCenter) ? 1 : (mIn.mFlags & kTextHAlignRight) ? 2 : 0;
  if (align == 1) {
    // In a box 200 wide, a line of 80 pixels gets mX 100 and offset -40, before the lead is added.
    mLine->mX = mIn.mBoxWidth / 2;
    mLine->mXOffset = -float(width) / 2.0f;
  } else if (align == 2) {
    mLine->mX = mIn.mBoxWidth - int(std::lround(mLastOutline)) - 1;
    mLine->mXOffset = -float(width);
  } else {
    mLine->mX = int(std::lround(mFirstOutline));
    mLine->mXOffset = 0;
  }
  mLine->mXOffset += mLead / 4.0f + 0.5f;
  // A new alignment applies from the next line on.
  if (mAlignChanged) mAlignOverride = mState->CurrentAlign();
  mOut.mTotalHeight += mLine->mHeight;
  mOut.mLines.push_back(std::move(mLine));
}

// Centring 40 pixels of text in a box 100 high gives top 50 and offset -20, so it starts at 30.
// Text taller than the box starts above it. With neither flag both values stay 0.
void TLayoutPass::PlaceBlock() {
  if (mIn.mFlags & kTextVAlignCenter) {
    mOut.mBlockTop = mIn.mBoxHeight / 2;
    mOut.mVerticalOffset = -float(mOut.mTotalHeight) / 2.0f;
  } else if (mIn.mFlags & kTextVAlignBottom) {
    mOut.mBlockTop = mIn.mBoxHeight;
    mOut.mVerticalOffset = -float(mOut.mTotalHeight);
  }
}

}  // namespace

TTextLayoutResult LayoutText(const TTextLayoutInput& input, TTextState* state, TFontData* fonts) {
  return TLayoutPass(input, state, fonts).Run();
}
