/*
 * Draws a sprite's rectangle as an opaque black quad, using the texture for its size but not for
 * its pixels.
 */
#include "game/core/blackfillsprite.h"

#include "core/render/renderer.h"
#include "core/render/vertex.h"

int TBlackFillSprite::ClassId() {
  // A sprite class has no factory: its id is this function's address.
  return int(reinterpret_cast<intptr_t>(&TBlackFillSprite::ClassId) & 0x7fffffff);
}

std::shared_ptr<TBlackFillSprite> TBlackFillSprite::Create(int layer, std::shared_ptr<TTexture> texture) {
  auto bar = std::make_shared<TBlackFillSprite>(layer);
  if (texture) bar->SetTexture(std::move(texture));
  return bar;
}

void TBlackFillSprite::Draw(const TDrawSpec& parent, int) {
  if (!IsVisible() || !TRenderer::HasInstance()) return;
  TRect rect = GetRect(parent, 0);
  // Without its texture the bar has no size.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  TColor32 black(0, 0, 0, 255);
  TTransformedLitVert corners[4];
  // The corners run round the rectangle from the top left, as a triangle fan needs; a crossed
  // order would not fill it.
  const float x[4] = {float(rect.left), float(rect.right), float(rect.right), float(rect.left)};
  const float y[4] = {float(rect.top), float(rect.top), float(rect.bottom), float(rect.bottom)};
  for (int i = 0; i < 4; ++i) {
    corners[i].mPosition = TVec3(x[i], y[i], 0.1f);
    corners[i].mW = 0.5f;
    corners[i].mDiffuse = black;
    corners[i].mSpecular = black;
  }
  TRenderer* renderer = TRenderer::GetInstance();
  // Clears the texture left by an earlier draw, which would otherwise be applied to the bar.
  renderer->SetTexture(nullptr);
  renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(corners, 4));
}
