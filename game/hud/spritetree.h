#pragma once
// Placement and hit tests of sprites inside a sprite tree. Points are in the
// coordinates of the tree's root (the screen for a view's sprite root), so
// the placement of every ancestor is applied.
#include "core/base/rect.h"
#include "core/base/vec.h"
#include "core/render/drawspec.h"

class TSprite;

namespace hud {

void SetSpritePosition(TSprite& sprite, float x, float y);
TVec2 GetSpritePosition(const TSprite& sprite);
// The draw spec the sprite's parent draws it with; the identity at the root.
TDrawSpec ParentSpec(const TSprite& sprite);
// The draw spec the sprite itself draws with.
TDrawSpec TreeSpec(const TSprite& sprite);
// TSprite::HitTest over the whole subtree, drawn under the sprite's
// ancestors; alpha -1 tests the drawn rectangle only.
bool HitsSprite(TSprite& sprite, const TPoint& point, int alpha);

}  // namespace hud
