#pragma once
// The anti-aliased glyph rasteriser: scan-converts glyph command streams
// (core/mvecfont.h) with 4 x 4 supersampling into horizontal spans of constant
// coverage. Spans go to a screen sink (drawn as untextured line segments by
// the renderer) or straight into the locked pixels of a target. Spans of each
// glyph are cached per drawing situation and replayed with the current colours.
//
// Coordinates given to Draw are quarter pixels; glyph units times the scales
// give quarter pixels too.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/base/color.h"
#include "core/render/vertex.h"

// One horizontal run of pixels [x0, x1) on row y, pixel biases included.
struct TGlyphSpan {
  float x0, x1, y;
  TColor32 colour;
};

// Where screen spans go. The renderer turns each span into a line segment
// (two vertices) of its colour, without texture.
class TGlyphSpanSink {
 public:
  virtual ~TGlyphSpanSink() = default;
  // At most kBatchSpans spans per call.
  virtual void DrawSpans(const TGlyphSpan* spans, unsigned count) = 0;
  // Start without a target: untextured drawing follows.
  virtual void PrepareScreen() {}
  // Stop has written into a target's pixels: the screen needs a redraw.
  virtual void TargetWritten() {}
};

// A texture whose pixels the rasteriser writes between Start and Stop.
class TGlyphTarget {
 public:
  virtual ~TGlyphTarget() = default;
  virtual unsigned GetWidth() const = 0;
  virtual unsigned GetHeight() const = 0;
  // The pixels, rows pitch pixels apart; false when there are none.
  virtual bool Lock(TColor32** pixels, unsigned* pitch) = 0;
  virtual void Unlock() = 0;
};

class TVxMiniVecDraw {
 public:
  enum { kBatchSpans = 128, kSlots = 4, kRampSize = 32, kCoverageWidth = 3200 };
  // Span records the cache may hold before it drops least recently used glyphs.
  static const size_t kDefaultCacheBudget = size_t(1) << 20;

  TVxMiniVecDraw();
  virtual ~TVxMiniVecDraw();
  TVxMiniVecDraw(const TVxMiniVecDraw&) = delete;
  TVxMiniVecDraw& operator=(const TVxMiniVecDraw&) = delete;

  // Drawing settings, read by Draw.
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  float mCos = 1.0f;
  float mSin = 0.0f;
  bool mItalic = false;             // shear x by -y / 3 before scaling
  float mOutlineWidth[2] = {0, 0};  // pixels; layer 0 strokes first, 0 = none
  bool mNoBlend = false;            // target pixels are replaced
  bool mAlphaBlend = false;         // target alpha accumulates; wins over mNoBlend

  void SetSpanSink(TGlyphSpanSink* sink) { mSink = sink; }
  // Pixel centres: biases of 0.5 instead of 0.25.
  void Calibrate();
  // Origin (pixels) of the following Draw calls; a null target draws to the sink.
  bool Start(float x, float y, std::shared_ptr<TGlyphTarget> target);
  // Fills the coverage ramp of the colour number's slot; alpha fades the colour.
  void SetColor(int number, const TColor& colour, float alpha);
  // Draws one glyph at (x, y) quarter pixels from the Start point. The stream
  // must end with command 8 (as every stream of a loaded font does).
  void Draw(const unsigned char* commands, int x, int y);
  // Flushes, unlocks a locked target and forgets it.
  void Stop();
  void Flush();

  // Statistics for tests and the overlay.
  unsigned GetRasterisedCount() const { return mRasterised; }
  size_t GetCacheEntryCount() const { return mCache.size(); }
  size_t GetCacheRecordCount() const { return mCacheRecords; }
  void SetCacheBudget(size_t records);

  // Colour slot of a colour number: 255 -> 0, 254 -> 1, 1 -> 3, others -> 2.
  static int SlotOf(int number);

