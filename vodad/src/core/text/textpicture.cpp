/*
 * Turns recorded glyph spans into one texture of stacked layers and draws that texture as quads in
 * place of the spans. The calls fit together in this order: CanDraw, then DrawIfCurrent with the
 * key of the coming draw, then ShouldBuild, and on true BuildAndDraw with the recorded spans.
 * mHasPicture and mFailed say whether mKey has a usable picture or could not get one, while
 * mLastKey separately holds the key of an earlier draw. The on/off switch and the build counter
 * are shared by all texts.
 */
#include "core/text/textpicture.h"

#include <algorithm>
#include <cmath>

#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/texturedata.h"

namespace {

bool sEnabled = true;
unsigned long sBuilds = 0;

// The pixel a span coordinate falls in (the span's biases are below one).
int PixelOf(float v) { return int(std::floor(v)); }

// Exact, with no tolerance, since even a small move can put a span on other pixels. A NaN does not
// equal itself, so a key that holds one never matches and its text stays with spans.
bool SameFloat(float a, float b) { return a == b; }

}  // namespace

// Every field of the key takes part. A new field must be compared here too, or a picture made
// under its old value would still be drawn.
bool TTextPictureKey::operator==(const TTextPictureKey& o) const {
  return mRasteriser == o.mRasteriser && mLayout == o.mLayout && SameFloat(mX, o.mX) && SameFloat(mY, o.mY) &&
         mLimit == o.mLimit && SameFloat(mScale, o.mScale) && mGap == o.mGap && SameFloat(mAlpha, o.mAlpha) &&
         SameFloat(mScroll, o.mScroll) && SameFloat(mCos, o.mCos) && SameFloat(mSin, o.mSin) &&
         mCentreX == o.mCentreX && mCentreY == o.mCentreY && mViewportScaling == o.mViewportScaling &&
         SameFloat(mViewportScale, o.mViewportScale) && mSpriteRender == o.mSpriteRender && mRollover == o.mRollover;
}

bool TTextPicture::CanDraw() {
  if (!sEnabled || !TRenderer::HasInstance()) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer->In2d() || renderer->InRenderTarget()) return false;
  switch (renderer->GetBlendMode()) {
    case TRenderer::kBlendNormal:
    case TRenderer::kBlendAdditiveAlpha:
    case TRenderer::kBlendSubtractive:
      return true;
    default:
      return false;
  }
}

void TTextPicture::SetEnabled(bool on) { sEnabled = on; }
bool TTextPicture::IsEnabled() { return sEnabled; }
unsigned long TTextPicture::GetBuildCount() { return sBuilds; }

bool TTextPicture::DrawIfCurrent(const TTextPictureKey& key) const {
  if (!mHasPicture || key != mKey) return false;
  Draw();
  return true;
}

bool TTextPicture::ShouldBuild(const TTextPictureKey& key) {
  // A key that already failed is refused before anything is remembered, so a hopeless build is not
  // repeated on each frame.
  if (mFailed && key == mKey) return false;
  const bool still = mHasLastKey && key == mLastKey;
  mLastKey = key;
  mHasLastKey = true;
  return still;
}

// mLastKey survives, so a text drawn next with that key can be built at once. Resetting mFailed
// also gives a refused key another try.
void TTextPicture::Clear() {
  mHasPicture = mFailed = false;
  mTexture.reset();
  mLayers = 0;
  mBounds = TRect();
}

