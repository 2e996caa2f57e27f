// ctest-labels: lua
// The C API additions: wide strings, boxes, default metatables, table sizes and stack indices.
#include "lua_fixture.h"

#include <cmath>
#include <vector>

#include "lstate.h"

using luatest::TLuaTest;

namespace {

class LuaApi : public TLuaTest {
 protected:
  // The length comes from size(), not from a terminator, so zero units inside the text are kept.
  // The cast needs lua_WChar to be a 16-bit unit like char16_t.
  void PushWide(const std::u16string& text) {
    lua_pushlwstring(L, reinterpret_cast<const lua_WChar*>(text.data()), text.size());
  }
};

TEST_F(LuaApi, WideStringsAreInternedAndDistinctFromEightBit) {
  PushWide(u"abc");
  PushWide(u"abc");
  lua_pushstring(L, "abc");
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  EXPECT_STREQ(lua_typename(L, LUA_TWSTRING), "wstring");
  // Comparing the object pointers is stricter than lua_rawequal: it shows that both pushes gave
  // one interned object, not two equal ones.
  EXPECT_EQ(gcvalue(L->base), gcvalue(L->base + 1));
  EXPECT_TRUE(lua_rawequal(L, 1, 2));
  EXPECT_FALSE(lua_rawequal(L, 1, 3));
  EXPECT_TRUE(lua_isstring(L, 1));
  // lua_isstring accepts wide text, but neither accessor converts between the two string types:
  // each returns null for the other kind.
  EXPECT_EQ(lua_tostring(L, 1), nullptr);
  EXPECT_EQ(lua_towstring(L, 3), nullptr);
  // a zero unit inside keeps the full length
  lua_pushlwstring(L, reinterpret_cast<const lua_WChar*>(u"a\0b"), 3);
  EXPECT_EQ(lua_strlen(L, -1), 3u);
  // the wide key and the 8-bit key are different entries
  lua_newtable(L);
  lua_pushvalue(L, 1);
  lua_pushnumber(L, 1);
  lua_settable(L, -3);
  lua_pushstring(L, "abc");
  lua_gettable(L, -2);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  PushWide(u"abc");
  lua_gettable(L, -2);
  EXPECT_EQ(lua_tonumber(L, -1), 1);
}

TEST_F(LuaApi, NumbersBecomeWideTextInPlace) {
  lua_pushnumber(L, 12.5);
  const lua_WChar* units = lua_towstring(L, 1);
  ASSERT_NE(units, nullptr);
  // The conversion rewrites the stack slot itself, so the number at index 1 is now a wide string.
  // Callers that still need the number must copy it first.
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  EXPECT_EQ(lua_strlen(L, 1), 4u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(units)), u"12.5");
  EXPECT_EQ(lua_towstring(L, 5), nullptr);
  lua_pushwstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
}

// Trailing spaces are accepted but leading ones are not, and a sign may not stand before 0x.
// Missing digits count as zero, so "e5" gives 0 and "1e" gives 1. A hex fraction takes a binary
// exponent: 0x1.8p1 is 1.5 * 2 = 3. Only the empty text fails for having no digits; the digit
// U+0661 is refused because it is not ASCII.
TEST_F(LuaApi, WideTextConvertsToNumbersDigitByDigit) {
  struct TCase {
    std::u16string mText;
    bool mConverts;
    double mValue;
  } cases[] = {
      {u"12", true, 12},       {u"12  ", true, 12},     {u" 12", false, 0},     {u"0x1A", true, 26},
      {u"0x1.8p1", true, 3},   {u"0x1p4", false, 0},    {u"-0x10", false, 0},   {u"1e2", true, 100},
      {u"+", true, 0},         {u"-", true, -0.0},      {u".", true, 0},        {u"e5", true, 0},
      {u"0x", true, 0},        {u"1e", true, 1},        {u"", false, 0},        {u"2.5e-1", true, 0.25},
      {u"1\u0661", false, 0},
  };
  for (const TCase& c : cases) {
    lua_settop(L, 0);
    PushWide(c.mText);
    EXPECT_EQ(lua_isnumber(L, 1) != 0, c.mConverts) << std::string(c.mText.begin(), c.mText.end());
    if (c.mConverts) {
      EXPECT_EQ(lua_tonumber(L, 1), c.mValue);
    }
    EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);  // unchanged
  }
  lua_settop(L, 0);
  PushWide(u"-");
  // -0.0 == 0 holds, so the comparison in the loop cannot see the sign; signbit can.
  EXPECT_TRUE(std::signbit(lua_tonumber(L, 1)));
}

// A field n of 5 wins over the single stored element, while a negative n is ignored and the two
// elements count. Holes do not end the count: {1, 2, nil, 4} gives 4 and a lone key 10 gives 10.
// Clearing the last element of three brings the size down to 2.
TEST_F(LuaApi, TableSizeFollowsStorage) {
  struct TCase {
    const char* mSource;
    int mSize;
  } cases[] = {{"return {n = 5, 1}", 5}, {"return {1, 2, nil, 4}", 4}, {"return {[10] = 1}", 10},
               {"return {[2.5] = 1}", 2}, {"return {}", 0},           {"return {[-3] = 1}", 0},
               {"local t = {1, 2, 3} t[3] = nil return t", 2}, {"return {n = -5, 1, 2}", 2}};
  for (const auto& c : cases) {
    ASSERT_EQ(Run(c.mSource), 0) << Message();
    EXPECT_EQ(lua_getn(L, 1), c.mSize) << c.mSource;
  }
}

