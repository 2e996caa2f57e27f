/*
 * Gives C functions argument checks, library registration, remembered table sizes, string buffers
 * and chunk loading on top of the Lua API. Failed checks end in luaL_error, which does not return,
 * so code after a check may rely on the argument. A string buffer gathers bytes in a fixed area
 * and moves finished pieces onto the Lua stack, so the caller must keep the stack balanced between
 * buffer calls. Loading reads blocks through a replaceable file system and passes them to
 * lua_load; the lua_do functions then run the chunk and report errors.
 */
#include "lauxlib.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstddef>
#include <cstring>

#include "lstate.h"
#include "ltable.h"
#include "lvm.h"

namespace {

// Fixes a relative index before anything is pushed, which would shift its meaning: with three
// values, -1 becomes 3. Pseudo-indexes pass unchanged. The argument is evaluated more than once.
#define abs_index(L, i) ((i) > 0 || (i) <= LUA_REGISTRYINDEX ? (i) : lua_gettop(L) + (i) + 1)

// Registry slot of the table of sizes of tables without a field "n".
const int kSizesSlot = 2;
// Pieces kept on the stack before they are merged.
// Finished pieces a string buffer keeps on the stack before it merges
// regardless of length. Its pieces grow longer downward (the top one merges
// into a shorter one below), so merges stay near the top; a low limit made a
// long text merge its deepest, longest pieces over and over (quadratic time
// past about 100 MB). The stack room for the pieces is checked as they come.
const int kBufferLevels = 32;

void* StdioOpen(const char* name, int mode) { return fopen(name, mode == 0 ? "rb" : "r"); }
size_t StdioRead(void* f, void* b, size_t n) { return fread(b, 1, n, static_cast<FILE*>(f)); }
int StdioEof(void* f) { return feof(static_cast<FILE*>(f)); }
int StdioError(void* f) { return ferror(static_cast<FILE*>(f)); }
void StdioClose(void* f) { fclose(static_cast<FILE*>(f)); }

const luaL_FileSystem kStdioFileSystem = {StdioOpen, StdioRead, StdioEof, StdioError, StdioClose};
// Shared by all Lua states of the process. Only the pointer is kept, so a file system set here
// must outlive its use.
const luaL_FileSystem* sFileSystem = &kStdioFileSystem;

}  // namespace

const luaL_FileSystem* luaL_setfilesystem(const luaL_FileSystem* fs) {
  // The old one is returned so that a caller can put it back; passing null selects stdio again.
  const luaL_FileSystem* old = sFileSystem;
  sFileSystem = fs ? fs : &kStdioFileSystem;
  return old;
}

const luaL_FileSystem* luaL_getfilesystem() { return sFileSystem; }

// ---- errors and argument checks ----

int luaL_argerror(lua_State* L, int narg, const char* extramsg) {
  lua_Debug ar;
  if (!lua_getstack(L, 0, &ar)) return luaL_error(L, "bad argument #%d (%s)", narg, extramsg);
  lua_getinfo(L, "n", &ar);
  if (ar.name == nullptr) ar.name = "?";
  if (ar.namewhat != nullptr && strcmp(ar.namewhat, "method") == 0) {
    // A method call passes the object as argument 1, which the script's author does not count: in
    // obj:f(x), a bad x is argument 2 here but is reported as #1, and 0 means the object itself.
    narg--;
    if (narg == 0) return luaL_error(L, "calling `%s' on bad self (%s)", ar.name, extramsg);
  }
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, ar.name, extramsg);
}

