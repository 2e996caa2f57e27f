/*
 * Reads the markup of text objects: tags change a TTextState, which layout copies into each run,
 * and characters are decoded one at a time. ParseTag normalises a tag into a local buffer, matches
 * its name by prefix, updates the state and reports line breaks, cursors, tabs and alignment
 * changes to its caller. Fonts and alignments nest on fixed-size stacks, while bold, italic,
 * underline, link and outline are single values that a closing tag simply clears. EscapeTextMarkup
 * is the counterpart of DecodeTextChar, which drops the backslashes it adds.
 */
#include "core/text/textmarkup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Numbers of tags are bounded so that sizes, pads and tab stops stay far from
// integer overflow in the layout, whatever a text asks for.
const long kMaxTagNumber = 1L << 16;

// Text that is no number gives 0, and 70000 gives 65536.
int ParseNumber(const char* value) {
  long v = std::strtol(value, nullptr, 10);
  return int(std::max(-kMaxTagNumber, std::min(kMaxTagNumber, v)));
}

float Channel(unsigned long value, int shift) { return float((value >> shift) & 0xFF) / 255.0f; }

// Hexadecimal RRGGBB (alpha 1), or RRGGBBAA when allowAlpha and the value,
// a "#" counted, is exactly 8 characters long.
TColor ParseColour(const char* value, bool allowAlpha) {
  size_t length = std::strlen(value);
  const char* digits = value[0] == '#' ? value + 1 : value;
  unsigned long v = std::strtoul(digits, nullptr, 16);
  // FF000080 gives full red with alpha 128/255.
  if (allowAlpha && length == 8) return TColor(Channel(v, 24), Channel(v, 16), Channel(v, 8), Channel(v, 0));
  return TColor(Channel(v, 16), Channel(v, 8), Channel(v, 0), 1.0f);
}

// Copies the tag into out in its normalised form and returns the bytes read.
int NormaliseTag(const char* text, char* out) {
  int read = 0, kept = 0;
  bool inQuotes = false, keepCase = false;
  while (text[read] != '\0' && kept < TTextState::kMaxTagLength) {
    char c = text[read++];
    if (c == '>') break;
    if (c == ' ') {
      keepCase = false;
      if (!inQuotes) continue;
    } else if (c == '"' || c == '\'') {
      inQuotes = !inQuotes;
    } else if (c == '=') {
      keepCase = true;
    }
    out[kept++] = keepCase ? c : char(std::tolower(static_cast<unsigned char>(c)));
  }
  out[kept] = '\0';
  return read;
}

int Utf8Length(unsigned char first) {
  if (first >= 0xF0) return 4;
  if (first >= 0xE0) return 3;
  if (first >= 0xC0) return 2;
  // A stray continuation byte counts as a character of its own, so decoding still moves on.
  return 1;
}

}  // namespace

TTextState::TTextState() { Reset(str(), 16, TColor()); }

void TTextState::Reset(str fontName, int size, const TColor& colour) {
  mFontDepth = 0;
  mFonts[0].mName = fontName;
  mFonts[0].mSize = size;
  mFonts[0].mColor = colour;
  mBold = mItalic = mUnderline = false;
  mAlignDepth = 0;
  // -1 at the bottom of the stack means no tag has chosen an alignment, and the text's flags
  // decide.
  mAlign[0] = -1;
  mLinkId = str();
  mLinkColor = TColor();
  mOutlineSize = 0.0f;
  mOutlineColor = TColor();
}

const TTextFontEntry& TTextState::CurrentFont() const {
  // The depth may run past the stack; the last stored entry then stays in force.
  return mFonts[mFontDepth < kStackSize ? mFontDepth : kStackSize - 1];
}

int TTextState::CurrentAlign() const { return mAlign[mAlignDepth < kStackSize ? mAlignDepth : kStackSize - 1]; }

bool TTextState::GetAttribute(const char* tag, const char* name, char* out) {
  // Normalising has joined the tag's name and attributes, so the name is searched for anywhere in
  // the tag. The value must be quoted; on failure out is left untouched.
  const char* at = std::strstr(tag, name);
  if (at == nullptr) return false;
  at += std::strlen(name);
  const char* open = std::strchr(at, '"');
  if (open == nullptr) open = std::strchr(at, '\'');
  if (open == nullptr) return false;
  const char* close = std::strchr(open + 1, '"');
  if (close == nullptr) close = std::strchr(open + 1, '\'');
  if (close == nullptr) return false;
  size_t length = size_t(close - open - 1);
  std::memcpy(out, open + 1, length);
  out[length] = '\0';
  return true;
}

void TTextState::PushFont(const char* tag) {
  // Starts from the entry in force, so attributes the tag leaves out keep the outer font's values.
  TTextFontEntry entry = CurrentFont();
  ++mFontDepth;
  // The depth is counted even when nothing is stored, so that each closing tag still undoes its
  // own opening tag.
  if (mFontDepth >= kStackSize) return;
  char value[kAttributeBufferSize];
  if (GetAttribute(tag, "size", value)) entry.mSize = std::max(0, ParseNumber(value));
  if (GetAttribute(tag, "color", value)) entry.mColor = ParseColour(value, true);
  if (GetAttribute(tag, "face", value)) entry.mName = value;
  mFonts[mFontDepth] = entry;
}

