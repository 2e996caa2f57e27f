#pragma once
// One vector font (".mvec", magic "MVC4") held in memory: the glyph table
// indexed by character code, line metrics worked out at load, and per-glyph
// questions. Drawing is the glyph rasteriser's job (core/minivecdraw.h).
//
// Metrics and coordinates in the file are signed 16-bit values with 7
// fraction bits; every float answered here is in font units (value / 128).
// y grows downward; the glyph origin is on the baseline at x = 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Shares of the line box above the ascent and below the descent.
extern float gLSTop;
extern float gLSBot;

class TMvecFont {
 public:
  enum { kHeaderSize = 12, kRecordSize = 18 };
  // Font files above this size are not read.
  static const size_t kMaxFileSize = size_t(32) << 20;

  // Takes the complete file image. The image is untrusted: a wrong magic, a
  // glyph table longer than the image, or a command stream that leaves the
  // image or holds an unknown command rejects the whole font with one error
  // line (name is only used in that line). A rejected font has no glyphs.
  explicit TMvecFont(std::vector<unsigned char> image, const char* name = "");
  // Takes ownership of a new[]-allocated image of size bytes.
  TMvecFont(unsigned char* data, size_t size, const char* name = "");
  virtual ~TMvecFont() = default;

  // Reads a font file through the virtual file system. Null when the file
  // cannot be read (no message) or is rejected (the constructor's error line),
  // so the caller can fall back to another font.
  static std::unique_ptr<TMvecFont> LoadFile(const char* name);
  // A font over a fresh copy of the built-in image (core/defaultfont.h).
  static std::unique_ptr<TMvecFont> CreateBuiltIn();

  TMvecFont(const TMvecFont&) = delete;
  TMvecFont& operator=(const TMvecFont&) = delete;

  // True when the image passed the checks and its glyph table is in use.
  bool IsLoaded() const { return mLoaded; }
  int GetGlyphCount() const { return mCount; }
  // Character code of glyph index (0 out of range).
  unsigned GetGlyphCode(int index) const;

  // Index of the glyph for a code point, or -1.
  int GetGlyphIndex(unsigned long code) const;
  // First byte of the glyph's command stream; null out of range. Streams of a
  // loaded font always end with command 8 inside the image.
  const unsigned char* GetGlyphData(int index) const;
  // Byte length of the glyph's command stream, the end command included.
  size_t GetGlyphDataSize(int index) const;

  float GetGlyphMinX(int index) const;
  float GetGlyphMaxX(int index) const;
  float GetGlyphMinY(int index) const;
  float GetGlyphMaxY(int index) const;
  float GetGlyphAdvance(int index) const;
  // Vertical squeeze that keeps the glyph inside the line box; 1 out of range.
  float GetGlyphScaleY(int index) const;

  float GetAscent() const { return mAscent; }
  float GetDescent() const { return mDescent; }
  // Leading above the ascent (top) or below the descent.
  float GetLeading(bool top) const;
  // Share of the nominal size taken by ascent plus descent.
  static float GetLinePercent();

  bool GetForceBold() const { return mForceBold; }
  float GetBoldScale() const { return mBoldScale; }

  // Length of a well-formed command stream starting at data, the end command
  // included, or 0 when it runs past size bytes or holds an unknown command.
  static size_t CommandStreamLength(const unsigned char* data, size_t size);

 private:
  const char* Validate() const;
  void Parse();
  float RecordMetric(int index, int offset) const;
  float FindAscent() const;
  void ComputeScales();

  std::vector<unsigned char> mImage;
  bool mLoaded = false;
  int mCount = 0;
  std::vector<uint32_t> mCodes;
  std::vector<float> mScaleY;
  float mAscent = 0.0f;
  float mDescent = 0.0f;
  bool mForceBold = false;
  float mBoldScale = 1.0f;
};
