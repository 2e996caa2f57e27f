// ctest-labels: lua
// string.pack and string.unpack: every letter, byte order, counts, blocks and short data.
#include <string>

#include "lua_stdlib_fixture.h"

namespace {

using luatest::TStdLibTest;

// Checks string.pack and string.unpack by running Lua calls assembled from argument lists in
// tables. Packed results are compared byte by byte as hex text, errors by a fragment of their
// message, and unpacked results as comma-joined text. Unpacking returns the position after the
// last item read, followed by the values, so short data shows up as an early position with fewer
// values. A final case packs mixed items and reads them back with the same format.
class TPackTest : public TStdLibTest {};

TEST_F(TPackTest, PackWritesTheBytesOfEachLetter) {
  // An order mark holds until the next one: '<H>H' writes 258 as 02 01, then as 01 02.
  // Out-of-range numbers differ by letter: 'b' wraps 300 to 2C, while 'I' clamps -5 to zero and a
  // huge value to FF FF FF FF. A block shorter than its content does not cut it: '@2i@' still
  // writes four bytes.
  struct {
    const char* call;
    const char* hex;
  } cases[] = {
      {"'i', 1", "01 00 00 00"},
      {"'>i', 1", "00 00 00 01"},
      {"'<H>H', 258, 258", "02 01 01 02"},
      {"'i0', 7", "07 00 00 00"},
      {"'l', -2", "FE FF FF FF"},
      {"'I', -5", "00 00 00 00"},
      {"'I', 4294967296 * 256", "FF FF FF FF"},
      {"'L', 3.9", "03 00 00 00"},
      {"'b', 300", "2C"},
      {"'c', -1", "FF"},
      {"'b3', 1, 2, 3", "01 02 03"},
      {"'h', -2", "FE FF"},
      {"'H', 65535", "FF FF"},
      {"'B2', true, false", "01 00"},
      {"'f', 1", "00 00 80 3F"},
      {"'f', 1e300", "00 00 80 7F"},
      {"'>d', 1", "3F F0 00 00 00 00 00 00"},
      {"'n', -2", "00 00 00 00 00 00 00 C0"},
      {"'A', 'ab'", "61 62"},
      {"'A2', 'a', 'b'", "61 62"},
      {"'A', 12", "31 32"},
      {"'z', 'ab'", "61 62 00"},
      {"'p', 'ab'", "02 61 62"},
      {"'>P', 'ab'", "00 02 61 62"},
      {"'a', 'ab'", "02 00 00 00 61 62"},
      {"'wA', L\"ab\"", "61 00 62 00"},
      {"'wz', L\"a\"", "61 00 00 00"},
      {"'wp', L\"ab\"", "02 61 00 62 00"},
      {"'wP', L\"ab\"", "02 00 61 00 62 00"},
      {"'>wP', L\"ab\"", "00 02 00 61 00 62"},
      {"'wa', L\"a\"", "01 00 00 00 61 00"},
      {"'wA', 12", "31 00 32 00"},
      {"'= ,<i', 1", "01 00 00 00"},
      {"'>2i', 1", "00 00 00 01"},
      {"'b w', 5", "05"},
      {"'bw', 5", "05"},
      {"'@8:255b@', 1", "01 FF FF FF FF FF FF FF"},
      {"'@2i@', 9", "09 00 00 00"},
      {"'@4b', 1", "01"},
      {"'@:7@3b@', 1", "01 07 07"},
      {"'@3b@b@', 1, 2", "01 00 00 02"},
      {"'@0:9@2b@', 1", "01 09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Bytes(std::string("return string.pack(") + c.call + ")")), c.hex) << c.call;
  }
}

TEST_F(TPackTest, PackRefusesBadArguments) {
  // Argument numbers count the format as #1, so the second value of 'bi' is reported as #3.
  struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"'q', 1", "bad argument #1 to `pack' (bad code `q')"},
      {"'@3@5', 1", "bad argument #1 to `pack' (bad code `5')"},
      {"'B', 1", "test:1: expected a boolean"},
      {"'i'", "bad argument #2 to `pack' (number expected, got no value)"},
      {"'bi', 1, 'x'", "bad argument #3 to `pack' (number expected, got string)"},
      {"'wA', 'ab'", "bad argument #2 to `pack' (wstring expected, got string)"},
      {"'A', L\"ab\"", "bad argument #2 to `pack' (string expected, got wstring)"},
      {"'p', string.rep('x', 256)", "bad argument #2 to `pack' (string too long for its length prefix)"},
      {"'wp', towstring(string.rep('x', 256))", "bad argument #2 to `pack' (string too long for its length prefix)"},
  };
  for (const auto& c : cases) {
    std::string message = ErrorOf(std::string("string.pack(") + c.call + ")");
    // A substring search is enough because the raised message starts with the chunk position,
    // which most rows leave out.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.call << " gave " << message;
  }
  // The longest string a one-byte prefix can carry still packs.
  EXPECT_EQ(Eval("return string.len(string.pack('p', string.rep('x', 255)))"), "256");
}