int luaL_typerror(lua_State* L, int narg, const char* tname) {
  const char* msg = lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

namespace {
void TagError(lua_State* L, int narg, int tag) { luaL_typerror(L, narg, lua_typename(L, tag)); }
}  // namespace

void luaL_where(lua_State* L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    // Only running Lua code has a line number. In the other cases an empty string is pushed, so
    // the caller gets exactly one value, and luaL_error can join two without asking.
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

int luaL_error(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  // Level 1 is the function that called the running C function, so the message points at the
  // script's line.
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  lua_concat(L, 2);
  return lua_error(L);
}

void luaL_checkstack(lua_State* L, int space, const char* mes) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", mes);
}

void luaL_checktype(lua_State* L, int narg, int t) {
  if (lua_type(L, narg) != t) TagError(L, narg, t);
}

void luaL_checkany(lua_State* L, int narg) {
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

const char* luaL_checklstring(lua_State* L, int narg, size_t* len) {
  const char* s = lua_tostring(L, narg);
  if (!s) TagError(L, narg, LUA_TSTRING);
  // Read after lua_tostring, which has turned a number into text in its slot, so the length fits
  // s.
  if (len) *len = lua_strlen(L, narg);
  return s;
}

const char* luaL_optlstring(lua_State* L, int narg, const char* def, size_t* len) {
  if (lua_isnoneornil(L, narg)) {
    // The default is handed back as it is; a null one gives length 0.
    if (len) *len = (def ? strlen(def) : 0);
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

const lua_WChar* luaL_checklwstring(lua_State* L, int narg, size_t* len) {
  const lua_WChar* s = nullptr;
  int t = lua_type(L, narg);
  // An 8-bit string is not accepted here; it ends in the type error below, as do the other types.
  if (t == LUA_TWSTRING || t == LUA_TNUMBER) s = lua_towstring(L, narg);
  if (!s) TagError(L, narg, LUA_TWSTRING);
  if (len) *len = lua_strlen(L, narg);
  return s;
}

lua_Number luaL_checknumber(lua_State* L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  // lua_tonumber gives 0 for values that do not convert as well, so only a 0 needs the second
  // test.
  if (d == 0 && !lua_isnumber(L, narg)) TagError(L, narg, LUA_TNUMBER);
  return d;
}

int luaL_toint(lua_Number d) {
  // NaN is the one value unequal to itself. It and the range limits are handled before the cast,
  // which is undefined for values an int cannot hold: 3e9 gives INT_MAX.
  if (d != d) return 0;
  if (d <= (lua_Number)INT_MIN) return INT_MIN;
  if (d >= (lua_Number)INT_MAX) return INT_MAX;
  return (int)d;
}

long luaL_tolong(lua_Number d) {
  if (d != d) return 0;
  if (d <= -9.2e18) return LONG_MIN;
  if (d >= 9.2e18) return LONG_MAX;
  return (long)d;
}

lua_Number luaL_optnumber(lua_State* L, int narg, lua_Number def) {
  return lua_isnoneornil(L, narg) ? def : luaL_checknumber(L, narg);
}

int luaL_getmetafield(lua_State* L, int obj, const char* event) {
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  // A raw read, so the metatable's own metamethods do not interfere. One value is pushed on
  // success and none on failure, where the metatable is popped as well.
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2);
  return 1;
}

int luaL_callmeta(lua_State* L, int obj, const char* event) {
  // Must come first: the metamethod is pushed before the object is copied, and a relative index
  // would then miss the object.
  obj = abs_index(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

int luaL_findstring(const char* name, const char* const list[]) {
  for (int i = 0; list[i]; i++) {
    if (strcmp(list[i], name) == 0) return i;
  }
  return -1;
}

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup) {
  if (libname) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);
    // An existing global of that name is extended rather than replaced, so a library can be filled
    // by several calls.
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    // Moves the library table below the shared upvalues. With a null libname the caller must
    // already have a table in that place.
    lua_insert(L, -(nup + 1));
  }
  for (; l->name; l++) {
    lua_pushstring(L, l->name);
    // The same index picks the next upvalue each time because each copy shifts the stack by one.
    // With two upvalues, -3 is the first and, after one push, the second.
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    // The table lies below the upvalues, the name and the closure, hence nup + 3. After the last
    // pop it is left on top for the caller.
    lua_settable(L, -(nup + 3));
  }
  lua_pop(L, nup);
}

// ---- table sizes ----

namespace {

// Pushes the sizes table, creating it on first use. Weak keys keep a remembered size from holding
// its table alive.
void GetSizes(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, kSizesSlot);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -2);  // its own metatable, with weak keys
    lua_pushliteral(L, "__mode");
    lua_pushliteral(L, "k");
    lua_rawset(L, -3);
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, kSizesSlot);
  }
}

