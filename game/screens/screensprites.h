#pragma once
// The text sprites and placement the score screens build their sprite trees
// with. Positions are in the coordinates of the tree's root, which the
// screens draw at the screen's origin.
#include <memory>

#include "core/base/color.h"
#include "core/base/str.h"

class TSprite;
class TTextSprite;

namespace screens {

struct TextBox {
  unsigned width;
  unsigned height;
  // TTextSprite flags: 4 left, 5 centred, 6 right, each centred vertically.
  unsigned flags;
  const char* font;
  unsigned lineHeight;
  TColor colour;
  int layer;
};

// A text sprite of that box at (x, y) with the text, added to parent.
std::shared_ptr<TTextSprite> AddText(TSprite& parent, const TextBox& box, float x, float y, const str& text);
// Draws a view's root sprite at the screen's origin, its whole tree.
void DrawRoot(TSprite& root);

}  // namespace screens
