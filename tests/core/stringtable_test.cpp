// ctest-labels: foundation
// Reading string-table spreadsheets and resolving texts with arguments,
// nested labels and percent escapes.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "core/base/config.h"
#include "core/platform/platform.h"
#include "core/files/stringtable.h"
#include "support/vxp_writer.h"

using namespace testsupport;

namespace {

// Label and text are pasted in raw, so a caller must escape markup characters itself, as the
// ESCAPED row does.
std::string Row(const std::string& label, const std::string& text) {
  return "<Row ss:Height=\"12\"><Cell><Data ss:Type=\"String\">" + label +
         "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>\n";
}

// Each test starts from the rows SetUp merges, may add more through Merge, and reads through Get.
// A lookup that fails yields the text ##### rather than an error, so failures are checked like any
// other text.
class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings such as stringtest change what lookups return, so they are cleared before and after
    // each test.
    TConfig::Clear();
    // The last three rows are incomplete: a label without a text, a row without cells and a cell
    // without data. In ESCAPED, &#195;&#169; gives the bytes C3 A9, which are é in UTF-8.
    Merge(Row("GREETING", "Hello %1%!") + Row("SCORE", "Score: %1% of %2%") + Row("PRESS", "Press %BTN_OK%") +
          Row("BTN_OK", "OK") + Row("CANCEL", "Cancel %1%") + Row("HUNDRED", "100%%") + Row("SALE", "50% off") +
          Row("ESCAPED", "&lt;b&gt; &amp; caf&#195;&#169;") + Row("MISSING_LABEL", "Press %NOPE%") +
          Row("TAIL", "tail %BTN_OK") + Row("ARG", "[%1%]") + Row("ARG0", "[%0%]") + Row("HI", "Hi there") +
          "<Row><Cell><Data>ONLY_LABEL</Data></Cell></Row><Row></Row><Row><Cell/></Row>");
  }
  void TearDown() override { TConfig::Clear(); }

  void Merge(const std::string& rows) {
    std::string text = "<Workbook><Table>" + rows + "</Table></Workbook>";
    mTable.MergeStringTableBytes(text.data(), text.size(), "test");
  }

  // Both arguments are passed even when left out, as empty strings; %2% in SCORE therefore becomes
  // nothing instead of failing.
  std::string Get(const char* label, str a1 = str(), str a2 = str()) {
    return mTable.GetString(label, a1, a2).c_str();
  }

  TStringTable mTable;
};

// An argument may itself be a format: %% gives %, and %CANCEL% gives that label's text. A
// malformed one such as %x, or an unknown label such as %NOPE%, fails the whole text and not just
// its own place in it.
TEST_F(StringTableTest, TextsResolveArgumentsLabelsAndEscapes) {
  struct Case {
    const char* label;
    const char* a1;
    const char* expected;
  } const cases[] = {
      {"GREETING", "Ann", "Hello Ann!"},
      {"SCORE", "7", "Score: 7 of "},
      {"PRESS", "", "Press OK"},
      {"HUNDRED", "", "100%"},
      {"ESCAPED", "", "<b> & caf\xC3\xA9"},
      {"ARG", "%%", "[%]"},
      {"ARG", "%CANCEL%", "[Cancel %1%]"},  // a label's text is taken as stored
      {"ARG", "100%", "[100%]"},
      {"ONLY_LABEL", "", ""},
      // failures
      {"SALE", "", "#####"},
      {"MISSING_LABEL", "", "#####"},
      {"ARG", "%NOPE%", "#####"},
      {"ARG", "%x", "#####"},
      {"ARG", "%%%", "#####"},
      {"ARG0", "a", "#####"},
      {"UNKNOWN", "", "#####"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.label, c.a1), c.expected) << c.label << " / " << c.a1;
  // an unmatched percent whose rest names a label still resolves, and copying resumes after it
  EXPECT_EQ(Get("TAIL"), "tail OKBTN_OK");
}

// A player's name, or any text from outside, goes in as it stands: the
// argument forms that name labels are not read.
TEST_F(StringTableTest, ArgumentsGivenAsValuesAreNeverFormats) {
  // Through GetString, %% would shrink to % and %NOPE% would fail; here both must come out
  // unchanged between the brackets.
  for (const char* value : {"%Ann", "%%", "%CANCEL%", "%NOPE%", "%1%", "%%%"})
    EXPECT_EQ(mTable.GetStringOfValues("ARG", value).c_str(), "[" + std::string(value) + "]") << value;
  EXPECT_STREQ(mTable.GetStringOfValues("PRESS", "%x").c_str(), "Press OK");  // the text's own labels still resolve
  EXPECT_STREQ(mTable.GetStringOfValues("UNKNOWN", "a").c_str(), "#####");
}

