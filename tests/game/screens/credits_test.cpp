// ctest-labels: game;display
// The credits: line parts and their headers, the header colour's digits,
// line ends, the three columns, and the scroll that waits, grows and wraps;
// a missing file or a time or font size that is not positive shows nothing.
#include "game/screens/credits.h"

#include <gtest/gtest.h>

#include "core/text/textgraphic.h"
#include "storytestsupport.h"

namespace {

using Lines = std::vector<std::string>;

// The two brackets are replaced independently, without pairing: an opening one alone leaves its
// font tag unclosed, and a closing one alone still writes the end tag. Blanks go from both ends
// only, and a line feed is added even to an empty part, so each part keeps its row.
TEST(CreditLineTest, PartsLoseTheirBlanksAndBracketsBecomeHeaderMarkUp) {
  struct Case {
    const char* text;
    const char* expected;
  } const cases[] = {
      {"  Producer \t", "Producer\n"},
      {"\t[Music]  ", "<font color='ff7f00ff'>Music</font>\n"},
      {"[open only", "<font color='ff7f00ff'>open only\n"},
      {"close] only", "close</font> only\n"},
      {"a [b] c", "a <font color='ff7f00ff'>b</font> c\n"},
      {"   ", "\n"},
      {"", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(CreditLine(c.text, "ff7f00ff").c_str()), c.expected) << c.text;
}

// The digits are red, green, blue, alpha, each channel times 255 with the fraction cut: 0.5 gives
// 127.5, so 7f, and 0.999 gives 254.7, so fe. Values outside 0 to 1 are clamped first, so 2
// becomes ff and -1 becomes 00.
TEST(CreditLineTest, HeaderColourDigitsCutEachChannelTowardZero) {
  struct Case {
    TColor colour;
    const char* expected;
  } const cases[] = {
      {TColor(1, 0.5f, 0, 1), "ff7f00ff"},
      {TColor(1, 1, 1, 1), "ffffffff"},
      {TColor(0, 0, 0, 0), "00000000"},
      {TColor(0.1f, 0.2f, 0.3f, 0.999f), "19334cfe"},
      {TColor(2, -1, 0, 1), "ff0000ff"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(HeaderColorText(c.colour).c_str()), c.expected) << c.expected;
}

// The second argument is the longest piece allowed, so with 3 the text abcdefg comes back as abc,
// def and g. A carriage return followed by a line feed is one end, and an end at the very end of
// the text adds no empty line.
TEST(CreditLineTest, LinesEndAtLineFeedCarriageReturnOrBothAndKeepTheirLastCharacter) {
  struct Case {
    std::string text;
    Lines expected;
  } const cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"end", {"end"}},
      {"", {}},
      {"abcdefg\n", {"abc", "def", "g"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCreditLines(c.text, 3), c.expected) << c.text;
}

class CreditsTest : public storytest::StoryScreenFixture {
 protected:
  // An empty file text writes nothing, which lets a case run without its file. The style goes last
  // in the table so that a case can give fontsize again and override the 16.
  Credits* Make(const std::string& style, const std::string& file) {
    if (!file.empty()) Put("credits.txt", file);
    Screen("{}", "scripts/credits.lua",
           "Credits{ name = 'credits', x = 0, y = 0, w = 800, h = 96, font = '', fontsize = 16,"
           " columnwidth = 300, columngap = 40, " + style + " }");
    return Find<Credits>("credits");
  }
};

// Only the first bar splits a line, so the third line puts "one | more" whole into the right
// column.
TEST_F(CreditsTest, TwoPartLinesFillTheSideColumnsAndTheRestTheCentre) {
  Credits* credits = Make("time = 1000, file = 'credits.txt', headercolor = { 1, 0.5, 0, 1 }",
                          "Camera | Ann \r\n[Thanks]\r\nlast | one | more");
  ASSERT_TRUE(credits);
  ASSERT_TRUE(credits->IsReady());
  // One copy: a first empty line, the three lines, then 96 / 16 empty ones.
  std::string pad(6, '\n');
  // Each column holds ten line feeds per copy, whichever column a line's text went to. That keeps
  // the rows level across the three columns. Each column then carries its copy twice.
  std::string left = "\nCamera\n\nlast\n" + pad;
  std::string right = "\nAnn\n\none | more\n" + pad;
  std::string centre = "\n\n<font color='ff7f00ff'>Thanks</font>\n\n" + pad;
  EXPECT_EQ(std::string(credits->GetColumn(0)->GetText().c_str()), left + left);
  EXPECT_EQ(std::string(credits->GetColumn(1)->GetText().c_str()), right + right);
  EXPECT_EQ(std::string(credits->GetColumn(2)->GetText().c_str()), centre + centre);
  EXPECT_GT(credits->GetScrollSpan(), 0);
}

// The pause is spent once, before the first pass. At 62000 ms the offset is back at 0, and 30000
// ms later it is already at half the span, with no second wait.
TEST_F(CreditsTest, TheScrollWaitsTheIntroPauseThenGrowsToTheSpanAndWraps) {
  Credits* credits = Make("time = 60000, intropause = 2000, file = 'credits.txt'", "one\ntwo\n");
  ASSERT_TRUE(credits && credits->IsReady());
  int span = credits->GetScrollSpan();
  ASSERT_GT(span, 0);
  EXPECT_EQ(credits->ScrollOffset(0), 0);
  EXPECT_EQ(credits->ScrollOffset(1999), 0);
  EXPECT_EQ(credits->ScrollOffset(2000 + 30000), span / 2);
  EXPECT_LT(credits->ScrollOffset(2000 + 59999), span);
  EXPECT_EQ(credits->ScrollOffset(2000 + 60000), 0);
  EXPECT_EQ(credits->ScrollOffset(2000 + 60000 + 30000), span / 2);
}

TEST_F(CreditsTest, AMissingFileOrAZeroTimeOrFontSizeLogsOneLineAndShowsNothing) {
  struct Case {
    const char* style;
    bool writeFile;
  } const cases[] = {
      {"time = 1000, file = 'absent.txt'", false},
      {"time = 1000", false},
      {"file = 'credits.txt'", true},
      {"time = -5, file = 'credits.txt'", true},
      {"time = 1000, fontsize = 0, file = 'credits.txt'", true},
  };
  // Each case breaks one requirement: the file does not exist, no file is named, the time is
  // missing or negative, or the font size is zero. Counting line feeds in the log proves that
  // exactly one message is written.
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    Credits* credits = Make(c.style, c.writeFile ? "line\n" : "");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(credits) << c.style;
    EXPECT_FALSE(credits->IsReady()) << c.style;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.style << "\n" << log;
    EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
    // Drawing must also cope with credits that never became ready.
    credits->Draw();
    // Removes this case's screen so that the next Make finds its own credits.
    Lua("PopModal('screen')");
  }
}

}  // namespace
