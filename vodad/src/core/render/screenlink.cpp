/*
 * Holds the installed screen link as a plain pointer, not owned.
 */
#include "core/render/screenlink.h"

namespace {
TScreenLink* sCurrent = nullptr;
}

TScreenLink* TScreenLink::Current() { return sCurrent; }
void TScreenLink::SetCurrent(TScreenLink* link) { sCurrent = link; }
