#pragma once
// The engine's text object: a marked-up UTF-8 string with its font, size,
// colour, box and alignment, laid out into lines (core/textlayout.h) and drawn
// glyph by glyph through the glyph rasteriser, on the screen or into a
// texture; on the screen, a text drawn twice alike is drawn from then on from
// the picture of that draw (core/text/textpicture.h). It also answers the questions text windows ask: line count, how far
// the text scrolls, the bounds of the visible lines and the link under a point.
#include <memory>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/text/textlayout.h"
#include "core/text/textmarkup.h"
#include "core/text/textpicture.h"

class TTexture;
class TGlyphTarget;
class TVxMiniVecDraw;

class TTextGraphic {
 public:
  // Switched on by configuration "legacylinewrap"; nothing turns it off.
  static bool mLegacyLineWrap;

  // The only maker; the caller owns the result and frees it with Destroy.
  static TTextGraphic* Create(str text, unsigned width, unsigned height, unsigned flags, const char* font,
                              unsigned lineHeight, const TColor& colour);
  static void Destroy(TTextGraphic* text);

  TTextGraphic();
  ~TTextGraphic();
  TTextGraphic(const TTextGraphic&) = delete;
  TTextGraphic& operator=(const TTextGraphic&) = delete;

  // Each setter lays the text out again only when the value changes.
  void SetText(str text);
  // Null or empty selects the built-in font.
  void SetFont(const char* name);
  void SetFlags(unsigned flags);
  void SetLineHeight(unsigned size);
  void SetColor(const TColor& colour);
  void SetTextRect(unsigned width, unsigned height);
  // Always lays out again.
  void SetRotation(float degrees, unsigned centreX, unsigned centreY);
  void SetNoBlend();
  void SetAlphaBlend();

  str GetText() const { return mText; }
  str GetFont() const { return mFontName; }
  unsigned GetFlags() const { return mFlags; }
  unsigned GetLineHeight() const { return unsigned(mSize); }
  int GetLineCount() const { return int(mLines.size()); }
  const TTextLineList& GetLines() const { return mLines; }
  int GetBlockTop() const { return mBlockTop; }
  int GetTotalHeight() const { return mTotalHeight; }
  float GetVerticalOffset() const { return mVerticalOffset; }
  // How many layout passes ran; for tests of the compare-first setters.
  unsigned GetLayoutCount() const { return mLayoutCount; }
  // The text's pixels as last drawn on the screen, when it held still.
  const TTextPicture& GetPicture() const { return mPicture; }

  // The first line from which the rest fits the box height; 0 when all fits.
  int GetMaxScroll(float scale, int gap) const;
  // The rectangle of the lines from the scroll line on.
  void GetTextBounds(TRect* out, float scale) const;
  // Link id of the run under the point (unscaled pixels), else empty.
  str Pick(const TPoint& point, int gap) const;
  // Follows the pointer (null = none); true when the hovered link changed.
  bool Rollover(const TPoint* point, int gap);
  str GetRolloverId() const { return mRollover; }

  // Draws the lines from the scroll line on; lines whose bottom lies more
  // than limit pixels below the position are not drawn. An empty target
  // means the screen.
  void Draw(const TVec2& position, unsigned limit, float scale, int gap, float alpha,
            std::shared_ptr<TTexture> target);
  void Draw(const TRect& rect, float scale, int gap, float alpha, std::shared_ptr<TTexture> target);
  // The same into any pixel target (null = the screen).
  void DrawToTarget(const TVec2& position, unsigned limit, float scale, int gap, float alpha,
                    std::shared_ptr<TGlyphTarget> target);

  // Lays the whole text out again.
  void RenderText();

  // The rasteriser text draws with: the one set here, else the platform's,
  // else one of this module's own.
  static TVxMiniVecDraw* GetRasteriser();
  static void SetRasteriser(TVxMiniVecDraw* rasteriser);

  // Index of the first line to draw; the fraction shifts the text up by that
  // part of the base size.
  float mScroll = 0.0f;
  // The placement rules of text sprites.
  bool mSpriteRender = false;

 private:
  void DrawLines(TVxMiniVecDraw* d, struct TDrawPass& pass, unsigned limit, int gap);
  void DrawRun(TVxMiniVecDraw* d, const TTextRun& run, const struct TDrawPass& pass, TVec2* pen, bool* italic);
  TTextPictureKey MakePictureKey(const TVxMiniVecDraw* d, const struct TDrawPass& pass, unsigned limit, int gap) const;

  str mText;
  TTextState mState;
  int mBlockTop = 0;
  int mTotalHeight = 0;
  int mBoxWidth = 0, mBoxHeight = 0;
  float mCos = 1.0f, mSin = 0.0f;
  int mCentreX = 0, mCentreY = 0;
  bool mNoBlend = false, mAlphaBlend = false;
  TTextLineList mLines;
  str mFontName;
  int mSize = 16;
  TColor mColor;
  float mVerticalOffset = 0.0f;
  str mRollover;
  unsigned mFlags = 0;
  unsigned mLayoutCount = 0;
  TTextPicture mPicture;
};
