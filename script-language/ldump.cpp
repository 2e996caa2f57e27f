/*
 * Serializes a compiled function through a caller-supplied writer: a header first, then the main
 * prototype with its nested ones written recursively inside it. The bytes all pass through
 * DumpBlock, with TDumpState carrying the writer and its data. Values go out in the host's own
 * layout, so the header records byte order and type sizes for a reader to compare. The order of
 * the writes is the format itself, and changing it breaks matching readers.
 */
#include <cstring>

#include "lopcodes.h"
#include "lstate.h"
#include "lundump.h"

namespace {

struct TDumpState {
  lua_State* mL;
  lua_Chunkwriter mWriter;
  void* mData;
};

void DumpBlock(const void* b, size_t size, TDumpState* D) { D->mWriter(D->mL, b, size, D->mData); }

void DumpByte(int y, TDumpState* D) {
  char x = (char)y;
  DumpBlock(&x, 1, D);
}

void DumpInt(int x, TDumpState* D) { DumpBlock(&x, sizeof(x), D); }

void DumpSize(size_t x, TDumpState* D) {
  // Narrowed to 32 bits to agree with the width declared in the header.
  uint32_t y = (uint32_t)x;
  DumpBlock(&y, sizeof(y), D);
}

void DumpNumber(lua_Number x, TDumpState* D) { DumpBlock(&x, sizeof(x), D); }

void DumpString(const TString* s, TDumpState* D) {
  // Size 0 means no string at all. An empty string has size 1 because the terminator is counted,
  // and "ab" is stored as 3 followed by three bytes.
  if (s == nullptr) {
    DumpSize(0, D);
    return;
  }
  DumpSize(s->len + 1, D);
  DumpBlock(getstr(s), s->len + 1, D);
}

void DumpWString(const TString* s, TDumpState* D) {
  // The length is counted in characters, terminator included, while the block below is measured in
  // bytes.
  DumpInt((int)(s->len + 1), D);
  DumpBlock(getwstr(s), (s->len + 1) * sizeof(lua_WChar), D);
}

void DumpVector(const void* b, int n, size_t size, TDumpState* D) {
  DumpInt(n, D);
  if (n > 0) DumpBlock(b, (size_t)n * size, D);
}

void DumpFunction(const Proto* f, const TString* p, TDumpState* D);

void DumpLocals(const Proto* f, TDumpState* D) {
  DumpInt(f->sizelocvars, D);
  for (int i = 0; i < f->sizelocvars; i++) {
    DumpString(f->locvars[i].varname, D);
    DumpInt(f->locvars[i].startpc, D);
    DumpInt(f->locvars[i].endpc, D);
  }
}

void DumpUpvalues(const Proto* f, TDumpState* D) {
  DumpInt(f->sizeupvalues, D);
  for (int i = 0; i < f->sizeupvalues; i++) DumpString(f->upvalues[i], D);
}

void DumpConstants(const Proto* f, TDumpState* D) {
  DumpInt(f->sizek, D);
  for (int i = 0; i < f->sizek; i++) {
    const TObject* o = &f->k[i];
    // The type tag goes first, since it tells a reader which payload follows.
    DumpByte(o->tt, D);
    switch (o->tt) {
      case LUA_TNUMBER: DumpNumber(nvalue(o), D); break;
      case LUA_TSTRING: DumpString(tsvalue(o), D); break;
      case LUA_TWSTRING: DumpWString(tsvalue(o), D); break;
      default: break;  // nil: the tag alone
    }
  }
  DumpInt(f->sizep, D);
  // Passing f->source lets a nested function leave out a source it shares with its parent.
  for (int i = 0; i < f->sizep; i++) DumpFunction(f->p[i], f->source, D);
}

void DumpFunction(const Proto* f, const TString* p, TDumpState* D) {
  // A null source stands for "same as the parent". The main function is dumped with p null, so its
  // own source is written in full.
  DumpString((f->source == p) ? nullptr : f->source, D);
  DumpInt(f->lineDefined, D);
  DumpByte(f->nups, D);
  DumpByte(f->numparams, D);
  DumpByte(f->is_vararg, D);
  DumpByte(f->maxstacksize, D);
  DumpVector(f->lineinfo, f->sizelineinfo, sizeof(int), D);
  DumpLocals(f, D);
  DumpUpvalues(f, D);
  DumpConstants(f, D);
  DumpVector(f->code, f->sizecode, sizeof(Instruction), D);
}

void DumpHeader(TDumpState* D) {
  DumpBlock(LUA_SIGNATURE, 4, D);
  DumpByte(LUAC_VERSION, D);
  DumpByte(luaU_endianness(), D);
  DumpByte(sizeof(int), D);
  DumpByte(4, D);  // size_t is always stored in 4 bytes
  DumpByte(sizeof(Instruction), D);
  DumpByte(SIZE_OP, D);
  DumpByte(SIZE_A, D);
  DumpByte(SIZE_B, D);
  DumpByte(SIZE_C, D);
  DumpByte(sizeof(lua_Number), D);
  // A known number lets a reader detect a different floating-point format of the same size.
  DumpNumber(TEST_NUMBER, D);
}

}  // namespace

void luaU_dump(lua_State* L, const Proto* Main, lua_Chunkwriter w, void* data) {
  TDumpState D{L, w, data};
  DumpHeader(&D);
  DumpFunction(Main, nullptr, &D);
}

int luaU_endianness() {
  int x = 1;
  // Reads the byte at the lowest address of the integer 1: 1 on a little-endian machine, 0 on a
  // big-endian one.
  return *(char*)&x;
}
