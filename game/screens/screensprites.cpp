/*
 * Creates positioned text sprites for the screens' trees and draws a whole tree inside one 2D
 * block.
 */
#include "game/screens/screensprites.h"

#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/text/textsprite.h"
#include "game/hud/spritetree.h"

namespace screens {

std::shared_ptr<TTextSprite> AddText(TSprite& parent, const TextBox& box, float x, float y, const str& text) {
  std::shared_ptr<TTextSprite> sprite =
      TTextSprite::Create(box.width, box.height, box.flags, box.font, box.lineHeight, box.colour, box.layer);
  // Callers store the result unchecked, so they must test it for null before use.
  if (!sprite) return sprite;
  hud::SetSpritePosition(*sprite, x, y);
  sprite->SetText(text);
  parent.AddChild(sprite);
  return sprite;
}

void DrawRoot(TSprite& root) {
  // Lives until the function returns, so it spans the whole draw.
  TBegin2d block;
  root.Draw(TDrawSpec(), -1);
}

}  // namespace screens
