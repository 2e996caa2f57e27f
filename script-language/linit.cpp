#include "lualib.h"

void luaL_openstdlibs(lua_State* L) {
  int top = lua_gettop(L);
  luaopen_base(L);  // with the loading functions
  luaopen_string(L);
  luaopen_table(L);
  luaopen_math(L);
  lua_settop(L, top);
}
