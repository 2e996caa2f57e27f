#pragma once
// The pixels behind a texture asset. TTextureData is the interface the loading
// code fills; the OpenGL back end implements it (gl/gltexturedata.h). Pixels
// are TColor32 (blue, green, red, alpha in memory), top row first, rows of the
// internal (padded) width.
#include <cstdint>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

enum ETextureFlags : uint8_t {
  kTextureAlpha = 0x02,          // has an alpha channel; else alpha reads as 255
  kTextureAlphaFromFile = 0x04,  // the decoder decides kTextureAlpha
  kTextureMipmap = 0x08,         // uploads build every mipmap level
  kTextureSimple = 0x10,         // not padded for sprites; wider than the display: software surface
  kTextureSoftware = 0x20,       // pixels live in memory and are drawn by pixel transfers ("slow")
};

class TTextureData {
 public:
  TTextureData() = default;
  TTextureData(const TTextureData&) = delete;
  TTextureData& operator=(const TTextureData&) = delete;
  virtual ~TTextureData() = default;

  virtual void Release() = 0;
  virtual void Restore() = 0;
  // Fills the surface from width x height pixels (rows width apart).
  virtual bool FillSurface(unsigned width, unsigned height, TColor32* pixels) = 0;
  // Sizes the pixels for a width x height image; clear makes them transparent black.
  virtual bool CreateSurface(unsigned width, unsigned height, bool clear) = 0;
  // Copies source (the whole image when null) to x, y of destination, or of
  // the current render target or display when destination is null. Opaque.
  virtual void CopyPixels(int x, int y, const TRect* source, TTextureData* destination) = 0;
  virtual void Clear() = 0;
  // The whole internal area for reading and writing; Unlock publishes it.
  virtual bool Lock(TColor32** pixels, unsigned* pitch) = 0;
  virtual void Unlock() = 0;
  // The back end's texture-size rule: surfaces are square powers of two.
  virtual bool IsSquareOnly() const = 0;

  // Loads an image file of the virtual file system into the pixels: PNG, JPEG
  // (with an optional mask whose red channel becomes the alpha) or JPEG 2000,
  // chosen by ".png", ".jpg" or ".jp2" in the name. Options after the last '?'
  // ("slow", "simple", "alpha", "mipmap") set flags; a name without an
  // extension tries ".png", ".jpg" and ".jp2" in that order.
  bool LoadFile(const char* name, const char* maskName);

  bool HasAlpha() const { return (mTextureFlags & kTextureAlpha) != 0; }
  bool IsMipmapped() const { return (mTextureFlags & kTextureMipmap) != 0; }
  bool IsSimple() const { return (mTextureFlags & kTextureSimple) != 0; }
  bool IsSoftwareSurface() const { return (mTextureFlags & kTextureSoftware) != 0; }

  str mFileName;
  str mMaskName;
  // Whether the loads found the image file and the mask file they looked
  // for: a failed load without them names a missing file.
  bool mImageFound = false;
  bool mMaskFound = false;
  uint32_t mWidth = 0, mHeight = 0;
  uint32_t mInternalWidth = 0, mInternalHeight = 0;
  int32_t mOffsetX = 0, mOffsetY = 0;
  uint8_t mTextureFlags = 0;
};