TEST_F(StringTableTest, ArgumentsBeyondTheCountFail) {
  str args[1] = {"Ann"};
  // SCORE needs two arguments and the count allows one, so the whole text fails. Get differs in
  // that it supplies an empty second argument.
  EXPECT_STREQ(mTable.GetString("SCORE", 1, args).c_str(), "#####");
  EXPECT_STREQ(mTable.GetString("GREETING", 1, args).c_str(), "Hello Ann!");
  EXPECT_STREQ(mTable.GetString("GREETING", 0, nullptr).c_str(), "#####");
}

TEST_F(StringTableTest, StringTestTurnsTextsIntoXs) {
  TPlatform::SetConfig("stringtest", "1");
  EXPECT_EQ(Get("HI"), "xx xxxxx");
  // Entities are decoded before the letters are replaced: <b> gives xxx, & gives x, and caf with
  // its two further bytes gives xxxxx.
  EXPECT_EQ(Get("ESCAPED"), "xxx x xxxxx");  // byte by byte: the two bytes of 'é' give "xx"
  EXPECT_EQ(Get("UNKNOWN"), "#####");
}

TEST_F(StringTableTest, LaterRowsReplaceAndValuesStayInTheirRow) {
  Merge(Row("GREETING", "Howdy") + "<Row><Cell><Data>LONE</Data></Cell></Row><Row><Cell><Data>NEXT</Data></Cell>"
                                   "<Cell><Data>next text</Data></Cell></Row>");
  EXPECT_EQ(Get("GREETING"), "Howdy");
  EXPECT_EQ(Get("LONE"), "");  // the second value of the next row is not taken
  EXPECT_EQ(Get("NEXT"), "next text");
  EXPECT_EQ(Get("HI"), "Hi there");
}

TEST_F(StringTableTest, CompressedAndDamagedFiles) {
  std::string zxml = MakeZxml("<Table>" + Row("PACKED", "from zxml") + "</Table>");
  mTable.MergeStringTableBytes(zxml.data(), zxml.size(), "packed");
  EXPECT_EQ(Get("PACKED"), "from zxml");

  std::string broken = zxml;
  broken.replace(4, 4, Le32(0xFFFF));
  mTable.MergeStringTableBytes(broken.data(), broken.size(), "broken");
  // text cut inside a row, a value without its end, a zero byte ending the text
  std::string cut = "<Row><Cell><Data>CUT</Data><Data>never";
  mTable.MergeStringTableBytes(cut.data(), cut.size(), "cut");
  // The zero is added as a one-character string because a literal would end there. The size passed
  // covers AFTER too, so it is the zero byte that hides that row.
  std::string zero = Row("BEFORE", "ok") + std::string(1, '\0') + Row("AFTER", "hidden");
  mTable.MergeStringTableBytes(zero.data(), zero.size(), "zero");
  EXPECT_EQ(Get("CUT"), "");
  EXPECT_EQ(Get("BEFORE"), "ok");
  EXPECT_EQ(Get("AFTER"), "#####");
  // Rows merged before the damaged input must survive it.
  EXPECT_EQ(Get("GREETING", "Bo"), "Hello Bo!");
}

TEST_F(StringTableTest, FlashLabelsPreferThePrefix) {
  TStringTable numbered;
  std::string text = Row("flash01_02", "a") + Row("flash3_x", "b") + Row("flashy", "c") + Row("other", "d");
  numbered.MergeStringTableBytes(text.data(), text.size(), "flash");
  std::list<str> labels;
  numbered.GetFlashStrings(labels);
  // With no FLASH_ label in the table, labels made of flash and a digit are taken; flashy and
  // other are not.
  EXPECT_EQ(labels, (std::list<str>{"flash01_02", "flash3_x"}));

  Merge(Row("FLASH_INTRO", "x") + Row("flash01_01", "y"));
  labels.clear();
  mTable.GetFlashStrings(labels);
  // One FLASH_ label is enough to leave out the numbered flash01_01.
  EXPECT_EQ(labels, (std::list<str>{"FLASH_INTRO"}));
}

TEST(StringTableFileTest, LoadingAMissingFileKeepsTheTable) {
  TStringTable table;
  std::string text = Row("KEEP", "kept");
  table.MergeStringTableBytes(text.data(), text.size(), "inline");
  EXPECT_FALSE(table.MergeStringTable("::/nonexistent/strings.xml"));
  EXPECT_STREQ(table.GetString("KEEP").c_str(), "kept");
}

}  // namespace
