/*
 * Turns a glyph's byte-coded outline into anti-aliased horizontal spans, sent to a sink or blended
 * into a locked pixel buffer. Draw first looks in a least-recently-used cache; on a miss,
 * Interpret makes edges of the commands, ScanConvert samples them four times per pixel each way,
 * and the summed coverage becomes spans that are both batched and recorded. Start picks the
 * destination, and Stop must follow the last Draw because spans wait in the batch. A span takes
 * its colour from mRamp when it enters the batch, so later colour changes leave it alone.
 */
#include "core/text/minivecdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const int kMaxRows = 1 << 16;       // quarter rows of one glyph, half above the origin
const float kMaxCoordinate = 1e6f;  // quarter pixels; edges beyond are dropped
const int kCoverageOrigin = 1600;   // coverage index of the glyph's pixel origin
const size_t kEntryOverhead = 16;   // records charged per cache entry besides its spans
// Edges of one glyph; a real glyph with two strokes needs a few thousand, and
// the bound keeps a hostile stream from stalling the scan conversion.
const size_t kMaxEdges = 32768;
const size_t kInsertionSortLimit = 64;  // active edges sorted by insertion up to here

// Rounds toward minus infinity, unlike plain division: -1 gives -1 and -5 gives -2. It has to
// agree with the & 3 phase that Draw takes from the same value.
int FloorDiv4(int v) { return v >= 0 ? v / 4 : -((3 - v) / 4); }

// Row of a quarter-pixel height; a negative v counts as trunc(v - 1).
int RowOf(float v) { return v >= 0 ? int(v) : int(v - 1.0f); }

int RoundAway(float v) {
  v = std::max(-float(1 << 24), std::min(float(1 << 24), v));
  return int(v >= 0 ? v + 0.5f : v - 0.5f);
}

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Bytes of the stream up to and including command 8; an unknown command ends it.
size_t StreamLength(const unsigned char* p) {
  // Sizes include the opcode: a line (5) has two 16-bit coordinates, a curve (6) four. They must
  // match the steps p takes in Interpret, or the key would cover the wrong bytes.
  static const int kLength[9] = {0, 1, 2, 2, 5, 5, 9, 4, 1};
  size_t pos = 0;
  for (;;) {
    unsigned char op = p[pos];
    if (op < 1 || op > 8) return pos;
    pos += size_t(kLength[op]);
    if (op == 8) return pos;
  }
}

uint64_t HashBytes(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Little-endian signed value in 1/128 units: bytes C0 FF give -64, so -0.5. The range is -256 to
// just under 256.
float Coordinate(const unsigned char* p) { return float(int16_t(uint16_t(p[0] | (p[1] << 8)))) / 128.0f; }

int ClampInt(float v, float limit) {
  // Only NaN differs from itself; it becomes 0 because converting it to int is undefined.
  if (!(v == v)) return 0;
  return int(std::max(-limit, std::min(limit, v)));
}

}  // namespace

// Equal keys do not prove equal glyphs, since a hash and a length stand for the commands; Replay
// compares the bytes as well.
bool TVxMiniVecDraw::TCacheKey::operator==(const TCacheKey& o) const {
  return hash == o.hash && length == o.length && xPhase == o.xPhase && yPhase == o.yPhase &&
         scaleX == o.scaleX && scaleY == o.scaleY && outline0 == o.outline0 && outline1 == o.outline1 &&
         cosine == o.cosine && sine == o.sine && italic == o.italic;
}

size_t TVxMiniVecDraw::TCacheKeyHash::operator()(const TCacheKey& k) const {
  uint64_t h = k.hash;
  const uint32_t parts[] = {k.length, k.xPhase, k.yPhase, k.scaleX, k.scaleY, k.outline0,
                            k.outline1, k.cosine, k.sine, uint32_t(k.italic)};
  for (uint32_t v : parts) h = (h ^ v) * 1099511628211ull;
  return size_t(h ^ (h >> 32));
}