TEST_F(LuaApi, UserdataSizesAndBoxes) {
  int target = 0;
  lua_newuserdatabox(L, &target);
  EXPECT_EQ(lua_touserdata(L, 1), &target);
  // The length field tells the two kinds apart in this test: the box has 1, while the block of 3
  // bytes has 4. For the box, lua_touserdata returns the stored pointer, not the address of the
  // userdata.
  EXPECT_EQ(uvalue(L->base)->len, 1u);
  void* block = lua_newuserdata(L, 3);
  EXPECT_EQ(lua_touserdata(L, 2), block);
  EXPECT_EQ(uvalue(L->base + 1)->len, 4u);
  EXPECT_EQ(lua_topointer(L, 1), &target);
  lua_pushlightuserdata(L, &target);
  EXPECT_EQ(lua_touserdata(L, 3), &target);
  lua_pushstring(L, "s");
  EXPECT_EQ(lua_topointer(L, 4), nullptr);
}

TEST_F(LuaApi, UserdataMetatableWithoutIndexHoldsTheMethods) {
  ASSERT_EQ(Run("return function(self) return 'method called' end"), 0);
  lua_pushstring(L, "box");
  lua_newuserdatabox(L, nullptr);
  lua_newtable(L);
  lua_pushstring(L, "hello");
  // Index 1 is the function left by Run. The key "box" pushed earlier waits under the userdata
  // until the last lua_settable stores both as a global.
  lua_pushvalue(L, 1);
  lua_settable(L, -3);
  lua_setmetatable(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(Eval("return box:hello()"), "method called");
  EXPECT_EQ(ErrorOf("box.field = 1"), "test:1: attempt to index global `box' (a userdata value)");
}

TEST_F(LuaApi, GetMetatableCoversEveryValueButNil) {
  lua_pushnumber(L, 1);
  ASSERT_EQ(lua_getmetatable(L, 1), 1);
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
  lua_pushnil(L);
  // For nil nothing is pushed, so a caller must not pop a metatable when the result is 0.
  EXPECT_EQ(lua_getmetatable(L, 1), 0);
  EXPECT_EQ(lua_gettop(L), 1);
  ASSERT_EQ(Run("local t = setmetatable({}, nil) return t"), 0);
  ASSERT_EQ(lua_getmetatable(L, 1), 1);
  EXPECT_TRUE(lua_istable(L, -1));
  lua_getdefaultmetatable(L, LUA_TTABLE);
  EXPECT_FALSE(lua_rawequal(L, -1, -2));  // the empty metatable, not the table default
}

TEST_F(LuaApi, ReplacingADefaultMetatableAffectsNewObjectsOnly) {
  ASSERT_EQ(Run("old = {}"), 0);
  ASSERT_EQ(Run("return {__index = function(t, k) return 'new:' .. k end}"), 0);
  // The global old was created before this call and keeps the metatable it got then, so old.x
  // stays nil while a fresh table answers "new:x".
  lua_setdefaultmetatable(L, LUA_TTABLE);
  EXPECT_EQ(Eval("return ({}).x, old.x"), "new:x,nil");
  // a value that is not a table is popped and changes nothing
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  lua_pushnumber(L, 5);
  lua_setdefaultmetatable(L, LUA_TNUMBER);
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  // the base library published the defaults in the registry
  lua_pushstring(L, "_string");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_istable(L, -1));
}

// The check runs inside a C function because -40000 is read as an upvalue index of the running
// function. This one has no such upvalue, so the type is LUA_TNONE.
int ReadRegistrySlots(lua_State* L) {
  lua_pushvalue(L, lua_registryslot(1));
  lua_pushboolean(L, lua_type(L, LUA_REGISTRYSLOTBASE) == LUA_TNONE);
  return 2;
}

TEST_F(LuaApi, IndicesBelowMinus40000AddressRegistrySlots) {
  lua_pushstring(L, "slot one");
  lua_rawseti(L, LUA_REGISTRYINDEX, 1);
  lua_pushcfunction(L, ReadRegistrySlots);
  ASSERT_EQ(lua_pcall(L, 0, 2, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -2), "slot one");
  EXPECT_TRUE(lua_toboolean(L, -1));  // -40000 is still an upvalue index
  lua_pushstring(L, "replaced");
  lua_replace(L, lua_registryslot(1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_STREQ(lua_tostring(L, -1), "replaced");
}

// Pushes 100 values without lua_checkstack, which stock Lua requires beyond LUA_MINSTACK free
// slots.
int PushHundred(lua_State* L) {
  for (int i = 0; i < 100; i++) lua_pushnumber(L, i);
  return 100;
}

TEST_F(LuaApi, PushesGrowTheStack) {
  lua_pushcfunction(L, PushHundred);
  ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0);
  ASSERT_EQ(lua_gettop(L), 100);
  for (int i = 0; i < 100; i++) EXPECT_EQ(lua_tonumber(L, i + 1), i);
}

TEST_F(LuaApi, ConcatAndCompareFollowTheDialect) {
  lua_concat(L, 0);
  EXPECT_STREQ(lua_tostring(L, -1), "");
  PushWide(u"x");
  lua_pushnumber(L, 7);
  lua_concat(L, 2);
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(lua_towstring(L, -1))), u"x7");
  lua_settop(L, 0);
  PushWide(u"a");
  PushWide(u"b");
  // The call takes the value on top, u"b", with no arguments; u"a" stays below it.
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);  // calling a wide string
}

}  // namespace
