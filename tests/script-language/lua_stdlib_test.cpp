// ctest-labels: lua
// The standard libraries: the dialect's additions and the 5.0 behaviour scripts rely on.
#include <string>

#include "lua_stdlib_fixture.h"

namespace {

using luatest::TStdLibTest;

// Runs short scripts in a state with the standard libraries open and compares the text of their
// results or errors with exact expectations. Each test hands rows of source and expected text to
// Check, which evaluates them in order in the test's one Lua state, so a global or random seed set
// by one row lasts into the next. Results are joined with commas, and a failed pcall shows as
// false and its message. An argument error in a library function passed straight to pcall names it
// `?' without a position, while a call from script code gives the name and `test:1:'.
struct TCase {
  const char* source;
  const char* expected;
};

class TLibTest : public TStdLibTest {
 protected:
  // EXPECT_EQ records a mismatch and carries on, so a single run reports every wrong row; the
  // streamed source tells which row it was.
  void Check(const TCase* cases, size_t n) {
    for (size_t i = 0; i < n; i++) EXPECT_EQ(Eval(cases[i].source), cases[i].expected) << cases[i].source;
  }
};

// The argument must be the array itself. Once passed to Check it is a plain pointer, and sizeof
// would no longer give the number of rows.
#define CHECK_CASES(cases) Check(cases, sizeof(cases) / sizeof(cases[0]))

// %B takes a boolean or nil, and %Q writes a literal that loadstring reads back to the same bytes
// or wide units. Numbers outside the range of an unsigned directive are clamped: %x gives 0 for -1
// and ffffffff for 2 * 4294967296. The %b directives write raw binary values: F, f, d, w and b
// take 8 + 4 + 4 + 2 + 1 = 19 bytes, and z writes nothing.
TEST_F(TLibTest, FormatAdditions) {
  const TCase cases[] = {
      {"return string.format('%B|%B|%5B', true, nil, false)", "true|false|false"},
      {"return pcall(function() return string.format('%B', 1) end)",
       "false,test:1: bad argument #2 to `format' (boolean expected, got number)"},
      {"return string.format('%Q', 'a\\0\"') == '\"a\\\\x00\\\\\"\"'", "true"},
      {"return string.format('%Q', L\"a\\0\\\"\") == 'L\"a\\\\x0000\\\\\"\"'", "true"},
      {"return string.format('%Q', '\\t\\n\\r\\\\\\128')", "\"\\t\\n\\r\\\\\\x80\""},
      {"return loadstring('return ' .. string.format('%Q', 'x\\0\\1\\255y'))() == 'x\\0\\1\\255y'", "true"},
      {"return loadstring('return ' .. string.format('%Q', L\"\\x20ac\\n\"))() == L\"\\x20ac\\n\"", "true"},
      {"return string.format('%x|%x|%X|%u|%o', -1, 2 * 4294967296, 255.9, 4294967295, 8)", "0|ffffffff|FF|4294967295|10"},
      {"return string.format('%x', 0/0)", "80000000"},
      {"return string.format('%d|%5.1f|%-3s|%q', 3.7, 2.25, 'a', 'a\\nb')", "3|  2.2|a  |\"a\\\nb\""},
      {"return string.format('%bz|', 1)", "|"},
      {"return string.len(string.format('%c%c', 0, 65)), string.format('%3c', 66)", "2,  B"},
      {"return string.len(string.format('%bF%bf%bd%bw%bb', 1, 1, 1, 1, 1))", "19"},
  };
  CHECK_CASES(cases);
  // Binary output holds zero bytes, so it is compared as hexadecimal. Bytes copies by length and
  // keeps the 00 after 41; a failed script would yield the hex of its error text and not match.
  EXPECT_EQ(Hex(Bytes("return string.format('%bw', 65)")), "41 00");
  // Integers go out lowest byte first, and %bb keeps the low byte: 513 is 0x0201, so 01 remains.
  EXPECT_EQ(Hex(Bytes("return string.format('%bd%bb', -2, 513)")), "FE FF FF FF 01");
  EXPECT_EQ(Hex(Bytes("return string.format('%bf', 1)")), "00 00 80 3F");
  // -1e300 does not fit a 32-bit float and becomes negative infinity, 0xFF800000, written lowest
  // byte first.
  EXPECT_EQ(Hex(Bytes("return string.format('%bf', -1e300)")), "00 00 80 FF");
}

// Width and precision may have at most two digits, and a long run of flags is refused separately.
// In 'end %' the directive has no letter, which counts as an invalid option. A wide string is not
// converted for %s but rejected by type.
TEST_F(TLibTest, FormatErrors) {
  const TCase cases[] = {
      {"return pcall(string.format, '%123d', 1)", "false,invalid format (width or precision too long)"},
      {"return pcall(string.format, '%1.123f', 1)", "false,invalid format (width or precision too long)"},
      {"return pcall(string.format, '%-----------------------d', 1)", "false,invalid format (too long)"},
      {"return pcall(string.format, '%1$d', 1)", "false,obsolete option (d$) to `format'"},
      {"return pcall(string.format, '%y', 1)", "false,invalid option to `format'"},
      {"return pcall(string.format, 'end %', 1)", "false,invalid option to `format'"},
      {"return pcall(string.format, '%s', L\"w\")", "false,bad argument #2 to `?' (string expected, got wstring)"},
  };
  CHECK_CASES(cases);
}

// The second argument picks the output form. With 0, \x takes two digits and writes two bytes, low
// byte first, so \x41B becomes 41 00 42 although B is a hex digit too. With 1, it takes four
// digits, and ordinary characters are doubled. Decimal escapes wrap at 256, so \321 is 321 - 256 =
// 65, and a trailing backslash becomes a zero byte. A mode of 0.5 acts like 0.
TEST_F(TLibTest, Lualex) {
  const TCase cases[] = {
      {"return string.lualex('a\\\\tb', 0) == 'a\\tb'", "true"},
      {"return string.lualex('\\\\x41B', 0) == 'A\\0B'", "true"},
      {"return string.lualex('\\\\65x', 0)", "Ax"},
      {"return string.lualex('\\\\q\\\\\\\\\\\\\"', 0)", "q\\\""},
      {"return string.lualex('\\\\xg', 0)", "xg"},
      {"return string.lualex('\\\\321', 0) == string.char(65)", "true"},
      {"return string.lualex('a\\\\', 0) == 'a\\0'", "true"},
      {"return string.lualex('\\\\x20ac', 1) == '\\172\\32'", "true"},
      {"return string.lualex('ab', 1)", "aabb"},
      {"return string.lualex('\\\\n', 0.5) == '\\n'", "true"},
  };
  CHECK_CASES(cases);
  // The second argument has no default. Called from a chunk, the error carries the position and
  // the method's name.
  EXPECT_EQ(ErrorOf("string.lualex('x')"), "test:1: bad argument #2 to `lualex' (number expected, got no value)");
}

// Narrow strings find their methods through a metatable; wide strings have a different one without
// upper. Positions far out of range are clamped, and a NaN end gives an empty string. The row
// expecting `ello,' ends there because string.byte past the end returns no value at all; followed
// by another value, as in the row with `he,lo,nil,hi', the missing result is filled with nil.
TEST_F(TLibTest, StringsIndexTheStringTable) {
  const TCase cases[] = {
      {"return ('abc'):upper(), ('x').len == string.len", "ABC,true"},
      {"local s = 'hello' return s:sub(2, -2), s:byte(-1), s:rep(2, 'x')", "ell,111,hellohello"},
      {"return string.rep('ab', 3), string.rep('ab', 0), string.rep('', 5), string.rep('x', -1)", "ababab,,,"},
      {"return pcall(string.rep, 'ab', 3e9)", "false,string size overflow"},
      {"return string.sub('hello', -100, 2), string.sub('hello', 4), string.byte('a', 5), string.char(104, 105)",
       "he,lo,nil,hi"},
      {"return pcall(string.char, 256)", "false,bad argument #1 to `?' (invalid value)"},
      {"return string.sub('hello', 2, 1e300), string.sub('hello', -1e300, 0 / 0), string.byte('x', 1e300)", "ello,"},
      {"return getmetatable('x') ~= nil, getmetatable(L\"x\") ~= getmetatable('x')", "true,true"},
      {"local w = L\"w\" return pcall(function() return w:upper() end)", "false,test:1: attempt to call method `upper' (a nil value)"},
      {"return pcall(string.upper, L\"w\")", "false,bad argument #1 to `?' (string expected, got wstring)"},
  };
  CHECK_CASES(cases);
}

// An empty match reports an end one below its start, hence 1,0 for two empty strings. Without
// captures, %1 in a gsub replacement stands for the whole match, while %0 is refused. A
// replacement function returning nil inserts nothing, yet the match is still counted. In the last
// row %a* matches three words and four empty places, one at each of the three spaces and one at
// the end, which makes 7.
TEST_F(TLibTest, PatternsFindGsubGfind) {
  const TCase cases[] = {
      {"return string.find('hello world', 'o w')", "5,7"},
      {"return string.find('hello', 'l+')", "3,4"},
      {"return string.find('a.b', '.', 1, true)", "2,2"},
      {"return string.find('abc', 'b', -1)", "nil"},
      {"return string.find('  key = val', '^%s*(%w+)%s*=%s*(%w+)$')", "1,11,key,val"},
      {"return string.find('f(a(b)c)', '%b()')", "2,8"},
      {"return string.find('THE (quick) fox', '%f[%a]%a+', 5)", "6,10"},
      {"return string.find('abcabc', '(a)(b)c%1')", "1,4,a,b"},
      {"return string.find('xyz', '()y()')", "2,2,2,3"},
      {"return string.find('[x]', '[%]]')", "3,3"},
      {"return string.find('a-b', '[a-]', 2)", "2,2"},
      {"return string.find('', '')", "1,0"},
      {"return string.gsub('hello world', '(o)', '[%1]')", "hell[o] w[o]rld,2"},
      {"return string.gsub('abc', '%w', '%1%1')", "aabbcc,3"},
      {"return pcall(string.gsub, 'abc', '%w', '%0')", "false,invalid capture index"},
      {"return string.gsub('abc', '', '-')", "-a-b-c-,4"},
      {"return string.gsub('a b c', '%s', '', 1)", "ab c,1"},
      {"return string.gsub('$x $y', '%$(%w+)', function(k) return k == 'x' and 'one' or nil end)",
       "one ,2"},
      {"return string.gsub('abc', '^a', 'A')", "Abc,1"},
      {"local t = {} for k, v in string.gfind('a=1, b=2', '(%w+)=(%w+)') do table.insert(t, k .. v) end "
       "return table.concat(t, ';')",
       "a1;b2"},
      {"local n = 0 for w in string.gfind('one two  three', '%a*') do n = n + 1 end return n", "7"},
  };
  CHECK_CASES(cases);
}

// Patterns are checked while matching, not beforehand, so the subject must let the matcher reach
// the bad part: in '%a)' the 'a' has to match before the stray parenthesis is seen. The 300
// optional items run into the limit on matching depth, and the 40 open parentheses into the limit
// on captures.
TEST_F(TLibTest, PatternErrors) {
  const TCase cases[] = {
      {"return pcall(string.find, 'a', '%')", "false,malformed pattern (ends with `%')"},
      {"return pcall(string.find, 'a', '[a')", "false,malformed pattern (missing `]')"},
      {"return pcall(string.find, 'a', '(a')", "false,unfinished capture"},
      {"return pcall(string.find, 'a', '%a)')", "false,invalid pattern capture"},
      {"return pcall(string.find, 'a', '%1')", "false,invalid capture index"},
      {"return pcall(string.find, 'a', '%b')", "false,unbalanced pattern"},
      {"return pcall(string.find, 'a', '%fa')", "false,missing `[' after `%f' in pattern"},
      {"return pcall(string.gsub, 'a', 'a', '%2')", "false,invalid capture index"},
      {"return pcall(string.gsub, 'a', 'a', true)", "false,bad argument #3 to `?' (string or function expected)"},
      {"return pcall(string.gsub, 'a', 'a', L\"w\")", "false,bad argument #3 to `?' (string or function expected)"},
      {"return pcall(string.gsub, 'a', 'a', function() return L\"w\" end)",
       "false,cannot add a wstring to a string buffer"},
      {"return pcall(string.find, string.rep('a', 300), string.rep('a?', 300))", "false,pattern too complex"},
      {"return pcall(string.find, 'x', string.rep('(', 40))", "false,too many captures"},
  };
  CHECK_CASES(cases);
}

// A numeric n field sets the size even when more items exist, so inserting 9 into {n = 2, 1, 2, 3}
// overwrites t[3]. An n that is NaN, negative or too large is ignored and the items are counted;
// the string '3' is converted. setn on a table without n keeps the size outside the table.
// Inserting at 0 shifts from there: t[2] to 3, t[1] to 2, the absent t[0] to 1. concat reads raw,
// so __index cannot fill the gap at 2.
TEST_F(TLibTest, TableLibrary) {
  const TCase cases[] = {
      {"local t = {} table.insert(t, 'a') table.insert(t, 1, 'b') table.insert(t, 'c') return table.concat(t, ',')",
       "b,a,c"},
      {"local t = {1, 2, 3} return table.remove(t), table.remove(t, 1), table.getn(t), t[1]", "3,1,1,2"},
      {"local t = {} return table.remove(t), table.getn(t)", "nil,0"},
      {"local t = {} table.setn(t, 5) return table.getn(t), rawget(t, 'n')", "5,nil"},
      {"local t = {n = 2, 1, 2, 3} table.insert(t, 9) return t.n, t[3]", "3,9"},
      {"local t = {5, 2, 8, 1, 9, 3, 7} table.sort(t) return table.concat(t, ' ')", "1 2 3 5 7 8 9"},
      {"local t = {'b', 'c', 'a'} table.sort(t, function(a, b) return a > b end) return table.concat(t)", "cba"},
      {"return pcall(table.sort, {3, 1, 2, 5, 4}, function() return true end)",
       "false,invalid order function for sorting"},
      {"return pcall(table.concat, {1, {}})", "false,bad argument #1 to `?' (table contains non-strings)"},
      {"return pcall(table.concat, {'a', L\"w\"})", "false,bad argument #1 to `?' (table contains non-strings)"},
      {"return table.concat({1, 2, 3}, '-', 2), table.concat({}, 'x')", "2-3,"},
      // Pieces from the array part and the hash part, short and long, raw.
      {"local t = {'a', 2, 0.5} t[5] = 'e' t[4] = string.rep('d', 1500) local s = table.concat(t, '')"
       " return string.sub(s, 1, 6), string.len(s), string.sub(s, -2)",
       "a20.5d,1506,de"},
      {"local t = setmetatable({'a'}, {__index = function() return 'm' end}) t[3] = 'c'"
       " return pcall(table.concat, t, ',', 1, 3)",
       "false,bad argument #1 to `?' (table contains non-strings)"},
      {"local s = '' table.foreachi({'x', 'y'}, function(i, v) s = s .. i .. v end) return s", "1x2y"},
      {"return table.foreach({a = 1}, function(k, v) return k .. v end)", "a1"},
      // Positions and sizes at the ends of the int range.
      {"local t = {1, 2} table.insert(t, 0, 'x') return t[0], t[1], t[2], t[3]", "x,nil,1,2"},
      {"return pcall(table.insert, {n = 2147483647}, 'x')", "false,table overflow"},
      {"return table.getn({n = 0 / 0, 1, 2}), table.getn({n = 1e300, 1}), table.getn({n = -1, 1}), table.getn({n = '3'})",
       "2,1,1,3"},
      {"return table.concat({[2147483647] = 'a'}, ',', 2147483647, 2147483647)", "a"},
      {"return table.foreachi({n = 2147483647, 'a'}, function(i, v) return v end)", "a"},
  };
  CHECK_CASES(cases);
}

// The shortcuts behind table.insert, table.remove, generic for loops over next and plain
// format directives: the same results as raw gets and sets, calls of next and snprintf.
TEST_F(TLibTest, TableShortcutsMeanWhatTheCallsMean) {
  // The comparison row sets plain directives against forms with a harmless width or precision,
  // such as %d and %1d, which must print alike; bad counts the differences. For %s, a short string
  // stops at its first zero byte, so 'a\0b' has length 1, while one of 100 bytes or more is added
  // whole, giving 120. Removing position 9 from three items still drops the last item and the
  // size. Setting visited keys to nil during pairs is allowed and must not end the loop early.
  const TCase cases[] = {
      {"local t = {1, 2, 3, 4} table.insert(t, 2, 'x') return table.concat(t, ',')", "1,x,2,3,4"},
      {"local t = {1, 2, 3, 4} return table.remove(t, 2), table.concat(t, ',')", "2,1,3,4"},
      {"local t = {} t[3] = 3 t[2] = 2 t[1] = 1 table.insert(t, 1, 0) return table.concat(t, ',')", "0,1,2,3"},
      {"local t = {} t[3] = 3 t[2] = 2 t[1] = 1 return table.remove(t, 1), t[1], t[2], t[3]", "1,2,3,nil"},
      {"local t = {1, 2} table.setn(t, 1) table.insert(t, 'x') return t[2], table.getn(t)", "x,2"},
      {"local t = {n = '2', 1, 2, 3} table.insert(t, 1, 'x') return t.n, t[1], t[3], t[4]", "3,x,2,nil"},
      {"local t = {1, 2, 3} table.remove(t, 9) return table.getn(t), t[3]", "2,nil"},
      {"local t = {} for i = 1, 100 do table.insert(t, 1, i) end return t[1], t[100], table.getn(t)", "100,1,100"},
      {"local n, e = 0, 0 for k in pairs({a = 1, b = 2, 3}) do n = n + 1 end "
       "for k, v, extra in pairs({a = 1}) do if extra == nil then e = e + 1 end end return n, e",
       "3,1"},
      {"local t = {a = 1, b = 2, c = 3, d = 4, 5} local n = 0 for k in pairs(t) do t[k] = nil n = n + 1 end "
       "return n, next(t)",
       "5,nil"},
      {"local s = 0 for k, v in {10, 20, x = 5} do s = s + v end return s", "35"},
      {"local t1, t2, n = {a = 1, b = 2}, {c = 3, d = 4}, 0 "
       "for k1 in pairs(t1) do for k2 in pairs(t2) do n = n + 1 end end return n",
       "4"},
      {"return pcall(function() for k in next, {}, 'x' do end end)", "false,invalid key for `next'"},
      {"return pcall(function() for k in next, {a = 1}, 'b' do end end)", "false,invalid key for `next'"},
      // Plain directives of string.format write what the C library's formatting writes.
      {"return string.format('%d %i %d %d %x %x', 0, -7, 3.9, -2147483649, 255, -1)", "0 -7 3 -2147483648 ff 0"},
      {"local bad = 0 for _, v in ipairs({0, 1, -1, 9.99, -9.99, 2147483647, 2147483648, -2147483648, "
       "-2147483649, 1e300, -1e300, 0 / 0, 4294967295, 4294967296, 1 / 0, '12', '-0x10'}) do "
       "if string.format('%d%i%x', v, v, v) ~= string.format('%1d%1i%1x', v, v, v) then bad = bad + 1 end end "
       "for _, s in ipairs({'', 'abc', 'a\\0b', '\\0'}) do "
       "if string.format('%s', s) ~= string.format('%.99s', s) then bad = bad + 1 end end return bad",
       "0"},
      {"return string.len(string.format('%s', 'a\\0b')), string.len(string.format('%s', string.rep('a\\0', 60)))",
       "1,120"},
      {"return string.format('[%s|%s]', 12, 'x')", "[12|x]"},
      {"return pcall(string.format, '%d', 'x')", "false,bad argument #2 to `?' (number expected, got string)"},
  };
  CHECK_CASES(cases);
}

// Between two numbers ^ is a bitwise exclusive or: 6 ^ 3 is 110 with 011, giving 101, or 5. With a
// string operand it raises to a power, so '2' ^ 3 is 8. math.mod keeps the sign of the dividend,
// and frexp(8) gives 0.5 and 4 because 0.5 * 2^4 is 8.
TEST_F(TLibTest, MathLibrary) {
  const TCase cases[] = {
      {"return math.mod(7, 3), math.mod(-7, 3), math.floor(-1.5), math.ceil(1.2)", "1,-1,-2,2"},
      {"return math.max(1, 5, 3), math.min(4, -2), math.abs(-3), math.sqrt(16)", "5,-2,3,4"},
      {"return math.pow(2, 10), math.deg(math.pi), math.frexp(8)", "1024,180,0.5,4"},
      {"return math.ldexp(0.5, 4), math.log10(1000), math.exp(0)", "8,3,1"},
      {"return '2' ^ 3, 6 ^ 3", "8,5"},
      {"math.randomseed(7) local a = math.random(10) math.randomseed(7) return a == math.random(10)", "true"},
      {"for i = 1, 50 do local r = math.random(3, 4) if r < 3 or r > 4 then return r end end return 'ok'", "ok"},
      {"return pcall(math.random, 0)", "false,bad argument #1 to `?' (interval is empty)"},
      {"return pcall(math.random, 1, 2, 3)", "false,wrong number of arguments"},
      {"return __pow == math.pow", "true"},
  };
  CHECK_CASES(cases);
}

// Widening maps each byte to one unit, \233 to 0xE9, and narrowing keeps the low byte, so 0x20AC
// becomes 172. An ipairs step returns no values at its end; the first such call is padded to nil,
// the last adds nothing, hence a single nil. A NaN control value counts as 0, so the step returns
// index 1. Levels beyond the int range must not wrap into valid ones: getfenv rejects them and
// error leaves out the position.
TEST_F(TLibTest, BaseBehaviour) {
  const TCase cases[] = {
      {"return tonumber('0x10'), tonumber('  12  '), tonumber('z', 36), tonumber('8', 8), tonumber('1e1')",
       "16,12,35,nil,10"},
      {"return tonumber(L\"12\"), tonumber(L\"ff\", 16), tonumber(towstring(string.rep('1', 100)), 2)", "12,255,nil"},
      {"return pcall(tonumber, '1', 99)", "false,bad argument #2 to `?' (base out of range)"},
      {"return tostring(nil), tostring(true), tostring(12), tostring(setmetatable({}, {__tostring = function() return 'T' end}))",
       "nil,true,12,T"},
      {"return type(towstring(12)), towstring(nil) == L\"nil\", towstring(true) == L\"true\"", "wstring,true,true"},
      {"return towstring('') == L\"\", type(towstring('')), tostring(L\"\") == ''", "true,wstring,true"},
      {"return towstring('\\233') == L\"\\xe9\", tostring(L\"a\\x20acb\") == 'a\\172b'", "true,true"},
      {"return pcall(towstring)", "false,bad argument #1 to `?' (value expected)"},
      {"return string.find(tostring(towstring({})), '^table: ') ~= nil", "true"},
      {"return pcall(error, 'msg', 0)", "false,msg"},
      // Levels and control values far outside the int range.
      {"local f = ipairs({}) return f({[2147483647] = 1}, 2147483647), f({5}, -1e300)", "nil"},
      {"local f = ipairs({7}) return f({7}, 0 / 0)", "1,7"},
      {"return pcall(getfenv, 1e300)", "false,bad argument #1 to `?' (invalid level)"},
      {"return pcall(getfenv, -1e300)", "false,bad argument #1 to `?' (level must be non-negative)"},
      {"return pcall(error, 'msg', 1e300)", "false,msg"},
      {"return unpack({n = -5, 7, 8})", "7,8"},
      {"return pcall(error, 'msg')", "false,msg"},
      {"local function f() error('deep', 2) end local ok, e = pcall(function() f() end) return e", "test:1: deep"},
      {"return pcall(error)", "false,bad argument #1 to `?' (value expected)"},
      {"return select == nil, _VERSION", "true,Lua 5.0.2"},
      {"return xpcall(function() error('x') end, function(m) return 'handled ' .. m end)", "false,handled test:1: x"},
      {"return unpack({1, 2, 3})", "1,2,3"},
      {"local p = newproxy(true) return type(p), getmetatable(p) ~= nil, type(newproxy(p))", "userdata,true,userdata"},
      {"return pcall(newproxy, {})", "false,bad argument #1 to `?' (boolean or proxy expected)"},
  };
  CHECK_CASES(cases);
}

// The first resume passes 1 as a and yields 2; the second makes yield return 10, and the body ends
// with 20. The true that precedes each value goes to _. A later resume of the dead coroutine
// returns false and a message, and an error inside the body comes back the same way.
TEST_F(TLibTest, Coroutines) {
  const TCase cases[] = {
      {"local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end) "
       "local _, x = coroutine.resume(co, 1) local _, y = coroutine.resume(co, 10) "
       "return x, y, coroutine.status(co), coroutine.resume(co)",
       "2,20,dead,false,cannot resume dead coroutine"},
      {"local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end) "
       "return gen(), gen(), gen()",
       "1,2,3"},
      {"local co = coroutine.create(function() error('inside') end) return coroutine.resume(co)",
       "false,test:1: inside"},
  };
  CHECK_CASES(cases);
}

}  // namespace
