/*
 * Checks a font image once as a whole, then answers glyph questions straight from its bytes. A
 * constructor runs Validate and calls Parse only when no problem is found, so later lookups follow
 * stored offsets without checking them again. Parse fills the code table first, because ascent and
 * descent are found through it, and works out the vertical scales last from those two. A rejected
 * image keeps a glyph count of 0, so searches answer -1 and the getters' range checks answer their
 * defaults.
 */
#include "core/text/mvecfont.h"

#include <algorithm>
#include <cstring>

#include "core/base/debug.h"
#include "core/files/filebytes.h"
#include "core/text/defaultfont.h"

// Both are shares of the whole line box, so 0.15 and 0.05 leave 0.8 for ascent plus descent. Their
// sum must stay above 0 and below 1, because the line formulas divide by it and by its complement.
// Glyph scales keep the values seen at load, while GetLeading reads the current ones.
float gLSTop = 0.15f;
float gLSBot = 0.05f;

namespace {

const unsigned char kMagic[4] = {'M', 'V', 'C', '4'};

// Bytes are joined one at a time, low byte first, so host byte order and alignment do not matter.
// With a 12-byte header and 18-byte records, many 32-bit fields are not aligned to 4.
uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
int16_t ReadS16(const unsigned char* p) { return int16_t(ReadU16(p)); }
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Operand bytes that follow each opcode 1..8.
int OperandBytes(unsigned char op) {
  switch (op) {
    case 1: case 8: return 0;
    case 2: case 3: return 1;
    case 4: case 5: return 4;
    case 6: return 8;
    case 7: return 3;
    default: return -1;
  }
}

enum { kMinX = 4, kMaxX = 6, kMinY = 8, kMaxY = 10, kAdvance = 12, kOffset = 14 };

}  // namespace

TMvecFont::TMvecFont(std::vector<unsigned char> image, const char* name) : mImage(std::move(image)) {
  if (const char* problem = Validate()) {
    WriteDbg("ERROR: font %s rejected: %s", name && *name ? name : "(memory)", problem);
    return;
  }
  Parse();
}

TMvecFont::TMvecFont(unsigned char* data, size_t size, const char* name)
    : TMvecFont(data ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>(), name) {
  // The delegated constructor has made its own copy by now, so the caller's block can go whether
  // the font was accepted or not. Null data became an empty image, which is rejected for its size.
  delete[] data;
}

std::unique_ptr<TMvecFont> TMvecFont::LoadFile(const char* name) {
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(name, &bytes, kMaxFileSize)) return nullptr;
  std::unique_ptr<TMvecFont> font(new TMvecFont(std::move(bytes), name));
  if (!font->IsLoaded()) return nullptr;
  return font;
}

std::unique_ptr<TMvecFont> TMvecFont::CreateBuiltIn() {
  return std::unique_ptr<TMvecFont>(
      new TMvecFont(std::vector<unsigned char>(kDefaultFont, kDefaultFont + kDefaultFontSize), "built-in"));
}

size_t TMvecFont::CommandStreamLength(const unsigned char* data, size_t size) {
  size_t pos = 0;
  while (pos < size) {
    unsigned char op = data[pos];
    int operands = OperandBytes(op);
    if (operands < 0) return 0;
    pos += 1 + size_t(operands);
    if (pos > size) return 0;
    if (op == 8) return pos;
  }
  return 0;
}

// Every glyph's stream must be well formed and end inside the image. Streams
// may be shared or overlap, so each command boundary is walked at most once
// over all glyphs: a walk that reaches a boundary already proven good stops.
const char* TMvecFont::Validate() const {
  const size_t size = mImage.size();
  if (size < kHeaderSize || std::memcmp(mImage.data(), kMagic, 4) != 0) return "not an MVC4 font";
  const size_t count = ReadU16(&mImage[4]);
  const size_t tableEnd = kHeaderSize + kRecordSize * count;
  if (tableEnd > size) return "glyph table runs past the end of the file";
  std::vector<bool> good(size, false);
  for (size_t i = 0; i < count; ++i) {
    size_t pos = ReadU32(&mImage[kHeaderSize + kRecordSize * i + kOffset]);
    if (pos >= size) return "glyph stream offset outside the file";
    // A step past the end is caught at the top of the next turn. Each turn either leaves or marks
    // one more byte, so shared or overlapping streams cannot make the walks endless.
    for (;;) {
      if (pos >= size) return "damaged glyph command stream";
      if (good[pos]) break;
      good[pos] = true;  // a failing walk rejects the whole font anyway
      const unsigned char op = mImage[pos];
      const int operands = OperandBytes(op);
      if (operands < 0) return "damaged glyph command stream";
      if (op == 8) break;
      pos += 1 + size_t(operands);
    }
  }
  return nullptr;
}