TVxMiniVecDraw::TVxMiniVecDraw() {
  // Two entries more than the width: a span clipped at the right ends at q = kCoverageWidth, and
  // AddSpan still writes q + 1.
  for (auto& row : mCoverage) row.assign(kCoverageWidth + 2, 0);
  mRowHeads.assign(4096, -1);
  mEdges.reserve(512);
}

// Only releases the lock; spans still in the batch are discarded unless Stop ran before.
TVxMiniVecDraw::~TVxMiniVecDraw() {
  if (mPixels && mTarget) mTarget->Unlock();
}

void TVxMiniVecDraw::Calibrate() {
  mBiasX0 = mBiasX1 = mBiasY = 0.5f;
  mCalibrated = true;
}

void TVxMiniVecDraw::SetCacheBudget(size_t records) {
  mCacheBudget = records;
  EvictToBudget();
}

// Strokes (255 and 254) and colour 1 have a slot each; all other numbers, 0 included, share slot
// 2. HLineBatchFlush takes slots in rising order, so strokes are emitted before fills within a
// pixel row.
int TVxMiniVecDraw::SlotOf(int number) {
  switch (number & 0xFF) {
    case 255: return 0;
    case 254: return 1;
    case 1: return 3;
    default: return 2;
  }
}

bool TVxMiniVecDraw::Start(float x, float y, std::shared_ptr<TGlyphTarget> target) {
  if (!target && mSink) mSink->PrepareScreen();
  mStartX = ClampInt(x, kMaxCoordinate);
  mStartY = ClampInt(y, kMaxCoordinate);
  // Quarter-pixel remainder with the sign of the input: 10.6 gives start 10 and remainder 2, while
  // -0.3 gives 0 and -1, which Draw's floor division turns into pixel -1, phase 3.
  mSubX = ClampInt(4.0f * x, 4.0f * kMaxCoordinate) % 4;
  mSubY = ClampInt(4.0f * y, 4.0f * kMaxCoordinate) % 4;
  if (target != mTarget) {
    Flush();  // pending spans belong to the old destination
    if (mTarget) Stop();
    mTarget = std::move(target);
    if (mTarget) GetPixelAccess(mTarget);
  }
  return true;
}

bool TVxMiniVecDraw::GetPixelAccess(std::shared_ptr<TGlyphTarget> target) {
  mTargetWidth = target->GetWidth();
  mTargetHeight = target->GetHeight();
  // Cleared first, so after a failed lock mPixels is null and FlushToPixelBuffer drops the spans.
  mPixels = nullptr;
  mPitch = 0;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!target->Lock(&pixels, &pitch) || !pixels) return false;
  mPixels = pixels;
  mPitch = pitch;
  return true;
}

// Writes waiting spans while the buffer is still locked, then unlocks it. Dropping mTarget makes
// the next Start lock again even for the same target. For the screen, only the flush happens.
void TVxMiniVecDraw::Stop() {
  Flush();
  if (!mPixels) return;
  mPixels = nullptr;
  mTarget->Unlock();
  if (mSink) mSink->TargetWritten();
  mTarget.reset();
}

void TVxMiniVecDraw::SetColor(int number, const TColor& colour, float alpha) {
  const TColor32 packed(colour);
  const float scaledAlpha = float(packed.Alpha()) * alpha;
  const unsigned a = scaledAlpha > 0.0f ? unsigned(std::min(scaledAlpha, 65535.0f)) & 0xFF : 0;
  TColor32* ramp = mRamp[SlotOf(number)];
  for (int k = 0; k < kRampSize; ++k) {
    // Entry k stands for k + 1 covered samples of the 16 in a pixel. With a = 255, entry 7 has
    // weight 128 and alpha 127, and entry 15 has weight 256 and the full 255.
    const unsigned w = k <= 15 ? 16u * unsigned(k + 1) : 255u;
    ramp[k] = TColor32(packed.Red(), packed.Green(), packed.Blue(), (unsigned char)((w * a) >> 8));
  }
}

