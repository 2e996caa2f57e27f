#pragma once
// Test fixture: a fresh state with the base library and helpers that run source text.
#include <gtest/gtest.h>

#include <string>

#include "lua.h"

namespace luatest {

struct TChunk {
  std::string mBytes;
  bool mDone = false;
};

inline const char* ReadChunk(lua_State*, void* data, size_t* size) {
  TChunk* chunk = static_cast<TChunk*>(data);
  if (chunk->mDone || chunk->mBytes.empty()) return nullptr;
  chunk->mDone = true;
  *size = chunk->mBytes.size();
  return chunk->mBytes.data();
}

inline int Load(lua_State* L, const std::string& bytes, const char* name = "=test") {
  TChunk chunk{bytes};
  return lua_load(L, ReadChunk, &chunk, name);
}

// Text of a value as `tostring' gives it.
inline std::string ToText(lua_State* L, int idx) {
  if (idx < 0) idx = lua_gettop(L) + idx + 1;
  lua_pushliteral(L, "tostring");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, idx);
  lua_call(L, 1, 1);
  std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<?>";
  lua_pop(L, 1);
  return text;
}

class TLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    ASSERT_NE(L, nullptr);
    luaopen_base(L);
  }
  void TearDown() override { lua_close(L); }

  // Runs a chunk; returns its status and leaves results (or the message) on the stack.
  int Run(const std::string& source) {
    lua_settop(L, 0);
    int status = Load(L, source);
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    return status;
  }

  // Results of a chunk joined with commas, or "error: <message>".
  std::string Eval(const std::string& source) {
    if (Run(source) != 0) return "error: " + Message();
    std::string out;
    for (int i = 1; i <= lua_gettop(L); i++) {
      if (i > 1) out += ",";
      out += ToText(L, i);
    }
    return out;
  }

  std::string Message() {
    const char* s = lua_tostring(L, -1);
    return s ? s : "<non-string error>";
  }

  // The error message of a chunk that must fail to load or run.
  std::string ErrorOf(const std::string& source) {
    if (Run(source) == 0) return "<no error>";
    return Message();
  }

  lua_State* L = nullptr;
};

}  // namespace luatest
