/*
 * Returns a string literal, which callers must not free.
 */
#include "core/base/version.h"

namespace vodad {
const char* ApplicationVersion() { return "1.0.0"; }
}  // namespace vodad