// The table at index t (a stack index or the registry or globals), or null.
Table* IndexedTable(lua_State* L, int t) {
  const TObject* o = nullptr;
  if (t > 0 && t <= lua_gettop(L)) o = L->base + (t - 1);
  else if (t == LUA_REGISTRYINDEX) o = registry(L);
  else if (t == LUA_GLOBALSINDEX) o = gt(L);
  return (o != nullptr && ttistable(o)) ? hvalue(o) : nullptr;
}

// A size as 5.0 reads it: a number (or a text that converts) an int holds, else -1.
int ToSize(const TObject* o) {
  if (ttisnil(o)) return -1;
  TObject temp;
  const TObject* n = ttisnumber(o) ? o : luaV_tonumber(o, &temp);
  if (n == nullptr) return -1;
  lua_Number d = nvalue(n);
  // NaN fails the comparisons and gives -1, as negative and too large values do; 2.9 gives 2 and
  // the text "5" gives 5.
  return (d >= 0 && d < 2147483648.0) ? (int)d : -1;
}

Table* SizesTable(lua_State* L) {
  const TObject* sizes = luaH_getnum(hvalue(registry(L)), kSizesSlot);
  return ttistable(sizes) ? hvalue(sizes) : nullptr;
}

// The value slot of h's entry in the sizes table, or null. The last entry found is kept:
// it still counts while it lies in the table's node array and holds h as its key.
TObject* SizeSlot(lua_State* L, Table* sizes, Table* h) {
  Node* n = G(L)->sizecache;
  // The range test comes before any read through n: when the sizes table has got a new node array,
  // the old pointer falls outside it and must not be followed. The key test then rejects entries
  // that belong to another table.
  if (n != nullptr && n >= sizes->node && n < sizes->node + sizenode(sizes) && ttistable(gkey(n)) &&
      hvalue(gkey(n)) == h)
    return gval(n);
  TObject key;
  sethvalue(&key, h);
  const TObject* slot = luaH_getobject(sizes, &key);
  // This shared object means the key is absent and must not be written to or cached.
  if (slot == &luaO_nilobject) return nullptr;
  // The slot is the i_val member inside a Node, so taking off its offset gives the node itself.
  G(L)->sizecache = reinterpret_cast<Node*>(reinterpret_cast<char*>(const_cast<TObject*>(slot)) - offsetof(Node, i_val));
  return const_cast<TObject*>(slot);
}

}  // namespace

// Both read and write the tables directly: they run on every table.insert and table.remove.
void luaL_setn(lua_State* L, int t, int n) {
  t = abs_index(L, t);
  Table* h = IndexedTable(L, t);
  if (h == nullptr) luaL_typerror(L, t, "table");
  TObject key;
  const TObject* field = luaH_getstr(h, G(L)->nname);
  // A table with a usable field "n" keeps its size there, and luaL_getn looks there first too. The
  // field is overwritten in place; other tables get an entry in the sizes table.
  if (ToSize(field) >= 0) {
    setnvalue(const_cast<TObject*>(field), (lua_Number)n);
    return;
  }
  Table* sizes = SizesTable(L);
  if (sizes == nullptr) {
    GetSizes(L);
    // The registry holds the table now, so the stack copy can go before it is fetched again as a
    // pointer.
    lua_pop(L, 1);
    sizes = SizesTable(L);
  }
  TObject* slot = SizeSlot(L, sizes, h);
  if (slot == nullptr) {
    sethvalue(&key, h);
    slot = luaH_set(L, sizes, &key);
  }
  setnvalue(slot, (lua_Number)n);
}

