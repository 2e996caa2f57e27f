// ctest-labels: foundation
// Lua value wrappers: typed getters with defaults, protected metamethod reads,
// colours, sizes and registry anchoring.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "core/script/luaobject.h"
#include "core/script/script.h"
#include "lua.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Wraps values that Lua source returns and reads them through the C++ getters. Many tests end by
// checking the stack top, because a getter that leaves a value behind would shift what later code
// finds there.
class LuaTableTest : public ::testing::Test {
 protected:
  lua_State* L() { return mScript.GetState(); }

  // A wrapper of the table the source returns.
  TLuaTable* Table(const char* source) {
    mScript.DoLuaString(source, -1, 1);
    // The constructor takes the table off the stack and anchors it. The caller owns the wrapper
    // and has to delete it.
    return new TLuaTable(L());
  }

  TScript mScript;
};

TEST_F(LuaTableTest, GettersConvertOrFallBackToTheDefault) {
  // The default is for absent keys. A value that is present but does not convert gives empty text
  // or 0 instead: in the second row, true reads as "" and not as "x". For flags Lua's own rule
  // holds, so 0, 'no' and a table all count as true.
  struct Case {
    const char* table;
    std::string text;    // GetString(1, "x")
    double number;       // GetNumber("a", 3)
    bool flag;           // GetBoolean("b", true)
  } cases[] = {
      {"return {}", "x", 3, true},
      {"return {true, a = '12', b = false}", "", 12, false},
      {"return {5, a = 'x', b = 0}", "5", 0, true},
      {"return {'five', a = 7.5, b = 'no'}", "five", 7.5, true},
      {"return {{}, a = {}, b = {}}", "", 0, true},
  };
  // Taken before the loop, so a getter that leaves a value behind is reported with the row that
  // caused it.
  int top = lua_gettop(L());
  for (const Case& c : cases) {
    TLuaTable* table = Table(c.table);
    EXPECT_EQ(table->GetString(1, "x").c_str(), c.text) << c.table;
    EXPECT_EQ(table->GetNumber("a", 3), c.number) << c.table;
    EXPECT_EQ(table->GetBoolean("b", true), c.flag) << c.table;
    EXPECT_EQ(lua_gettop(L()), top) << c.table;
    delete table;
  }
}

TEST_F(LuaTableTest, WideStringsReadAsNumbersButNotAsText) {
  // The same wide string gives empty text but the number 42, so the two getters do not share one
  // conversion rule.
  TLuaTable* table = Table("return {L\"42\"}");
  EXPECT_EQ(table->GetString(1, "x"), str(""));
  EXPECT_EQ(table->GetNumber(1, 0), 42);
  delete table;
}

