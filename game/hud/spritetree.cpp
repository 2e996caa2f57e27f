/*
 * Places sprites and combines their draw specs up the parent chain, so a point in root coordinates
 * can be tested against a nested sprite.
 */
#include "game/hud/spritetree.h"

#include "core/render/sprite.h"

namespace hud {

// Writes the translation alone; scale and rotation stay.
void SetSpritePosition(TSprite& sprite, float x, float y) {
  sprite.mSpec.mMatrix[2].x = x;
  sprite.mSpec.mMatrix[2].y = y;
}

TVec2 GetSpritePosition(const TSprite& sprite) {
  return TVec2(sprite.mSpec.mMatrix[2].x, sprite.mSpec.mMatrix[2].y);
}

// Recurses with TreeSpec until a sprite without a parent yields a default spec.
TDrawSpec ParentSpec(const TSprite& sprite) {
  const TSprite* parent = sprite.GetParent();
  return parent ? TreeSpec(*parent) : TDrawSpec();
}

TDrawSpec TreeSpec(const TSprite& sprite) { return sprite.mSpec.Combine(ParentSpec(sprite)); }

bool HitsSprite(TSprite& sprite, const TPoint& point, int alpha) {
  return sprite.HitTest(point, ParentSpec(sprite), alpha, -1);
}

}  // namespace hud
