/*
 * Keeps a text with its settings, lays it out again when one of them changes, and draws the
 * resulting lines through a shared glyph rasteriser. The setters end in RenderText, which stores
 * the lines and raises a layout count. DrawToTarget sets up the rasteriser and the values common
 * to one call; on screen it first tries a cached picture, whose key includes that count. Otherwise
 * DrawLines walks the visible lines and DrawRun draws each run, handing a pen position on from run
 * to run within a line.
 */
#include "core/text/textgraphic.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/base/config.h"
#include "core/base/platformservices.h"
#include "core/render/renderer.h"
#include "core/render/screenlink.h"
#include "core/render/texture.h"
#include "core/text/fontdata.h"
#include "core/text/minivecdraw.h"
#include "core/text/mvecfont.h"

// Copied into the input of each layout, so a change shows in an existing text only after its next
// RenderText.
bool TTextGraphic::mLegacyLineWrap = false;

namespace {
// Configuration "legacylinewrap" switches the rule on, whatever its value,
// and for good.
const bool sLegacyLineWrapWatched =
    TConfig::AddWatcher("legacylinewrap", [](const str&) { TTextGraphic::mLegacyLineWrap = true; });

// The renderer's developer overlay text.
class TOverlayText : public TRendererOverlay {
 public:
  TOverlayText() : mText(TTextGraphic::Create("", 512, 512, 0, nullptr, 16, TColor(1, 0, 0, 1))) {}
  ~TOverlayText() override { TTextGraphic::Destroy(mText); }
  TOverlayText(const TOverlayText&) = delete;
  TOverlayText& operator=(const TOverlayText&) = delete;

  void DrawText(const str& text) override {
    mText->SetText(text);
    mText->Draw(TVec2(0, 0), 512, 1.0f, 0, 1.0f, std::shared_ptr<TTexture>());
  }

 private:
  TTextGraphic* mText;
};

// The call sits in an initialiser so that it runs during static initialisation; the overlay text
// itself is created when the factory is invoked.
const bool sOverlayRegistered = TRenderer::SetOverlayFactory(
    []() -> std::unique_ptr<TRendererOverlay> { return std::make_unique<TOverlayText>(); });
}  // namespace

namespace {

// Not owned: whoever sets it must keep it alive while texts may draw.
TVxMiniVecDraw* sRasteriserOverride = nullptr;
std::unique_ptr<TVxMiniVecDraw> sOwnRasteriser;

// Halves go away from zero on both sides: -2.5 becomes -3, where int(v + 0.5f) would give -2.
int RoundHalfAway(float v) { return int(std::lround(v)); }

// Screen spans become untextured line segments in whole-display pixels.
class TRendererGlyphSink : public TGlyphSpanSink {
 public:
  void DrawSpans(const TGlyphSpan* spans, unsigned count) override {
    TPreScaledTransformedLitVert vertices[2 * TVxMiniVecDraw::kBatchSpans];
    // The vertex array on the stack has room for two vertices per span of one full batch, so a
    // larger count must be cut before the conversion.
    count = std::min(count, unsigned(TVxMiniVecDraw::kBatchSpans));
    SpansToLineVertices(spans, count, vertices);
    TRenderer::GetInstance()->DrawVertices(TRenderer::kDrawLines, TVertexSet(vertices, 2 * count));
  }
  void PrepareScreen() override { TRenderer::GetInstance()->SetTexture(nullptr); }
  void TargetWritten() override {
    if (TScreenLink* screen = TScreenLink::Current()) screen->InvalidateScreen();
  }
};

TRendererGlyphSink sRendererSink;

// A texture's pixels as a rasteriser target.
class TTextureGlyphTarget : public TGlyphTarget {
 public:
  explicit TTextureGlyphTarget(std::shared_ptr<TTexture> texture) : mTexture(std::move(texture)) {}
  // A negative size is raised to 0 first; cast directly, it would turn into a huge unsigned
  // extent.
  unsigned GetWidth() const override { return unsigned(std::max(mTexture->GetWidth(), 0)); }
  unsigned GetHeight() const override { return unsigned(std::max(mTexture->GetHeight(), 0)); }
  bool Lock(TColor32** pixels, unsigned* pitch) override { return mTexture->Lock(pixels, pitch); }
  void Unlock() override { mTexture->Unlock(); }