// Whatever changes the shape of the spans belongs in the key. The whole-pixel position is left out
// because Replay adds it.
TVxMiniVecDraw::TCacheKey TVxMiniVecDraw::MakeKey(const unsigned char* commands, size_t length, int xPhase,
                                                  int yPhase) const {
  TCacheKey key;
  key.hash = HashBytes(commands, length);
  key.length = uint32_t(length);
  key.xPhase = uint32_t(xPhase);
  key.yPhase = uint32_t(yPhase);
  key.scaleX = Bits(mScaleX);
  key.scaleY = Bits(mScaleY);
  key.outline0 = Bits(mOutlineWidth[0]);
  key.outline1 = Bits(mOutlineWidth[1]);
  key.cosine = Bits(mCos);
  key.sine = Bits(mSin);
  key.italic = mItalic;
  return key;
}

void TVxMiniVecDraw::Draw(const unsigned char* commands, int x, int y) {
  if (!commands) return;
  // Positions are in quarter pixels, clamped so that the offsets added later cannot overflow an
  // int.
  const int limit = 1 << 28;
  const int X = std::max(-limit, std::min(limit, x)) + mSubX;
  const int Y = std::max(-limit, std::min(limit, y)) + mSubY;
  mGlyphPixelX = FloorDiv4(X);
  mGlyphRow = FloorDiv4(Y) + mStartY;
  const int xPhase = X & 3, yPhase = Y & 3;

  const size_t length = StreamLength(commands);
  const TCacheKey key = MakeKey(commands, length, xPhase, yPhase);
  if (Replay(key, commands, mGlyphPixelX, mGlyphRow)) return;
  Record(key, commands, length);
  Rasterise(commands, xPhase, Y);
  // Cleared before eviction, because an entry larger than the whole budget is evicted at once and
  // the pointer would dangle. The entry is charged only now, when its span count is known.
  mRecording = nullptr;
  mCacheRecords += mLru.front().spans.size() + kEntryOverhead;
  EvictToBudget();
}

bool TVxMiniVecDraw::Replay(const TCacheKey& key, const unsigned char* commands, int glyphPixelX, int glyphRow) {
  auto found = mCache.find(key);
  if (found == mCache.end()) return false;
  TCacheList::iterator entry = found->second;
  if (std::memcmp(entry->commands.data(), commands, key.length) != 0) {
    // Same hash, other glyph: the newcomer takes the key.
    mCacheRecords -= entry->spans.size() + kEntryOverhead;
    mLru.erase(entry);
    mCache.erase(found);
    return false;
  }
  // splice moves the node without invalidating iterators, so the one held in mCache stays good.
  mLru.splice(mLru.begin(), mLru, entry);
  const int originX = mStartX + glyphPixelX;
  for (const TSpanRecord& rec : entry->spans) {
    if (mBatchCount == kBatchSpans) Flush();
    TGlyphSpan& span = mBatch[mBatchCount++];
    span.x0 = float(rec.x0 + originX) + mBiasX0;
    span.x1 = float(rec.x1 + originX) + mBiasX1;
    span.y = float(rec.y + glyphRow) + mBiasY;
    span.colour = mRamp[rec.slot][rec.coverage];
  }
  // EmitSpan stores first and checks for a full batch afterwards, so a full batch left here would
  // make it write past the end.
  if (mBatchCount == kBatchSpans) Flush();
  return true;
}

void TVxMiniVecDraw::Record(const TCacheKey& key, const unsigned char* commands, size_t length) {
  mLru.push_front(TCacheEntry{key, std::vector<unsigned char>(commands, commands + length), {}});
  mCache[key] = mLru.begin();
  mRecording = &mLru.front().spans;
}

