#include "lualib.h"

void luaL_openstdlibs(lua_State* L) {
  int top = lua_gettop(L);
  luaopen_base(L);
  luaopen_loadlib(L);
  luaopen_string(L);
  luaopen_table(L);
  luaopen_math(L);
  lua_settop(L, top);
}
