/*
 * Finds, loads, caches and draws textures. The Get functions build a key from the name and
 * options, look it up in the asset manager and load the file only on a miss; Create makes a blank
 * surface under a key taken from the object's address. The pixels belong to a TTextureData
 * supplied by the display handler, to which most members forward. DrawSprite turns a spec into a
 * transformed quad and draws it through the renderer, so it needs an open 2D block.
 */
#include "core/render/texture.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/assetmap.h"
#include "core/files/file.h"
#include "core/render/displayhandler.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/render/texturedata.h"
#include "core/render/vertex.h"

namespace {

// The address is unique among live textures, and the destructor can build the same key again to
// remove the entry.
str BlankKeyOf(const void* texture) {
  return str::getFormatted("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(texture)));
}

// 103 becomes 104, and 104 stays.
int RoundUpToEven(int n) { return n + (n & 1); }

// The folder of a data file's name as the resource map keys it (lower
// case, without a leading "assets/"); "" for a name outside the data's
// folders, or without one.
str DataFolderOf(str name) {
  // "Assets/UI/Main/ok" is lowered, loses its first seven characters and gives "ui/main/". A name
  // with a colon, or with no slash after its first character, gives "".
  if (name.find(':') >= 0) return str();
  name.downcase();
  if (name.substr(0, 7) == str("assets/")) name = name.substr(7);
  int slash = name.find('/', str::kBackwards);
  return slash > 0 ? name.substr(0, unsigned(slash) + 1) : str();
}

// A picture the data names but does not hold is said once per name (a
// failed load is not cached, and screens may ask again every frame), and
// the pictures of a folder the data does not have once per folder.
void ReportMissingFile(const TTextureData& data, const str& name, const char* mask) {
  // Holds three sorts of entry: image and mask pairs, folders and picture names. Insert reports
  // whether the entry is new, which is what limits each message to once.
  static std::set<str> sReported;
  const bool withMask = mask && *mask;
  if (name.length() == 0 || (data.mImageFound && (!withMask || data.mMaskFound))) return;
  const std::string safeName = LogSafe(name.c_str());
  // Here the image was found, so only a mask that was asked for can be missing, and mask is not
  // null.
  if (data.mImageFound) {
    if (sReported.insert(name + ":" + mask).second)
      WriteDbg("ERROR: texture %s: its mask %s: no such file", safeName.c_str(), LogSafe(mask).c_str());
    return;
  }
  str folder = DataFolderOf(name);
  if (folder.length() > 0 && !TFile::HasFolder(folder)) {
    if (sReported.insert(folder).second)
      WriteDbg("ERROR: texture %s: no such file, nor any file in its folder %s", safeName.c_str(),
               LogSafe(folder.c_str()).c_str());
    return;
  }
  if (sReported.insert(name).second) WriteDbg("ERROR: texture %s: no such file", safeName.c_str());
}

// Whether the quad's box lies wholly outside the clipping rectangle.
bool CulledBySoftware(const TTransformedLitVert* vertices) {
  if (TConfig::GetConfig(TConfig::kSoftwareTextureCulling, "").to_int() == 0) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  TRect clip = renderer->GetClippingRectangle();
  // An empty clip means none has been set, so nothing is culled.
  if (clip.right <= clip.left) return false;
  TRect viewport;
  renderer->GetViewport(&viewport);
  // The vertices are relative to the viewport, so the clip is moved to match: a clip edge at 120
  // with the viewport at 100 becomes 20.
  clip = TRect(clip.left - viewport.left, clip.top - viewport.top, clip.right - viewport.left,
               clip.bottom - viewport.top);
  float minX = vertices[0].mPosition.x, maxX = minX, minY = vertices[0].mPosition.y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::fmin(minX, vertices[i].mPosition.x);
    maxX = std::fmax(maxX, vertices[i].mPosition.x);
    minY = std::fmin(minY, vertices[i].mPosition.y);
    maxY = std::fmax(maxY, vertices[i].mPosition.y);
  }
  // Strict comparisons: a quad that just touches the clip's edge is still drawn.
  return minX > float(clip.right) || maxX < float(clip.left) || minY > float(clip.bottom) || maxY < float(clip.top);
}

}  // namespace

int TTexture::ClassId() {
  // Drawn once, on the first call, and the same from then on.
  static const int sId = NewClassId();
  return sId;
}

// Brings the renderer into being if there is none yet, since its display handler supplies the
// data.
TTexture::TTexture() : mTextureData(TRenderer::GetInstance()->GetDisplayHandler()->NewTextureData()) {}

TTexture::~TTexture() {
  // Blank textures and failed loads have no name; their own key goes.
  if (mTextureData && mTextureData->mFileName.length() == 0) {
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->RemoveAsset(BlankKey());
  }
  mTextureData.reset();
}

