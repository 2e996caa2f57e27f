#pragma once
// A text's pixels as it was last drawn on the screen, kept in a texture, so
// that a text that has not changed is drawn as a few quads instead of as its
// glyph spans again (hundreds of line segments a line of text).
//
// The spans of one draw are recorded and sorted into layers: a pixel's first
// span goes to layer 1, the span that covers it next to layer 2, and so on;
// a pixel no span reaches stays transparent black. The layers are drawn in
// turn, with the renderer's blend mode, at the very pixels the spans covered,
// so each pixel is blended with the same colours in the same order as the
// spans would blend it: the picture leaves the same pixels as the spans.
// That holds for the blend modes in which a transparent black source leaves
// the pixel as it was (normal, additive, subtractive); under the others, and
// in a render target, texts are drawn as spans.
//
// A picture is built when a text is drawn a second time exactly as the time
// before (TTextGraphic keys every input of its drawing); a text that changes
// on every frame keeps drawing its spans and never pays for a picture.
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/text/minivecdraw.h"

class TTexture;

// Everything a text's drawing depends on, besides the current blend mode and
// clipping, which apply to the picture as they apply to spans.
struct TTextPictureKey {
  const void* mRasteriser = nullptr;
  unsigned mLayout = 0;  // the text's layout pass: text, font, colour, size, box, flags, mark-up, wrap
  float mX = 0, mY = 0;  // screen position, viewport offset included
  unsigned mLimit = 0;
  float mScale = 0;
  int mGap = 0;
  float mAlpha = 0;
  float mScroll = 0;
  float mCos = 1, mSin = 0;
  int mCentreX = 0, mCentreY = 0;
  bool mViewportScaling = false;
  float mViewportScale = 1;
  bool mSpriteRender = false;
  str mRollover;

  bool operator==(const TTextPictureKey& o) const;
  bool operator!=(const TTextPictureKey& o) const { return !(*this == o); }
};

// Screen spans kept instead of drawn.
class TTextPictureRecorder : public TGlyphSpanSink {
 public:
  void DrawSpans(const TGlyphSpan* spans, unsigned count) override { mSpans.insert(mSpans.end(), spans, spans + count); }
  std::vector<TGlyphSpan> mSpans;
};

class TTextPicture {
 public:
  // Layers and sides beyond these are drawn as spans.
  enum { kMaxLayers = 8, kMaxSide = 4096 };

  // Whether a picture may stand in for spans now: inside a 2D block of a
  // frame on the screen, pictures on, under a blend mode named above.
  static bool CanDraw();
  // On by default; off draws every text as spans (for comparisons).
  static void SetEnabled(bool on);
  static bool IsEnabled();

  // Draws the picture when it was made with the key; false when there is
  // none for the key.
  bool DrawIfCurrent(const TTextPictureKey& key) const;
  // True when the draw before had the same key: the text holds still and
  // is worth a picture. Remembers the key.
  bool ShouldBuild(const TTextPictureKey& key);
  // Makes the picture of the spans for the key and draws it; false (and
  // nothing drawn) when they need more layers or a larger texture than
  // allowed, or no texture can be made: the caller draws the spans.
  bool BuildAndDraw(const TTextPictureKey& key, const std::vector<TGlyphSpan>& spans);
  // Forgets the picture (its texture is released).
  void Clear();

  bool HasPicture() const { return mHasPicture; }
  int GetLayerCount() const { return mLayers; }
  // Screen pixels the picture covers.
  TRect GetBounds() const { return mBounds; }
  // Pictures made so far, by every text; for tests.
  static unsigned long GetBuildCount();

 private:
  void Draw() const;

  TTextPictureKey mKey;
  bool mHasPicture = false;
  bool mFailed = false;  // no picture can be made for mKey
  TTextPictureKey mLastKey;
  bool mHasLastKey = false;
  std::shared_ptr<TTexture> mTexture;
  TRect mBounds;
  int mLayers = 0;
};
