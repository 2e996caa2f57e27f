// Precompiled chunks: reading (either byte order) and writing (the host's byte order).
#ifndef VODAD_LUNDUMP_H
#define VODAD_LUNDUMP_H

#include "lobject.h"
#include "lzio.h"

#define LUA_SIGNATURE "\033Lua"
#define LUAC_VERSION 0x50
#define TEST_NUMBER ((lua_Number)3.14159265358979323846e7)

// Reads one whole chunk from the stream; every fault raises a Lua error.
Proto* luaU_undump(lua_State* L, ZIO* Z, Mbuffer* buff);
// Writes the prototype and everything nested in it through the writer.
void luaU_dump(lua_State* L, const Proto* Main, lua_Chunkwriter w, void* data);
// 1 on a little-endian host, 0 on a big-endian one.
int luaU_endianness();
// Stricter structural check of a loaded prototype's code (registers, constants, jumps).
bool luaU_checkcode(const Proto* f);

#endif
