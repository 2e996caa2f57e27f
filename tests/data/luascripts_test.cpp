// ctest-labels: tooling;lua
// Every Lua file of the sample data and of the test game compiles with the
// engine's interpreter: a script that does not parse leaves its screen dead
// (black, deaf to every key), which only the player would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "support/test_support.h"

namespace {

std::vector<std::string> LuaFilesUnder(const std::string& folder, bool recursive) {
  std::vector<std::string> files;
  auto take = [&files](const std::filesystem::directory_entry& entry) {
    if (entry.is_regular_file() && entry.path().extension() == ".lua") files.push_back(entry.path().string());
  };
  if (recursive)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) take(entry);
  else
    for (const auto& entry : std::filesystem::directory_iterator(folder)) take(entry);
  std::sort(files.begin(), files.end());
  return files;
}

// The parser's message, or empty when the text compiles.
std::string CompileError(const std::string& path) {
  std::string text = testsupport::ReadFile(path);
  lua_State* L = lua_open();
  std::string chunk = "@" + path;
  std::string error;
  if (luaL_loadbuffer(L, text.data(), text.size(), chunk.c_str()) != 0)
    error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
  lua_close(L);
  return error;
}

TEST(LuaScriptsTest, EveryScriptOfTheSampleDataAndTheTestGameCompiles) {
  std::vector<std::string> files = LuaFilesUnder(testsupport::SourcePath("data"), true);
  size_t sample = files.size();
  for (const std::string& file : LuaFilesUnder(testsupport::SourcePath("tests/testgame"), false))
    files.push_back(file);
  ASSERT_GT(sample, 40u) << "the walk found too few of the sample's scripts";
  ASSERT_GT(files.size(), sample) << "the walk found none of the test game's scripts";
  for (const std::string& file : files) EXPECT_EQ(CompileError(file), "") << file;
}

// The check reads the dialect: what it does not parse is reported.
TEST(LuaScriptsTest, AScriptThatDoesNotParseIsReportedWithItsLine) {
  std::string folder = testsupport::MakeTempDir("luascripts");
  std::string bad = folder + "/bad.lua";
  ASSERT_TRUE(testsupport::WriteFile(bad, "local list = {}\nif #list == 0 then end\n"));
  std::string good = folder + "/good.lua";
  ASSERT_TRUE(testsupport::WriteFile(good, "for i = 1, 3 do if i == 2 then continue end end\nx = 5 ^ 3\n"));
  EXPECT_NE(CompileError(bad).find("bad.lua:2:"), std::string::npos) << CompileError(bad);
  EXPECT_EQ(CompileError(good), "");
  testsupport::RemoveTree(folder);
}

}  // namespace
