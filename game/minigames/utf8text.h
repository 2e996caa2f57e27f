#pragma once
// Text as the word games see it: a sequence of letters, each one UTF-8 code
// point, so that a letter is one character on screen whatever its byte
// length (for ASCII text a letter is a byte, as before). A malformed byte,
// or a sequence cut short, is a letter of one byte of its own, so a walk
// through any text always ends.
#include <vector>

#include "core/base/str.h"

namespace utf8text {

// The bytes of the letter that starts at pos (1 for a malformed one); 0 at
// or past the end.
unsigned CodePointBytes(const str& text, unsigned pos);
// The number of letters in the text.
int Count(const str& text);
// The letters of the text, each as its own bytes, in order.
std::vector<str> Split(const str& text);
str Join(const std::vector<str>& letters);
// The letters in reverse order, each letter's bytes kept in order.
str Reverse(const str& text);
// ASCII letters in lower case; other letters stay as they are.
str Lower(const str& text);

}  // namespace utf8text
