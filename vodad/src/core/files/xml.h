#pragma once
// A small, forgiving XML element tree: a tokenizer over a byte source and a
// recursive descent that reports tags, attributes and content to virtual
// callbacks (whose defaults build the tree), plus an indenting writer. Files
// may be plain or wrapped in "ZXML" (zlib-compressed).
#include <list>
#include <string>
#include <vector>

#include "core/base/str.h"

class TFile;

// Inflates a "ZXML" block (magic, compressed length, text length, zlib stream
// at offset 12). False, after one "ERROR: " debug line naming `what`, when the
// header does not fit, the declared text is too long or zlib fails.
bool InflateZxml(unsigned char const* data, unsigned long size, std::vector<char>* text, char const* what);
bool IsZxml(unsigned char const* data, unsigned long size);

// Byte source of the reader.
class TGetChar {
 public:
  virtual ~TGetChar() = default;
  // Next byte as 0..255, or -1 at the end.
  virtual int DoGetChar() = 0;
  // Steps back one byte; c, or -1 when there is nothing to step back over.
  virtual int UngetChar(int c) = 0;
  virtual void Rewind() = 0;
};

class TGetCharFile : public TGetChar {
 public:
  TGetCharFile(TFile* file, str name) : mFile(file), mName(name) {}
  ~TGetCharFile() override;
  int DoGetChar() override;
  int UngetChar(int c) override;
  void Rewind() override;
  virtual void ReOpenAsBinary();

 private:
  TFile* mFile;  // a vx_open handle, owned
  str mName;
};

class TGetCharString : public TGetChar {
 public:
  TGetCharString(char const* bytes, int size) : mBytes(bytes), mSize(size) {}
  int DoGetChar() override;
  int UngetChar(int c) override;
  void Rewind() override { mPos = 0; }

 private:
  char const* mBytes;
  int mPos = 0;
  int mSize;
};

struct TXmlAttribute {
  str mName;
  str mValue;
  bool mQuoted;
};

class TXmlNode {
 public:
  TXmlNode();
  explicit TXmlNode(char const* name);
  virtual ~TXmlNode();
  TXmlNode(TXmlNode const&) = delete;
  TXmlNode& operator=(TXmlNode const&) = delete;

  // Receives a new element; the default appends a child.
  virtual TXmlNode* OnOpenTag(str const& name);
  virtual void OnEndTag(str const& name);
  // Adds a content token; tokens are joined by single blanks.
  virtual void OnContent(str const& text, int length);
  virtual void OnAttribute(str const& name, str const& value, bool quoted);

  void ParseFile(char const* name);
  // The parsers read what they can of damaged input and answer whether the
  // text was whole: every element it opened closed, no end tag without its
  // element, nothing cut off or nested too deep.
  // Plain text up to its zero byte; a "ZXML" block needs its size (ParseBytes).
  bool ParseString(char const* text);
  bool ParseBytes(char const* data, unsigned long size);
  bool DecompressAndParse(char const* data, unsigned long size);
  bool Parse(TGetChar* source);

  TXmlNode* CreateChild(char const* name);
  TXmlNode* GetChild(char const* name);
  void ResetChildren();
  bool GetNextChild(str* name, TXmlNode** child);

  str GetName() const { return mName; }
  str GetContent() const { return mContent; }
  str GetAttribute(char const* name, bool* quoted = nullptr) const;
  void SetAttribute(char const* name, char const* value);
  void SetAttribute(char const* name, int value);
  std::list<TXmlAttribute> const& GetAttributes() const { return mAttributes; }

  str AsString();
  void AsString(std::string* out, int indent) const;

  static str xmlSafeString(char const* text);
  static void removeXMLEscapeChars(str& text, int* length, bool* startsWithEntity);
  static str vxGetToken(TGetChar* source, bool* quoted, bool* startsWithEntity, int* length);

  // Deeper elements are not read: the parse stops with one error line.
  static constexpr int kMaxDepth = 256;

 private:
  // kCutOff: the input ended inside a tag.
  enum class EParseEnd { kEndTag, kInputEnd, kCutOff, kAbort };
  EParseEnd ParseInside(TGetChar* source, int depth, str* unclosed);
  TXmlNode* ParseTag(TGetChar* source, bool* endTag, bool* cut);
  static str ReadToken(TGetChar* source, bool* quoted, bool* startsWithEntity, int* length, bool* emptied);

  str mContent;
  int mContentLength = 0;
  unsigned mSizeHint = 4096;
  str mName;
  std::list<TXmlNode*> mChildren;
  std::list<TXmlNode*>::iterator mCursor;
  std::list<TXmlAttribute> mAttributes;
};
