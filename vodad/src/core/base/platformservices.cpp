/*
 * Holds one process-wide pointer to the current services, borrowed and never deleted here.
 */
#include "core/base/platformservices.h"

namespace {
TPlatformServices* sCurrent = nullptr;
}

TPlatformServices* TPlatformServices::Current() { return sCurrent; }
void TPlatformServices::SetCurrent(TPlatformServices* services) { sCurrent = services; }
