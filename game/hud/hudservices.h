#pragma once
// What the HUD's sprites need of the game services, safe to call before the
// services exist or after they are gone (the frame then lasts 0 ms, sounds
// and texts fall back).
#include "core/base/str.h"

namespace hud {

// The last frame's milliseconds: play time (0 while the game clock is
// frozen) or, with interface true, the frame's real length.
int FrameTime(bool interface = false);
// Plays an effect once; "mute" and an empty path are silent.
void PlaySound(const str& path);
// The string table's text of the id; "#####" when it has none.
str Text(const str& id);

}  // namespace hud
