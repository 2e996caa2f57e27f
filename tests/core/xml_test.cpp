// ctest-labels: foundation
// The XML reader (plain and compressed) and the indenting writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/files/file.h"
#include "core/files/xml.h"
#include "support/test_support.h"
#include "support/vxp_writer.h"

using namespace testsupport;

namespace {

// Child names of a node in order.
std::string Names(TXmlNode* node) {
  std::string names;
  str name;
  TXmlNode* child = nullptr;
  // The node itself remembers how far a walk has come, so it must be rewound first. Calling Names
  // during another walk over the same node would disturb that walk.
  node->ResetChildren();
  while (node->GetNextChild(&name, &child)) names += std::string(names.empty() ? "" : ",") + name.c_str();
  return names;
}

TEST(XmlReaderTest, ElementsContentAndAttributes) {
  TXmlNode root;
  EXPECT_TRUE(root.ParseString("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<settings><vsync>1</vsync>"
                               "<gamename>My  Game\n x=1</gamename><item a=\"one two\" b=2 c/></settings>"));
  // The byte order mark leaves no trace, while the declaration becomes an ordinary child whose
  // name keeps the question mark.
  EXPECT_EQ(Names(&root), "?xml,settings");
  EXPECT_STREQ(root.GetChild("?xml")->GetAttribute("version").c_str(), "1.0");
  TXmlNode* settings = root.GetChild("settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Names(settings), "vsync,gamename,item");
  EXPECT_STREQ(settings->GetChild("vsync")->GetContent().c_str(), "1");
  // Content does not come back byte for byte: a run of whitespace, newline included, becomes one
  // space, and the equals sign gains a space on either side.
  EXPECT_STREQ(settings->GetChild("gamename")->GetContent().c_str(), "My Game x = 1");
  TXmlNode* item = settings->GetChild("item");
  bool quoted = false;
  EXPECT_STREQ(item->GetAttribute("a", &quoted).c_str(), "one two");
  EXPECT_TRUE(quoted);
  EXPECT_STREQ(item->GetAttribute("b", &quoted).c_str(), "2");
  EXPECT_FALSE(quoted);
  // Set to true beforehand to show that a lookup that finds nothing leaves the flag untouched.
  // Callers must not read it after an empty result.
  quoted = true;
  EXPECT_STREQ(item->GetAttribute("c", &quoted).c_str(), "");  // a name without a value is no attribute
  EXPECT_TRUE(quoted);
  // Lookup by name is case sensitive.
  EXPECT_EQ(root.GetChild("Settings"), nullptr);
}

TEST(XmlReaderTest, SelfClosingFormsParseNoInside) {
  // Three spellings of an empty element. In each the text after it must land on r, which fails if
  // the parser takes a to be still open.
  for (const char* text : {"<r><a/>tail</r>", "<r><a />tail</r>", "<r><a></a>tail</r>"}) {
    TXmlNode root;
    root.ParseString(text);
    TXmlNode* r = root.GetChild("r");
    ASSERT_NE(r, nullptr) << text;
    EXPECT_EQ(Names(r), "a") << text;
    EXPECT_STREQ(r->GetChild("a")->GetContent().c_str(), "") << text;
    EXPECT_STREQ(r->GetContent().c_str(), "tail") << text;
  }
}

TEST(XmlReaderTest, EntitiesDecodeToBytes) {
  TXmlNode root;
  root.ParseString("<t>&lt;b&gt; &amp; &#65; &nbsp; &#195;&#169; &#x41; &apos;&quot;</t>");
  // An unknown entity stays as written. Numeric references stand for single bytes, so 195 and 169
  // together make the two-byte UTF-8 sequence C3 A9, and hexadecimal 41 is the letter A.
  EXPECT_STREQ(root.GetChild("t")->GetContent().c_str(), "<b> & A &nbsp; \xC3\xA9 '\"");
}

TEST(XmlReaderTest, DeclarationsCommentsAndStrayMarkup) {
  TXmlNode root;
  root.ParseString("<!-- a comment --><?style a=\"b\"?><![CDATA[x]]>text</x>after");
  // Comments, processing instructions and CDATA markers all become children named after their
  // markup, so code that walks children must expect them.
  EXPECT_EQ(Names(&root), "!--,?style,![CDATA[x]]");
  EXPECT_STREQ(root.GetChild("?style")->GetAttribute("a").c_str(), "b");
  // The CDATA marker opens an element like any tag, so the text behind it becomes its content.
  EXPECT_STREQ(root.GetChild("![CDATA[x]]")->GetContent().c_str(), "text");
  // The closing tag x ends the CDATA element although the names differ, which puts the rest of the
  // text on the root.
  EXPECT_STREQ(root.GetContent().c_str(), "after");
}

TEST(XmlReaderTest, HighBytesAreTextNotTheEnd) {
  TXmlNode root;
  // Byte FF in a signed char equals -1, the usual end-of-input value, so a reader that mixes the
  // two would stop at the first byte.
  root.ParseString("<t>\xFF\xFE\xC3\xA9 more</t><u/>");
  EXPECT_STREQ(root.GetChild("t")->GetContent().c_str(), "\xFF\xFE\xC3\xA9 more");
  EXPECT_EQ(Names(&root), "t,u");
}

// ... and says that it was damaged.
TEST(XmlReaderTest, DamagedInputGivesAPartialTree) {
  // The names are those of the root's direct children only. In the case that starts with closing
  // tags, the first one ends the parse at the top level, so c is never read.
  struct Case {
    std::string text;
    const char* names;
  } const cases[] = {
      {"<a><b>unclosed", "a"},
      {"<a x=\"open", "a"},
      {"<a x=", "a"},
      {"<", ""},
      {"</a></b><c/>", ""},
      {"<a><b/>", "a"},
      {std::string(10000, '<'), "<"},
  };
  for (const Case& c : cases) {
    TXmlNode root;
    ::testing::internal::CaptureStderr();
    bool whole = root.ParseBytes(c.text.data(), c.text.size());
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(whole) << c.text.substr(0, 20);
    EXPECT_EQ(Names(&root), c.names) << c.text.substr(0, 20);
    // One damaged text may give at most one line of errors, so even 10000 opening brackets must
    // not flood the output.
    EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
  ::testing::internal::CaptureStderr();
  TXmlNode root;
  root.ParseString("<a><b>unclosed");
  // Both a and b are open when the text ends, yet the one report names the outer element.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: XML text ends inside element 'a'\n");
}

TEST(XmlReaderTest, NestingIsBoundedSoDeepInputCannotExhaustTheStack) {
  std::string deep;
  // None of the elements is closed, so each one nests inside the one before it.
  for (int i = 0; i < 100000; ++i) deep += "<d>";
  TXmlNode root;
  root.ParseBytes(deep.data(), deep.size());
  int depth = 0;
  for (TXmlNode* node = root.GetChild("d"); node; node = node->GetChild("d")) ++depth;
  // The root's own child is counted too: numbered from 0, the elements reach level kMaxDepth,
  // which makes kMaxDepth + 1 of them. Deeper ones are dropped and the tree above them is kept.
  EXPECT_EQ(depth, TXmlNode::kMaxDepth + 1);
}

TEST(XmlReaderTest, CompressedFilesGiveTheSameTree) {
  const std::string text = "<score value=\"10\"><name>Ann</name></score>";
  TXmlNode plain, packed, packedText;
  plain.ParseString(text.c_str());
  std::string zxml = MakeZxml(text);
  // Passed with its size, since compressed data may contain zero bytes that would end a C string
  // early.
  packed.ParseBytes(zxml.data(), zxml.size());
  // Comparing the written form checks names, attributes, content and nesting in one step.
  EXPECT_STREQ(packed.AsString().c_str(), plain.AsString().c_str());

  std::string dir = MakeTempDir("xml");
  WriteFile(dir + "/packed.xml", zxml);
  WriteFile(dir + "/plain.xml", text);
  TXmlNode fromFile, fromPlainFile, missing;
  fromFile.ParseFile(("::" + dir + "/packed.xml").c_str());
  fromPlainFile.ParseFile(("::" + dir + "/plain.xml").c_str());
  missing.ParseFile(("::" + dir + "/missing.xml").c_str());
  EXPECT_STREQ(fromFile.AsString().c_str(), plain.AsString().c_str());
  EXPECT_STREQ(fromPlainFile.AsString().c_str(), plain.AsString().c_str());
  // A file that cannot be found leaves an empty tree, the same as a damaged one.
  EXPECT_EQ(Names(&missing), "");
  RemoveTree(dir);
}

TEST(XmlReaderTest, DamagedCompressionParsesNothing) {
  std::string good = MakeZxml("<a>1</a>");
  // Each copy breaks one thing. The compressed length sits at offset 4 and the text length at
  // offset 8, four little-endian bytes each, so offset 14 lies beyond both, in the stream.
  std::string longer = good, shorter = good, truncated = good.substr(0, good.size() - 3), corrupt = good;
  longer.replace(4, 4, Le32(0x10000));  // compressed length beyond the file
  shorter.replace(8, 4, Le32(2));      // declared text shorter than the stream
  corrupt[14] ^= 0x55;
  std::string huge = good;
  huge.replace(8, 4, Le32(0xFFFFFFFF));
  // The last entry is five bytes long and ends inside the first length field, so the header itself
  // is incomplete.
  for (const std::string& bytes : {longer, shorter, truncated, corrupt, huge, std::string("ZXML\x01")}) {
    TXmlNode root;
    root.ParseBytes(bytes.data(), bytes.size());
    EXPECT_EQ(Names(&root), "");
  }
  // An over-long declared length still decompresses what the stream holds.
  std::string generous = good;
  // The real text is 8 bytes. A declared length of 1000 is only an upper limit and is accepted,
  // while 2 is too small and FFFFFFFF is refused.
  generous.replace(8, 4, Le32(1000));
  TXmlNode root;
  root.ParseBytes(generous.data(), generous.size());
  EXPECT_EQ(Names(&root), "a");
}

TEST(XmlWriterTest, IndentsAndEscapesEveryByteOutsidePrintableAscii) {
  TXmlNode score("score");
  score.SetAttribute("value", 10);
  score.SetAttribute("note", "caf\xC3\xA9\t<\n>");
  // Setting a name again replaces its value and keeps its place, so value is still written before
  // note.
  score.SetAttribute("value", 11);
  // The length is given explicitly: "Ann & Bo" is 8 bytes.
  score.CreateChild("name")->OnContent("Ann & Bo", 8);
  EXPECT_STREQ(score.AsString().c_str(),
               "<score\n"
               "    value=\"11\"\n"
               "    note=\"caf&#195;&#169;&#9;&lt;&#10;&gt;\">\n"
               "    <name>\n"
               "    Ann &amp; Bo\n"
               "    </name>\n"
               "</score>\n");
}

TEST(XmlWriterTest, WrittenTextReadsBackByteForByte) {
  // Holds both kinds of quote, an ampersand, a tab and high bytes, each of which would be lost or
  // end the value early if written raw. Only an attribute is checked; element content is laid out
  // on lines of its own.
  const char* value = "caf\xC3\xA9 \"quoted\" 'single' a&b\ttab";
  TXmlNode node("n");
  node.SetAttribute("v", value);
  TXmlNode root;
  root.ParseString(node.AsString().c_str());
  EXPECT_STREQ(root.GetChild("n")->GetAttribute("v").c_str(), value);
}

}  // namespace
