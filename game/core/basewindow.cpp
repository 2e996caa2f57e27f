#include "game/core/basewindow.h"

VODAD_IMPLEMENT_WINDOW(BaseWindow)
