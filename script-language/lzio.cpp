/*
 * Serves bytes from a reader callback that delivers them in blocks, one at a time, by peeking or
 * by bulk copy, and grows a scratch buffer. A refill points p at the reader's own memory without
 * copying, so a block must stay valid until the next refill.
 */
#include "lzio.h"

#include <cstring>

#include "lstate.h"

void luaZ_init(lua_State* L, ZIO* z, lua_Chunkreader reader, void* data, const char* name) {
  z->L = L;
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = nullptr;
  z->wide = 0;
}

int luaZ_fill(ZIO* z) {
  size_t size = 0;
  const char* buff = z->reader(z->L, z->data, &size);
  if (buff == nullptr || size == 0) {
    z->n = 0;
    return EOZ;
  }
  z->n = size - 1;
  z->p = buff;
  return (int)((unsigned char)*(z->p++));
}

static bool ensureBuffered(ZIO* z) {
  if (z->n > 0) return true;
  if (luaZ_fill(z) == EOZ) return false;
  // luaZ_fill has already consumed the block's first byte, so it is put back: a 5-byte block
  // leaves n at 4, then 5 again, with p at its start.
  z->n++;
  z->p--;
  return true;
}

int luaZ_lookahead(ZIO* z) {
  if (!ensureBuffered(z)) return EOZ;
  return (int)((unsigned char)*z->p);
}

int luaZ_lookahead_2(ZIO* z) {
  if (!ensureBuffered(z) || z->n < 2) return EOZ;
  return (int)((unsigned char)z->p[0]) | ((int)((unsigned char)z->p[1]) << 8);
}

size_t luaZ_read(ZIO* z, void* b, size_t n) {
  while (n) {
    if (!ensureBuffered(z)) return n;
    size_t m = (n <= z->n) ? n : z->n;
    memcpy(b, z->p, m);
    z->n -= m;
    z->p += m;
    b = (char*)b + m;
    n -= m;
  }
  return 0;
}

char* luaZ_openspace(lua_State* L, Mbuffer* buff, size_t n) {
  if (n > buff->size) {
    if (n < 32) n = 32;
    luaZ_resizebuffer(L, buff, n);
  }
  return buff->buffer;
}

void luaZ_resizebuffer(lua_State* L, Mbuffer* buff, size_t size) {
  buff->buffer = (char*)luaM_realloc(L, buff->buffer, buff->size, size);
  buff->size = size;
}