void TVxMiniVecDraw::EvictToBudget() {
  while (mCacheRecords > mCacheBudget && !mLru.empty()) {
    TCacheEntry& oldest = mLru.back();
    mCacheRecords -= oldest.spans.size() + kEntryOverhead;
    // The map entry goes first, as its key is read from the list node that pop_back destroys.
    mCache.erase(oldest.key);
    mLru.pop_back();
  }
}

void TVxMiniVecDraw::Rasterise(const unsigned char* commands, int xPhase, int Y) {
  ++mRasterised;
  const float scale = std::isfinite(mScaleY) ? std::max(0.0f, std::min(mScaleY, float(kMaxRows))) : 0.0f;
  // Coordinates reach at most 256 units from the origin, so scale 3 needs 768 rows each side, and
  // int(1 + 3) * 1024 = 4096 rows give 2048. What still falls outside, SetEdge clips.
  const int rowsNeeded = std::min(kMaxRows, int(1.0f + scale) * 1024);
  if (int(mRowHeads.size()) < rowsNeeded) {
    size_t size = mRowHeads.size();
    while (size < size_t(rowsNeeded)) size *= 2;
    // ScanConvert resets each row it visits to -1, so between glyphs the table holds nothing worth
    // copying.
    mRowHeads.assign(size, -1);
  }
  mRowCount = rowsNeeded;
  mRowOffset = rowsNeeded / 2;
  mEdges.clear();
  mLowRow = 99999;
  mHighRow = -99999;
  mMaxLayer = 2;
  // Number 0 maps to slot 2, so fills sharing that slot stay transparent until command 7 colours
  // it.
  SetColor(0, TColor(0, 0, 0, 0), 1.0f);
  Interpret(commands);
  ScanConvert(xPhase, Y);
  // ScanConvert flushes when a pixel row is complete; a glyph ending partway leaves one pending,
  // which goes out here. With none pending this only resets the pixel bounds.
  HLineBatchFlush(FloorDiv4(Y + mHighRow - mRowOffset) + mStartY);
}

void TVxMiniVecDraw::Interpret(const unsigned char* p) {
  int layer = 2, colourCount = 0, colourBase = 0;
  int fills[2] = {0, 0};
  float cx = 0, cy = 0;
  for (;;) {
    switch (*p) {
      case 1:
        // Fill numbers count from the colours defined before the layer began: after two colours,
        // fill 1 means colour 3, while 0 stays no fill.
        colourBase = colourCount;
        layer = std::min(layer + 1, 3);  // layer states exist for 0..3 only
        mMaxLayer = std::max(mMaxLayer, layer);
        fills[0] = fills[1] = 0;
        p += 1;
        break;
      case 2:
      case 3:
        fills[*p - 2] = p[1] ? (p[1] + colourBase) & 0xFF : 0;
        p += 2;
        break;
      case 4:
        cx = Coordinate(p + 1);
        cy = Coordinate(p + 3);
        p += 5;
        break;
      case 5: {
        float x = Coordinate(p + 1), y = Coordinate(p + 3);
        Segment(cx, cy, x, y, fills, layer);
        cx = x;
        cy = y;
        p += 5;
        break;
      }
      case 6: {
        const float ctrlX = Coordinate(p + 1), ctrlY = Coordinate(p + 3);
        const float endX = Coordinate(p + 5), endY = Coordinate(p + 7);
        // Polynomial form of the quadratic curve, a*t*t + b*t + start. From (0,0) with control
        // (3,6) to (6,0), ay = -12 and by = 12, so t = 1/3 gives (2, 2.67).
        const float ax = cx - 2 * ctrlX + endX, ay = cy - 2 * ctrlY + endY;
        const float bx = 2 * (ctrlX - cx), by = 2 * (ctrlY - cy);
        float px = cx, py = cy;
        for (int i = 1; i <= 3; ++i) {
          const float t = i / 3.0f;
          // The exact end point closes the last chord, so rounding leaves no gap before the next
          // segment.
          const float nx = i == 3 ? endX : ax * t * t + bx * t + cx;
          const float ny = i == 3 ? endY : ay * t * t + by * t + cy;
          Segment(px, py, nx, ny, fills, layer);
          px = nx;
          py = ny;
        }
        cx = endX;
        cy = endY;
        p += 9;
        break;
      }
      case 7:
        colourCount = std::min(colourCount + 1, 255);
        SetColor(colourCount, TColor(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, 1.0f), 1.0f);
        p += 4;
        break;
      default:  // 8, or a byte that is no command: the glyph ends
        return;
    }
  }
}