int luaL_getn(lua_State* L, int t) {
  t = abs_index(L, t);
  Table* h = IndexedTable(L, t);
  if (h == nullptr) luaL_typerror(L, t, "table");
  int n = ToSize(luaH_getstr(h, G(L)->nname));
  if (n >= 0) return n;
  // A recorded size wins over counting, so it can differ from the real contents if the table was
  // changed without luaL_setn.
  if (Table* sizes = SizesTable(L)) {
    const TObject* slot = SizeSlot(L, sizes, h);
    n = slot ? ToSize(slot) : -1;
    if (n >= 0) return n;
  }
  // Counts up to the first nil from 1, as 5.0 does.
  for (n = 0; n < h->sizearray; n++)
    if (ttisnil(&h->array[n])) return n;
  while (n < INT_MAX && !ttisnil(luaH_getnum(h, n + 1))) n++;
  return n;
}

// ---- string buffers ----

namespace {

size_t BuffLen(const luaL_Buffer* B) { return (size_t)(B->p - B->buffer); }
size_t BuffFree(const luaL_Buffer* B) { return LUAL_BUFFERSIZE - BuffLen(B); }

void RoomForPiece(luaL_Buffer* B, int slots) { luaL_checkstack(B->L, slots, "string buffer too deep"); }

// Moves the gathered bytes onto the stack as one piece and counts it in lvl. False means there was
// nothing to move and the stack is unchanged.
bool EmptyBuffer(luaL_Buffer* B) {
  size_t l = BuffLen(B);
  if (l == 0) return false;
  RoomForPiece(B, 1);
  if (B->wide) {
    lua_WChar units[LUAL_BUFFERSIZE / 2];
    // The byte area need not be aligned for wide units, so they are copied into a proper array
    // first; the mask keeps the copy to whole pairs of bytes.
    memcpy(units, B->buffer, l & ~(size_t)1);
    lua_pushlwstring(B->L, units, l / 2);
  } else {
    lua_pushlstring(B->L, B->buffer, l);
  }
  B->p = B->buffer;
  B->lvl++;
  return true;
}

void AdjustStack(luaL_Buffer* B) {
  if (B->lvl <= 1) return;
  lua_State* L = B->L;
  int toget = 1;
  size_t toplen = lua_strlen(L, -1);
  do {
    size_t l = lua_strlen(L, -(toget + 1));
    // Merges from the top while the gathered text is longer than the piece below, or while too
    // many pieces remain. With lengths 100, 30 and 40 on top, 40 takes in 30 and the 70 stops at
    // 100, leaving two pieces.
    if (B->lvl - toget + 1 >= kBufferLevels || toplen > l) {
      toplen += l;
      toget++;
    } else {
      break;
    }
  } while (toget < B->lvl);
  lua_concat(L, toget);
  B->lvl = B->lvl - toget + 1;
}

}  // namespace

void luaL_buffinit(lua_State* L, luaL_Buffer* B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
  B->wide = 0;
}

void luaL_wbuffinit(lua_State* L, luaL_Buffer* B) {
  luaL_buffinit(L, B);
  B->wide = 1;
}

char* luaL_prepbuffer(luaL_Buffer* B) {
  // Afterwards the whole area is free. The caller writes at most LUAL_BUFFERSIZE bytes to it and
  // must advance B->p itself, or they are not counted.
  if (EmptyBuffer(B)) AdjustStack(B);
  return B->buffer;
}