 private:
  struct TEdge {
    float topX, topY, bottomX, bottomY;
    int nextInRow;
    float x, slope;
    unsigned char colour, layer;
  };
  struct TSpanRecord {
    int16_t x0, x1, y;
    unsigned char coverage, slot;
  };
  struct TCacheKey {
    uint64_t hash;
    uint32_t length;
    uint32_t xPhase, yPhase;
    uint32_t scaleX, scaleY, outline0, outline1, cosine, sine;
    bool italic;
    bool operator==(const TCacheKey& o) const;
  };
  struct TCacheKeyHash {
    size_t operator()(const TCacheKey& k) const;
  };
  struct TCacheEntry {
    TCacheKey key;
    std::vector<unsigned char> commands;  // compared on a hit: keys are hashes
    std::vector<TSpanRecord> spans;
  };
  using TCacheList = std::list<TCacheEntry>;

  TCacheKey MakeKey(const unsigned char* commands, size_t length, int xPhase, int yPhase) const;
  bool Replay(const TCacheKey& key, const unsigned char* commands, int glyphPixelX, int glyphRow);
  void Record(const TCacheKey& key, const unsigned char* commands, size_t length);
  void EvictToBudget();

  void Rasterise(const unsigned char* commands, int xPhase, int Y);
  void Interpret(const unsigned char* commands);
  void SetEdge(float x1, float y1, float x2, float y2, const int* fills, int layer);
  void SetEdgeOutline(float x1, float y1, float x2, float y2, int layer);
  void Segment(float x1, float y1, float x2, float y2, const int* fills, int layer);
  void ScanConvert(int xPhase, int Y);
  void SortActiveEdges();
  void AddSpan(int slot, int a, int b);
  void HLineBatchFlush(int pixelRow);
  void EmitSpan(int firstPixel, int endPixel, int row, int slot, int coverage);
  bool GetPixelAccess(std::shared_ptr<TGlyphTarget> target);
  void FlushToPixelBuffer();
  void BlendSpan(const TGlyphSpan& span);

  TGlyphSpanSink* mSink = nullptr;

  // Origin.
  int mStartX = 0, mStartY = 0, mSubX = 0, mSubY = 0;
  int mGlyphPixelX = 0;
  int mGlyphRow = 0;

  TColor32 mRamp[kSlots][kRampSize];

  // Edges and rows of the glyph being rasterised.
  std::vector<TEdge> mEdges;
  std::vector<int> mRowHeads;
  std::vector<int> mActive;
  int mRowOffset = 0;
  int mRowCount = 0;
  int mLowRow = 0, mHighRow = 0;
  int mMaxLayer = 2;

  // Coverage rows, delta-encoded around the glyph's pixel origin.
  std::vector<int> mCoverage[kSlots];
  bool mDirty[kSlots] = {false, false, false, false};
  int mLowPixel = kCoverageWidth - 1, mHighPixel = 0;

  // Batch of spans waiting for Flush.
  TGlyphSpan mBatch[kBatchSpans];
  unsigned mBatchCount = 0;

  float mBiasX0 = 0.25f, mBiasX1 = 0.25f, mBiasY = 0.25f;
  bool mCalibrated = false;

  std::shared_ptr<TGlyphTarget> mTarget;
  TColor32* mPixels = nullptr;
  unsigned mPitch = 0;  // pixels
  unsigned mTargetWidth = 0, mTargetHeight = 0;

  // Span cache, least recently used at the back.
  TCacheList mLru;
  std::unordered_map<TCacheKey, TCacheList::iterator, TCacheKeyHash> mCache;
  size_t mCacheRecords = 0;
  size_t mCacheBudget = kDefaultCacheBudget;
  std::vector<TSpanRecord>* mRecording = nullptr;
  unsigned mRasterised = 0;
};

// Writes each span as the pair of vertices of the line segment the renderer
// draws for it (depth 0.1, fourth coordinate 0.5, no second colour, texture
// coordinates 0); out holds 2 x count vertices.
void SpansToLineVertices(const TGlyphSpan* spans, unsigned count, TPreScaledTransformedLitVert* out);

// Draws the rectangle with corners (x0, y0) and (x1, y1), glyph units, at
// (x, y) quarter pixels in colour number 1 with the current settings.
void DrawBox(TVxMiniVecDraw* d, int x0, int y0, int x1, int y1, int x, int y);
