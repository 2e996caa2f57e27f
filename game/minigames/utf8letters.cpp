/*
 * Cuts words into letters by the lengths that TTextEdit::CharLength gives for their lead bytes.
 * Count and Reverse both build on Split, so they agree on where a letter ends.
 */
#include "game/minigames/utf8letters.h"

#include <algorithm>

#include "core/ui/texteditwindow.h"

namespace utf8letters {

std::vector<str> Split(const str& word) {
  std::vector<str> letters;
  const int length = int(word.length());
  for (int at = 0; at < length;) {
    // The inner min keeps a cut-off sequence inside the word, and the outer max moves at least one
    // byte so that the loop ends.
    const int bytes = std::max(1, std::min(TTextEdit::CharLength(static_cast<unsigned char>(word[unsigned(at)])),
                                           length - at));
    letters.push_back(word.substr(unsigned(at), bytes));
    at += bytes;
  }
  return letters;
}

int Count(const str& word) { return int(Split(word).size()); }

str Reverse(const str& word) {
  std::vector<str> letters = Split(word);
  str reversed;
  for (auto it = letters.rbegin(); it != letters.rend(); ++it) reversed += *it;
  return reversed;
}

str Lower(const str& word) {
  str lower = word;
  lower.downcase();
  return lower;
}

}  // namespace utf8letters
