#include "game/hidden/hiddenfeedback.h"

#include <cstdint>

int HiddenFeedback::ClassId() { return int(reinterpret_cast<intptr_t>(&HiddenFeedback::ClassId) & 0x7fffffff); }
