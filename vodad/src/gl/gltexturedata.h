#pragma once
// Texture pixels in an OpenGL texture or, for images wider than the display
// loaded as "slow" or simple, in a software surface drawn by pixel transfers.
//
// SDL's OpenGL contexts have no auxiliary colour buffer, so fills, clears and
// texture-to-texture copies move pixels by uploads and read-backs instead of
// rendering into one; the results are the same pixels.
#include <cstdint>
#include <memory>

#include "core/render/texturedata.h"
#include "gl/gltexturehost.h"

class TGLTextureData : public TTextureData {
 public:
  TGLTextureData() = default;
  ~TGLTextureData() override;

  void Release() override {}
  void Restore() override {}
  bool FillSurface(unsigned width, unsigned height, TColor32* pixels) override;
  bool CreateSurface(unsigned width, unsigned height, bool clear) override;
  void CopyPixels(int x, int y, const TRect* source, TTextureData* destination) override;
  void Clear() override;
  bool Lock(TColor32** pixels, unsigned* pitch) override;
  void Unlock() override;
  bool IsSquareOnly() const override { return GetHost()->IsSquareOnly(); }

  // Once per texture: magenta (blue 255, green 0, red 255) becomes transparent
  // black, every other pixel opaque; the alpha flag is set. For cursors.
  void ProcessColor();
  // Fills the pixels left..right-1, top..bottom-1 (clipped to the internal
  // area); without the alpha flag the colour is made opaque.
  void FillRect(int left, int top, int right, int bottom, const TColor& colour, bool avoidIn16Bit);

  // The copy paths of CopyPixels: OpenGL texture onto the current target,
  // surface onto the current target, surface into an OpenGL texture and
  // OpenGL texture into an OpenGL texture.
  void Draw(int x, int y, const TRect* source, bool upright);
  void DrawSFB(int x, int y, const TRect& source);
  void DrawSV(int x, int y, const TRect& source, TGLTextureData* destination);
  void DrawVV(int x, int y, const TRect& source, TGLTextureData* destination);

  // Fills and clears take the upload path; always so without auxiliary buffers.
  static bool FillRectIsBuggy() { return true; }

  // The display handler; null restores the built-in 800 x 600 stand-in.
  static void SetHost(TGLTextureHost* host);
  static TGLTextureHost* GetHost();

  int32_t GetGLName() const { return mGLName; }
  bool HasSurface() const { return mSurface != nullptr; }

  // Filter and wrap parameters of the texture, which must be bound; values
  // it holds already are not set again.
  enum ESampling { kMinFilter, kMagFilter, kWrapS, kWrapT, kSamplingCount };
  void SetSampling(ESampling which, int value);

 private:
  void DeleteTexture();
  void Bind() const;
  // Level 0 of the OpenGL texture, internal size; false without a texture.
  bool ReadBack(TColor32* pixels) const;
  void UploadLevel0(int x, int y, int width, int height, const TColor32* pixels, int rowLength) const;

  int32_t mGLName = -1;
  int32_t mLevel = 0;
  std::unique_ptr<TColor32[]> mLockBuffer;
  std::unique_ptr<TColor32[]> mSurface;
  bool mColorKeyed = false;
  // What SetSampling last set; 0 (no OpenGL value) while unknown.
  int mSampling[kSamplingCount] = {};
};
