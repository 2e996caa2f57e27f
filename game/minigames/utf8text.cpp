/*
 * Cuts text into UTF-8 letters for the word games. CodePointBytes sets every letter boundary, and
 * Count and Split walk with it until it returns 0, which happens only at the end of the text.
 */
#include "game/minigames/utf8text.h"

namespace utf8text {

namespace {

// The byte length of the sequence a lead byte starts; 1 for a stray byte
// (a continuation, an overlong lead or one past the last code point).
unsigned SequenceLength(unsigned char lead) {
  // 0xC1 lies below 0xC2 and 0xF5 lies above 0xEF, so both fall through to a length of 1.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

unsigned CodePointBytes(const str& text, unsigned pos) {
  const unsigned length = text.length();
  if (pos >= length) return 0;
  const char* bytes = text.c_str();
  const unsigned count = SequenceLength(static_cast<unsigned char>(bytes[pos]));
  // If the text ends in 0xE2 0x82, the lead asks for three bytes but two are left. The lead then
  // becomes a letter alone, and the next step takes 0x82 as another.
  if (pos + count > length) return 1;
  for (unsigned i = 1; i < count; ++i)
    if (!IsContinuation(static_cast<unsigned char>(bytes[pos + i]))) return 1;
  return count;
}

int Count(const str& text) {
  int count = 0;
  for (unsigned pos = 0, step; (step = CodePointBytes(text, pos)) > 0; pos += step) ++count;
  return count;
}

std::vector<str> Split(const str& text) {
  std::vector<str> letters;
  for (unsigned pos = 0, step; (step = CodePointBytes(text, pos)) > 0; pos += step)
    letters.push_back(text.substr(pos, step));
  return letters;
}

str Join(const std::vector<str>& letters) {
  str joined;
  for (const str& letter : letters) joined += letter;
  return joined;
}

str Reverse(const str& text) {
  std::vector<str> letters = Split(text);
  str reversed;
  for (auto it = letters.rbegin(); it != letters.rend(); ++it) reversed += *it;
  return reversed;
}

str Lower(const str& text) {
  str lower = text;
  lower.downcase();
  return lower;
}

}  // namespace utf8text
