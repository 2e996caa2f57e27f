#pragma once
// Stepping through UTF-8 text a code point at a time, for games that type,
// count or cut text by character: ASCII text steps byte by byte as before.
// A malformed lead or a sequence cut short by the end steps one byte, so a
// walk always ends.
#include "core/base/str.h"

namespace utf8steps {

// The bytes of the code point that starts at pos (1 for a malformed one);
// 0 at or past the end.
unsigned CodePointBytes(const str& text, unsigned pos);
// The number of code points in the text.
int CountCodePoints(const str& text);

}  // namespace utf8steps
