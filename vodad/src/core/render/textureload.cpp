// TTextureData::LoadFile: decodes an image file, merges a mask and fills the
// texture data, sized by its back end's texture-size rule.
#include <cstring>
#include <vector>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/render/imageloader.h"
#include "core/render/texturedata.h"

namespace {

// Longest side allowed for a surface that is not a software one; exactly 1024 still passes.
constexpr uint32_t kMaxFastTextureSide = 1024;

enum class EImageKind { kNone, kPng, kJpeg, kJp2 };

// A decoded square buffer, freed by its own loader's free function.
class TDecodedImage {
 public:
  TDecodedImage() = default;
  TDecodedImage(const TDecodedImage&) = delete;
  TDecodedImage& operator=(const TDecodedImage&) = delete;
  ~TDecodedImage() { Free(); }

  // hasAlpha is -1 when the format cannot tell (JPEG).
  bool Decode(EImageKind kind, const char* name) {
    Free();
    // Set before the loader runs, so that whatever it leaves in mPixels, even on failure, goes
    // back to the matching free function.
    mKind = kind;
    int ok = 0;
    unsigned long background = 0;
    if (kind == EImageKind::kPng) ok = EzPngLoadImage(name, &mPixels, &mWidth, &mHeight, &mSide, &background, &mHasAlpha);
    if (kind == EImageKind::kJpeg) ok = EzJpegLoadImage(name, &mPixels, &mWidth, &mHeight, &mSide);
    if (kind == EImageKind::kJp2) ok = EzJp2LoadImage(name, &mPixels, &mWidth, &mHeight, &mSide, &mHasAlpha);
    return ok == 1 && mPixels;
  }

  unsigned char* mPixels = nullptr;
  int mWidth = 0, mHeight = 0, mSide = 0, mHasAlpha = -1;

