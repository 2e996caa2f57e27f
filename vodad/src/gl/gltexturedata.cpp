/*
 * Keeps an image's pixels either in an OpenGL texture or in a plain memory array, and moves them
 * between the two and the current drawing target. CreateSurface chooses the storage and the padded
 * internal size; FillSurface, Lock with Unlock, FillRect and CopyPixels then branch on whether
 * mSurface is set. Texture writes after creation pass through UploadLevel0, and texture reads
 * through ReadBack. The host behind sHost has to draw what it gathered before OpenGL is touched
 * here, which is why BeforeDirectGL precedes these steps. CreateSurface must succeed before the
 * other calls have pixels to work on.
 */
#include "gl/gltexturedata.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "core/render/vertex.h"

namespace {

// Stands in for the display handler until one registers.
class TDefaultTextureHost : public TGLTextureHost {
 public:
  unsigned GetDisplayWidth() const override { return 800; }
  unsigned GetDisplayHeight() const override { return 600; }
  // Textures created before a handler registers therefore get square power-of-two sizes, which
  // suit a handler with either rule.
  bool IsSquareOnly() const override { return true; }
  int GetFrameBufferBits() const override { return 32; }
  bool IsRenderTargetActive() const override { return false; }
  TRect GetViewport() const override { return TRect(0, 0, 800, 600); }
  void PushViewport(const TRect&) override {}
  void PopViewport() override {}
  void DrawTexturedQuad(TGLTextureData*, TTransformedLitVert*) override {}
  void BeforeDirectGL() override {}
};

TDefaultTextureHost sDefaultHost;
// Never null, since SetHost swaps null for the default host; the calls below rely on that and do
// not check it.
TGLTextureHost* sHost = &sDefaultHost;

// Doubles from 1, so 0 and 1 give 1, 600 gives 1024 and 1024 stays 1024. The bound on p stops the
// shift at the top bit: a larger n would otherwise shift p to 0 and loop forever.
uint32_t PowerOfTwoAtLeast(uint32_t n) {
  uint32_t p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

// A power of two has a single bit set, which n & (n - 1) clears: 256 & 255 is 0, while 96 & 95 is
// 64. Zero is excluded on its own, as it would pass that test.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// A rectangle clipped to (0, 0, width, height).
TRect ClipTo(const TRect& r, int width, int height) {
  TRect clipped;
  clipped.Intersect(r, TRect(0, 0, width, height));
  return clipped;
}

// Remembers whether a capability is on and puts it back.
class TGLCapability {
 public:
  // The old state is read before Set changes it. The guard has to be a named local, so that its
  // destructor restores the state only after the copy is done.
  TGLCapability(GLenum cap, bool on) : mCap(cap), mWasOn(glIsEnabled(cap) == GL_TRUE) { Set(on); }
  ~TGLCapability() { Set(mWasOn); }

 private:
  void Set(bool on) const { on ? glEnable(mCap) : glDisable(mCap); }
  GLenum mCap;
  bool mWasOn;
};

}  // namespace

// The host is borrowed, not owned. Every texture destroyed later still calls it, so a handler must
// be replaced here before it goes away.
void TGLTextureData::SetHost(TGLTextureHost* host) { sHost = host ? host : &sDefaultHost; }

TGLTextureHost* TGLTextureData::GetHost() { return sHost; }

TGLTextureData::~TGLTextureData() {
  // Gathered draws may still name this texture.
  sHost->BeforeDirectGL();
  DeleteTexture();
}

// Does nothing without a texture, so it may be called repeatedly; otherwise the context that owns
// the name must be current.
void TGLTextureData::DeleteTexture() {
  if (mGLName < 0) return;
  sHost->BeforeDirectGL();
  GLuint name = GLuint(mGLName);
  glDeleteTextures(1, &name);
  mGLName = -1;
  // A new texture starts with OpenGL's default parameters. Were the old values remembered,
  // SetSampling would take them as already set and skip the call.
  std::fill(mSampling, mSampling + kSamplingCount, 0);
}

// The host is told first because this binding replaces whatever texture it remembers as bound.
// Without a texture, name 0 is bound.
void TGLTextureData::Bind() const {
  sHost->BeforeDirectGL();
  glBindTexture(GL_TEXTURE_2D, mGLName < 0 ? 0 : GLuint(mGLName));
}

void TGLTextureData::SetSampling(ESampling which, int value) {
  // The order must match ESampling, which indexes this table.
  static const GLenum kNames[kSamplingCount] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                                GL_TEXTURE_WRAP_T};
  if (mSampling[which] == value) return;
  glTexParameteri(GL_TEXTURE_2D, kNames[which], value);
  mSampling[which] = value;
}