bool TTextPicture::BuildAndDraw(const TTextPictureKey& key, const std::vector<TGlyphSpan>& spans) {
  mHasPicture = false;
  mKey = key;
  // Counts as failed until the end: an early return then leaves the key marked for ShouldBuild,
  // and mHasPicture false keeps DrawIfCurrent from showing the old texture.
  mFailed = true;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const TGlyphSpan& span : spans) {
    // A span covers the columns from x0 up to but not including x1 on one row: 3.2 to 7.9 gives
    // pixels 3 to 6. One that starts and ends in the same column is empty and must not widen the
    // bounds.
    const int x0 = PixelOf(span.x0), x1 = PixelOf(span.x1), y = PixelOf(span.y);
    if (x1 <= x0) continue;
    left = any ? std::min(left, x0) : x0;
    right = any ? std::max(right, x1) : x1;
    top = any ? std::min(top, y) : y;
    bottom = any ? std::max(bottom, y + 1) : y + 1;
    any = true;
  }
  // Without any covered pixel both sides are 0 and no layer is made, yet the build succeeds: the
  // empty picture is kept and Draw returns at once.
  const int width = right - left, height = bottom - top;
  if (width > kMaxSide || height > kMaxSide) return false;

  // Layer k holds, for each pixel, the k-th span that covers it.
  std::vector<unsigned char> depth(size_t(width) * size_t(height), 0);
  std::vector<std::vector<TColor32>> layers;
  for (const TGlyphSpan& span : spans) {
    const int x0 = PixelOf(span.x0), x1 = PixelOf(span.x1), y = PixelOf(span.y);
    const size_t row = size_t(y - top) * size_t(width);
    for (int x = x0; x < x1; ++x) {
      const size_t at = row + size_t(x - left);
      // The count before this span is its layer, from 0: the third span over a pixel goes to layer
      // 2. The limit is checked long before the byte could wrap.
      const unsigned layer = depth[at]++;
      if (layer >= kMaxLayers) return false;
      // Counts rise one at a time, so a new layer is at most one past the last and a single append
      // is enough.
      if (layer == layers.size()) layers.emplace_back(depth.size(), TColor32(0u));
      layers[layer][at] = span.colour;
    }
  }
  const int count = int(layers.size());
  // The layers lie below one another in the texture, so their summed height is limited too: 5
  // layers of 1000 rows make 5000, above 4096.
  if (count * height > kMaxSide) return false;

  if (count > 0) {
    std::vector<TColor32> pixels;
    pixels.reserve(depth.size() * size_t(count));
    for (const std::vector<TColor32>& layer : layers) pixels.insert(pixels.end(), layer.begin(), layer.end());
    int internalWidth = 0, internalHeight = 0;
    if (mTexture) mTexture->GetInternalSize(&internalWidth, &internalHeight);
    // A texture large enough is filled again; what lies outside the new
    // layers is never sampled.
    if (!mTexture || internalWidth < width || internalHeight < height * count)
      mTexture = TTexture::Create(unsigned(width), unsigned(height * count), true);
    if (!mTexture || !mTexture->GetTextureData() || mTexture->GetTextureData()->IsSoftwareSurface()) {
      mTexture.reset();
      return false;
    }
    mTexture->GetTextureData()->FillSurface(unsigned(width), unsigned(height * count), pixels.data());
  } else {
    mTexture.reset();
  }
  // Set once nothing can fail any more, and before Draw, which reads the bounds and the layer
  // count.
  mBounds = TRect(left, top, right, bottom);
  mLayers = count;
  mHasPicture = true;
  mFailed = false;
  ++sBuilds;
  Draw();
  return true;
}

void TTextPicture::Draw() const {
  if (mLayers == 0 || !mTexture) return;
  int internalWidth = 1, internalHeight = 1;
  mTexture->GetInternalSize(&internalWidth, &internalHeight);
  const float iw = float(std::max(internalWidth, 1)), ih = float(std::max(internalHeight, 1));
  const float x0 = float(mBounds.left), x1 = float(mBounds.right);
  const float y0 = float(mBounds.top), y1 = float(mBounds.bottom);
  // Divided by the internal size because the texture may be larger than the picture: 100 pixels in
  // a texture 128 wide end at 0.78125.
  const float u1 = float(mBounds.Width()) / iw;
  const int height = mBounds.Height();
  std::vector<TPreScaledTransformedLitVert> vertices(size_t(mLayers) * 6);
  for (int layer = 0; layer < mLayers; ++layer) {
    // With 20 rows a layer in a texture 64 high, layer 1 runs from 20 / 64 = 0.3125 to 40 / 64 =
    // 0.625.
    const float v0 = float(layer * height) / ih, v1 = float((layer + 1) * height) / ih;
    const float corners[4][4] = {{x0, y0, 0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, 0, v1}};
    // Two triangles of the quad, the layers in their order.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
      TPreScaledTransformedLitVert& v = vertices[size_t(layer) * 6 + size_t(i)];
      const float* c = corners[order[i]];
      v.mPosition = TVec3(c[0], c[1], 0.1f);
      v.mW = 0.5f;
      v.mDiffuse = TColor32(255, 255, 255, 255);
      v.mSpecular = TColor32(0u);
      v.mUV = TVec2(c[2], c[3]);
    }
  }
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetTexture(mTexture);
  renderer->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(vertices.data(), unsigned(vertices.size())));
  // Spans leave no texture bound; neither does the picture.
  renderer->SetTexture(nullptr);
}
