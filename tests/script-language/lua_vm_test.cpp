// ctest-labels: lua
// Operators, loops, default metatables and error messages of the dialect, run through the API.
#include "lua_fixture.h"

using luatest::TLuaTest;

namespace {

// A case pairs a chunk with its return values as Eval renders them: several results are joined by
// commas without blanks, so returning 1 and 7 is expected as "1,7".
struct TCase {
  const char* mSource;
  const char* mExpected;
};

class LuaVm : public TLuaTest {
 protected:
  // Uses EXPECT, so a failing case prints its chunk and the remaining cases still run.
  void ExpectCases(std::initializer_list<TCase> cases) {
    for (const TCase& c : cases) EXPECT_EQ(Eval(c.mSource), c.mExpected) << c.mSource;
  }
};

// Operands are cut to whole numbers and clamped into 0..4294967295 before the operation: 0.5 acts
// as 0, 3.7 as 3, -1 and -5 as 0, and 4294967296 as 4294967295. NaN comes out as 2147483648. Shift
// counts wrap at 32, so 1 << 33 equals 1 << 1, and bits pushed past the top are lost: 4294967295
// << 4 gives 4294967280. Between numbers, ^ is exclusive or: 5 ^ 3 is 6.
TEST_F(LuaVm, BitwiseOperatorsWorkOnUnsigned32BitValues) {
  ExpectCases({
      {"return 5 & 3, 5 | 3, 5 ^ 3, 2 ^ 0.5", "1,7,6,2"},
      {"return 1 << 31, 1 << 32, 1 << 33", "2147483648,1,2"},
      {"return 4294967295 << 4, 2147483648 >> 31, 4294967295 >> 32", "4294967280,1,4294967295"},
      {"return -1 & 255, 4294967296 | 0, 3.7 & 7", "0,4294967295,3"},
      {"return (0/0) | 0, -0 | 0", "2147483648,0"},
      {"local x = -5 return x >> 0, x ^ 0", "0,0"},
  });
}

// Some cases tell two groupings apart by value. 1 << 2 * 3 gives 4 * 3 = 12, where shifting by 6
// would give 64. The minus sign binds tighter than & but looser than ^: -1 & 3 clamps -1 to 0 and
// yields 0, where -(1 & 3) would be -1, while -3 ^ 1 negates 3 ^ 1 = 2.
TEST_F(LuaVm, BitwisePrecedenceSitsBetweenMultiplicationAndPower) {
  ExpectCases({
      {"return 1 + 6 & 3", "3"},        // 1 + (6 & 3)
      {"return 2 * 1 << 3", "16"},      // 2 * (1 << 3)
      {"return 1 << 2 * 3", "12"},      // (1 << 2) * 3
      {"return 6 & 3 | 8", "10"},       // (6 & 3) | 8
      {"return 7 & 5 ^ 1", "4"},        // 7 & (5 ^ 1)
      {"return -1 & 3", "0"},           // (-1) & 3
      {"return -(3 ^ 1)", "-2"},
      {"return -3 ^ 1", "-2"},          // -(3 ^ 1)
      {"return 1 .. 2 & 3", "12"},
  });
}

// A string operand is not converted for ^ but sends the operation to the global __pow, here 2 *
// 100 + 3 = 203. With two numbers the handler is bypassed, so 2 ^ 3 stays 1 even though the
// installed function would return 5.
TEST_F(LuaVm, PowerBetweenNonNumbersGoesThroughGlobalPow) {
  ExpectCases({
      {"__pow = function(a, b) return a * 100 + b end return '2' ^ 3", "203"},
      {"__pow = function(a, b) return a + b end return 2 ^ 3", "1"},
  });
  EXPECT_EQ(ErrorOf("__pow = nil return '2' ^ 3"), "test:1: `__pow' (`^' operator) is not a function");
  // A table operand with __pow in its own metatable gets that handler's result.
  EXPECT_EQ(Eval("local t = setmetatable({}, {__pow = function() return 'mt' end}) return t ^ 2"), "mt");
}

// Unlike + or *, these operators do not convert numeric strings, so even '5' is refused. The
// message names the offending operand on whichever side it stands, as `1 | t` shows, and says
// whether it is a local or a global.
TEST_F(LuaVm, BitwiseOperatorsRejectNonNumbersNamingTheRightOperand) {
  EXPECT_EQ(ErrorOf("local s = '5' return s & 1"), "test:1: attempt to perform arithmetic on local `s' (a string value)");
  EXPECT_EQ(ErrorOf("local t = {} return t & 1"), "test:1: attempt to perform arithmetic on local `t' (a table value)");
  EXPECT_EQ(ErrorOf("local t = {} return 1 | t"), "test:1: attempt to perform arithmetic on local `t' (a table value)");
  EXPECT_EQ(ErrorOf("return 1 << x"), "test:1: attempt to perform arithmetic on global `x' (a nil value)");
  // metamethods are not consulted
  EXPECT_EQ(ErrorOf("local t = setmetatable({}, {__add = function() return 1 end}) return t & 1"),
            "test:1: attempt to perform arithmetic on local `t' (a table value)");
}

// Both string kinds convert when their text is a number, in arithmetic as well as in the limit and
// step of a numeric for: the limit '3' with step '1' adds 1 + 2 + 3 = 6.
TEST_F(LuaVm, ArithmeticCoercesStringsAndWideStrings) {
  ExpectCases({
      {"return '10' + 5, '3' * '4'", "15,12"},
      {"return L\"10\" - 4, -L\"7\"", "6,-7"},
      {"local n = 0 for i = 1, L\"3\" do n = n + 1 end return n", "3"},
      {"local n = 0 for i = 1, '3', '1' do n = n + i end return n", "6"},
  });
  // A table constructor has no variable behind it, so the message carries no name.
  EXPECT_EQ(ErrorOf("return {} + 1"), "test:1: attempt to perform arithmetic on a table value");
  EXPECT_EQ(ErrorOf("local a = 'x' return a + 1"), "test:1: attempt to perform arithmetic on local `a' (a string value)");
  EXPECT_EQ(ErrorOf("for i = 1, 'x' do end"), "test:1: `for' limit must be a number");
  // Loop preparation subtracts the step from the initial value. The __sub handler lets the table
  // step get through that subtraction with the number 1, and the later check of the step itself
  // must still refuse it.
  EXPECT_EQ(ErrorOf("local t = setmetatable({}, {__sub = function() return 1 end}) for i = 1, 2, t do end"),
            "test:1: `for' step must be a number");
  // Here t is the initial value and the handler turns the subtraction into 'x', which is no
  // number, so the initial value is blamed.
  EXPECT_EQ(ErrorOf("local t = setmetatable({}, {__sub = function() return 'x' end}) for i = t, 2 do end"),
            "test:1: `for' initial value must be a number");
}

// A wide operand makes the result wide and numbers adapt to either mode, even when the wide string
// sits in the middle of a chain, as in 1 .. L"b" .. 2.
TEST_F(LuaVm, ConcatenationPicksEightBitOrWideMode) {
  ExpectCases({
      {"return 1 .. 2, type(1 .. 2)", "12,string"},
      {"return type(L\"a\" .. 1), L\"a\" .. 1 == L\"a1\"", "wstring,true"},
      {"return 1 .. L\"b\" .. 2 == L\"1b2\"", "true"},
      {"return 'a' .. '' .. 'b'", "ab"},
  });
  // Narrow and wide strings do not mix, and the wide one is named whether it stands left or right.
  EXPECT_EQ(ErrorOf("local w = L\"x\" return 'a' .. w"), "test:1: attempt to concatenate local `w' (a wstring value)");
  EXPECT_EQ(ErrorOf("local w = L\"x\" return w .. 'a'"), "test:1: attempt to concatenate local `w' (a wstring value)");
  EXPECT_EQ(ErrorOf("return 'a' .. {}"), "test:1: attempt to concatenate a table value");
  // A __concat handler on one operand is consulted before the mode matters, so a table may be
  // joined with a wide string.
  EXPECT_EQ(Eval("local mt = {__concat = function(a, b) return 'joined' end}\n"
                 "return setmetatable({}, mt) .. L\"w\""),
            "joined");
}

// Equality between different types is false without an error or a conversion, so L"1" == 1 is
// false. Ordering is stricter: two wide strings may be tested for equality but not with <. The
// wording differs for operands of one type ("two ... values") and of two types ("number with
// string").
TEST_F(LuaVm, ComparisonRulesAndErrors) {
  ExpectCases({
      {"return L\"ab\" == L\"ab\", L\"ab\" == 'ab', L\"1\" == 1", "true,false,false"},
      {"return 'a' < 'b', 2 <= 2, 3 > 4", "true,true,false"},
  });
  EXPECT_EQ(ErrorOf("return L\"a\" < L\"b\""), "test:1: attempt to compare two wstring values");
  EXPECT_EQ(ErrorOf("return true < false"), "test:1: attempt to compare two boolean values");
  EXPECT_EQ(ErrorOf("return 1 < 'x'"), "test:1: attempt to compare number with string");
  EXPECT_EQ(ErrorOf("return {} <= {}"), "test:1: attempt to compare two table values");
}

// The number on the left has no __mul, so the right operand's handler is taken, yet the arguments
// keep their written order: a is the number and b the table.
TEST_F(LuaVm, MetamethodOnTheRightOperandIsUsed) {
  EXPECT_EQ(Eval("local t = setmetatable({}, {__mul = function(a, b) return type(a) .. '*' .. type(b) end})\n"
                 "return 2 * t"),
            "number*table");
}

// The sums run over 1 to 6 without 3, so 21 - 3 = 18 in all four kinds. The while and repeat
// chunks raise i before the continue; otherwise i would stay at 3 and the loop would not end.
TEST_F(LuaVm, ContinueInAllFourLoopKinds) {
  ExpectCases({
      {"local s, i = 0, 0 while i < 6 do i = i + 1 if i == 3 then continue end s = s + i end return s", "18"},
      {"local s, i = 0, 0 repeat i = i + 1 if i == 3 then continue end s = s + i until i >= 6 return s", "18"},
      {"local s = 0 for i = 1, 6 do if i == 3 then continue end s = s + i end return s", "18"},
      {"local s = 0 for _, v in ipairs({1, 2, 3, 4, 5, 6}) do if v == 3 then continue end s = s + v end return s",
       "18"},
      // continue in repeat evaluates the condition, which ends the loop here
      {"local n = 0 repeat n = n + 1 continue until true return n", "1"},
  });
}

// The number counts enclosing loops from the inside. With i = 1, j = 1 the output is "11"; at j =
// 2, break 2 ends both loops, while continue 2 moves on to the next i and gives "11", "21", "31".
// In the pairs case each of the two keys adds 2, so the total 4 does not depend on the order of
// traversal.
TEST_F(LuaVm, NumberedBreakAndContinueAddressOuterLoops) {
  ExpectCases({
      {"local out = '' for i = 1, 3 do for j = 1, 3 do if j == 2 then break 2 end out = out .. i .. j end end "
       "return out",
       "11"},
      {"local out = '' for i = 1, 3 do for j = 1, 3 do if j == 2 then continue 2 end out = out .. i .. j end end "
       "return out",
       "112131"},
      {"local n = 0 while true do repeat n = n + 1 if n > 4 then break 2 end until false end return n", "5"},
      {"local n = 0 for _ in pairs({a = 1, b = 2}) do local i = 0 while i < 5 do i = i + 1 n = n + 1 "
       "if i == 2 then continue 2 end end end return n",
       "4"},
      {"local n = 0 for i = 1, 3 do break 1 end return n", "0"},
  });
}

// A continue that skips the end of the block must still close the captured v. Without that, the
// closures would share a reused slot and see a later value instead of 10, 20 and 30.
TEST_F(LuaVm, ContinueClosesCapturedLoopLocals) {
  EXPECT_EQ(Eval("local fs, i = {}, 0\n"
                 "while i < 3 do\n"
                 "  i = i + 1\n"
                 "  local v = i * 10\n"
                 "  fs[i] = function() return v end\n"
                 "  if i < 3 then continue end\n"
                 "end\n"
                 "return fs[1](), fs[2](), fs[3]()"),
            "10,20,30");
  // The same for a jump across two loops: continue 2 leaves the inner body at j = 1, so one
  // closure is stored per i, holding "11" and "21".
  EXPECT_EQ(Eval("local fs = {}\n"
                 "for i = 1, 2 do for j = 1, 2 do local v = i .. j\n"
                 "  fs[table.getn(fs) + 1] = function() return v end\n"
                 "  if j == 1 then continue 2 end end end\n"
                 "return fs[1](), fs[2]()"),
            "11,21");
}

// The default metatable is shared per type and also takes assignments: a field set on the number 3
// is read back from 9. For strings it is the string table itself, so s.shout = ... adds
// string.shout and becomes a method of 'hi'. Wide strings do not see the string functions, hence
// w.rep is nil.
TEST_F(LuaVm, DefaultMetatablesIndexValuesThatAreNotTables) {
  ExpectCases({
      {"return ('x'):rep(3), ('abc'):upper()", "xxx,ABC"},
      {"local s = 'abc' return s.len == string.len", "true"},
      {"local n, b, f = 5, true, print return n.x, b.y, f.z", "nil,nil,nil"},
      {"local w = L\"a\" return w.rep", "nil"},
      {"local s = 'q' s.shout = function(x) return x .. '!' end return ('hi'):shout(), string.shout == s.shout",
       "hi!,true"},
      {"local n = 3 n.field = 7 local m = 9 return m.field", "7"},
      {"return getmetatable('x') == string, getmetatable({}) == getmetatable({})", "true,true"},
  });
  // Nil has no such fallback, so both reading and writing a field raise an error.
  EXPECT_EQ(ErrorOf("local x return x.y"), "test:1: attempt to index local `x' (a nil value)");
  EXPECT_EQ(ErrorOf("local x x.y = 1"), "test:1: attempt to index local `x' (a nil value)");
}

// Tables without a metatable of their own share one, so a handler put in through one table answers
// for another one created later.
TEST_F(LuaVm, TableDefaultMetatableActsForEveryPlainTable) {
  EXPECT_EQ(Eval("getmetatable({}).__index = function(t, k) return k .. '?' end\n"
                 "return ({}).abc"),
            "abc?");
}

// The key is missing in t and the handler is t again, so the search would go round forever; the
// limit turns that into an error.
TEST_F(LuaVm, ChainedIndexHandlersAreLimited) {
  EXPECT_EQ(ErrorOf("local t = {} setmetatable(t, {__index = t}) return t.x"), "test:1: loop in gettable");
  EXPECT_EQ(ErrorOf("local t = {} setmetatable(t, {__newindex = t}) t.x = 1"), "test:1: loop in settable");
}

TEST_F(LuaVm, CallingAndTailCalls) {
  // arg.n counts the nil in the middle, giving 3. The 100000 nested tail calls must not use up the
  // call stack. A call in last place expands to all its results, both in a constructor and in a
  // return list.
  ExpectCases({
      {"local function f(...) return arg.n, arg[1], arg[3] end return f(1, nil, 3)", "3,1,3"},
      {"local function count(n, acc) if n == 0 then return acc end return count(n - 1, acc + 1) end "
       "return count(100000, 0)",
       "100000"},
      {"local t = setmetatable({}, {__call = function(self, a) return a * 2 end}) return t(21)", "42"},
      {"local function mr() return 1, 2, 3 end local t = {mr()} return table.getn(t), mr()", "3,1,2,3"},
  });
  EXPECT_EQ(ErrorOf("local t = {} t.x.y = 1"), "test:1: attempt to index field `x' (a nil value)");
  EXPECT_EQ(ErrorOf("local t = {} t:nomethod()"), "test:1: attempt to call method `nomethod' (a nil value)");
}

// Each number below once reached a double-to-int conversion out of range: the array fast
// path of indexing, the "n" field read by unpack (such a size is ignored for the stored
// elements), and the constant table of the compiler.
TEST_F(LuaVm, NumbersOutsideTheIntRangeAsKeysSizesAndConstants) {
  // These texts are pasted into chunks, so NaN and the infinities are written as divisions.
  // -2147483648 is the smallest int and still fits; 2147483648 and -2147483649 lie just outside.
  const std::string kKeys[] = {"(0/0)", "(1/0)", "(-1/0)", "2147483648", "-2147483649", "-2147483648", "1e300"};
  for (const std::string& k : kKeys) {
    EXPECT_EQ(Eval("local t = {10, 20} return t[" + k + "]"), "nil") << k;
    EXPECT_EQ(Eval("return unpack({n = " + k + ", 10, 20})"), "10,20") << k;
    // Reading with a NaN key gives nil but storing under it is an error, so the round trip below
    // is skipped. Eval reports a raised error as text starting with "error: ".
    if (k == "(0/0)") {
      EXPECT_EQ(Eval("local t = {} t[0/0] = 1"), "error: test:1: table index is NaN");
      continue;
    }
    // The stored value must come back under the same key and leave the elements at 1 and 2 as they
    // were.
    EXPECT_EQ(Eval("local t = {10, 20} t[" + k + "] = 'v' return t[" + k + "], t[1], t[2]"), "v,10,20") << k;
  }
  // Repeated constants make the compiler look up a number it has already entered. 1e999 overflows
  // to infinity when read, and its sign must survive.
  ExpectCases({
      {"return 2147483648, -2147483649, 2147483648, 1e300, 1e300", "2147483648,-2147483649,2147483648,1e+300,1e+300"},
      {"return 1e999, -1e999, -1e999, 1e999 == -(-1e999)", "inf,-inf,-inf,true"},
  });
}

}  // namespace