// Drops the old pixels first, so a failure leaves the object without storage. Returns false when
// memory or the OpenGL allocation fails.
bool TGLTextureData::CreateSurface(unsigned width, unsigned height, bool clear) {
  mLevel = 0;
  // Only images strictly wider than the display qualify: on a display 800 wide, 801 does and 800
  // does not. The flag has to be set before IsSoftwareSurface is asked below.
  if (sHost->GetDisplayWidth() < width && IsSimple()) mTextureFlags |= kTextureSoftware;
  DeleteTexture();
  mSurface.reset();
  // The lock buffer has the old internal size, and Lock allocates one only when none exists, so it
  // must go before the size changes.
  mLockBuffer.reset();

  if (IsSoftwareSurface()) {
    mSurface.reset(new (std::nothrow) TColor32[size_t(width) * height]);
    if (!mSurface) return false;
    // A surface has no padding: its pitch is the image width and both offsets are 0.
    mWidth = mInternalWidth = width;
    mHeight = mInternalHeight = height;
    mOffsetX = mOffsetY = 0;
    if (clear) Clear();
    return true;
  }

  mWidth = width;
  mHeight = height;
  if (sHost->IsSquareOnly()) {
    // The larger side decides: 300 x 200 becomes 512 x 512 here but 512 x 256 in the other branch.
    // An empty image gets side 1 here and stays 0 there.
    uint32_t side = (width == height && IsPowerOfTwo(width))
                        ? width
                        : std::max(PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height));
    mInternalWidth = mInternalHeight = side;
  } else {
    mInternalWidth = width == 0 ? 0 : PowerOfTwoAtLeast(width);
    mInternalHeight = height == 0 ? 0 : PowerOfTwoAtLeast(height);
  }
  // Half the padding on each axis: 300 x 200 inside 512 x 512 gives offsets 106 and 156.
  mOffsetX = int32_t((mInternalWidth - width) / 2);
  mOffsetY = int32_t((mInternalHeight - height) / 2);

  GLuint name = 0;
  glGenTextures(1, &name);
  mGLName = int32_t(name);
  Bind();
  // Only level 0 is allocated below, and OpenGL's default minifying filter needs mipmaps; without
  // this call the texture would be incomplete and not sampled.
  SetSampling(kMinFilter, GL_LINEAR);
  SetSampling(kMagFilter, HasAlpha() ? GL_LINEAR : GL_NEAREST);
  SetSampling(kWrapS, GL_CLAMP_TO_EDGE);
  SetSampling(kWrapT, GL_CLAMP_TO_EDGE);
  // Errors left by earlier calls are drained, so that the check after glTexImage2D speaks of that
  // call alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  // The null pointer allocates storage with undefined contents, which stay so until a clear or a
  // fill.
  glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA8, GLsizei(mInternalWidth), GLsizei(mInternalHeight), 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    DeleteTexture();
    return false;
  }
  if (clear) Clear();
  return true;
}

// The buffer holds rows of width pixels without gaps. A null buffer counts as success and changes
// nothing.
bool TGLTextureData::FillSurface(unsigned width, unsigned height, TColor32* pixels) {
  if (!pixels) return true;
  if (mSurface) {
    uint32_t rows = std::min(mHeight, uint32_t(height));
    uint32_t columns = std::min(mWidth, uint32_t(width));
    for (uint32_t y = 0; y < rows; ++y)
      std::copy(pixels + size_t(y) * width, pixels + size_t(y) * width + columns,
                mSurface.get() + size_t(y) * mInternalWidth);
    return true;
  }
  // The texture from CreateSurface is replaced by one of exactly width x height, without padding;
  // mInternalWidth and mInternalHeight keep their values.
  if (IsMipmapped()) {
    DeleteTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    mGLName = int32_t(name);
    Bind();
    SetSampling(kMinFilter, GL_LINEAR_MIPMAP_LINEAR);
    SetSampling(kMagFilter, GL_LINEAR);
    // Must be set before the upload, because it is the change of level 0 that makes OpenGL build
    // the smaller levels.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
  }
  // The buffer may be narrower or shorter than the texture; only what it
  // holds is uploaded.
  UploadLevel0(0, 0, int(std::min(mInternalWidth, uint32_t(width))), int(std::min(mInternalHeight, uint32_t(height))),
               pixels, int(width));
  return true;
}