 private:
  std::shared_ptr<TTexture> mTexture;
};

}  // namespace

// Values that hold for every run of one Draw call.
struct TDrawPass {
  TVec2 mPosition;
  float mScale = 1.0f;
  float mEffective = 1.0f;   // scale times the viewport scale
  float mViewport = 1.0f;    // the viewport scale
  bool mViewportScaling = false;
  float mAlpha = 1.0f;
  float mBaseY = 0.0f;
  // Top of the current line, moved on by DrawLines after each line, drawn or not.
  float mY = 0.0f;
  const TTextLine* mLine = nullptr;
  std::shared_ptr<TGlyphTarget> mTarget;
};

TTextGraphic* TTextGraphic::Create(str text, unsigned width, unsigned height, unsigned flags, const char* font,
                                   unsigned lineHeight, const TColor& colour) {
  TTextGraphic* result = new TTextGraphic();
  // Size, colour and box are in place before the font's layout, so an empty
  // text is placed in its real box.
  result->mFlags = flags;
  result->mSize = int(lineHeight);
  result->mColor = colour;
  result->mBoxWidth = int(width);
  result->mBoxHeight = int(height);
  result->SetFont(font);
  // SetFont has already laid out the empty text, so only a non-empty one needs another layout.
  if (text.length() > 0) result->SetText(text);
  return result;
}

void TTextGraphic::Destroy(TTextGraphic* text) { delete text; }

TTextGraphic::TTextGraphic() { mSpriteRender = TConfig::GetConfig(TConfig::kTextGraphicSpriteRender, "").to_int() > 0; }

TTextGraphic::~TTextGraphic() = default;

void TTextGraphic::SetText(str text) {
  // Equal values return early here and in most setters: a layout costs time and also raises the
  // layout count, which makes the cached picture stale.
  if (text == mText) return;
  mText = text;
  RenderText();
}

void TTextGraphic::SetFont(const char* name) {
  // Null and empty are turned into the built-in name before the comparison, so switching between
  // these spellings causes no new layout.
  str font = (name == nullptr || name[0] == '\0') ? str(TFontData::kBuiltInName) : str(name);
  if (font == mFontName) return;
  mFontName = font;
  RenderText();
}

void TTextGraphic::SetFlags(unsigned flags) {
  if (flags == mFlags) return;
  mFlags = flags;
  RenderText();
}

void TTextGraphic::SetLineHeight(unsigned size) {
  if (int(size) == mSize) return;
  mSize = int(size);
  RenderText();
}

void TTextGraphic::SetColor(const TColor& colour) {
  if (colour.r == mColor.r && colour.g == mColor.g && colour.b == mColor.b && colour.a == mColor.a) return;
  mColor = colour;
  RenderText();
}

void TTextGraphic::SetTextRect(unsigned width, unsigned height) {
  if (int(width) == mBoxWidth && int(height) == mBoxHeight) return;
  mBoxWidth = int(width);
  mBoxHeight = int(height);
  RenderText();
}

void TTextGraphic::SetRotation(float degrees, unsigned centreX, unsigned centreY) {
  double radians = double(degrees) * M_PI / 180.0;
  mCos = float(std::cos(radians));
  mSin = float(std::sin(radians));
  // Angles such as 360 degrees leave a tiny sine behind. Snapping it to exactly 0 lets DrawRun's
  // test of mSin skip the rotation.
  if (std::fabs(mCos - 1.0f) < 0.0001f && std::fabs(mSin) < 0.0001f) {
    mCos = 1.0f;
    mSin = 0.0f;
  }
  mCentreX = int(centreX);
  mCentreY = int(centreY);
  RenderText();
}

// The two blend modes exclude each other. They concern only how target pixels are written, so no
// layout is needed and the picture key, used for screen drawing, leaves them out.
void TTextGraphic::SetNoBlend() {
  mNoBlend = true;
  mAlphaBlend = false;
}

void TTextGraphic::SetAlphaBlend() {
  mAlphaBlend = true;
  mNoBlend = false;
}

