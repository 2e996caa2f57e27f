// Loads arbitrary bytes as a precompiled Lua chunk: every damaged chunk must give an
// error status, never a crash or an allocation out of proportion to the input. What the
// loader accepts runs under an instruction budget, so the code checker's promises are
// tested too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lauxlib.h"
#include "lbudget.h"
#include "lua.h"

namespace {

void StopRunaway(lua_State* L, lua_Debug*) {
  lua_pushstring(L, "instruction budget exhausted");
  lua_error(L);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte always selects the chunk reader.
  std::string chunk("\x1b", 1);
  chunk.append(reinterpret_cast<const char*>(data), size);
  TLuaBudget budget;
  budget.mLimit = 16u << 20;
  luaHelper_defaultAlloc = luaBudgetAlloc;
  luaHelper_ud = &budget;
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=fuzz") == 0) {
    lua_sethook(L, StopRunaway, LUA_MASKCOUNT, 100000);
    lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  return 0;
}
