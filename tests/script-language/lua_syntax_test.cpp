// ctest-labels: lua
// Lexer and parser of the dialect: literals, encodings, loop jumps, size hints and error texts.
#include "lua_fixture.h"

using luatest::TLuaTest;

namespace {

// Feeds source text to the dialect's lexer and parser and checks either the values it runs to or
// the exact syntax error. ExpectCases compares results, while ExpectErrors also demands the syntax
// error status, which tells a rejected chunk from one that fails while running. For encodings,
// Utf16 builds the raw bytes of a wide chunk and EvalBytes loads them as they are. The expected
// messages include the line and the token at which reading stopped, so a change in lookahead shows
// up here too.
struct TCase {
  const char* mSource;
  const char* mExpected;
};

class LuaSyntax : public TLuaTest {
 protected:
  void ExpectCases(std::initializer_list<TCase> cases) {
    for (const TCase& c : cases) EXPECT_EQ(Eval(c.mSource), c.mExpected) << c.mSource;
  }
  // Run comes first because Message reads the error that it leaves behind. Both checks are
  // non-fatal, so the remaining cases still run.
  void ExpectErrors(std::initializer_list<TCase> cases) {
    for (const TCase& c : cases) {
      EXPECT_EQ(Run(c.mSource), LUA_ERRSYNTAX) << c.mSource;
      EXPECT_EQ(Message(), c.mExpected) << c.mSource;
    }
  }
  // Source as UTF-16LE with a byte-order mark.
  static std::string Utf16(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
      // Low byte first: U+20AC is appended as AC 20.
      bytes += (char)(c & 0xFF);
      bytes += (char)(c >> 8);
    }
    return bytes;
  }
  std::string EvalBytes(const std::string& bytes) {
    // LUA_MULTRET leaves as many values as the chunk returns, and the loop below counts from index
    // 1, so leftovers from an earlier call would be taken for results.
    lua_settop(L, 0);
    int status = luatest::Load(L, bytes);
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status != 0) return "error: " + Message();
    std::string out;
    for (int i = 1; i <= lua_gettop(L); i++) out += (i > 1 ? "," : "") + luatest::ToText(L, i);
    return out;
  }
};

// A hex numeral takes at most eight digits and stays unsigned, so 0xFFFFFFFF is 4294967295. A
// leading zero does not mean octal: 010 is ten. 0x without digits is 0.
TEST_F(LuaSyntax, HexNumerals) {
  ExpectCases({
      {"return 0x10, 0xff, 0xFFFFFFFF, 010", "16,255,4294967295,10"},
      {"return 0x ", "0"},
      {"return 0xAbC", "2748"},
  });
  // 0X is not hexadecimal: the numeral ends before the X
  EXPECT_EQ(ErrorOf("return 0X10"), "test:1: `<eof>' expected near `X10'");
  // nine digits: the ninth starts a new numeral
  EXPECT_EQ(ErrorOf("return 0x123456789"), "test:1: `<eof>' expected near `9'");
}

TEST_F(LuaSyntax, StringEscapes) {
  ExpectCases({
      {"return '\\x41', '\\x4g', '\\xg', '\\x414'", "A,\x04g,xg,A4"},
      {"return '\\65\\066', 'a\\\nb' == 'a\\nb'", "AB,true"},
      {"return string.byte('\\255')", "255"},
  });
  // The comma in the message is the oversized value cut to a byte: 300 - 256 = 44, the code of
  // ','.
  EXPECT_EQ(ErrorOf("return '\\300'"), "test:1: escape sequence too large near `','");
  EXPECT_EQ(ErrorOf("return 'abc\nx'"), "test:1: unfinished string near `'abc'");
  EXPECT_EQ(ErrorOf("return 'abc"), "test:1: unfinished string near `<eof>'");
}

// L starts a wide literal only directly before a double quote; L'x' and L 'y' call a function
// named L. Wide text is not echoed in errors, which show just the quote or `*wstring'.
TEST_F(LuaSyntax, WideLiterals) {
  ExpectCases({
      {"return type(L\"abc\"), L\"abc\" == L\"abc\"", "wstring,true"},
      {"return L\"\\x20AC\" == L\"\\x20ac\", L\"\\x41\" == L\"A\"", "true,true"},
      {"local L = 1 return L", "1"},
      {"local function L(s) return s .. '!' end return L'x', L 'y'", "x!,y!"},
      {"local function f(w) return type(w) end return f L\"w\"", "wstring"},
  });
  EXPECT_EQ(ErrorOf("return L\"ab\ncd\""), "test:1: unfinished string near `\"'");
  EXPECT_EQ(ErrorOf("return L\"ab"), "test:1: unfinished string near `<eof>'");
  EXPECT_EQ(ErrorOf("return L\"\\300\""), "test:1: escape sequence too large near `\"'");
  EXPECT_EQ(ErrorOf("return L\"x\" L\"y\""), "test:1: `<eof>' expected near `*wstring'");
}

