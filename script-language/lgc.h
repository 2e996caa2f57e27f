// Stop-the-world mark-and-sweep collector with weak tables and finalizers.
#ifndef VODAD_LGC_H
#define VODAD_LGC_H

#include "lstate.h"

#define MARKBIT 0
#define FINALIZEDBIT 1
#define KEYWEAKBIT 2
#define VALUEWEAKBIT 3
#define FIXEDBIT 4

#define luaC_checkGC(L) { if (G(L)->nblocks >= G(L)->GCthreshold) luaC_step(L); }

void luaC_collectgarbage(lua_State* L);
// Collects and then runs pending finalizers.
void luaC_step(lua_State* L);
void luaC_callGCTM(lua_State* L);
// After a memory error what the failed call built is garbage: collects it at once and frees
// the concatenation buffer, so the host gets the memory back before it allocates again.
// Finalizers wait for the next collection step.
void luaC_releaseaftermemoryerror(lua_State* L);
void luaC_sweepall(lua_State* L);
void luaC_separatealludata(lua_State* L);
void luaC_freeobj(lua_State* L, GCObject* o);

#endif
