#pragma once
// Text taken apart by UTF-8 code point, so that a letter of a word game is
// one character on screen whatever its byte length (for ASCII text a code
// point is a byte). A malformed byte counts as one code point of its own.
#include <vector>

#include "core/base/str.h"

namespace codepoints {

// The code points of the text, each as its own bytes, in order.
std::vector<str> Split(const str& text);
str Join(const std::vector<str>& parts);

}  // namespace codepoints