void TVxMiniVecDraw::Segment(float x1, float y1, float x2, float y2, const int* fills, int layer) {
  // Strokes use layers 0 and 1, below the glyph's own from 2 up, so fills hide them. A zero first
  // width also turns off the second stroke.
  for (int stroke = 0; stroke < 2 && mOutlineWidth[stroke] != 0.0f; ++stroke)
    SetEdgeOutline(x1, y1, x2, y2, stroke);
  SetEdge(x1, y1, x2, y2, fills, layer);
}

void TVxMiniVecDraw::SetEdgeOutline(float x1, float y1, float x2, float y2, int layer) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) return;
  // Pixels become quarter pixels, divided by the scale SetEdge multiplies in again, so strokes do
  // not grow with the glyph. At scale 1 and width 1, segment (0,0)-(10,0) gives h = 0 and f = 4: a
  // hexagon spanning x -4 to 14 and y -4 to 4, whose pointed ends overlap its neighbours.
  const float w = 4.0f * mOutlineWidth[layer];
  const float h = w / mScaleY * (dy / length);
  const float f = w / mScaleX * (dx / length);
  const float px[6] = {x1 + h, x1 - f, x1 - h, x2 - h, x2 + f, x2 + h};
  const float py[6] = {y1 - f, y1 - h, y1 + f, y2 + f, y2 + h, y2 - f};
  const int fills[2] = {1, 0};
  for (int i = 0; i < 6; ++i) {
    int j = (i + 1) % 6;
    SetEdge(px[i], py[i], px[j], py[j], fills, layer);
  }
}

void TVxMiniVecDraw::SetEdge(float x1, float y1, float x2, float y2, const int* fills, int layer) {
  // Slants in glyph units, before scaling and rotation: a point at y = -30 moves 10 to the right.
  if (mItalic) {
    x1 -= y1 / 3.0f;
    x2 -= y2 / 3.0f;
  }
  x1 *= mScaleX;
  x2 *= mScaleX;
  y1 *= mScaleY;
  y2 *= mScaleY;
  if (mSin != 0.0f) {
    const float rx1 = x1 * mCos - y1 * mSin, ry1 = x1 * mSin + y1 * mCos;
    const float rx2 = x2 * mCos - y2 * mSin, ry2 = x2 * mSin + y2 * mCos;
    x1 = rx1, y1 = ry1, x2 = rx2, y2 = ry2;
  }
  if (mEdges.size() >= kMaxEdges) return;
  for (float v : {x1, y1, x2, y2})
    if (!(std::fabs(v) <= kMaxCoordinate)) return;  // also drops NaN

  // Edges are stored top first. For strokes the colour keeps the lost direction, nonzero for
  // upward and 0 for downward, which ScanConvert counts as +1 and -1.
  const bool upward = y1 > y2;
  if (upward) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int colour = fills[0] ? fills[0] : fills[1];
  if (layer < 2 && !upward) colour = 0;

  // Skipping edges within one row also removes horizontals and keeps the slope's divisor nonzero
  // in ScanConvert.
  const int firstRow = RowOf(y1), lastRow = RowOf(y2);
  if (firstRow == lastRow) return;
  int first = firstRow + mRowOffset;
  const int last = lastRow + mRowOffset;
  // Rows outside the table are clipped; an edge entering from above starts at row 0.
  if (last < 0 || first >= mRowCount) return;
  first = std::max(first, 0);

  TEdge edge;
  edge.topX = x1;
  edge.topY = y1;
  edge.bottomX = x2;
  edge.bottomY = y2;
  // Rows chain edges by index, as mEdges may move its elements when it grows.
  edge.nextInRow = mRowHeads[size_t(first)];
  edge.x = 0;
  edge.slope = 0;
  edge.colour = (unsigned char)colour;
  edge.layer = (unsigned char)layer;
  mRowHeads[size_t(first)] = int(mEdges.size());
  mEdges.push_back(edge);
  mLowRow = std::min(mLowRow, first);
  mHighRow = std::max(mHighRow, std::min(last, mRowCount - 1));
}

