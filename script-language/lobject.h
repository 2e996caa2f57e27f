// Tagged values and the layouts of every collectable object.
#ifndef VODAD_LOBJECT_H
#define VODAD_LOBJECT_H

#include <cstddef>
#include <cstdint>

#include "lua.h"

// Tags for internal objects that the collector handles but scripts do not see as values.
#define LUA_TPROTO 10
#define LUA_TUPVAL 11
#define NUM_TAGS 11

typedef uint32_t Instruction;
typedef unsigned char lu_byte;
typedef uint32_t lu_hash;

union GCObject;
struct TString;
struct Table;
union Closure;
struct Proto;
struct UpVal;
struct Udata;

// Common header of collectable objects.
struct GCheader {
  // Links the object into a list of collectable objects. As the header comes first in each such
  // struct, tt can be read before the kind of object is known.
  GCObject* next;
  lu_byte tt;
  lu_byte marked;
};

// Holds no hint of which member is in use; the tt field stored beside it in TObject decides.
union Value {
  GCObject* gc;
  void* p;
  lua_Number n;
  int b;
};

struct TObject {
  int tt;
  Value value;
};

#define ttisnil(o) ((o)->tt == LUA_TNIL)
#define ttisnumber(o) ((o)->tt == LUA_TNUMBER)
#define ttisstring(o) ((o)->tt == LUA_TSTRING)
#define ttiswstring(o) ((o)->tt == LUA_TWSTRING)
#define ttistable(o) ((o)->tt == LUA_TTABLE)
#define ttisfunction(o) ((o)->tt == LUA_TFUNCTION)
#define ttisboolean(o) ((o)->tt == LUA_TBOOLEAN)
#define ttisuserdata(o) ((o)->tt == LUA_TUSERDATA)
#define ttisthread(o) ((o)->tt == LUA_TTHREAD)
#define ttislightuserdata(o) ((o)->tt == LUA_TLIGHTUSERDATA)

// The accessors from here on do not check the tag, so test it first; the wrong one reinterprets
// the bits of another member.
#define gcvalue(o) ((o)->value.gc)
#define pvalue(o) ((o)->value.p)
#define nvalue(o) ((o)->value.n)
#define tsvalue(o) (&(o)->value.gc->ts)
#define uvalue(o) (&(o)->value.gc->u)
#define clvalue(o) (&(o)->value.gc->cl)
#define hvalue(o) (&(o)->value.gc->h)
#define bvalue(o) ((o)->value.b)
#define thvalue(o) (&(o)->value.gc->th)

// Only nil and false count as false; the number 0 and the empty string are true.
#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

#define setnvalue(obj, x) { TObject* i_o = (obj); i_o->tt = LUA_TNUMBER; i_o->value.n = (x); }
#define setbvalue(obj, x) { TObject* i_o = (obj); i_o->tt = LUA_TBOOLEAN; i_o->value.b = (x); }
#define setpvalue(obj, x) { TObject* i_o = (obj); i_o->tt = LUA_TLIGHTUSERDATA; i_o->value.p = (x); }
// Changes the tag only. The old value stays in the slot and must not be read any more.
#define setnilvalue(obj) ((obj)->tt = LUA_TNIL)
#define setgcvalue(obj, x, t) { TObject* i_o = (obj); i_o->tt = (t); i_o->value.gc = (GCObject*)(x); }
// Takes the tag from the string, so it serves 8-bit and wide strings alike. The argument x appears
// twice in the expansion and is evaluated twice.
#define setsvalue(obj, x) setgcvalue(obj, x, (x)->tt)
#define setuvalue(obj, x) setgcvalue(obj, x, LUA_TUSERDATA)
#define setthvalue(obj, x) setgcvalue(obj, x, LUA_TTHREAD)
#define setclvalue(obj, x) setgcvalue(obj, x, LUA_TFUNCTION)
#define sethvalue(obj, x) setgcvalue(obj, x, LUA_TTABLE)
#define setobj(o1, o2) { const TObject* o2_ = (o2); TObject* o1_ = (o1); *o1_ = *o2_; }

// Relies on the tag order: kinds without a heap object must be numbered below LUA_TSTRING.
#define iscollectable(o) ((o)->tt >= LUA_TSTRING)

