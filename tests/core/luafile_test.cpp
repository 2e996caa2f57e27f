// ctest-labels: lua
// Lua chunk files come through the engine's file system, archive members included.
#include <gtest/gtest.h>

#include <string>

#include "core/files/archive.h"
#include "core/files/file.h"
#include "core/script/script.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "support/test_support.h"
#include "support/vxp_writer.h"

using namespace testsupport;

namespace {

// The engine's file system and Lua's file hook are process-wide, so one archive is mounted for the
// whole suite, while each test opens its own Lua state.
class LuaFileSystemTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = MakeTempDir("luavfs");
    // The length is given explicitly for the two byte-order-mark bytes of little-endian UTF-16.
    // Each ASCII character then follows as itself and a zero byte.
    std::string utf16("\xFF\xFE", 2);
    for (char c : std::string("return 'utf16 member'")) utf16 += std::string(1, c) + '\0';
    WriteVxp(sDir + "/scripts.vxp", {{"scripts/main.lua", "return 'main ' .. helper()"},
                                     {"scripts/helper.lua", "function helper() return 'helped' end"},
                                     {"scripts/mod.lua", "return {from = 'archive ' .. _REQUIREDNAME}"},
                                     {"scripts/wide.lua", utf16}});
    // Drops whatever was mounted earlier, so the names resolve against this archive.
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
    TFlatFile::ReadFlatFile(TFile::mResourceMap, ("::" + sDir + "/scripts.vxp").c_str());
    // Must be read before the install below replaces it, or teardown would have nothing to put
    // back.
    sPrevious = luaL_getfilesystem();
    InstallLuaFileSystem();
  }
  static void TearDownTestSuite() {
    // Lua gets its earlier hook back before the file system it was reading through shuts down. The
    // directory with the archive is removed last.
    luaL_setfilesystem(sPrevious);
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
    RemoveTree(sDir);
  }
  void SetUp() override {
    L = lua_open();
    luaL_openstdlibs(L);
  }
  void TearDown() override { lua_close(L); }

  std::string Eval(const std::string& source) {
    // Clears what an earlier call left, so index -1 below is this chunk's result or error message.
    // Errors come back as text and show up in a failed comparison.
    lua_settop(L, 0);
    if (luaL_loadbuffer(L, source.data(), source.size(), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0)
      return std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    const char* s = lua_tostring(L, -1);
    return s ? s : "<not a string>";
  }

  lua_State* L = nullptr;
  static std::string sDir;
  static const luaL_FileSystem* sPrevious;
};
std::string LuaFileSystemTest::sDir;
const luaL_FileSystem* LuaFileSystemTest::sPrevious = nullptr;

TEST_F(LuaFileSystemTest, ArchiveMembersLoadThroughDofileLoadfileAndRequire) {
  // The helper file has to run first, because it defines the global function that main.lua calls.
  EXPECT_EQ(Eval("dofile('scripts/helper.lua') return dofile('scripts/main.lua')"), "main helped");
  EXPECT_EQ(Eval("local f = loadfile('scripts/helper.lua') f() return helper()"), "helped");
  // Each question mark is replaced by the module name and the templates are tried from left to
  // right. nowhere/mod.lua is not found, scripts/mod.lua is, and _REQUIREDNAME is "mod" while it
  // runs.
  EXPECT_EQ(Eval("LUA_PATH = 'nowhere/?.lua;scripts/?.lua' return require('mod').from"), "archive mod");
  EXPECT_EQ(Eval("return dofile('scripts/wide.lua')"), "utf16 member");
}

TEST_F(LuaFileSystemTest, UnresolvedNameIsAReadError) {
  lua_settop(L, 0);
  EXPECT_EQ(luaL_loadfile(L, "scripts/absent.lua"), LUA_ERRFILE);
  // A failed load leaves exactly one value, the message. Its beginning is checked, and the reason
  // after the colon is left open.
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(std::string(lua_tostring(L, 1)).rfind("cannot read scripts/absent.lua: ", 0), 0u);
}

}  // namespace
