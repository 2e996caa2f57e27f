// Feeds arbitrary bytes to the Lua chunk loader and runs what compiles, under memory and
// instruction budgets: every outcome must be a status, never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lauxlib.h"
#include "lbudget.h"
#include "lua.h"
#include "lualib.h"

namespace {

// Once the budget is spent every further instruction raises, so that a script catching the
// error with pcall cannot loop on.
void StopRunaway(lua_State* L, lua_Debug*) {
  lua_sethook(L, StopRunaway, LUA_MASKCOUNT, 1);
  lua_pushstring(L, "instruction budget exhausted");
  lua_error(L);
}

struct TSource {
  const uint8_t* mData;
  size_t mSize;
};

const char* ReadAll(lua_State*, void* ud, size_t* size) {
  TSource* source = static_cast<TSource*>(ud);
  if (source->mSize == 0) return nullptr;
  *size = source->mSize;
  source->mSize = 0;
  return reinterpret_cast<const char*>(source->mData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLuaBudget budget;
  budget.mLimit = 16u << 20;
  luaHelper_defaultAlloc = luaBudgetAlloc;
  luaHelper_ud = &budget;
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaL_openstdlibs(L);
  // No output, and no host files: a name such as /dev/stdin would block.
  for (const char* name : {"print", "loadfile", "dofile", "require"}) {
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
  TSource source{data, size};
  if (lua_load(L, ReadAll, &source, "=fuzz") == 0) {
    lua_sethook(L, StopRunaway, LUA_MASKCOUNT, 200000);
    lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  return 0;
}