void TVxMiniVecDraw::ScanConvert(int xPhase, int Y) {
  mActive.clear();
  for (int r = mLowRow; r <= mHighRow; ++r) {
    const float s = float(r - mRowOffset);
    const int pixelRow = FloorDiv4(Y + r - mRowOffset) + mStartY;

    size_t kept = 0;
    for (int index : mActive) {
      TEdge& e = mEdges[size_t(index)];
      if (e.bottomY < s) continue;
      e.x += e.slope;
      mActive[kept++] = index;
    }
    mActive.resize(kept);
    for (int head = mRowHeads[size_t(r)]; head >= 0;) {
      TEdge& e = mEdges[size_t(head)];
      e.slope = (e.bottomX - e.topX) / (e.bottomY - e.topY);
      // Computed from the true top, so an edge clipped to row 0 enters at its right place. If the
      // row lies above topY, x is extrapolated and the edge waits until s passes topY.
      e.x = (s - e.topY) * e.slope + e.topX + float(xPhase);
      mActive.push_back(head);
      head = e.nextInRow;
    }
    mRowHeads[size_t(r)] = -1;
    SortActiveEdges();

    int state[4] = {0, 0, 0, 0};
    int winding[2] = {0, 0};
    int current = 0, spanStart = 0, previous = 0;
    for (int index : mActive) {
      const TEdge& e = mEdges[size_t(index)];
      // An edge counts for topY < s <= bottomY, so one edge ending and another starting at s = 4
      // give one crossing, not two.
      if (e.topY >= s) continue;
      int colour = 0;
      for (int layer = mMaxLayer; layer >= 0; --layer)
        if (state[layer]) {
          colour = state[layer];
          break;
        }
      const int crossing = RoundAway(e.x);
      // The colour found covers the stretch from the previous crossing to this one. With toggles
      // at 4 and 12, the fill is noticed at 12 with spanStart 4, and the call after the loop
      // closes it at 12.
      if (colour != current) {
        if (current) AddSpan(SlotOf(current), spanStart, previous);
        current = colour;
        spanStart = previous;
      }
      previous = crossing;
      if (e.layer < 2) {
        // Stroke hexagons overlap, so they are counted by winding: two on top of each other give 2
        // and stay filled, where toggling would punch a hole.
        winding[e.layer] += e.colour ? 1 : -1;
        state[e.layer] = winding[e.layer] ? 255 - e.layer : 0;
      } else {
        // Glyph layers toggle: an edge of the current colour ends the fill, one of another colour
        // switches to it.
        state[e.layer] = state[e.layer] == e.colour ? 0 : e.colour;
      }
    }
    if (current) AddSpan(SlotOf(current), spanStart, previous);

    if (((Y + r - mRowOffset) & 3) == 3) HLineBatchFlush(pixelRow);
  }
}

// Stable, so edges at the same x keep their order. The list is nearly sorted
// from row to row, which insertion sort handles best while it is short.
void TVxMiniVecDraw::SortActiveEdges() {
  auto byX = [this](int a, int b) { return mEdges[size_t(a)].x < mEdges[size_t(b)].x; };
  if (mActive.size() > kInsertionSortLimit) {
    std::stable_sort(mActive.begin(), mActive.end(), byX);
    return;
  }
  for (size_t i = 1; i < mActive.size(); ++i) {
    const int index = mActive[i];
    size_t j = i;
    for (; j > 0 && byX(index, mActive[j - 1]); --j) mActive[j] = mActive[j - 1];
    mActive[j] = index;
  }
}