void TTextState::PushAlign(int align) {
  ++mAlignDepth;
  if (mAlignDepth < kStackSize) mAlign[mAlignDepth] = align;
}

void TTextState::PopAlign() {
  if (mAlignDepth > 0) --mAlignDepth;
}

bool TTextState::ParseTag(const char* text, int* consumed, bool* lineBreak, int* pad, bool* cursor,
                          bool* alignChanged, int* tab) {
  *tab = 0;
  // Without a '>' anywhere ahead, the '<' is plain text and nothing is consumed. Apart from tab,
  // the flags and pad are written only when a tag sets them, so the caller must initialise them.
  if (text[0] != '<' || std::strchr(text, '>') == nullptr) return false;
  char tag[kAttributeBufferSize];
  *consumed = NormaliseTag(text, tag);
  const char* name = tag + 1;
  char value[kAttributeBufferSize];
  static const struct {
    const char* name;
    int align;  // pushed, or -1 to pop
  } kAlignTags[] = {{"center", 1}, {"/center", -1}, {"left", 0}, {"/left", -1}, {"right", 2}, {"/right", -1}};

  // Has to come before the test for "b", which would otherwise take a line break for bold.
  if (StartsWith(name, "br")) {
    *lineBreak = true;
    if (GetAttribute(tag, "pad", value)) *pad = ParseNumber(value);
  } else if (StartsWith(name, "/p")) {
    *lineBreak = true;
  } else if (StartsWith(name, "a")) {
    if (GetAttribute(tag, "id", value)) mLinkId = value;
    // A link without a colour takes the colour of the font in force at this tag; a font tag inside
    // the link does not change it.
    mLinkColor = GetAttribute(tag, "color", value) ? ParseColour(value, false) : CurrentFont().mColor;
  } else if (StartsWith(name, "/a")) {
    mLinkId = str();
    mLinkColor = CurrentFont().mColor;
  } else if (StartsWith(name, "b")) {
    mBold = true;
  } else if (StartsWith(name, "/b")) {
    mBold = false;
  } else if (StartsWith(name, "i")) {
    mItalic = true;
  } else if (StartsWith(name, "/i")) {
    mItalic = false;
  } else if (StartsWith(name, "u")) {
    mUnderline = true;
  } else if (StartsWith(name, "/u")) {
    mUnderline = false;
  } else if (StartsWith(name, "cursor")) {
    *cursor = true;
  } else {
    for (const auto& align : kAlignTags) {
      if (!StartsWith(name, align.name)) continue;
      // A closing tag pops the top entry whatever its name, and counts as an alignment change even
      // when the stack is empty.
      if (align.align < 0) PopAlign();
      else PushAlign(align.align);
      *alignChanged = true;
      return true;
    }
    if (StartsWith(name, "font")) {
      PushFont(tag);
    } else if (StartsWith(name, "/font")) {
      if (mFontDepth > 0) --mFontDepth;
    } else if (StartsWith(name, "outline")) {
      if (GetAttribute(tag, "color", value)) mOutlineColor = ParseColour(value, false);
      // An outline without a size is 2 wide; one without a colour keeps the colour already set.
      mOutlineSize = GetAttribute(tag, "size", value) ? float(ParseNumber(value)) : 2.0f;
    } else if (StartsWith(name, "/outline")) {
      mOutlineSize = 0.0f;
      mOutlineColor = TColor();
    } else if (StartsWith(name, "tab")) {
      // Pixels to quarter pixels: position 50 becomes 200.
      if (GetAttribute(tag, "pos", value)) *tab = 4 * ParseNumber(value);
    }
  }
  // Unknown tags are consumed too, so they vanish from the text instead of showing up in it.
  return true;
}

// Needs pos below length and returns the index after the character. A backslash makes the next
// character literal; as the last byte of the text it gives code 0.
int DecodeTextChar(const char* text, int length, int pos, unsigned* code) {
  if (text[pos] == '\\') {
    ++pos;
    if (pos >= length) {
      *code = 0;
      return pos;
    }
  }
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  int bytes = Utf8Length(s[pos]);
  // A sequence cut off by the end of the text is decoded from the bytes that are there, never
  // reading past length.
  if (bytes > length - pos) bytes = length - pos;
  static const unsigned kLeadMask[] = {0, 0xFF, 0x1F, 0x0F, 0x07};
  unsigned value = s[pos] & kLeadMask[bytes];
  // Each further byte adds six bits: E2 82 AC gives 2, 2 and 2C, which join to 20AC.
  for (int k = 1; k < bytes; ++k) value = (value << 6) | (s[pos + k] & 0x3F);
  *code = value;
  return pos + bytes;
}

str EscapeTextMarkup(const str& text) {
  str out;
  for (unsigned i = 0; i < text.length(); ++i) {
    char c = text[i];
    // The '>' needs no escape, since it only matters after an unescaped '<'. The text a<b becomes
    // a\<b.
    if (c == '\\' || c == '<') out += '\\';
    out += c;
  }
  return out;
}