str TTexture::BlankKey() const { return BlankKeyOf(this); }

// ---- cache --------------------------------------------------------------------------

str TTexture::TextureHandle(str name, bool alpha, bool mipmap, bool simple) {
  // Backslashes become slashes so that both spellings share one entry, and the marks go on in a
  // fixed order: "ui\ok" with alpha and mipmap gives "ui/ok:a:m:tex".
  str key = name;
  key.replace("\\", "/", str::kAll);
  if (alpha) key += ":a";
  if (mipmap) key += ":m";
  if (simple) key += ":s";
  return key + ":tex";
}

str TTexture::TextureHandle(str name, str mask, bool mipmap, bool simple) {
  str key = name + ":" + mask;
  if (mipmap) key += ":m";
  if (simple) key += ":s";
  return key + ":tex";
}

std::shared_ptr<TTexture> TTexture::InternalGet(str key) {
  TAssetManager* manager = TAssetManager::GetInstance();
  return manager ? GetCast<TTexture>(manager->GetAsset(key)) : std::shared_ptr<TTexture>();
}

std::shared_ptr<TTexture> TTexture::InternalNew(str key) {
  auto texture = std::make_shared<TTexture>();
  // An empty key asks for a blank texture. Its key needs the object's address, so the object is
  // made first.
  if (key.length() == 0) key = texture->BlankKey();
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(key, texture);
  return texture;
}

std::shared_ptr<TTexture> TTexture::GetCachedOrLoad(str key, uint8_t dataFlags, str name, const char* mask) {
  // A cached texture is returned as it is; dataFlags, name and mask matter only for a new one.
  if (auto cached = InternalGet(key)) return cached;
  auto texture = InternalNew(key);
  TTextureData* data = texture->mTextureData.get();
  // Set before LoadFile, so that the flags are in place while the picture is read.
  data->mTextureFlags |= dataFlags;
  if (!data->LoadFile(name.c_str(), mask)) {
    ReportMissingFile(*data, name, mask);
    return std::shared_ptr<TTexture>();
  }
  return texture;
}

// kAlpha wins over kNoAlpha when both are given; with neither, the file decides about alpha.
std::shared_ptr<TTexture> TTexture::Get(str name, unsigned flags) {
  str key = TextureHandle(name, (flags & kAlpha) != 0, (flags & kMipmap) != 0, false);
  // kNoAlpha leaves the alpha flag clear, as new texture data has it.
  uint8_t dataFlags = (flags & kAlpha) ? kTextureAlpha : (flags & kNoAlpha) ? 0 : kTextureAlphaFromFile;
  if (flags & kMipmap) dataFlags |= kTextureMipmap;
  return GetCachedOrLoad(key, dataFlags, name, nullptr);
}

std::shared_ptr<TTexture> TTexture::GetSimple(str name) {
  return GetCachedOrLoad(TextureHandle(name, false, false, true), kTextureSimple | kTextureAlphaFromFile, name,
                         nullptr);
}

std::shared_ptr<TTexture> TTexture::GetMerged(str image, str mask, unsigned flags) {
  str key = TextureHandle(image, mask, (flags & kMipmap) != 0, false);
  uint8_t dataFlags = kTextureAlpha | ((flags & kMipmap) ? kTextureMipmap : 0);
  return GetCachedOrLoad(key, dataFlags, image, mask.c_str());
}

std::shared_ptr<TTexture> TTexture::Create(unsigned width, unsigned height, bool alpha) {
  auto texture = InternalNew(str());
  TTextureData* data = texture->mTextureData.get();
  if (alpha) data->mTextureFlags |= kTextureAlpha;
  // On failure the only handle held here is dropped, and the destructor takes the blank key out of
  // the asset manager.
  if (!data->CreateSurface(width, height, true)) return std::shared_ptr<TTexture>();
  return texture;
}

void TTexture::RegisterAssetLoader() {
  // Textures loaded through the asset map get no flags, so their alpha comes from the file.
  TAssetMap::SetLoader(EAssetKind::kTexture, ClassId(), [](str name) -> std::shared_ptr<TAsset> {
    return Get(name, 0);
  });
}

// ---- members ------------------------------------------------------------------------

void TTexture::Release() { mTextureData->Release(); }
void TTexture::Restore() { mTextureData->Restore(); }

int TTexture::GetWidth() const { return int(mTextureData->mWidth); }
int TTexture::GetHeight() const { return int(mTextureData->mHeight); }

// The offset counts on both sides: a width of 101 with an offset of 1 gives 103, rounded up to
// 104. Either pointer may be null.
void TTexture::GetInternalSize(int* width, int* height) const {
  if (width) *width = RoundUpToEven(int(mTextureData->mWidth) + 2 * mTextureData->mOffsetX);
  if (height) *height = RoundUpToEven(int(mTextureData->mHeight) + 2 * mTextureData->mOffsetY);
}