// Adds quarter columns a..b (both included) to the slot's delta-encoded row.
// A span of no width covers nothing.
void TVxMiniVecDraw::AddSpan(int slot, int a, int b) {
  if (b <= a) return;
  const int maxQuarter = kCoverageWidth * 4;
  int s = int(std::max<long long>(0, (long long)a + kCoverageOrigin * 4));
  int e = int(std::min<long long>(maxQuarter, (long long)b + kCoverageOrigin * 4 + 1));
  if (s >= e) return;
  const int p = s >> 2, q = e >> 2;
  std::vector<int>& row = mCoverage[slot];
  // Each end is split over two pixels so that a running sum gives the coverage. Leaving out the
  // origin, columns 1 to 6 have s = 1 and e = 7: the deltas 3, 1 - 1 and -3 sum to 3, 3 and 0.
  row[size_t(p)] += 4 - (s & 3);
  row[size_t(p) + 1] += s & 3;
  row[size_t(q)] -= 4 - (e & 3);
  row[size_t(q) + 1] -= e & 3;
  mLowPixel = std::min(mLowPixel, p);
  mHighPixel = std::max(mHighPixel, q);
  mDirty[slot] = true;
}

void TVxMiniVecDraw::HLineBatchFlush(int pixelRow) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!mDirty[slot]) continue;
    mDirty[slot] = false;
    std::vector<int>& row = mCoverage[slot];
    int coverage = 0, runCoverage = 0, runStart = mLowPixel;
    // Runs one past mHighPixel because AddSpan writes there; that delta brings the sum back to 0
    // and closes the last run. Each entry is zeroed once read, ready for the next pixel row.
    for (int pixel = mLowPixel; pixel <= mHighPixel + 1; ++pixel) {
      coverage += row[size_t(pixel)];
      row[size_t(pixel)] = 0;
      if (coverage == runCoverage) continue;
      if (runCoverage > 0) EmitSpan(runStart, pixel, pixelRow, slot, runCoverage);
      runStart = pixel;
      runCoverage = coverage;
    }
  }
  // Reset only after the loop, since all slots share these bounds.
  mLowPixel = kCoverageWidth - 1;
  mHighPixel = 0;
}

void TVxMiniVecDraw::EmitSpan(int firstPixel, int endPixel, int row, int slot, int coverage) {
  // Full coverage of 16 is entry 15; spans sharing an end column can add up to more, hence the
  // clamp.
  const int entry = std::min(coverage, int(kRampSize)) - 1;
  const int originX = mStartX + mGlyphPixelX - kCoverageOrigin;
  TGlyphSpan& span = mBatch[mBatchCount++];
  span.x0 = float(firstPixel + originX) + mBiasX0;
  span.x1 = float(endPixel + originX) + mBiasX1;
  span.y = float(row) + mBiasY;
  span.colour = mRamp[slot][entry];
  if (mRecording) {
    // Stored relative to the glyph's pixel, and as a ramp index instead of a colour, so Replay can
    // place it elsewhere.
    mRecording->push_back(TSpanRecord{int16_t(firstPixel - kCoverageOrigin), int16_t(endPixel - kCoverageOrigin),
                                      int16_t(row - mGlyphRow), (unsigned char)entry, (unsigned char)slot});
  }
  if (mBatchCount == kBatchSpans) Flush();
}

void TVxMiniVecDraw::Flush() {
  if (mBatchCount == 0) return;
  if (mTarget) FlushToPixelBuffer();
  else if (mSink) mSink->DrawSpans(mBatch, mBatchCount);
  mBatchCount = 0;
}

void TVxMiniVecDraw::FlushToPixelBuffer() {
  if (!mPixels) return;
  for (unsigned i = 0; i < mBatchCount; ++i) BlendSpan(mBatch[i]);
}

