/*
 * Expands the window macro that belongs to the abstract mini-game view class.
 */
#include "game/core/minigameview.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(MiniGameView)