bool TTexture::IsSimple() const { return mTextureData->IsSimple(); }
bool TTexture::HasAlpha() const { return mTextureData->HasAlpha(); }
str TTexture::GetName() const { return mTextureData->mFileName + "." + mTextureData->mMaskName; }
bool TTexture::Lock(TColor32** pixels, unsigned* pitch) { return mTextureData->Lock(pixels, pitch); }
void TTexture::Unlock() { mTextureData->Unlock(); }
void TTexture::Clear() { mTextureData->Clear(); }

// ---- drawing ------------------------------------------------------------------------

void TTexture::DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned flags) {
  if (!mTextureData || !TRenderer::GetInstance()->In2d()) return;
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.mMatrix.Rotate(angle);
  DrawSprite(spec);
}

void TTexture::DrawSprite(const TDrawSpec& spec) {
  TRenderer* renderer = TRenderer::GetInstance();
  if (!mTextureData || !renderer->In2d() || IsSimple()) return;
  const TTextureData& data = *mTextureData;
  TRect source = (spec.mFlags & kDrawSourceRect) ? spec.mSourceRect
                                                 : TRect(0, 0, int(data.mWidth), int(data.mHeight));
  float w = float(source.Width()), h = float(source.Height());
  TVec2 offset = (spec.mFlags & kDrawAtOffset) ? TVec2(-spec.mOffset.x, -spec.mOffset.y) : TVec2(-w / 2, -h / 2);
  // The corners run round the quad, as a triangle fan needs; the order must match what
  // CreateVertsFromRect pairs with uv.
  TVec2 corners[4] = {offset, TVec2(offset.x + w, offset.y), TVec2(offset.x + w, offset.y + h),
                      TVec2(offset.x, offset.y + h)};
  // Mirroring swaps corner positions while the texture coordinates stay, so the picture flips
  // within the same rectangle.
  if (spec.mFlags & kDrawMirrorY) {
    std::swap(corners[0].y, corners[2].y);
    std::swap(corners[1].y, corners[3].y);
  }
  if (spec.mFlags & kDrawMirrorX) {
    std::swap(corners[0].x, corners[1].x);
    std::swap(corners[2].x, corners[3].x);
  }
  // Texture coordinates are fractions of the internal size, which may exceed the picture's: 100
  // pixels of a 128-pixel surface end at 0.78125. A size of 0 counts as 1 to avoid dividing by
  // zero.
  float sw = float(data.mInternalWidth ? data.mInternalWidth : 1);
  float sh = float(data.mInternalHeight ? data.mInternalHeight : 1);
  TVec2 uv[2] = {TVec2(float(source.left) / sw, float(source.top) / sh),
                 TVec2(float(source.right) / sw, float(source.bottom) / sh)};
  TTransformedLitVert vertices[4];
  CreateVertsFromRect(TVec2(0, 0), vertices, corners, uv, spec.mMatrix, spec.mAlpha, spec.mColor);
  // Tested before any state is set, so a culled sprite leaves the bound texture and blend mode as
  // they were.
  if (CulledBySoftware(vertices)) return;
  // Needs the texture to be held by a shared pointer, as those from InternalNew are.
  renderer->SetTexture(std::static_pointer_cast<TTexture>(shared_from_this()));
  // -1 keeps the current mode. A mode set here is not put back afterwards and holds for later
  // draws.
  if (spec.mBlendMode != -1) renderer->SetBlendMode(TRenderer::EBlendMode(spec.mBlendMode));
  TVertexSet set(vertices, 4);
  renderer->DrawVertices(TRenderer::kDrawTriangleFan, set);
}

int TTexture::CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) {
  // Refused within a frame or a render target. The result is 0 whether or not anything was copied.
  if (!mTextureData || TRenderer::GetInstance()->InDraw()) return 0;
  TRect clamped;
  // The caller's rectangle is copied, not changed: on a 64-pixel-wide texture, -5 to 80 becomes 0
  // to 64. A null source is passed on as null, and x and y are not limited here.
  if (source) {
    clamped = *source;
    if (clamped.left < 0) clamped.left = 0;
    if (clamped.top < 0) clamped.top = 0;
    if (unsigned(clamped.right) > mTextureData->mWidth) clamped.right = int(mTextureData->mWidth);
    if (unsigned(clamped.bottom) > mTextureData->mHeight) clamped.bottom = int(mTextureData->mHeight);
  }
  mTextureData->CopyPixels(x, y, source ? &clamped : nullptr, target ? target->mTextureData.get() : nullptr);
  return 0;
}
