// Buffered input stream and the growable scratch buffer.
#ifndef VODAD_LZIO_H
#define VODAD_LZIO_H

#include "lobject.h"

#define EOZ (-1)

struct Zio {
  size_t n;          // bytes still unread
  const char* p;     // current position in the buffer
  lua_Chunkreader reader;
  void* data;
  const char* name;
  int wide;          // source is UTF-16 little-endian
  lua_State* L;
};
typedef Zio ZIO;

#define zgetc(z) (((z)->n--) > 0 ? (int)((unsigned char)*(z)->p++) : luaZ_fill(z))
#define zname(z) ((z)->name)

void luaZ_init(lua_State* L, ZIO* z, lua_Chunkreader reader, void* data, const char* name);
int luaZ_fill(ZIO* z);
int luaZ_lookahead(ZIO* z);
int luaZ_lookahead_2(ZIO* z);
size_t luaZ_read(ZIO* z, void* b, size_t n);

struct Mbuffer {
  char* buffer;
  size_t size;  // capacity
  size_t n;     // bytes in use (lexer)
};
#define luaZ_initbuffer(L, buff) ((buff)->buffer = nullptr, (buff)->size = 0, (buff)->n = 0)
#define luaZ_sizebuffer(buff) ((buff)->size)
#define luaZ_buffer(buff) ((buff)->buffer)
char* luaZ_openspace(lua_State* L, Mbuffer* buff, size_t n);
void luaZ_resizebuffer(lua_State* L, Mbuffer* buff, size_t size);
#define luaZ_freebuffer(L, buff) luaZ_resizebuffer(L, buff, 0)

#endif
