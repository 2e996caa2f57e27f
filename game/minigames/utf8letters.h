#pragma once
// Words as the word games see them: a sequence of letters, each one UTF-8
// code point (one byte for ASCII, so ASCII words count and reverse as
// bytes). A sequence cut short at the end of the text counts as one letter
// of the bytes that are left.
#include <vector>

#include "core/base/str.h"

namespace utf8letters {

std::vector<str> Split(const str& word);
int Count(const str& word);
// The letters in reverse order, each letter's bytes kept in order.
str Reverse(const str& word);
// ASCII letters in lower case; other letters stay as they are.
str Lower(const str& word);

}  // namespace utf8letters