void TVxMiniVecDraw::BlendSpan(const TGlyphSpan& span) {
  const int y = int(span.y - mBiasY);
  int x0 = int(span.x0 - mBiasX0);
  int x1 = int(span.x1 - mBiasX1);
  const int width = int(mTargetWidth), height = int(mTargetHeight);
  if (y < 0 || y >= height || x0 >= width) return;
  x0 = std::max(x0, 0);
  if (x1 >= width) x1 = width - 1;  // the last column stays untouched
  const TColor32 c = span.colour;
  const unsigned r = c.Red(), g = c.Green(), b = c.Blue(), a = c.Alpha();
  // Must precede the division: over a pixel with alpha 0, u would be 0.
  if (mAlphaBlend && a == 0) return;
  TColor32* row = mPixels + size_t(y) * mPitch;
  for (int x = x0; x < x1; ++x) {
    TColor32& d = row[x];
    const unsigned t = d.Alpha();
    if (mAlphaBlend) {
      const unsigned u = a + t;
      // Both colours weigh in by their alpha: 200 at alpha 100 over 0 at alpha 100 gives 100 at
      // alpha 200.
      d = TColor32((unsigned char)((r * a + d.Red() * t) / u), (unsigned char)((g * a + d.Green() * t) / u),
                   (unsigned char)((b * a + d.Blue() * t) / u), (unsigned char)std::min(u, 255u));
    } else if (mNoBlend) {
      d = c;
    } else {
      // Ordinary mix that keeps the destination's alpha: 255 at alpha 51 over 0 gives 51.
      d = TColor32((unsigned char)((r * a + d.Red() * (255 - a)) / 255),
                   (unsigned char)((g * a + d.Green() * (255 - a)) / 255),
                   (unsigned char)((b * a + d.Blue() * (255 - a)) / 255), (unsigned char)t);
    }
  }
}

// Each span becomes the two ends of a line, so out must have room for 2 * count vertices.
void SpansToLineVertices(const TGlyphSpan* spans, unsigned count, TPreScaledTransformedLitVert* out) {
  for (unsigned i = 0; i < count; ++i) {
    for (int end = 0; end < 2; ++end) {
      TPreScaledTransformedLitVert& v = out[2 * i + unsigned(end)];
      v.mPosition = TVec3(end ? spans[i].x1 : spans[i].x0, spans[i].y, 0.1f);
      v.mW = 0.5f;
      v.mDiffuse = spans[i].colour;
      v.mSpecular = TColor32(0u);
      v.mUV = TVec2(0, 0);
    }
  }
}

// Encodes the box as a command stream with fill 1 and a closed outline, so scale, slant, strokes
// and the cache apply as for a glyph. Corners are in glyph units, x and y in quarter pixels.
void DrawBox(TVxMiniVecDraw* d, int x0, int y0, int x1, int y1, int x, int y) {
  // Clamped to 16 bits: 300 * 128 = 38400 becomes 32767, just under 256 units.
  auto fixed = [](int v) { return int16_t(std::max(-32768, std::min(32767, v * 128))); };
  unsigned char commands[2 + 5 * 5 + 1];
  unsigned char* p = commands;
  *p++ = 2;
  *p++ = 1;
  const int corners[5][3] = {{4, x0, y0}, {5, x1, y0}, {5, x1, y1}, {5, x0, y1}, {5, x0, y0}};
  for (const auto& c : corners) {
    const uint16_t cx = uint16_t(fixed(c[1])), cy = uint16_t(fixed(c[2]));
    *p++ = (unsigned char)c[0];
    *p++ = (unsigned char)(cx & 0xFF);
    *p++ = (unsigned char)(cx >> 8);
    *p++ = (unsigned char)(cy & 0xFF);
    *p++ = (unsigned char)(cy >> 8);
  }
  *p = 8;
  d->Draw(commands, x, y);
}
