#pragma once
// The text mark-up: a small set of HTML-like tags read one at a time into the
// parser state that styles the following text, the character decoding shared
// by layout and drawing (backslash escapes included), and the escape that makes
// outside text (players, servers) show as written.
#include "core/base/color.h"
#include "core/base/str.h"

// One entry of the font stack.
struct TTextFontEntry {
  str mName;
  int mSize = 16;
  TColor mColor;
};

class TTextState {
 public:
  enum { kStackSize = 32, kMaxTagLength = 128 };
  // Buffers handed to GetAttribute must hold this many bytes.
  enum { kAttributeBufferSize = kMaxTagLength + 1 };

  TTextState();

  // Back to the text's base style, with everything else off.
  void Reset(str fontName, int size, const TColor& colour);

  // Reads the tag at text (which must begin with "<") and applies it. False
  // when text does not start with "<" or no ">" follows. *tab is cleared first
  // and set to 4 x "pos" by a tab tag; the other outputs are only written by
  // the tags that set them.
  bool ParseTag(const char* text, int* consumed, bool* lineBreak, int* pad, bool* cursor, bool* alignChanged,
                int* tab);
  // The quoted value after the first occurrence of name in a normalised tag.
  static bool GetAttribute(const char* tag, const char* name, char* out);

  // Entry that styles the text now; pushes deeper than the stack keep the
  // deepest stored one.
  const TTextFontEntry& CurrentFont() const;
  // 0 left, 1 centre, 2 right, -1 when the flags word decides.
  int CurrentAlign() const;

  TTextFontEntry mFonts[kStackSize];
  int mFontDepth = 0;
  bool mBold = false;
  bool mItalic = false;
  bool mUnderline = false;
  int mAlign[kStackSize];
  int mAlignDepth = 0;
  str mLinkId;
  TColor mLinkColor;
  float mOutlineSize = 0.0f;
  TColor mOutlineColor;

 private:
  void PushFont(const char* tag);
  void PushAlign(int align);
  void PopAlign();
};

// Decodes the character at pos of text (length bytes): a backslash takes the
// following sequence as the character. Returns the index after it; *code is
// 0 for a backslash that ends the text.
int DecodeTextChar(const char* text, int length, int pos, unsigned* code);

// Makes text lay out exactly as written: every backslash and "<" gets a
// backslash before it, so no tag can be opened.
str EscapeTextMarkup(const str& text);
