/*
 * Shows one texture at a scale, with optional fading, mirroring and a quarter turn, and keeps the
 * window's size in step with it. Init reads the style, loads the texture and hands it to
 * SetTexture, which sizes the window; Draw later works from the stored fields alone. Changes to
 * those fields through the setters end by invalidating the screen.
 */
#include "core/ui/imagewindow.h"

#include "core/base/platformservices.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(TImage)

namespace {

void Invalidate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

// Adds a half and cuts off the fraction, so 100.4 gives 100 and 100.5 gives 101. Meant for sizes
// of zero or more.
unsigned RoundToPixels(float value) { return unsigned(value + 0.5f); }

}  // namespace

TImage::TImage(bool cacheable) {
  if (cacheable) RawSetFlags(GetFlags() | kWindowCacheable);
  SetFlags(GetFlags() | kWindowOpaque);
}

TImage::~TImage() = default;

// Needs a texture, which both callers check first. The sides swap for a rotated image: 200 by 100
// at scale 1.5 makes a window 150 wide and 300 high.
void TImage::SizeToTexture() {
  const float w = float(mTexture->GetWidth()) * mScale;
  const float h = float(mTexture->GetHeight()) * mScale;
  if (mRotate)
    SetWindowSize(RoundToPixels(h), RoundToPixels(w));
  else
    SetWindowSize(RoundToPixels(w), RoundToPixels(h));
}

void TImage::SetTexture(std::shared_ptr<TTexture> texture, float scale) {
  mTexture = std::move(texture);
  mScale = scale;
  if (mTexture) SizeToTexture();
  Invalidate();
}

void TImage::SetAlpha(float alpha) {
  mAlpha = alpha;
  // All three conditions count, so a call made before a texture is set clears the opaque flag even
  // at alpha 1.
  const bool opaque = alpha == 1.0f && mTexture && !mTexture->HasAlpha();
  SetFlags(opaque ? GetFlags() | kWindowOpaque : GetFlags() & ~unsigned(kWindowOpaque));
  Invalidate();
}

void TImage::SetDrawFlags(unsigned flags) {
  mDrawFlags = flags;
  Invalidate();
}

void TImage::SetRotate(bool rotate) {
  if (rotate == mRotate) return;
  mRotate = rotate;
  if (mTexture) SizeToTexture();
  Invalidate();
}

void TImage::Init(TWindowStyle& style) {
  const str image = style.GetString("image", "");
  const str mask = style.GetString("mask", "");
  float scale = style.GetFloat("scale", 1);
  const bool alpha = style.GetBool("alpha", false);
  const bool mipmap = style.GetBool("mipmap", false);
  if (style.GetBool("hflip", false)) mDrawFlags |= kDrawMirrorX;
  if (style.GetBool("vflip", false)) mDrawFlags |= kDrawMirrorY;
  mRotate = style.GetBool("rotate", false);

  unsigned flags = 0;
  if (alpha) {
    flags |= TTexture::kAlpha;
    // The constructor marked the image opaque and SetTexture leaves that flag alone, so it has to
    // be cleared here.
    SetFlags(GetFlags() & ~unsigned(kWindowOpaque));
  }
  if (mipmap) flags |= TTexture::kMipmap;

  std::shared_ptr<TTexture> texture;
  // A mask is used only together with an image; a mask alone loads nothing.
  if (image.length() && mask.length())
    texture = TTexture::GetMerged(image, mask, flags);
  else if (image.length())
    texture = TTexture::Get(image, flags);

  // Any scale other than 1 in the style wins over "autoscale".
  if (texture && scale == 1.0f && style.GetBool("autoscale", false)) {
    unsigned displayW = 0, displayH = 0;
    bool fullscreen = false;
    if (TPlatformServices* platform = TPlatformServices::Current()) {
      platform->GetDisplay(&displayW, &displayH, &fullscreen);
      scale = AutoScale(displayW, displayH, texture->GetWidth(), texture->GetHeight());
    }
  }
  SetTexture(texture, scale);
  TWindow::Init(style);
}

float TImage::AutoScale(unsigned displayW, unsigned displayH, int w, int h) {
  // On an 800 by 600 display a 400 by 300 image gets 600 / 300 = 2. For 1600 by 1200 the height
  // ratio is 0.5, which does not enlarge, so the width decides: 800 / 1600 = 0.5.
  if (h != 0 && float(displayH) / float(h) > 1.0f) return float(displayH) / float(h);
  if (w != 0) return float(displayW) / float(w);
  return 1.0f;
}

void TImage::Draw() {
  if (!mTexture) return;
  TRenderer* renderer = TRenderer::GetInstance();
  // End2d is called only when this Begin2d returned true, so the two stay paired.
  const bool began = renderer->Begin2d();
  TDrawSpec spec(TVec2(0, 0), mAlpha, mScale, 0);
  spec.mFlags = mDrawFlags | kDrawAtOffset;
  // The angle is a quarter turn in radians, matching the swapped sides in SizeToTexture.
  if (mRotate) {
    spec.mOffset = TVec2(0, float(mTexture->GetHeight()));
    spec.mMatrix.Rotate(1.5707964f);
  }
  mTexture->DrawSprite(spec);
  if (began) renderer->End2d();
}
