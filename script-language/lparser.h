// Parser: checks the grammar and drives the code generator.
#ifndef VODAD_LPARSER_H
#define VODAD_LPARSER_H

#include "llex.h"
#include "lstate.h"

enum expkind {
  VVOID, VNIL, VTRUE, VFALSE, VK, VLOCAL, VUPVAL, VGLOBAL, VINDEXED, VJMP, VRELOCABLE, VNONRELOC, VCALL
};

struct expdesc {
  expkind k;
  int info, aux;
  int t;  // patch list of `exit when true'
  int f;  // patch list of `exit when false'
};

#define MAXVARS 200
#define MAXUPVALUES 32
#define MAXPARAMS 100
#define MAXEXPWHILE 100
#define LUA_MAXPARSERLEVEL 200

struct BlockCnt;

struct FuncState {
  Proto* f;
  Table* h;  // constants, keyed by value
  FuncState* prev;
  LexState* ls;
  lua_State* L;
  BlockCnt* bl;
  int pc;
  int lasttarget;
  int jpc;
  int freereg;
  int nk;
  int np;
  int nlocvars;
  int nactvar;
  expdesc upvalues[MAXUPVALUES];
  int actvar[MAXVARS];
};

Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff);

#endif
