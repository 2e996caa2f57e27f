// An allocation function with a byte budget, for hosts and tests that bound a state's memory.
#ifndef VODAD_LBUDGET_H
#define VODAD_LBUDGET_H

#include <cstdlib>

#include "lua.h"

struct TLuaBudget {
  size_t mUsed = 0;
  size_t mLimit = 0;
};

// Use with luaHelper_defaultAlloc = luaBudgetAlloc and luaHelper_ud = &budget before lua_open.
inline void* luaBudgetAlloc(void* ud, void* block, size_t oldsize, size_t newsize) {
  TLuaBudget* budget = static_cast<TLuaBudget*>(ud);
  if (newsize == 0) {
    free(block);
    budget->mUsed -= oldsize;
    return nullptr;
  }
  if (newsize > oldsize && budget->mUsed + (newsize - oldsize) > budget->mLimit) return nullptr;
  void* p = realloc(block, newsize);
  if (p) budget->mUsed = budget->mUsed + newsize - oldsize;
  return p;
}

#endif