void TTextGraphic::RenderText() {
  TTextLayoutInput input;
  input.mText = mText;
  input.mFontName = mFontName;
  input.mSize = mSize;
  input.mColor = mColor;
  input.mFlags = mFlags;
  input.mBoxWidth = mBoxWidth;
  input.mBoxHeight = mBoxHeight;
  input.mLegacyLineWrap = mLegacyLineWrap;
  TTextLayoutResult result = LayoutText(input, &mState, TFontData::GetInstance());
  mLines = std::move(result.mLines);
  mBlockTop = result.mBlockTop;
  mTotalHeight = result.mTotalHeight;
  mVerticalOffset = result.mVerticalOffset;
  // Stands in the picture key for everything the layout depends on, so a picture of earlier lines
  // no longer matches.
  ++mLayoutCount;
}

// Adds line heights from the last line upwards until the box overflows, and answers the first line
// from which the rest fits. Five lines of 20 in a box of 50, with scale 1 and no gap, sum to 20,
// 40, 60 and give 5 - 2 = 3. When even the last line is too tall the answer is the line count.
int TTextGraphic::GetMaxScroll(float scale, int gap) const {
  float sum = 0.0f;
  int count = int(mLines.size());
  for (int k = 0; k < count; ++k) {
    sum += float(gap + mLines[size_t(count - 1 - k)]->mHeight) * scale;
    if (sum > float(mBoxHeight)) return count - k;
  }
  return 0;
}

static size_t FirstScrollLine(float scroll) { return scroll > 0.0f ? size_t(scroll) : 0; }

void TTextGraphic::GetTextBounds(TRect* out, float scale) const {
  int left = INT_MAX, right = 0;
  // Only lines from the scroll position on count for left and right, whereas top and bottom below
  // describe the whole block, scrolled or not.
  for (size_t i = FirstScrollLine(mScroll); i < mLines.size(); ++i) {
    const TTextLine& line = *mLines[i];
    if (line.mRuns.empty()) continue;
    float l = float(line.mX) + scale * (line.mXOffset + float(line.mRuns.front().mXStart));
    float r = float(line.mX) + scale * (line.mXOffset + float(line.mRuns.back().mXEnd));
    left = std::min(left, int(l));
    right = std::max(right, int(r));
  }
  out->left = left == INT_MAX ? 0 : left;
  out->right = right;
  out->top = int(scale * mVerticalOffset) + mBlockTop;
  out->bottom = int(float(out->top) + float(mTotalHeight) * scale);
}

// Works at scale 1 without rotation, in coordinates relative to the draw position. The gap above a
// line belongs to that line: with height 20 and gap 4, the first line covers -4 to 20 from its top
// and the next 20 to 44. A point in a line but beside its runs yields an empty id. Right edges are
// exclusive, so a shared edge belongs to the run on its right.
str TTextGraphic::Pick(const TPoint& point, int gap) const {
  float y = float(mBlockTop) + mVerticalOffset;
  for (size_t i = FirstScrollLine(mScroll); i < mLines.size(); ++i) {
    const TTextLine& line = *mLines[i];
    if (y - float(gap) <= float(point.y) && float(point.y) < y + float(line.mHeight)) {
      for (const TTextRun& run : line.mRuns) {
        float x0 = float(line.mX + run.mXStart) + line.mXOffset, x1 = float(line.mX + run.mXEnd) + line.mXOffset;
        if (x0 <= float(point.x) && float(point.x) < x1) return run.mLinkId;
      }
      return str();
    }
    y += float(gap + line.mHeight);
  }
  return str();
}

// A null point clears the hover. True means the hovered link changed and the text will look
// different at the next draw.
bool TTextGraphic::Rollover(const TPoint* point, int gap) {
  str id = point != nullptr ? Pick(*point, gap) : str();
  if (id == mRollover) return false;
  mRollover = id;
  return true;
}

