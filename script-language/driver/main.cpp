// vodad-lua FILE [ARGS...]: runs a script with the standard libraries; exits 1 on an error.
#include <cstdio>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

// `arg' holds the script name at 0, its arguments from 1 and the program name at -1.
void SetArgs(lua_State* L, int argc, char** argv) {
  lua_newtable(L);
  for (int i = 0; i < argc; i++) {
    lua_pushnumber(L, i - 1);
    lua_pushstring(L, argv[i]);
    lua_rawset(L, -3);
  }
  lua_pushliteral(L, "n");
  lua_pushnumber(L, argc - 2);
  lua_rawset(L, -3);
  lua_pushliteral(L, "arg");
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
}

int Run(lua_State* L, const char* file) {
  int status = luaL_loadfile(L, file);
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status != 0) {
    const char* msg = lua_tostring(L, -1);
    fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s FILE [ARGS...]\n", argv[0]);
    return 1;
  }
  lua_State* L = lua_open();
  if (L == nullptr) {
    fprintf(stderr, "%s: cannot create state\n", argv[0]);
    return 1;
  }
  luaL_openstdlibs(L);
  SetArgs(L, argc, argv);
  int rc = Run(L, argv[1]);
  fflush(stdout);
  lua_close(L);
  return rc;
}