void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l) {
  if (l > LUAL_BUFFERSIZE && !B->wide) {
    // A long piece goes onto the stack whole instead of through the area in small pieces.
    EmptyBuffer(B);
    // The waiting bytes were pushed first, so the pieces on the stack keep the order of the text.
    RoomForPiece(B, 1);
    lua_pushlstring(B->L, s, l);
    B->lvl++;
    AdjustStack(B);
    return;
  }
  while (l > 0) {
    if (BuffFree(B) == 0) luaL_prepbuffer(B);
    size_t n = l < BuffFree(B) ? l : BuffFree(B);
    memcpy(B->p, s, n);
    B->p += n;
    s += n;
    l -= n;
  }
}

void luaL_addfill(luaL_Buffer* B, char c, size_t n) {
  if (n <= BuffFree(B) || B->wide) {
    while (n-- > 0) luaL_putchar(B, c);
    return;
  }
  EmptyBuffer(B);
  // Two slots, because the block and the string made from it are on the stack together until the
  // block is removed.
  RoomForPiece(B, 2);
  // One block from the state's allocator: a size it cannot give fails here, before any filling.
  char* block = static_cast<char*>(lua_newuserdata(B->L, n));
  memset(block, c, n);
  lua_pushlstring(B->L, block, n);
  lua_remove(B->L, -2);
  B->lvl++;
  AdjustStack(B);
}

void luaL_addstring(luaL_Buffer* B, const char* s) { luaL_addlstring(B, s, strlen(s)); }

void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (BuffFree(B) < sizeof(lua_WChar)) luaL_prepbuffer(B);
    // Copied as bytes because the area is a byte array; the test above keeps a unit from being
    // split between two pieces.
    memcpy(B->p, &s[i], sizeof(lua_WChar));
    B->p += sizeof(lua_WChar);
  }
}

void luaL_pushresult(luaL_Buffer* B) {
  EmptyBuffer(B);
  // With no pieces this pushes an empty string, so there is exactly one result in each case.
  lua_concat(B->L, B->lvl);
  B->lvl = 1;
}

void luaL_addvalue(luaL_Buffer* B) {
  lua_State* L = B->L;
  // Only 8-bit text joins an 8-bit buffer; anything else would copy from a missing text.
  if (B->wide) luaL_error(L, "cannot add a value to a wide string buffer");
  if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
    luaL_error(L, "cannot add a %s to a string buffer", lua_typename(L, lua_type(L, -1)));
  const char* s = lua_tostring(L, -1);
  size_t vl = lua_strlen(L, -1);
  if (vl <= BuffFree(B)) {
    memcpy(B->p, s, vl);
    // The text is copied before the pop, since the stack slot is what keeps it alive.
    B->p += vl;
    lua_pop(L, 1);
  } else {
    // The waiting bytes came earlier than the value, so their piece must go below it.
    if (EmptyBuffer(B)) lua_insert(L, -2);
    B->lvl++;
    AdjustStack(B);
  }
}

// ---- loading chunks ----

namespace {

// Carries the open file between lua_load's calls to ReadFileBlock. The object lives in
// luaL_loadfile's frame, as do the blocks handed out.
struct TFileReader {
  const luaL_FileSystem* mFs;
  void* mFile;
  char mBuff[LUAL_BUFFERSIZE];
  size_t mFirst;  // bytes of the first block, already read while checking the mode
};

const char* ReadFileBlock(lua_State*, void* ud, size_t* size) {
  TFileReader* r = static_cast<TFileReader*>(ud);
  if (r->mFirst > 0) {
    *size = r->mFirst;
    // Cleared so that the block read in advance is delivered only once; later calls read the file.
    r->mFirst = 0;
    return r->mBuff;
  }
  if (r->mFs->eof(r->mFile)) return nullptr;
  *size = r->mFs->read(r->mFile, r->mBuff, sizeof(r->mBuff));
  return *size > 0 ? r->mBuff : nullptr;
}

int ErrFile(lua_State* L, int fnameindex, int err) {
  // Skips the "@" that luaL_loadfile put before the name. If errno was not set, the message falls
  // back to "no such file".
  const char* filename = lua_tostring(L, fnameindex) + 1;
  lua_pushfstring(L, "cannot read %s: %s", filename, strerror(err != 0 ? err : ENOENT));
  // Removes the name from below the message, so the caller finds only the message.
  lua_remove(L, fnameindex);
  return LUA_ERRFILE;
}

// The character functions accept only EOF and unsigned char values, so callers must convert the
// byte first.
bool IsTextByte(int c) { return c != EOF && (isspace(c) || isprint(c)); }

}  // namespace

int luaL_loadfile(lua_State* L, const char* filename) {
  int fnameindex = lua_gettop(L) + 1;
  // The "@" tells Lua that the chunk name is a file name. The string also stays on the stack for
  // ErrFile, which finds it by fnameindex.
  lua_pushfstring(L, "@%s", filename);
  TFileReader r;
  r.mFs = sFileSystem;
  errno = 0;
  r.mFile = r.mFs->open(filename, 1);
  if (r.mFile == nullptr) return ErrFile(L, fnameindex, errno);
  r.mFirst = r.mFs->read(r.mFile, r.mBuff, sizeof(r.mBuff));
  int first = r.mFirst > 0 ? (unsigned char)r.mBuff[0] : EOF;
  if (r.mFirst > 0 && !IsTextByte(first)) {
    // A binary chunk: read it again without any text translation.
    r.mFs->close(r.mFile);
    errno = 0;
    r.mFile = r.mFs->open(filename, 0);
    if (r.mFile == nullptr) return ErrFile(L, fnameindex, errno);
    r.mFirst = r.mFs->read(r.mFile, r.mBuff, sizeof(r.mBuff));
  }
  int status = lua_load(L, ReadFileBlock, &r, lua_tostring(L, -1));
  // Asked before closing, while the handle is still valid. A read error overrides the loader's
  // status, because a file cut short might still have compiled.
  int readstatus = r.mFs->error(r.mFile);
  r.mFs->close(r.mFile);
  if (readstatus) {
    // Drops the function or message lua_load left, so only the read error is reported.
    lua_settop(L, fnameindex);
    return ErrFile(L, fnameindex, errno);
  }
  lua_remove(L, fnameindex);
  return status;
}

namespace {

struct TBufferReader {
  const char* mS;
  size_t mSize;
};

const char* ReadBuffer(lua_State*, void* ud, size_t* size) {
  TBufferReader* r = static_cast<TBufferReader*>(ud);
  if (r->mSize == 0) return nullptr;
  *size = r->mSize;
  // Marks the text as delivered; the next call returns null, which ends the chunk. An empty text
  // ends at once.
  r->mSize = 0;
  return r->mS;
}

void CallAlert(lua_State* L, int status) {
  if (status == 0) return;
  lua_pushliteral(L, "_ALERT");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) {
    // Puts the function below the message, which becomes its one argument. In both branches the
    // message is gone afterwards, and the caller of the lua_do functions has only the status.
    lua_insert(L, -2);
    lua_call(L, 1, 0);
  } else {
    const char* msg = lua_tostring(L, -2);
    fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
    lua_pop(L, 2);
  }
}

int AuxDo(lua_State* L, int status) {
  // LUA_MULTRET leaves all the chunk's results on the stack, so the caller must pop them. Loading
  // errors skip the call and are reported in the same way.
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  CallAlert(L, status);
  return status;
}

}  // namespace

int luaL_loadbuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  TBufferReader r{buff, size};
  return lua_load(L, ReadBuffer, &r, name);
}

int lua_dofile(lua_State* L, const char* filename) { return AuxDo(L, luaL_loadfile(L, filename)); }

int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  return AuxDo(L, luaL_loadbuffer(L, buff, size, name));
}

// The source text also serves as the chunk name, so error messages quote it. It ends at the first
// zero byte; lua_dobuffer takes an explicit size.
int lua_dostring(lua_State* L, const char* str) { return lua_dobuffer(L, str, strlen(str), str); }
