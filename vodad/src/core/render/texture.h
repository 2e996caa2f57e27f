#pragma once
// The image asset: pixels on the graphics card behind a shared handle, loaded
// from PNG, JPEG (with an optional mask) or JPEG 2000 files, or created blank
// as a drawing target. Loaded textures are cached weakly in the asset manager
// under a key made of the file name and the load options.
#include <cstdint>
#include <memory>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/files/asset.h"

class TTextureData;
struct TDrawSpec;

class TTexture : public TAsset {
 public:
  // Flags of Get and GetMerged.
  enum EFlags { kMipmap = 1, kAlpha = 2, kNoAlpha = 4 };

  static int ClassId();
  str GetTypeName() const override { return "TTexture"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TAsset::IsKindOf(classId); }

  // Use the factories; the constructor is public for std::make_shared.
  TTexture();
  ~TTexture() override;
  TTexture(const TTexture&) = delete;
  TTexture& operator=(const TTexture&) = delete;

  // Loaded or found in the cache; empty when the file cannot be loaded. A
  // cached texture is returned whatever the flags.
  static std::shared_ptr<TTexture> Get(str name, unsigned flags);
  // Not padded for sprites and never drawn as one: cursors and pixels the
  // back end reads.
  static std::shared_ptr<TTexture> GetSimple(str name);
  // Colours from image, alpha from the mask's red channel.
  static std::shared_ptr<TTexture> GetMerged(str image, str mask, unsigned flags);
  // Always new, cleared to transparent black; empty when no surface can be made.
  static std::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha);

  // Cache keys: the name with slashes for backslashes, then ":a", ":m", ":s"
  // as they apply and ":tex"; merged textures "image:mask" before the suffixes.
  static str TextureHandle(str name, bool alpha, bool mipmap, bool simple);
  static str TextureHandle(str name, str mask, bool mipmap, bool simple);
  // Keeps a literal mask name from converting to bool.
  static str TextureHandle(str name, const char* mask, bool mipmap, bool simple) {
    return TextureHandle(name, str(mask), mipmap, simple);
  }
  static std::shared_ptr<TTexture> InternalGet(str key);
  // A new texture registered under key (its "%x:tex:r" key when key is empty).
  static std::shared_ptr<TTexture> InternalNew(str key);
  // Lets asset maps load texture files.
  static void RegisterAssetLoader();

  void Release() override;
  void Restore() override;
  // Draws at (x, y), scaled and turned by angle (radians) about the centre.
  virtual void DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned flags);
  // One quad placed, mirrored, tinted and faded as the draw spec says; only inside
  // a 2D block, never for simple textures.
  virtual void DrawSprite(const TDrawSpec& spec);
  // Copies source (clamped to the image; all of it when null) opaquely to
  // (x, y) of target, or of the current target when target is empty. Nothing
  // while the renderer is drawing a frame or into a target.
  virtual int CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> target);
  // The image's size, not the padded surface's.
  virtual int GetWidth() const;
  virtual int GetHeight() const;

  void GetInternalSize(int* width, int* height) const;
  bool IsSimple() const;
  bool HasAlpha() const;
  // The file name and the mask name, joined by ".".
  str GetName() const;
  bool Lock(TColor32** pixels, unsigned* pitch);
  void Unlock();
  void Clear();
  void MarkMemoryUsed() {}

  TTextureData* GetTextureData() const { return mTextureData.get(); }

 private:
  str BlankKey() const;
  // The cached texture of key, else a new one with the texture data flags
  // set, loaded from the file and mask (null for none); empty when it does
  // not load.
  static std::shared_ptr<TTexture> GetCachedOrLoad(str key, uint8_t dataFlags, str name, const char* mask);

  std::unique_ptr<TTextureData> mTextureData;
};