// An override wins over the platform's rasteriser, and a private one is created only when neither
// exists. Only the private one is calibrated here.
TVxMiniVecDraw* TTextGraphic::GetRasteriser() {
  if (sRasteriserOverride != nullptr) return sRasteriserOverride;
  TPlatformServices* platform = TPlatformServices::Current();
  if (platform != nullptr && platform->GetGlyphRasteriser() != nullptr) return platform->GetGlyphRasteriser();
  if (!sOwnRasteriser) {
    sOwnRasteriser = std::make_unique<TVxMiniVecDraw>();
    sOwnRasteriser->Calibrate();
  }
  return sOwnRasteriser.get();
}

void TTextGraphic::SetRasteriser(TVxMiniVecDraw* rasteriser) { sRasteriserOverride = rasteriser; }

void TTextGraphic::Draw(const TVec2& position, unsigned limit, float scale, int gap, float alpha,
                        std::shared_ptr<TTexture> target) {
  std::shared_ptr<TGlyphTarget> glyphTarget;
  if (target) glyphTarget = std::make_shared<TTextureGlyphTarget>(std::move(target));
  DrawToTarget(position, limit, scale, gap, alpha, glyphTarget);
}

void TTextGraphic::Draw(const TRect& rect, float scale, int gap, float alpha, std::shared_ptr<TTexture> target) {
  // The height serves as the vertical limit, and an inverted rectangle gives 0 instead of wrapping
  // to a huge number. The right edge is not used.
  Draw(TVec2(float(rect.left), float(rect.top)), unsigned(std::max(rect.bottom - rect.top, 0)), scale, gap, alpha,
       std::move(target));
}

void TTextGraphic::DrawToTarget(const TVec2& position, unsigned limit, float scale, int gap, float alpha,
                                std::shared_ptr<TGlyphTarget> target) {
  // A zero scale shows nothing either, and would divide by zero below.
  if (!(scale > 0.0f)) return;
  TDrawPass pass;
  pass.mPosition = position;
  pass.mScale = pass.mEffective = scale;
  pass.mAlpha = alpha;
  pass.mTarget = target;
  TVxMiniVecDraw* d = GetRasteriser();
  d->SetSpanSink(&sRendererSink);
  // Viewport offset and scale apply to the screen only; a target is drawn in its own pixels.
  if (!target) {
    TRect viewport;
    TRenderer::GetInstance()->GetViewport(&viewport);
    pass.mPosition.x += float(viewport.left);
    pass.mPosition.y += float(viewport.top);
    TPlatformServices* platform = TPlatformServices::Current();
    float v = 1.0f;
    if (platform != nullptr && platform->GetViewPortScale(&v)) {
      pass.mViewport = v;
      pass.mEffective = scale * v;
      pass.mViewportScaling = true;
    }
  }
  // The rasteriser is shared between texts, so its settings are written again for each draw.
  d->mNoBlend = mNoBlend;
  d->mAlphaBlend = mAlphaBlend;
  d->mCos = mCos;
  d->mSin = mSin;
  if (!target && TTextPicture::CanDraw()) {
    // Built after the viewport adjustments, because the key must hold the final position and
    // scale.
    const TTextPictureKey key = MakePictureKey(d, pass, limit, gap);
    if (mPicture.DrawIfCurrent(key)) return;
    if (mPicture.ShouldBuild(key)) {
      TTextPictureRecorder recorder;
      d->SetSpanSink(&recorder);
      DrawLines(d, pass, limit, gap);
      // DrawLines ends with Stop, so the pending spans have reached the recorder by now. The sink
      // must be put back here because the recorder is a local object.
      d->SetSpanSink(&sRendererSink);
      if (mPicture.BuildAndDraw(key, recorder.mSpans)) return;
      // No picture: the spans themselves, as they were recorded.
      sRendererSink.PrepareScreen();
      for (size_t i = 0; i < recorder.mSpans.size(); i += TVxMiniVecDraw::kBatchSpans)
        sRendererSink.DrawSpans(&recorder.mSpans[i],
                                unsigned(std::min(recorder.mSpans.size() - i, size_t(TVxMiniVecDraw::kBatchSpans))));
      return;
    }
  }
  DrawLines(d, pass, limit, gap);
}

