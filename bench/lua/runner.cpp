// Loads and runs one Lua script with the standard libraries; prints errors and the elapsed time.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

// Reads a whole script into memory, then compiles and runs it in a fresh Lua state, timing both
// steps together. lua_load pulls the text through ReadSource, which hands it over as a single
// piece.
struct TSource {
  std::string mText;
  bool mDone = false;
};

const char* ReadSource(lua_State*, void* data, size_t* size) {
  TSource* source = static_cast<TSource*>(data);
  // A null return tells lua_load that the input has ended; without the flag it would get the same
  // text again and again.
  if (source->mDone) return nullptr;
  source->mDone = true;
  *size = source->mText.size();
  return source->mText.data();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s script.lua\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  TSource source{buffer.str()};
  lua_State* L = lua_open();
  luaL_openstdlibs(L);
  std::string name = std::string("@") + argv[1];
  auto start = std::chrono::steady_clock::now();
  int status = lua_load(L, ReadSource, &source, name.c_str());
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A failed load and a failed call both leave their message on top of the stack.
  if (status != 0) fprintf(stderr, "error: %s\n", lua_tostring(L, -1));
  lua_close(L);
  fprintf(stderr, "%s: %.3f s\n", argv[1], elapsed);
  return status == 0 ? 0 : 1;
}
