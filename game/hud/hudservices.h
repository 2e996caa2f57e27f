#pragma once
// What the HUD's sprites need of the game services, safe to call before the
// services exist or after they are gone (the frame then lasts 0 ms, sounds
// and texts fall back).
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"

class TAnimatedTexture;
class TSprite;
class TStringTable;
class TTexture;

namespace hud {

// The last frame's milliseconds: play time (0 while the game clock is
// frozen) or, with interface true, the frame's real length.
int FrameTime(bool interface = false);
// Plays an effect once; "mute" and an empty path are silent.
void PlaySound(const str& path);
// The string table's text of the id; "#####" when it has none.
str Text(const str& id);
// Whether the string table has a text for the id (nothing is logged).
bool HasText(const str& id);
// The text with its arguments %1% and %2% filled in, as values.
str Text(const str& id, const str& first, const str& second);
// Tests without a platform: the table Text reads (null: none).
void SetStringTableForTesting(TStringTable* strings);

// Whether the point, in the coordinates of the root of the sprite's tree,
// hits the sprite drawn under its ancestors; alpha -1 tests the drawn
// rectangle only.
bool HitsInTree(TSprite& sprite, const TPoint& point, int alpha);
// A texture or an animation by name; empty (the engine has logged it) when
// it cannot be loaded.
std::shared_ptr<TTexture> LoadTexture(const str& name);
std::shared_ptr<TAnimatedTexture> LoadAnimation(const str& name);

}  // namespace hud