// The rectangle must lie inside the texture, so callers clip first. The rowLength is the distance
// in pixels between rows of the source buffer, which lets a small rectangle be taken out of a
// wider image.
void TGLTextureData::UploadLevel0(int x, int y, int width, int height, const TColor32* pixels, int rowLength) const {
  if (mGLName < 0 || width <= 0 || height <= 0) return;
  Bind();
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  // Back to tightly packed rows, which the glTexImage2D call in FillSurface counts on.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Writes the whole of level 0, so the buffer needs mInternalWidth * mInternalHeight pixels, not
// just the image's.
bool TGLTextureData::ReadBack(TColor32* pixels) const {
  if (mGLName < 0) return false;
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  Bind();
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  return true;
}

// Gives direct access to the surface, or a copy of the texture that reaches OpenGL only through
// Unlock. The pitch counts pixels, not bytes, and is the internal width. The pointer stays owned
// by this object.
bool TGLTextureData::Lock(TColor32** pixels, unsigned* pitch) {
  if (!pixels || !pitch) return false;
  if (mSurface) {
    *pixels = mSurface.get();
    *pitch = mInternalWidth;
    return true;
  }
  if (mGLName < 0) return false;
  // Allocated once and kept for later locks; the read-back below refreshes its contents each time.
  if (!mLockBuffer) mLockBuffer.reset(new (std::nothrow) TColor32[size_t(mInternalWidth) * mInternalHeight]);
  if (!mLockBuffer) return false;
  sHost->BeforeDirectGL();
  glFinish();
  ReadBack(mLockBuffer.get());
  glFinish();
  *pixels = mLockBuffer.get();
  *pitch = mInternalWidth;
  return true;
}

void TGLTextureData::Unlock() {
  TColor32* pixels = mSurface ? mSurface.get() : mLockBuffer.get();
  if (!pixels) return;
  // Without the alpha flag the image area is forced opaque, whatever the caller wrote there; the
  // padding is left alone.
  if (!HasAlpha()) {
    for (uint32_t y = 0; y < mHeight && y < mInternalHeight; ++y)
      for (uint32_t x = 0; x < mWidth && x < mInternalWidth; ++x) pixels[size_t(y) * mInternalWidth + x].SetAlpha(255);
  }
  if (mSurface) return;
  sHost->BeforeDirectGL();
  glFinish();
  UploadLevel0(0, 0, int(mInternalWidth), int(mInternalHeight), pixels, int(mInternalWidth));
  glFinish();
}

void TGLTextureData::ProcessColor() {
  if (mColorKeyed) return;
  mColorKeyed = true;
  // Set before Unlock, which would otherwise make every keyed pixel of the image opaque again.
  mTextureFlags |= kTextureAlpha;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!Lock(&pixels, &pitch)) return;
  size_t count = size_t(pitch) * mInternalHeight;
  for (size_t i = 0; i < count; ++i) {
    // The mask drops alpha, so magenta matches at any opacity: 0xffff00ff becomes 0, while
    // 0x00fe00ff is kept and becomes 0xfffe00ff.
    if ((pixels[i] & 0x00ffffffu) == 0x00ff00ffu)
      pixels[i] = TColor32(0u);
    else
      pixels[i].SetAlpha(255);
  }
  Unlock();
}

void TGLTextureData::FillRect(int left, int top, int right, int bottom, const TColor& colour, bool avoidIn16Bit) {
  TColor c = colour;
  if (!HasAlpha()) c.a = 1;
  const TColor32 fill(c);
  TRect r = ClipTo(TRect(left, top, right, bottom), int(mInternalWidth), int(mInternalHeight));
  if (r.IsEmpty()) return;
  if (mSurface) {
    for (int y = r.top; y < r.bottom; ++y)
      std::fill(mSurface.get() + size_t(y) * mInternalWidth + r.left, mSurface.get() + size_t(y) * mInternalWidth + r.right,
                fill);
    return;
  }
  // One pixel for each place in the clipped rectangle: a fill of -10..20 by 5..15 is cut to 0..20
  // by 5..15 and needs 200.
  std::vector<TColor32> block(size_t(r.Width()) * r.Height(), fill);
  sHost->BeforeDirectGL();
  glFinish();
  UploadLevel0(r.left, r.top, r.Width(), r.Height(), block.data(), r.Width());
}

void TGLTextureData::Clear() {
  if (mSurface) {
    std::fill(mSurface.get(), mSurface.get() + size_t(mInternalWidth) * mInternalHeight, TColor32(0u));
    return;
  }
  // Without the alpha flag FillRect raises this colour to opaque black, whereas the surface above
  // is filled with zero words.
  FillRect(0, 0, int(mInternalWidth), int(mInternalHeight), TColor(0, 0, 0, 0), true);
}

// A null source means the whole image, and a null destination the current drawing target. The
// destination must be a TGLTextureData, as the cast does not check it.
void TGLTextureData::CopyPixels(int x, int y, const TRect* source, TTextureData* destination) {
  TRect area = source ? *source : TRect(0, 0, int(mWidth), int(mHeight));
  area = ClipTo(area, int(mInternalWidth), int(mInternalHeight));
  if (area.IsEmpty()) return;
  TGLTextureData* target = static_cast<TGLTextureData*>(destination);
  if (target && target->mSurface) return;  // copies into a software surface do nothing
  sHost->BeforeDirectGL();
  // Scissoring applies to copies onto the target only. Both guards come after BeforeDirectGL, so
  // the host draws its gathered work under its own state.
  TGLCapability scissor(GL_SCISSOR_TEST, !target);
  TGLCapability blend(GL_BLEND, false);
  if (mSurface) {
    target ? DrawSV(x, y, area, target) : DrawSFB(x, y, area);
  } else {
    target ? DrawVV(x, y, area, target) : Draw(x, y, &area, true);
  }
}