 private:
  void Free() {
    if (mKind == EImageKind::kPng) EzPngFreeImage(mPixels);
    if (mKind == EImageKind::kJpeg) EzJpegFreeImage(mPixels);
    if (mKind == EImageKind::kJp2) EzJp2FreeImage(mPixels);
    mPixels = nullptr;
    mKind = EImageKind::kNone;
  }
  EImageKind mKind = EImageKind::kNone;
};

bool Contains(const str& text, const char* part) { return text.find(str(part)) >= 0; }

// The first of ".png", ".jpg", ".jp2" that the name contains picks the decoder.
EImageKind KindOf(const str& name) {
  // The test order matters for names holding two extensions: "a.jpg.png" is decoded as PNG.
  if (Contains(name, ".png")) return EImageKind::kPng;
  if (Contains(name, ".jpg")) return EImageKind::kJpeg;
  if (Contains(name, ".jp2")) return EImageKind::kJp2;
  return EImageKind::kNone;
}

uint32_t PowerOfTwoAtLeast(uint32_t n) {
  uint32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Options only add flags, except that "alpha" also drops kTextureAlphaFromFile, so the decoder's
// answer can no longer override the request.
void ApplyOptions(const str& options, uint8_t* flags) {
  if (Contains(options, "slow")) *flags |= kTextureSoftware | kTextureSimple;
  if (Contains(options, "simple")) *flags |= kTextureSimple;
  if (Contains(options, "alpha")) *flags = uint8_t((*flags | kTextureAlpha) & ~kTextureAlphaFromFile);
  if (Contains(options, "mipmap")) *flags |= kTextureMipmap;
}

void TakeAlphaFromDecoder(int hasAlpha, uint8_t* flags) {
  if (!(*flags & kTextureAlphaFromFile) || hasAlpha < 0) return;
  *flags = hasAlpha ? uint8_t(*flags | kTextureAlpha) : uint8_t(*flags & ~kTextureAlpha);
}

// The ".mask.png" beside a JPEG, when "automergemask" asks for it.
str AutomaticMaskFor(const str& name) {
  if (TConfig::GetConfig("automergemask", "").to_int() == 0) return str();
  int at = name.find(str(".jpg"), str::kBackwards);
  if (at < 0) return str();
  // The 4 skips ".jpg": "face.jpg" becomes "face.mask.png".
  str mask = name.substr(0, at) + ".mask.png" + name.substr(unsigned(at) + 4);
  return TFile::Exists(mask) ? mask : str();
}

}  // namespace

// Resolves the names first, calling itself with an extension added where one is missing, then
// decodes, merges, packs and uploads. Flags set along the way stay set when the load fails.
bool TTextureData::LoadFile(const char* nameText, const char* maskText) {
  str name = nameText ? nameText : "";
  str mask = maskText ? maskText : "";
  const str given = name;

  str options;
  int question = name.find('?', str::kBackwards);
  if (question >= 0) {
    // The options keep their '?', so they can be put back after a tried extension: "tree?alpha"
    // becomes "tree.png?alpha".
    options = name.substr(unsigned(question));
    name = name.substr(0, question);
  }
  ApplyOptions(options, &mTextureFlags);

  if (!TFile::Exists(name)) {
    // Ends the recursion: a name that already has an extension is not extended again.
    if (KindOf(name) != EImageKind::kNone) return false;
    for (const char* extension : {".png", ".jpg", ".jp2"})
      if (LoadFile((name + extension + options).c_str(), maskText)) return true;
    return false;
  }
  mImageFound = true;
  if (mask.length() > 0 && !TFile::Exists(mask)) {
    if (Contains(mask, ".png") || Contains(mask, ".jpg")) return false;
    // Masks try ".jpg" before ".png", the reverse of images. The name goes without its options
    // because their flags are already in mTextureFlags.
    if (LoadFile(name.c_str(), (mask + ".jpg").c_str())) return true;
    return LoadFile(name.c_str(), (mask + ".png").c_str());
  }
  if (mask.length() > 0) mMaskFound = true;

  EImageKind kind = KindOf(name);
  if (kind == EImageKind::kNone) return false;
  TDecodedImage image;
  if (!image.Decode(kind, name.c_str())) return false;
  if (kind == EImageKind::kJpeg) {
    str automatic = AutomaticMaskFor(name);
    if (automatic.length() > 0) {
      // An automatic mask replaces one the caller passed, and alpha is forced on because JPEG
      // pixels bring none.
      mask = automatic;
      mTextureFlags = uint8_t((mTextureFlags | kTextureAlpha) & ~kTextureAlphaFromFile);
    }
  } else {
    TakeAlphaFromDecoder(image.mHasAlpha, &mTextureFlags);
  }

  EImageKind maskKind = Contains(mask, ".png") ? EImageKind::kPng : Contains(mask, ".jpg") ? EImageKind::kJpeg
                                                                                            : EImageKind::kNone;
  if (maskKind != EImageKind::kNone) {
    TDecodedImage maskImage;
    if (!maskImage.Decode(maskKind, mask.c_str())) return false;
    // Must come before the rows are packed below, while the image's rows are still mSide pixels
    // apart.
    MergeImageMask(image.mPixels, image.mSide, maskImage.mPixels, maskImage.mSide);
  }

  uint32_t side = uint32_t(image.mSide);
  uint32_t surfaceWidth = side, surfaceHeight = side;
  // A 300 x 100 image gets a 512 x 128 surface here; otherwise the surface keeps the decoder's
  // full square.
  if (IsSimple() || !IsSquareOnly()) {
    surfaceWidth = PowerOfTwoAtLeast(uint32_t(image.mWidth));
    surfaceHeight = PowerOfTwoAtLeast(uint32_t(image.mHeight));
  }
  if ((surfaceWidth > kMaxFastTextureSide || surfaceHeight > kMaxFastTextureSide) && !IsSoftwareSurface()) return false;

  // Rows go to the surface's pitch when it is narrower than the buffer.
  if (side > surfaceWidth && surfaceHeight > 1) {
    // Row 0 is already in place. Going upwards, each row lands at or before its old position, so
    // no unread row is overwritten: with side 512 and width 256, row 1 moves from byte 2048 to
    // byte 1024.
    for (uint32_t row = 1; row < surfaceHeight; ++row)
      std::memmove(image.mPixels + size_t(row) * surfaceWidth * 4, image.mPixels + size_t(row) * side * 4,
                   size_t(surfaceWidth) * 4);
  }

  mFileName = given;
  mMaskName = maskKind != EImageKind::kNone ? mask : str();
  bool created = CreateSurface(surfaceWidth, surfaceHeight, false);
  // Centres the image in its padding: 300 x 100 in 512 x 128 gives offsets 106 and 14. The
  // unsigned subtraction needs a surface at least as large as the image.
  mOffsetX = int32_t((surfaceWidth - uint32_t(image.mWidth)) / 2);
  mOffsetY = int32_t((surfaceHeight - uint32_t(image.mHeight)) / 2);
  mWidth = uint32_t(image.mWidth);
  mHeight = uint32_t(image.mHeight);
  // Checked only now, so names, size and offsets are recorded even when the surface fails.
  if (!created) {
    WriteDbg("ERROR: texture %s: the %ux%u surface could not be created", given.c_str(), surfaceWidth, surfaceHeight);
    return false;
  }
  FillSurface(surfaceWidth, surfaceHeight, reinterpret_cast<TColor32*>(image.mPixels));
  return true;
}
