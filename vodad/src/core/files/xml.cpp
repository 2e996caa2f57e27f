/*
 * Turns XML text into a tree of nodes and writes such a tree back as text. Input that starts with
 * the ZXML magic is inflated first; the bytes then pass through a source that can step back,
 * become characters and tokens, and drive a recursive descent that calls the virtual callbacks of
 * the node being read. The node that parses stands for the document, so the root element is its
 * child. Entities are decoded after a token is cut, so that an escaped bracket is text and not
 * markup. Each node owns its children.
 */
#include "core/files/xml.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/base/debug.h"
#include "core/files/file.h"

namespace {

// This is 64 MiB, or 67108864 bytes; a longer declared text is refused before memory is reserved.
constexpr uint32_t kMaxZxmlText = 64u << 20;
// zlib cannot expand a stream by more than about 1032:1, so a declared length
// beyond that is never reserved in full.
constexpr uint64_t kMaxInflateRatio = 1040;

// The bytes 10 27 00 00 in hex give 0x2710, which is 10000. The top byte is cast first because
// shifting it as an int could reach the sign bit.
uint32_t LittleEndian32(unsigned char const* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One character of the reader: a byte, or a whole UTF-8 sequence.
struct TXmlChar {
  unsigned char mBytes[4];
  int mCount = 0;
  int Lead() const { return mCount ? mBytes[0] : -1; }
  bool IsSingle(char c) const { return mCount == 1 && mBytes[0] == static_cast<unsigned char>(c); }
  bool IsWhite() const { return mCount == 1 && mBytes[0] <= 127 && std::isspace(mBytes[0]); }
  bool IsByteOrderMark() const {
    return mCount == 3 && mBytes[0] == 0xEF && mBytes[1] == 0xBB && mBytes[2] == 0xBF;
  }
  bool IsMarkup() const { return IsSingle('<') || IsSingle('>') || IsSingle('='); }
};

TXmlChar ReadChar(TGetChar* source) {
  TXmlChar c;
  int lead = source->DoGetChar();
  if (lead < 0) return c;
  c.mBytes[c.mCount++] = static_cast<unsigned char>(lead);
  // The lead byte decides how many bytes follow: 195 (0xC3) takes one more. The following bytes
  // are not checked, and input that ends early gives a shorter character.
  int extra = lead >= 240 ? 3 : lead >= 224 ? 2 : lead >= 192 ? 1 : 0;
  for (int i = 0; i < extra; ++i) {
    int next = source->DoGetChar();
    if (next < 0) break;
    c.mBytes[c.mCount++] = static_cast<unsigned char>(next);
  }
  return c;
}

void UnreadChar(TGetChar* source, TXmlChar const& c) {
  for (int i = c.mCount - 1; i >= 0; --i) source->UngetChar(c.mBytes[i]);
}

struct TEntity {
  char const* mName;
  char mChar;
};

// The names hold the semicolon but not the ampersand. Both the decoder and the writer use this
// table, so a new entry changes both.
TEntity const kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};

bool StartsWith(str const& text, char const* prefix) {
  return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool IsZxml(unsigned char const* data, unsigned long size) {
  return size >= 4 && std::memcmp(data, "ZXML", 4) == 0;
}

bool InflateZxml(unsigned char const* data, unsigned long size, std::vector<char>* text, char const* what) {
  text->clear();
  // The size is checked before 12 is subtracted from it below, as the unsigned result would wrap
  // around for a shorter block.
  if (size < 12 || !IsZxml(data, size)) {
    WriteDbg("ERROR: %s: compressed header is cut short", what);
    return false;
  }
  uint32_t packed = LittleEndian32(data + 4);
  uint32_t declared = LittleEndian32(data + 8);
  if (packed > size - 12) {
    WriteDbg("ERROR: %s: compressed length %u does not fit in the file", what, packed);
    return false;
  }
  if (declared > kMaxZxmlText) {
    WriteDbg("ERROR: %s: declared text length %u is over the limit", what, declared);
    return false;
  }
  // Ten packed bytes can reach 10 * 1040 + 64 = 10464, so a declared length of a million reserves
  // only about that much.
  uint64_t reachable = static_cast<uint64_t>(packed) * kMaxInflateRatio + 64;
  uLongf produced = static_cast<uLongf>(std::min<uint64_t>(declared, reachable));
  // The spare byte keeps the buffer non-empty when the declared length is 0. uncompress takes
  // produced as the room and returns the bytes written, so a stream longer than declared fails and
  // a shorter one is accepted.
  text->resize(produced + 1);
  int result = uncompress(reinterpret_cast<Bytef*>(text->data()), &produced, data + 12, packed);
  if (result != Z_OK) {
    WriteDbg("ERROR: %s: cannot decompress (zlib error %d)", what, result);
    text->clear();
    return false;
  }
  // No terminating zero is left, so callers that need one must add it.
  text->resize(produced);
  return true;
}

// ---------------------------------------------------------------- byte sources

TGetCharFile::~TGetCharFile() { vx_close(mFile); }

int TGetCharFile::DoGetChar() { return vx_getc(mFile); }

int TGetCharFile::UngetChar(int c) {
  // The byte is not stored: the file steps back one place, so c must be the byte last read.
  if (vx_tell(mFile) <= 0) return -1;
  vx_seek(mFile, -1, kSeekCurrent);
  return c;
}

void TGetCharFile::Rewind() { vx_seek(mFile, 0, kSeekBegin); }

void TGetCharFile::ReOpenAsBinary() {
  vx_close(mFile);
  mFile = vx_open(mName.c_str(), kFileReadBinary);
}

int TGetCharString::DoGetChar() {
  if (mPos >= mSize) return -1;
  return static_cast<unsigned char>(mBytes[mPos++]);
}

int TGetCharString::UngetChar(int c) {
  if (mPos <= 0) return -1;
  --mPos;
  return c;
}

// ---------------------------------------------------------------- node

TXmlNode::TXmlNode() : mCursor(mChildren.end()) {}

// The cursor starts at the end, so GetNextChild gives nothing until ResetChildren is called.
TXmlNode::TXmlNode(char const* name) : mName(name), mCursor(mChildren.end()) {}

TXmlNode::~TXmlNode() {
  // Children are owned, so pointers from GetChild or GetNextChild die with this tree.
  for (TXmlNode* child : mChildren) delete child;
}

TXmlNode* TXmlNode::OnOpenTag(str const& name) { return CreateChild(name.c_str()); }

void TXmlNode::OnEndTag(str const&) {}

void TXmlNode::OnContent(str const& text, int length) {
  // Tokens come without the white space around them, so two words on separate lines end up one
  // blank apart.
  if (mContent.length() > 0) mContentLength = mContent.overlay(-1, " ", 1, true);
  mContentLength = mContent.overlay(-1, text.c_str(), text.length(), true);
}

void TXmlNode::OnAttribute(str const& name, str const& value, bool quoted) {
  mAttributes.push_back({name, value, quoted});
}

TXmlNode* TXmlNode::CreateChild(char const* name) {
  mChildren.push_back(new TXmlNode(name));
  return mChildren.back();
}

TXmlNode* TXmlNode::GetChild(char const* name) {
  for (TXmlNode* child : mChildren)
    if (std::strcmp(child->mName.c_str(), name ? name : "") == 0) return child;
  return nullptr;
}

void TXmlNode::ResetChildren() { mCursor = mChildren.begin(); }

bool TXmlNode::GetNextChild(str* name, TXmlNode** child) {
  if (mCursor == mChildren.end()) return false;
  *child = *mCursor;
  if (name) *name = (*mCursor)->mName;
  ++mCursor;
  return true;
}

// The first attribute of the name wins; if there is none the result is empty and quoted is left
// untouched.
str TXmlNode::GetAttribute(char const* name, bool* quoted) const {
  for (TXmlAttribute const& attribute : mAttributes) {
    if (std::strcmp(attribute.mName.c_str(), name) != 0) continue;
    if (quoted) *quoted = attribute.mQuoted;
    return attribute.mValue;
  }
  return str();
}

void TXmlNode::SetAttribute(char const* name, char const* value) {
  for (TXmlAttribute& attribute : mAttributes) {
    if (std::strcmp(attribute.mName.c_str(), name) != 0) continue;
    attribute.mValue = value;
    attribute.mQuoted = true;
    return;
  }
  mAttributes.push_back({name, value, true});
}

void TXmlNode::SetAttribute(char const* name, int value) {
  SetAttribute(name, str::getFormatted("%d", value).c_str());
}

// ---------------------------------------------------------------- reading

void TXmlNode::ParseFile(char const* name) {
  TFile* file = vx_open(name, kFileReadBinary);
  if (!file) return;
  unsigned char magic[4];
  if (vx_read(file, magic, 4) == 4 && IsZxml(magic, 4)) {
    long size = file->Size();
    std::vector<char> data(static_cast<size_t>(size > 0 ? size : 0));
    vx_seek(file, 0, kSeekBegin);
    unsigned long got = vx_read(file, data.data(), data.size());
    vx_close(file);
    DecompressAndParse(data.data(), got);
    return;
  }
  vx_seek(file, 0, kSeekBegin);
  // The source takes over the file and closes it in its destructor.
  TGetCharFile source(file, name);
  Parse(&source);
}

bool TXmlNode::ParseString(char const* text) { return text && ParseBytes(text, std::strlen(text)); }

bool TXmlNode::ParseBytes(char const* data, unsigned long size) {
  if (IsZxml(reinterpret_cast<unsigned char const*>(data), size)) return DecompressAndParse(data, size);
  // The source counts in int, so longer data is read up to INT_MAX and answers false.
  TGetCharString source(data, static_cast<int>(std::min<unsigned long>(size, INT_MAX)));
  return Parse(&source) && size <= INT_MAX;
}

bool TXmlNode::DecompressAndParse(char const* data, unsigned long size) {
  std::vector<char> text;
  if (!InflateZxml(reinterpret_cast<unsigned char const*>(data), size, &text, "compressed XML")) return false;
  TGetCharString source(text.data(), static_cast<int>(text.size()));
  return Parse(&source);
}

bool TXmlNode::Parse(TGetChar* source) {
  str unclosed;
  EParseEnd end = ParseInside(source, 0, &unclosed);
  if ((end == EParseEnd::kInputEnd || end == EParseEnd::kCutOff) && unclosed.length() > 0)
    WriteDbg("ERROR: XML text ends inside element '%s'", unclosed.c_str());
  // At the top, an end tag closes nothing.
  return end == EParseEnd::kInputEnd && unclosed.length() == 0;
}

// Reads this node's inside up to its end tag. unclosed receives the name of
// the outermost element that the input left open.
TXmlNode::EParseEnd TXmlNode::ParseInside(TGetChar* source, int depth, str* unclosed) {
  for (;;) {
    bool quoted = false, entity = false;
    int length = 0;
    str token = vxGetToken(source, &quoted, &entity, &length);
    // An empty quoted word ends this node's inside like an end tag would.
    if (length == 0) return quoted ? EParseEnd::kEndTag : EParseEnd::kInputEnd;
    // A leading '<' that came from an entity is content; a lone '>' or '=' outside a tag is
    // content too.
    if (token[0] != '<' || entity) {
      OnContent(token, length);
      continue;
    }
    bool endTag = false, cut = false;
    TXmlNode* inside = ParseTag(source, &endTag, &cut);
    if (inside) {
      if (depth >= kMaxDepth) {
        WriteDbg("ERROR: XML elements nested deeper than %d levels; the rest is ignored", kMaxDepth);
        return EParseEnd::kAbort;
      }
      EParseEnd end = inside->ParseInside(source, depth + 1, unclosed);
      // An abort has already written its error line, so it passes up without naming an element.
      if (end == EParseEnd::kAbort) return end;
      // Each level overwrites the name on the way out: if the input ends inside b within a, b is
      // set first and a last, which leaves the outermost.
      if (end == EParseEnd::kInputEnd || end == EParseEnd::kCutOff) {
        *unclosed = inside->mName;
        return end;
      }
    }
    if (cut) return EParseEnd::kCutOff;
    if (endTag) return EParseEnd::kEndTag;
  }
}

TXmlNode* TXmlNode::ParseTag(TGetChar* source, bool* endTag, bool* cut) {
  bool quoted = false, entity = false;
  int length = 0;
  str first = vxGetToken(source, &quoted, &entity, &length);
  if (length == 0) {
    *cut = true;
    return nullptr;
  }

  TXmlNode* node = nullptr;
  bool declaration = false;
  // The name of an end tag is not compared: any end tag closes the innermost open element.
  if (first[0] == '/') {
    *endTag = true;
    OnEndTag(first);
  } else {
    // A callback that returns null gets no attributes, and what follows the tag is read as this
    // node's own inside.
    node = OnOpenTag(first);
    // Declarations and comments become nodes too, but end at their '>' without an inside.
    declaration = first == str("?xml") || first == str("!DOCTYPE") || StartsWith(first, "!--");
  }

  str held;
  bool valueMode = false;
  for (;;) {
    quoted = entity = false;
    length = 0;
    str token = vxGetToken(source, &quoted, &entity, &length);
    if (length == 0) {
      // An empty value such as a="" also has length 0, and only the quotes tell it from the end of
      // the input.
      if (!(valueMode && quoted)) {  // input ends inside the tag
        *cut = true;
        return node;
      }
    } else if (token == str(">") && !entity && !quoted) {
      if (held[0] == '/' || held[0] == '?' || declaration) {
        // A self-closed element reports its bare name to the parent, whereas an end tag is
        // reported to the element itself with its slash, as in '/a'.
        OnEndTag(first);
        return nullptr;
      }
      return node;
    } else if (!valueMode && token == str("=") && !entity && !quoted) {
      valueMode = true;
      continue;
    }
    if (valueMode) {
      if (node) node->OnAttribute(held, token, quoted);
      held = str();
      valueMode = false;
    } else {
      // A word is kept until '=' shows that it is an attribute name. A word without '=' is
      // replaced by the next, so from 'checked b=1' only b is reported.
      held = token;
    }
  }
}

str TXmlNode::vxGetToken(TGetChar* source, bool* quoted, bool* startsWithEntity, int* length) {
  for (;;) {
    bool emptied = false;
    str token = ReadToken(source, quoted, startsWithEntity, length, &emptied);
    // A word made only of zero-byte entities is no word, and no end either.
    if (!emptied || *quoted) return token;
  }
}

str TXmlNode::ReadToken(TGetChar* source, bool* quoted, bool* startsWithEntity, int* length, bool* emptied) {
  *quoted = false;
  *startsWithEntity = false;
  std::string token;
  token.reserve(256);
  auto append = [&token](TXmlChar const& c) { token.append(reinterpret_cast<char const*>(c.mBytes), c.mCount); };

  TXmlChar c;
  do {
    c = ReadChar(source);
  } while (c.Lead() >= 0 && (c.IsWhite() || c.IsByteOrderMark()));
  if (c.Lead() < 0) {
    *length = 0;
    return str();
  }

  if (c.IsMarkup()) {
    append(c);
  } else if (c.IsSingle('"')) {
    *quoted = true;
    // White space and markup are kept up to the next double quote, or to the end of the input if
    // none follows. A single quote starts no quoted word.
    for (c = ReadChar(source); c.Lead() >= 0 && !c.IsSingle('"'); c = ReadChar(source)) append(c);
  } else {
    UnreadChar(source, c);
    bool endedByClose = false;
    for (c = ReadChar(source); c.Lead() >= 0; c = ReadChar(source)) {
      if (c.IsWhite() || c.IsMarkup()) {
        endedByClose = c.IsSingle('>');
        UnreadChar(source, c);
        break;
      }
      append(c);
    }
    // 'a/' before '>' gives 'a' and then '/', so that '<a/>' closes itself.
    if (endedByClose && token.size() > 1 && token.back() == '/') {
      token.pop_back();
      // The '>' has been put back already, so the byte before it in the source is this slash.
      source->UngetChar('/');
    }
  }

  str result(token.c_str());
  *length = static_cast<int>(result.length());
  removeXMLEscapeChars(result, length, startsWithEntity);
  *emptied = !token.empty() && *length == 0;
  return result;
}

void TXmlNode::removeXMLEscapeChars(str& text, int* length, bool* startsWithEntity) {
  // length is a limit on entry and the new length on return; a negative one counts as 0.
  std::string in(text.c_str(), std::min<size_t>(text.length(), static_cast<size_t>(std::max(*length, 0))));
  std::string out;
  out.reserve(in.size());
  bool firstFromEntity = false;
  bool noSemicolonAhead = false;  // keeps a run of "&#" without ';' linear
  for (size_t i = 0; i < in.size();) {
    bool atStart = out.empty();
    if (in[i] == '&' && i + 1 < in.size() && in[i + 1] == '#' && !noSemicolonAhead) {
      size_t semicolon = in.find(';', i + 2);
      if (semicolon == std::string::npos) {
        noSemicolonAhead = true;
      } else {
        // A zero byte would end the engine string: such an entity gives nothing.
        char byte = static_cast<char>(std::strtol(in.c_str() + i + 2, nullptr, 10));
        // Each entity gives one byte, written in decimal: &#65; is A, and a two-byte character
        // takes two entities, such as &#195;&#169; for é.
        if (byte != '\0') out += byte;
        if (atStart && byte != '\0') firstFromEntity = true;
        i = semicolon + 1;
        continue;
      }
    }
    // An unknown entity is copied as it stands, so 'R&D' survives. Output is not scanned again:
    // '&amp;lt;' gives '&lt;' and not '<'.
    if (in[i] == '&') {
      bool named = false;
      for (TEntity const& entity : kEntities) {
        size_t n = std::strlen(entity.mName);
        if (in.compare(i + 1, n, entity.mName) != 0) continue;
        out += entity.mChar;
        if (atStart) firstFromEntity = true;
        i += 1 + n;
        named = true;
        break;
      }
      if (named) continue;
    }
    out += in[i++];
  }
  text = str(out.c_str());
  *length = static_cast<int>(text.length());
  if (startsWithEntity) *startsWithEntity = firstFromEntity;
}

// ---------------------------------------------------------------- writing

str TXmlNode::xmlSafeString(char const* text) {
  if (!text) return str();
  std::string out;
  for (char const* p = text; *p; ++p) {
    // As a signed value, bytes 128 to 255 are negative, so they become numbers along with the
    // control characters: a line feed gives &#10;.
    signed char byte = static_cast<signed char>(*p);
    if (byte < 32) {
      out += "&#" + std::to_string(static_cast<unsigned char>(*p)) + ";";
      continue;
    }
    bool named = false;
    for (TEntity const& entity : kEntities) {
      if (*p != entity.mChar) continue;
      out += '&';
      out += entity.mName;
      named = true;
      break;
    }
    if (!named) out += *p;
  }
  return str(out.c_str());
}

void TXmlNode::AsString(std::string* out, int indent) const {
  std::string pad(static_cast<size_t>(indent), ' ');
  *out += pad + "<" + mName.c_str();
  for (TXmlAttribute const& attribute : mAttributes) {
    *out += "\n" + pad + "    " + xmlSafeString(attribute.mName.c_str()).c_str() + "=";
    str value = xmlSafeString(attribute.mValue.c_str());
    *out += attribute.mQuoted ? std::string("\"") + value.c_str() + "\"" : std::string(value.c_str());
  }
  *out += ">\n";
  // Content goes before the children, so text that stood between elements moves to the front.
  if (mContent.length() > 0) *out += pad + xmlSafeString(mContent.c_str()).c_str() + "\n";
  for (TXmlNode const* child : mChildren) child->AsString(out, indent + 4);
  *out += pad + "</" + xmlSafeString(mName.c_str()).c_str() + ">\n";
}

str TXmlNode::AsString() {
  std::string out;
  out.reserve(mSizeHint);
  AsString(&out, 0);
  if (out.size() + 1 > mSizeHint) mSizeHint = static_cast<unsigned>(out.size() + 1);
  return str(out.c_str());
}