TEST_F(LuaSyntax, WideLiteralUnitsFollowTheSourceEncoding) {
  // narrow chunk: each byte of the UTF-8 e-acute is one unit
  ASSERT_EQ(Run("return L\"\xC3\xA9\""), 0);
  // Type and length are asserted fatally because the next lines index the returned pointer.
  // lua_strlen counts units here, not bytes.
  ASSERT_EQ(lua_type(L, 1), LUA_TWSTRING);
  ASSERT_EQ(lua_strlen(L, 1), 2u);
  EXPECT_EQ(lua_towstring(L, 1)[0], 195);
  EXPECT_EQ(lua_towstring(L, 1)[1], 169);
  // wide chunk: the source unit itself
  lua_settop(L, 0);
  ASSERT_EQ(luatest::Load(L, Utf16(u"return L\"\u00E9\", 'a' .. 1")), 0);
  ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0);
  ASSERT_EQ(lua_strlen(L, 1), 1u);
  EXPECT_EQ(lua_towstring(L, 1)[0], 233);
  EXPECT_STREQ(lua_tostring(L, 2), "a1");
}

TEST_F(LuaSyntax, Utf16SourceIsChosenByByteOrderMark) {
  EXPECT_EQ(EvalBytes(Utf16(u"local x = 40\nreturn x + 2")), "42");
  EXPECT_EQ(EvalBytes(Utf16(u"#!shebang line\nreturn 'ok'")), "ok");
  EXPECT_EQ(EvalBytes(Utf16(u"return 1 \u20AC")), "error: test:1: invalid wide char near `char(8364)'");
  // FE FF is not a mark: it is read as 8-bit text and fails as such
  EXPECT_EQ(EvalBytes("\xFE\xFFreturn 1"), "error: test:1: unexpected symbol near `\xFE'");
  // a lone odd byte at the end of a wide chunk is the end of the stream
  EXPECT_EQ(EvalBytes(Utf16(u"return 5") + "\x20"), "5");
  // An empty chunk compiles and returns nothing, so the joined text is empty too.
  EXPECT_EQ(EvalBytes(""), "");
}

TEST_F(LuaSyntax, LexicalErrors) {
  ExpectErrors({
      {"return 1 \xFF", "test:1: invalid wide char near `char(255)'"},
      {"return 1 \x01", "test:1: invalid control char near `char(1)'"},
      {"return 1e", "test:1: malformed number near `1e'"},
      {"return 2E+", "test:1: malformed number near `2E+'"},
      {"return 1..2", "test:1: ambiguous syntax (decimal point x string concatenation) near `1..'"},
  });
}

// A block number must be a whole number from 1 to 100, checked as soon as it is read. Whether
// enough loops enclose it is a separate check: break 2 in one loop passes the range and then finds
// no loop. A function body hides the loops around it, and a jump must be the last statement of its
// block.
TEST_F(LuaSyntax, LoopJumpErrors) {
  ExpectErrors({
      {"while true do break 0 end", "test:1: loop block number out of range near `0'"},
      {"while true do break 101 end", "test:1: loop block number out of range near `101'"},
      {"while true do continue 0 end", "test:1: loop block number out of range near `0'"},
      {"while true do break 1.5 end", "test:1: loop block number must be integer near `1.5'"},
      {"while true do break 2 end", "test:1: no loop to break near `end'"},
      {"break", "test:1: no loop to break near `<eof>'"},
      {"continue", "test:1: no loop to continue near `<eof>'"},
      {"while true do local f = function() continue end end", "test:1: no loop to continue near `end'"},
      {"while true do break; local x = 1 end", "test:1: `end' expected near `local'"},
      {"for i = 1, 2 do continue x = 1 end", "test:1: `end' expected near `x'"},
  });
  // `break 1' and `break' compile alike and run
  EXPECT_EQ(Eval("local n = 0 while true do n = n + 1 break 1 end return n"), "1");
}

// The sizes after & are hints and do not limit the table: {&0 &100} still accepts t[1], and {&8}
// stays empty. Huge and fractional sizes are accepted, and the semicolon after them is optional.
TEST_F(LuaSyntax, ConstructorSizeHints) {
  ExpectCases({
      {"local t = {&4 &2; 1, 2} return t[1], t[2], table.getn(t)", "1,2,2"},
      {"local t = {&8} return next(t)", "nil"},
      {"local t = {&0 &100} t[1] = 'a' return t[1]", "a"},
      {"local t = {&3 x = 1, y = 2} return t.x + t.y", "3"},
      {"local t = {&5e9 &1.9; 7} return t[1]", "7"},
  });
  EXPECT_EQ(ErrorOf("local t = {\n& x}"), "test:2: size expected following & (line 2) near `x'");
  EXPECT_EQ(ErrorOf("local t = {&1 & 'a'}"), "test:1: size expected following & (line 1) near `'a''");
}

TEST_F(LuaSyntax, SyntaxErrorsKeepTheClassicForm) {
  ExpectErrors({
      {"x = ", "test:1: unexpected symbol near `<eof>'"},
      {"if x then", "test:1: `end' expected near `<eof>'"},
      {"f(\n)(", "test:2: unexpected symbol near `<eof>'"},
      {"local function f()\nreturn 1\n", "test:3: `end' expected (to close `function' at line 1) near `<eof>'"},
      {"for i do end", "test:1: `=' or `in' expected near `do'"},
      {"x = 1 y", "test:1: `=' expected near `<eof>'"},
  });
}

TEST_F(LuaSyntax, ParserLimits) {
  // a0 to a200 makes 201 names, one more than the limit.
  std::string many = "local a0";
  for (int i = 1; i < 201; i++) many += ", a" + std::to_string(i);
  EXPECT_EQ(ErrorOf(many), "test:1: too many local variables (limit=200) near `<eof>'");
  std::string deep = "return " + std::string(300, '(') + "1" + std::string(300, ')');
  EXPECT_EQ(ErrorOf(deep), "test:1: too many syntax levels near `('");
}

}  // namespace