// Collects what decides the look of the spans. A new setting that DrawLines or DrawRun depends on
// must be added here or raise the layout count, or an outdated picture would be shown.
TTextPictureKey TTextGraphic::MakePictureKey(const TVxMiniVecDraw* d, const TDrawPass& pass, unsigned limit,
                                             int gap) const {
  TTextPictureKey key;
  key.mRasteriser = d;
  key.mLayout = mLayoutCount;
  key.mX = pass.mPosition.x;
  key.mY = pass.mPosition.y;
  key.mLimit = limit;
  key.mScale = pass.mScale;
  key.mGap = gap;
  key.mAlpha = pass.mAlpha;
  key.mScroll = mScroll;
  key.mCos = mCos;
  key.mSin = mSin;
  key.mCentreX = mCentreX;
  key.mCentreY = mCentreY;
  key.mViewportScaling = pass.mViewportScaling;
  key.mViewportScale = pass.mViewport;
  key.mSpriteRender = mSpriteRender;
  key.mRollover = mRollover;
  return key;
}

void TTextGraphic::DrawLines(TVxMiniVecDraw* d, TDrawPass& pass, unsigned limit, int gap) {
  const float scale = pass.mScale;
  // DrawRun multiplies this by the scale. In the sprite form the division cancels that for the
  // block top: 40 at scale 2 is stored as 20 and comes out as 40 again.
  pass.mY = mSpriteRender ? float(mBlockTop) / scale + mVerticalOffset : float(mBlockTop) + scale * mVerticalOffset;
  const float first = std::floor(std::max(mScroll, 0.0f));
  pass.mBaseY = pass.mPosition.y - (mScroll - first) * float(mSize) * scale;
  for (size_t i = size_t(first); i < mLines.size(); ++i) {
    const TTextLine& line = *mLines[i];
    pass.mLine = &line;
    bool italic = false;
    TVec2 pen;
    for (const TTextRun& run : line.mRuns) {
      float bottom = mSpriteRender ? (pass.mY + float(mSize)) * scale : float(line.mHeight) * scale + pass.mY;
      // A line whose bottom lies past the limit is left out whole, not clipped. The break ends
      // this line's runs only; later lines are still tested.
      if (bottom > float(limit) || bottom < 0.0f) break;
      DrawRun(d, run, pass, &pen, &italic);
    }
    pass.mY += float(gap + line.mHeight);
  }
  // One Stop closes the Start calls of all runs: it flushes the last spans and unlocks the target.
  d->Stop();
}