void TMvecFont::Parse() {
  mCount = ReadU16(&mImage[4]);
  mCodes.resize(size_t(mCount));
  mScaleY.assign(size_t(mCount), 1.0f);
  for (int i = 0; i < mCount; ++i) {
    const unsigned char* record = &mImage[kHeaderSize + kRecordSize * size_t(i)];
    mCodes[size_t(i)] = ReadU32(record);
  }
  mLoaded = true;

  mAscent = FindAscent();
  float descent = 0.0f;
  for (unsigned code = 0; code < 128; ++code) {
    // The underscore does not deepen the line box; if it reaches below the box, ComputeScales
    // squeezes it instead.
    if (code == '_') continue;
    int index = GetGlyphIndex(code);
    if (index >= 0) descent = std::max(descent, GetGlyphMaxY(index));
  }
  mDescent = descent;
  ComputeScales();
}

// The ascent is the height of "W". Without one, the tallest ASCII glyph
// stands in, then the tallest glyph of all, so text still gets a line box.
float TMvecFont::FindAscent() const {
  int w = GetGlyphIndex('W');
  if (w >= 0) return -GetGlyphMinY(w);
  float ascii = 0.0f, any = 0.0f;
  for (int i = 0; i < mCount; ++i) {
    float top = -GetGlyphMinY(i);
    any = std::max(any, top);
    if (mCodes[size_t(i)] < 128) ascii = std::max(ascii, top);
  }
  return ascii > 0.0f ? ascii : any;
}

// With ascent 60, descent 20 and shares 0.15 and 0.05, the extra is 80 * 0.2 / 0.8 = 20, split 15
// above and 5 below, so the box reaches 75 up and 25 down. A glyph 90 tall gives t = 1.2 and the
// scale 1 / 1.2. Glyphs that fit keep 1; none is enlarged.
void TMvecFont::ComputeScales() {
  const float a = gLSTop + gLSBot;
  const float lineExtra = (mAscent + mDescent) * a / (1.0f - a);
  const float boxTop = mAscent + gLSTop * lineExtra / a;
  const float boxBottom = mDescent + gLSBot * lineExtra / a;
  for (int i = 0; i < mCount; ++i) {
    // An empty box side cannot be overshot meaningfully; leave such glyphs alone.
    float t = boxTop > 0.0f ? -GetGlyphMinY(i) / boxTop : 0.0f;
    float b = boxBottom > 0.0f ? GetGlyphMaxY(i) / boxBottom : 0.0f;
    if (t > 1.0f || b > 1.0f) mScaleY[size_t(i)] = 1.0f / std::max(t, b);
  }
}

unsigned TMvecFont::GetGlyphCode(int index) const {
  return index >= 0 && index < mCount ? mCodes[size_t(index)] : 0;
}

// Binary search, so the codes in the font's table must ascend.
int TMvecFont::GetGlyphIndex(unsigned long code) const {
  int lo = 0, hi = mCount - 1;
  while (lo <= hi) {
    int probe = (lo + hi) / 2;
    unsigned long probeCode = mCodes[size_t(probe)];
    if (probeCode == code) return probe;
    if (probeCode < code) lo = probe + 1;
    else hi = probe - 1;
  }
  return -1;
}

const unsigned char* TMvecFont::GetGlyphData(int index) const {
  if (index < 0 || index >= mCount) return nullptr;
  return &mImage[ReadU32(&mImage[kHeaderSize + kRecordSize * size_t(index) + kOffset])];
}

size_t TMvecFont::GetGlyphDataSize(int index) const {
  const unsigned char* data = GetGlyphData(index);
  return data ? CommandStreamLength(data, size_t(mImage.data() + mImage.size() - data)) : 0;
}

float TMvecFont::RecordMetric(int index, int offset) const {
  if (index < 0 || index >= mCount) return 0.0f;
  return ReadS16(&mImage[kHeaderSize + kRecordSize * size_t(index) + size_t(offset)]) / 128.0f;
}

float TMvecFont::GetGlyphMinX(int index) const { return RecordMetric(index, kMinX); }
float TMvecFont::GetGlyphMaxX(int index) const { return RecordMetric(index, kMaxX); }
float TMvecFont::GetGlyphMinY(int index) const { return RecordMetric(index, kMinY); }
float TMvecFont::GetGlyphMaxY(int index) const { return RecordMetric(index, kMaxY); }
float TMvecFont::GetGlyphAdvance(int index) const { return RecordMetric(index, kAdvance); }

float TMvecFont::GetGlyphScaleY(int index) const {
  return index >= 0 && index < mCount ? mScaleY[size_t(index)] : 1.0f;
}

// Added to the ascent or descent, this gives the box sides that ComputeScales measures glyphs
// against.
float TMvecFont::GetLeading(bool top) const {
  const float a = gLSTop + gLSBot;
  const float lineExtra = (mAscent + mDescent) * a / (1.0f - a);
  return (top ? gLSTop : gLSBot) * lineExtra / a;
}

float TMvecFont::GetLinePercent() { return 1.0f - gLSTop - gLSBot; }