TEST_F(LuaTableTest, SubTablesAndColours) {
  TLuaTable* table = Table("return {{1, 0, 0}, 4, {0.1, 0.2, 0.3, 0.4}, name = {n = 2}, num = 3}");
  const TColor fallback(0.2f, 0.2f, 0.2f, 0.5f);
  // Three components leave the alpha to the fallback, so it is 0.5 here. The number at 2 and the
  // missing entry at 9 give the whole fallback.
  EXPECT_EQ(table->GetColor(1, fallback), TColor(1, 0, 0, 0.5f));
  EXPECT_EQ(table->GetColor(2, fallback), fallback);
  EXPECT_EQ(table->GetColor(9, fallback), fallback);
  EXPECT_EQ(table->GetColor(3, fallback), TColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(table->GetTable("num"), nullptr);
  EXPECT_EQ(table->GetTable("missing"), nullptr);
  TLuaTable* name = table->GetTable("name");
  ASSERT_NE(name, nullptr);
  // The table has no array entries. Its size comes from the field n, while the outer table, which
  // has no n, counts its three array entries.
  EXPECT_EQ(name->GetSize(), 2);
  EXPECT_EQ(table->GetSize(), 3);
  delete name;
  delete table;
  // The sub-table and colour reads go through nested tables, and none of them may stay on the
  // stack.
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaTableTest, OwnedSubTablesAreTheSameTablesInTheirOwnHandles) {
  std::unique_ptr<TLuaTable> table(Table("return {{7}, 4, name = {n = 2}, num = 3}"));
  // GetOwnedTable returns a smart pointer, so nothing needs deleting here. As with GetTable, a
  // number or a missing key gives null.
  std::unique_ptr<TLuaTable> first = table->GetOwnedTable(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetNumber(1, 0), 7);
  std::unique_ptr<TLuaTable> name = table->GetOwnedTable("name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetNumber("n", 0), 2);
  EXPECT_EQ(table->GetOwnedTable(2), nullptr);
  EXPECT_EQ(table->GetOwnedTable("num"), nullptr);
  EXPECT_EQ(table->GetOwnedTable("missing"), nullptr);
  EXPECT_EQ(lua_gettop(L()), 0);
}

// The array part as visited: "index:first value" of each entry, "index:-"
// for an entry that is no table.
TEST_F(LuaTableTest, ForEachWalksTheArrayPartInOrder) {
  // Visited indexes start at 0 although Lua's start at 1, so Lua entry 3 is reported as 2. The key
  // x lies outside the array part and is not visited. A limit of zero or less visits nothing.
  struct Case {
    const char* table;
    int limit;
    std::string tables;   // ForEachTable
    std::string entries;  // ForEachEntry
  } cases[] = {
      {"return {}", INT_MAX, "", ""},
      {"return {{'a'}, 'text', {'c'}, 5, {'e'}, x = {'hash'}}", INT_MAX, "0:a 2:c 4:e ", "0:a 1:- 2:c 3:- 4:e "},
      {"return {{'a'}, {'b'}, {'c'}}", 2, "0:a 1:b ", "0:a 1:b "},
      {"return {{'a'}}", 0, "", ""},
      {"return {{'a'}}", -1, "", ""},
      // The dialect's table size: the field n wins.
      {"return {{'a'}, {'b'}, {'c'}, n = 2}", INT_MAX, "0:a 1:b ", "0:a 1:b "},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TLuaTable> table(Table(c.table));
    std::string tables, entries;
    // Entries that are no tables are skipped, but they still use up an index, which is why the
    // expected text jumps from 0 to 2.
    table->ForEachTable([&](int index, TLuaTable& entry) {
      tables += std::to_string(index) + ":" + entry.GetString(1, "").c_str() + " ";
    }, c.limit);
    // This walk also reports those entries, as a null pointer that the visitor must check.
    table->ForEachEntry([&](int index, TLuaTable* entry) {
      entries += std::to_string(index) + ":" + (entry ? entry->GetString(1, "").c_str() : "-") + " ";
    }, c.limit);
    EXPECT_EQ(tables, c.tables) << c.table;
    EXPECT_EQ(entries, c.entries) << c.table;
    EXPECT_EQ(lua_gettop(L()), 0) << c.table;
  }
}

TEST_F(LuaTableTest, AVisitThatAnswersFalseEndsTheWalk) {
  std::unique_ptr<TLuaTable> table(Table("return {{name = 'a'}, 0, {name = 'wanted'}, {name = 'after'}}"));
  int visits = 0;
  int found = -1;
  // The walk visits index 0, skips the number at 1 without a call, and stops at index 2. That
  // makes two visits, and the table named 'after' is not reached.
  table->ForEachTable([&](int index, TLuaTable& entry) {
    ++visits;
    if (!(entry.GetString("name", "") == "wanted")) return true;
    found = index;
    return false;
  });
  EXPECT_EQ(found, 2);
  EXPECT_EQ(visits, 2);
  int entries = 0;
  table->ForEachEntry([&](int, TLuaTable* entry) {
    ++entries;
    // Answers true for the table at index 0 and false for the null at index 1, so the second call
    // ends the walk.
    return entry != nullptr;
  });
  EXPECT_EQ(entries, 2);  // the number at 2 ends it
}

// The entries of a table with a report are read as GetTable reads them.
TEST_F(LuaTableTest, AReportedTableTellsEntriesThatAreNoTablesOnce) {
  // The same table is walked twice, once by each method, and the bad entry must still give a
  // single line. That line uses Lua's own numbering, objects[2], while the visitors count it as
  // index 1.
  std::unique_ptr<TLuaTable> table(Table("return {{}, 'loose', {}}"));
  // The first text says whose data it is, and the second is the path that entries of this table
  // are named under.
  table->SetReport(std::make_shared<TLuaTableReport>("level hog_x"), "objects");
  CaptureStderr();
  int tables = 0;
  table->ForEachTable([&](int, TLuaTable& entry) {
    // Wrappers handed to the visitor carry the report on, so problems further down are told as
    // well.
    EXPECT_NE(entry.GetReport(), nullptr);
    ++tables;
  });
  table->ForEachEntry([](int, TLuaTable*) {});
  EXPECT_EQ(tables, 2);
  EXPECT_EQ(GetCapturedStderr(),
            "ERROR: level hog_x: objects[2] is the text \"loose\", not a table; it reads as absent\n");
}

TEST_F(LuaTableTest, MetamethodsApplyAndTheirErrorsGiveTheDefault) {
  // The table has no fields of its own, so each read goes through __index, which raises an error
  // for anything but 'good'.
  TLuaTable* table = Table(
      "return setmetatable({}, {__index = function(t, k)\n"
      "  if k == 'good' then return 'made' end\n"
      "  error('no field ' .. k)\n"
      "end})");
  EXPECT_EQ(table->GetString("good", "d"), str("made"));
  CaptureStderr();
  // The error is caught inside the getter and logged, and the caller gets its default. An uncaught
  // one would leave the test through Lua's error jump.
  EXPECT_EQ(table->GetString("bad", "d"), str("d"));
  EXPECT_EQ(table->GetNumber(2, 9), 9);
  std::string log = GetCapturedStderr();
  EXPECT_NE(log.find("no field bad"), std::string::npos) << log;
  EXPECT_EQ(lua_gettop(L()), 0);
  EXPECT_FALSE(table->PushValue("bad_too"));
  // On success the value stays on the stack and is the caller's to pop, which the next line does.
  EXPECT_TRUE(table->PushValue("good"));
  lua_pop(L(), 1);
  delete table;
}

// A table read for the game's data names each value of the wrong type once,
// by its path below the table, and the value reads as it does without a
// report; values of the right type, or that convert, say nothing.
TEST_F(LuaTableTest, AReportNamesEachWrongTypeOnceByItsPathAndTheValueReadsAsBefore) {
  // The source is run twice to give two separate tables, one with a report and one without, so the
  // same reads can be compared.
  const char* source =
      "return { num = 'fourteen', ok = '12', count = 3, flag = 'yes',"
      "  assets = { { objects = { 'skip', { imageX = 'eighty', name = {} } } } },"
      "  list = 'x', long = 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz',"
      "  odd = 'a\\nb', wide = L\"w\", fn = print }";
  std::unique_ptr<TLuaTable> plain(Table(source));
  std::unique_ptr<TLuaTable> level(Table(source));
  // No path is given here, so the reported names start directly with the key.
  level->SetReport(std::make_shared<TLuaTableReport>("level hog_a"));
  const std::string prefix = "ERROR: level hog_a: ";

  // Each read, on the table without a report and on the one with it: what it
  // gives, and the line the report adds ("" for none).
  struct Case {
    std::function<std::string(TLuaTable&)> read;
    std::string value, line;
  };
  // The default is 9 so that the result tells the cases apart: an absent key gives 9, and text
  // that is no number gives 0.
  auto number = [](const char* key) { return [key](TLuaTable& t) { return std::to_string(t.GetInt(key, 9)); }; };
  auto text = [](const char* key) {
    return [key](TLuaTable& t) { return std::string(t.GetString(key, "d").c_str()); };
  };
  // The wrappers of the outer tables are destroyed on return, so the one handed back has to carry
  // its path and its report by itself.
  auto objects = [](TLuaTable& t) {
    std::unique_ptr<TLuaTable> assets(t.GetTable("assets"));
    std::unique_ptr<TLuaTable> first(assets->GetTable(1));
    return std::unique_ptr<TLuaTable>(first->GetTable("objects"));
  };
  auto object = [&](TLuaTable& t) { return std::unique_ptr<TLuaTable>(objects(t)->GetTable(2)); };
  // The order matters, since the rows share one table and its report remembers what it has told.
  // The second read of num is therefore silent. Long text is cut to 40 characters and dots, and a
  // line break is shown as \x0A, so each report stays on one line.
  const Case cases[] = {
      {number("num"), "0", "num is the text \"fourteen\", not a number; it reads as 0"},
      {number("num"), "0", ""},  // once per key
      {number("ok"), "12", ""},
      {number("count"), "3", ""},
      {number("absent"), "9", ""},
      {text("count"), "3", ""},
      {text("flag"), "yes", ""},
      {number("flag"), "0", "flag is the text \"yes\", not a number; it reads as 0"},
      {number("long"), "0", "long is the text \"" + std::string(40, 'z') + "...\", not a number; it reads as 0"},
      {number("odd"), "0", "odd is the text \"a\\x0Ab\", not a number; it reads as 0"},
      {text("wide"), "", "wide is a wide string, not a text; it reads as empty"},
      {text("fn"), "", "fn is a function, not a text; it reads as empty"},
      {[](TLuaTable& t) { return std::to_string(t.GetTable("list") == nullptr); }, "1",
       "list is the text \"x\", not a table; it reads as absent"},
      {[&](TLuaTable& t) { return std::to_string(objects(t)->GetTable(1) == nullptr); }, "1",
       "assets[1].objects[1] is the text \"skip\", not a table; it reads as absent"},
      {[&](TLuaTable& t) { return std::to_string(object(t)->GetInt("imageX", 9)); }, "0",
       "assets[1].objects[2].imageX is the text \"eighty\", not a number; it reads as 0"},
      {[&](TLuaTable& t) { return std::string(object(t)->GetString("name", "d").c_str()); }, "",
       "assets[1].objects[2].name is a table, not a text; it reads as empty"},
  };
  for (const Case& c : cases) {
    // The two reads are captured separately, which shows that the table without a report stays
    // silent.
    CaptureStderr();
    const std::string plainValue = c.read(*plain);
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    const std::string value = c.read(*level);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(plainValue, c.value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(log, c.line.empty() ? "" : prefix + c.line + "\n");
  }
  EXPECT_EQ(lua_gettop(L()), 0);

  // A value the caller cannot use: once per key with a report, each time
  // without one.
  CaptureStderr();
  level->ReportValue("folder", "is \"x/\", a folder that holds no file of the data");
  level->ReportValue("folder", "is \"x/\", a folder that holds no file of the data");
  plain->ReportValue("folder", "is odd");
  plain->ReportValue("folder", "is odd");
  EXPECT_EQ(GetCapturedStderr(), prefix + "folder is \"x/\", a folder that holds no file of the data\n"
                                   "ERROR: folder is odd\nERROR: folder is odd\n");
}

TEST_F(LuaTableTest, AnchoredValuesLiveUntilTheirLastWrapperGoes) {
  // A weak-valued table shows when the collector took the value.
  mScript.DoLuaString("watch = setmetatable({}, {__mode = 'v'}) watch[1] = {}  return watch[1]", -1, 1);
  // Each wrapper takes one value off the stack, so the table is pushed twice to make two wrappers
  // of the same table.
  lua_pushvalue(L(), -1);
  TLuaTable* first = new TLuaTable(L());
  TLuaTable* second = new TLuaTable(L());
  // Forces a collection, then asks the weak table whether its entry is still there. The answer is
  // read before the pop and popped so that it cannot itself keep anything alive.
  auto alive = [this] {
    lua_setgcthreshold(L(), 0);
    mScript.DoLuaString("return watch[1] ~= nil", -1, 1);
    bool result = lua_toboolean(L(), -1) != 0;
    lua_pop(L(), 1);
    return result;
  };
  EXPECT_TRUE(alive());
  delete first;
  // The second wrapper has its own anchor, so deleting the first must not release the table they
  // share.
  EXPECT_TRUE(alive());
  delete second;
  EXPECT_FALSE(alive());
}

TEST_F(LuaTableTest, FunctionWrapperPushesItsFunction) {
  mScript.DoLuaString("function double(a) return a * 2 end");
  // The raw lookup leaves the function on the stack, where the wrapper's constructor picks it up.
  lua_pushstring(L(), "double");
  lua_rawget(L(), LUA_GLOBALSINDEX);
  TLuaFunction function(L());
  // Removes the global, so the call below can succeed only if the wrapper holds the function
  // itself and not its name.
  mScript.DoLuaString("double = nil");
  EXPECT_EQ(lua_gettop(L()), 0);
  // The function has to go on the stack before its argument. RunFunction then takes one argument
  // and leaves one result, 42, and returns 0 on success.
  function.Push();
  lua_pushnumber(L(), 21);
  ASSERT_EQ(mScript.RunFunction(1, 1), 0);
  EXPECT_EQ(lua_tonumber(L(), -1), 42);
  lua_pop(L(), 1);
}

// A value wrapped on a coroutine's stack outlives the coroutine: the
// wrapper works on the main thread (the sanitizers catch a wrapper left on
// a collected thread).
TEST_F(LuaTableTest, AWrapperMadeOnACoroutineOutlivesIt) {
  // The new thread is a value on the main stack, and that slot is the reference that keeps it
  // alive.
  lua_State* coroutine = lua_newthread(L());
  mScript.DoLuaString("return { answer = 42 }", -1, 1);
  // Moves the table from the main stack to the coroutine's, so the wrapper is made from a state
  // that is about to go.
  lua_xmove(L(), coroutine, 1);
  TLuaTable* table = new TLuaTable(coroutine);
  lua_pop(L(), 1);  // the thread, now unreferenced
  // Collects the thread now. The reads below then work only if the wrapper switched to the main
  // state when it was made.
  lua_setgcthreshold(L(), 0);
  EXPECT_EQ(table->GetState(), L());
  EXPECT_EQ(table->GetInt("answer", 0), 42);
  delete table;
  EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace
