// Loads arbitrary bytes as Lua source text through the auxiliary library's buffer loader:
// a syntax error is a status, never a crash. Leading bytes that would select a
// precompiled chunk are skipped so that the parser sees every input.
#include <cstdint>
#include <cstdlib>

#include "lauxlib.h"
#include "lbudget.h"
#include "lua.h"
#include "lualib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  while (size > 0 && data[0] == 0x1B) {
    data++;
    size--;
  }
  TLuaBudget budget;
  budget.mLimit = 16u << 20;
  luaHelper_defaultAlloc = luaBudgetAlloc;
  luaHelper_ud = &budget;
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaL_openstdlibs(L);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
    // What compiles must also survive a dump and reload.
    lua_pushliteral(L, "string");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushliteral(L, "dump");
    lua_rawget(L, -2);
    lua_pushvalue(L, -3);
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) {
      size_t n = lua_strlen(L, -1);
      int status = luaL_loadbuffer(L, lua_tostring(L, -1), n, "=redump");
      if (status != 0 && status != LUA_ERRMEM) abort();
    }
  }
  lua_close(L);
  return 0;
}