TEST_F(TPackTest, UnpackReadsValuesAndStopsAtShortData) {
  // The first result is the next position to read. '\1\2\3' is too short for 'i', so only 1 comes
  // back. A length prefix is not consumed without its text: '\5ab' with 'p' also stays at 1. A
  // negative start such as -3 reads from the beginning, and one past the end is returned
  // unchanged.
  struct {
    const char* call;
    const char* results;
  } cases[] = {
      {"'\\1\\2\\3', 'i'", "1"},
      {"'\\1', 'bb'", "2,1"},
      {"'\\1\\2', 'b0'", "2,1"},
      {"'abcdef', 'A3'", "4,abc"},
      {"'abcdef', 'A2', 5", "7,ef"},
      {"'abcdef', 'A2', -3", "3,ab"},
      {"'abcdef', 'A2', 40", "40"},
      {"'\\0', 'B'", "2,false"},
      {"'\\7', 'B'", "2,true"},
      {"'\\255\\255', 'bc'", "3,255,-1"},
      {"'\\254\\255\\254\\255', 'hH'", "5,-2,65534"},
      {"'\\0\\0\\1\\0', '>H<H'", "5,0,1"},
      {"'\\255\\255\\255\\255\\255\\255\\255\\255', 'iI'", "9,-1,4294967295"},
      {"'\\0\\0\\128\\63', 'f'", "5,1"},
      {"string.pack('d', 0.25), 'n'", "9,0.25"},
      {"'ab\\0cd', 'zz'", "6,ab,cd"},
      {"'', 'z'", "1"},
      {"'\\2abc', 'p'", "4,ab"},
      {"'\\5ab', 'p'", "1"},
      {"'\\0\\2ab', '>P'", "5,ab"},
      {"'\\2\\0\\0\\0ab', 'a'", "7,ab"},
      {"'\\1\\0\\0', 'a'", "1"},
      {"'a\\0b\\0\\0\\0', 'wz'", "7,ab"},
      {"'a\\0b\\0', 'wA2'", "5,ab"},
      {"'\\0a\\0b', '>wA2'", "5,ab"},
      {"'\\1a\\0', 'wp'", "4,a"},
      {"'\\2a\\0', 'wp'", "1"},
      {"'xy', 'A1 b'", "3,x,121"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Eval(std::string("return string.unpack(") + c.call + ")"), c.results) << c.call;
  }
  // Wide and narrow strings look alike once turned into text, so the type needs a check of its
  // own.
  EXPECT_EQ(Eval("local p, w = string.unpack('a\\0b\\0\\0\\0', 'wz') return type(w)"), "wstring");
  EXPECT_NE(ErrorOf("string.unpack('abc', 'q')").find("bad argument #1 to `unpack' (bad code `q')"),
            std::string::npos);
}

TEST_F(TPackTest, PackedValuesReadBack) {
  // The items take 4 + 2 + 1 + 5 + 4 + 8 = 24 bytes, which makes the next position 25. The name
  // counts its terminating zero, and the wide string its two-byte length.
  EXPECT_EQ(Eval("local s = string.pack('>i h B z wP d', -7, 300, true, 'name', L\"w\", 1.5) "
                 "return string.unpack(s, '>i h B z wP d')"),
            "25,-7,300,true,name,w,1.5");
}

}  // namespace