typedef TObject* StkId;

// 8-bit and wide strings share this header; the characters follow it.
struct TString : GCheader {
  // Zero for an ordinary string, otherwise the keyword's position plus one, as set by luaX_init.
  lu_byte reserved;
  lu_hash hash;
  size_t len;
};
// The characters begin right after the header in the same allocation, so the pointer is valid only
// as long as the string object.
#define getstr(ts) ((char*)((ts) + 1))
#define getwstr(ts) ((lua_WChar*)((ts) + 1))
#define svalue(o) getstr(tsvalue(o))

// Odd recorded length marks a box holding one pointer.
struct Udata : GCheader {
  Table* metatable;
  size_t len;
};
#define udata_payload(u) ((char*)((u) + 1))

struct LocVar {
  TString* varname;
  int startpc;
  int endpc;
};

struct Proto : GCheader {
  TObject* k;
  Instruction* code;
  Proto** p;
  int* lineinfo;
  LocVar* locvars;
  TString** upvalues;
  TString* source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int lineDefined;
  GCObject* gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

// While the variable's function is running, v refers to the stack slot. When the slot goes away,
// the value moves into this object and v points to it, so closures sharing the variable keep
// seeing the same one.
struct UpVal : GCheader {
  TObject* v;  // points to the stack slot or to its own value
  TObject value;
};

struct CClosure : GCheader {
  // Must stay in the same position as in LClosure, because iscfunction reads it through the C
  // variant before the kind is known.
  lu_byte isC;
  lu_byte nupvalues;
  GCObject* gclist;
  TObject g;
  lua_CFunction f;
  // Declared with one element but allocated for nupvalues, so the struct's own size does not tell
  // how many there are.
  TObject upvalue[1];
};

struct LClosure : GCheader {
  lu_byte isC;
  lu_byte nupvalues;
  GCObject* gclist;
  TObject g;
  Proto* p;
  // Pointers rather than values, which lets several closures share one variable.
  UpVal* upvals[1];
};

union Closure {
  CClosure c;
  LClosure l;
};

#define iscfunction(o) (ttisfunction(o) && clvalue(o)->c.isC)

struct Node {
  TObject i_key;
  TObject i_val;
  Node* next;
};

struct Table : GCheader {
  lu_byte flags;     // cache of absent tag methods
  // Base-2 logarithm of the node count, so 3 means 8 nodes; the count is therefore a power of two.
  lu_byte lsizenode;
  Table* metatable;
  TObject* array;
  Node* node;
  Node* firstfree;
  GCObject* gclist;
  int sizearray;
};

// Works as a remainder only when size is a power of two: 13 & 7 is 5, the same as 13 % 8.
#define lmod(s, size) ((int)((s) & ((size)-1)))
#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

// Hands out the buffer shared through the global state, so a later request may overwrite or move
// what an earlier one returned.
#define luaO_openspace(L, n, t) ((t*)luaZ_openspace(L, &G(L)->buff, (n) * sizeof(t)))

extern const TObject luaO_nilobject;

// Converts to int without undefined behaviour: values outside the int range (and NaN) give 0.
inline int luaO_clampint(lua_Number n) { return (n > -2147483649.0 && n < 2147483648.0) ? (int)n : 0; }

// Integer base-2 logarithm; -1 for 0. Called for every slot when a table is resized.
inline int luaO_log2(unsigned int x) { return x == 0 ? -1 : 31 - __builtin_clz(x); }
int luaO_int2fb(unsigned int x);
// Inverse of luaO_int2fb up to its rounding: 15 has mantissa 7 and exponent 1, giving 14.
#define fb2int(x) (((x) & 7) << ((x) >> 3))
int luaO_rawequalObj(const TObject* t1, const TObject* t2);
int luaO_str2d(const char* s, lua_Number* result);
int luaO_wstr2d(const lua_WChar* s, lua_Number* result);
const char* luaO_pushvfstring(lua_State* L, const char* fmt, va_list argp);
const char* luaO_pushfstring(lua_State* L, const char* fmt, ...);
void luaO_chunkid(char* out, const char* source, int len);

#endif