void TGLTextureData::Draw(int x, int y, const TRect* source, bool upright) {
  TRect area = source ? *source : TRect(0, 0, int(mWidth), int(mHeight));
  float w = float(area.Width()), h = float(area.Height());
  float dh = float(sHost->GetDisplayHeight());
  TVec2 corners[4];
  // With a display height of 600 and h of 100, the corners span 500 to 600, or 0 to 100 while a
  // render target is active. The last case swaps top and bottom.
  if (upright && sHost->IsRenderTargetActive()) {
    corners[0] = TVec2(0, 0), corners[1] = TVec2(w, 0), corners[2] = TVec2(w, h), corners[3] = TVec2(0, h);
  } else if (upright) {
    corners[0] = TVec2(0, dh - h), corners[1] = TVec2(w, dh - h), corners[2] = TVec2(w, dh), corners[3] = TVec2(0, dh);
  } else {
    corners[0] = TVec2(0, dh), corners[1] = TVec2(w, dh), corners[2] = TVec2(w, dh - h), corners[3] = TVec2(0, dh - h);
  }
  // Texture coordinates are fractions of the padded size: the right edge of an 800-wide image in
  // 1024 is 0.78125. The 1 avoids dividing by zero for an empty texture.
  float iw = float(mInternalWidth ? mInternalWidth : 1), ih = float(mInternalHeight ? mInternalHeight : 1);
  TVec2 uv[2] = {TVec2(area.left / iw, area.top / ih), TVec2(area.right / iw, area.bottom / ih)};
  TTransformedLitVert vertices[4];
  CreateVertsFromRect(TVec2(float(x), float(y)), vertices, corners, uv, TMat3(), 1.0f, TColor(1, 1, 1, 1));
  sHost->DrawTexturedQuad(this, vertices);
}

void TGLTextureData::DrawSFB(int x, int y, const TRect& source) {
  TRect viewport;
  viewport.Intersect(source, sHost->GetViewport());
  sHost->PushViewport(viewport);
  glRasterPos2i(x - source.left, y - source.top);
  // Rows in memory are mInternalWidth pixels apart, and the value is put back to 0 after drawing.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(mInternalWidth));
  glDrawPixels(GLsizei(mWidth), GLsizei(mHeight), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mSurface.get());
  sHost->PopViewport();
  glRasterPos2i(0, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void TGLTextureData::DrawSV(int x, int y, const TRect& source, TGLTextureData* destination) {
  TRect wanted(x, y, x + source.Width(), y + source.Height());
  TRect clipped = ClipTo(wanted, int(destination->mWidth), int(destination->mHeight));
  if (clipped.IsEmpty()) return;
  // SetSampling acts on the bound texture, so the destination is bound first. It keeps the nearest
  // filters after the copy.
  destination->Bind();
  destination->SetSampling(kMinFilter, GL_NEAREST);
  destination->SetSampling(kMagFilter, GL_NEAREST);
  // Skips the source pixels that clipping cut off: with x of -5 and source.left of 10,
  // clipped.left is 0 and reading starts at column 15.
  const TColor32* first = mSurface.get() + size_t(source.top + (clipped.top - y)) * mInternalWidth +
                          size_t(source.left + (clipped.left - x));
  destination->UploadLevel0(clipped.left, clipped.top, clipped.Width(), clipped.Height(), first, int(mInternalWidth));
}

void TGLTextureData::DrawVV(int x, int y, const TRect& source, TGLTextureData* destination) {
  // Read this texture back and upload the rectangle, clipped to the
  // destination's texture so that no upload falls outside it.
  std::vector<TColor32> pixels(size_t(mInternalWidth) * mInternalHeight);
  sHost->BeforeDirectGL();
  glFinish();
  if (!ReadBack(pixels.data())) return;
  TRect wanted(x, y, x + source.Width(), y + source.Height());
  // Clips to the padded size, so this path can also write the destination's padding, unlike
  // DrawSV, which stops at the image's edge.
  TRect clipped = ClipTo(wanted, int(destination->mInternalWidth), int(destination->mInternalHeight));
  if (clipped.IsEmpty()) return;
  const TColor32* first = pixels.data() + size_t(source.top + (clipped.top - y)) * mInternalWidth +
                          size_t(source.left + (clipped.left - x));
  destination->UploadLevel0(clipped.left, clipped.top, clipped.Width(), clipped.Height(), first, int(mInternalWidth));
}