void TTextGraphic::DrawRun(TVxMiniVecDraw* d, const TTextRun& run, const TDrawPass& pass, TVec2* pen, bool* italic) {
  const TTextLine& line = *pass.mLine;
  TMvecFont* font = run.mFont;
  const float alpha = pass.mAlpha, e = pass.mEffective;
  d->mItalic = run.mItalic;
  d->mOutlineWidth[0] = d->mOutlineWidth[1] = 0.0f;
  int glyphLayer = 0;
  if (run.mOutlineSize != 0.0f) {
    // Layer 0 strokes first, so the outline takes it with colour number 255, and a bold stroke
    // moves to layer 1 with number 254. Without an outline, bold uses layer 0 itself.
    d->mOutlineWidth[0] = run.mOutlineSize;
    d->SetColor(255, run.mOutlineColor, alpha);
    glyphLayer = 1;
  }
  // Without the length test, an empty rollover would match runs that have no link and colour them
  // as hovered.
  const bool hovered = mRollover.length() > 0 && mRollover == run.mLinkId;
  const TColor& colour = hovered ? run.mLinkColor : run.mColor;
  if (run.mBold || font->GetForceBold()) {
    // The stroke is 1.25 percent of the font size: size 40 at scale 1 and bold scale 1 gives 0.5
    // pixel.
    float bold = float(run.mSize) * pass.mScale * 0.0125f * font->GetBoldScale();
    d->mOutlineWidth[glyphLayer] = bold;
    d->SetColor(255 - glyphLayer, colour, alpha);
    // The outline surrounds the thickened glyph.
    if (glyphLayer == 1) d->mOutlineWidth[0] += bold;
  }
  if (pass.mViewportScaling) {
    d->mOutlineWidth[0] *= pass.mViewport;
    d->mOutlineWidth[1] *= pass.mViewport;
  }

  float gx = float(line.mX) + pass.mScale * line.mXOffset;
  float gy = (float(line.mBaseline) / 4.0f + pass.mY) * pass.mScale;
  // Turns the run's origin around the centre before the draw position is added, so the centre is
  // relative to the text. At 90 degrees around (0, 0), the point (10, 0) becomes (0, 10).
  if (mSin != 0.0f) {
    float dx = gx - float(mCentreX), dy = gy - float(mCentreY);
    gx = float(mCentreX) + dx * mCos - dy * mSin;
    gy = float(mCentreY) + dx * mSin + dy * mCos;
  }
  float startX, startY;
  if (pass.mViewportScaling) {
    const float v = pass.mViewport;
    // Only the block's position is rounded to a whole pixel; the offset inside it keeps its
    // fraction. A position of 10.4 at viewport scale 1.5 is 15.6 and becomes 16.
    startX = float(int(pass.mPosition.x * v + 0.5f)) + gx * v;
    startY = float(int(pass.mBaseY * v + 0.5f)) + gy * v;
  } else {
    startX = pass.mPosition.x + gx;
    startY = pass.mBaseY + gy;
  }
  if (!d->Start(startX, startY, pass.mTarget)) return;
  d->SetColor(1, colour, alpha);

  TVec2 runPen = *pen;
  if (*italic != run.mItalic) {
    // Italics shear x by a third of the height, so a slanted run reaches left below the baseline
    // and right above it. Entering italics makes room for the descent, leaving them for the
    // ascent: an ascent of 96 at scale 1 moves the pen 32 quarter pixels.
    float metric = run.mItalic ? font->GetDescent() : font->GetAscent();
    float shift = pass.mScale * run.mScale / 3.0f * metric;
    *italic = run.mItalic;
    runPen = TVec2(pen->x + shift * mCos, pen->y + shift * mSin);
  }
  *pen = runPen;

  float underline = 0.0f;
  const char* text = mText.c_str();
  const int length = int(mText.length());
  for (int p = run.mFirst; p <= run.mLast && p < length;) {
    unsigned code = 0;
    p = DecodeTextChar(text, length, p, &code);
    int glyph = font->GetGlyphIndex(code);
    // A character without a glyph is skipped and takes no width.
    if (glyph < 0) continue;
    d->mScaleX = e * run.mScale;
    d->mScaleY = d->mScaleX * font->GetGlyphScaleY(glyph);
    // Only the drawn position is made whole; the pen keeps its fraction, so errors do not build
    // up. Advances of 10.4 draw at 0, 10, 21 and 31.
    d->Draw(font->GetGlyphData(glyph), RoundHalfAway(pen->x), int(pen->y));
    float advance = font->GetGlyphAdvance(glyph);
    pen->x += advance * run.mScale * e * mCos;
    pen->y += advance * run.mScale * e * mSin;
    underline += advance;
  }
  // A tab sets the pen to an absolute distance from the line's start, along the rotated baseline,
  // instead of adding to it.
  if (run.mTab != 0) *pen = TVec2(float(run.mTab) * mCos, float(run.mTab) * mSin);
  if (run.mCursor) {
    // Keeps the cursor box 3 quarter pixels wide at any size while its height follows the font.
    // The run's slant and outline still apply to it.
    d->mScaleX = 1.0f;
    d->mScaleY = e * run.mScale;
    DrawBox(d, 0, RoundHalfAway(font->GetDescent()), 3, RoundHalfAway(-font->GetAscent()), RoundHalfAway(pen->x),
            int(pen->y));
  }
  if (run.mUnderline) {
    // The box is one unit wide, so scaling it by the summed advances stretches it under the whole
    // run. Its vertical scale of 1 keeps it 2 to 2.75 pixels below the baseline at any size. The
    // settings changed here are set anew by the next run.
    d->mScaleX = e * run.mScale * underline;
    d->mScaleY = 1.0f;
    d->mOutlineWidth[0] = d->mOutlineWidth[1] = 0.0f;
    d->mItalic = false;
    DrawBox(d, 0, 8, 1, 11, RoundHalfAway(runPen.x), int(runPen.y));
  }
}
