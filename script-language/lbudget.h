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

// While it lives, states opened by lua_open draw from `budget'; the previous allocator comes back after.
class TLuaBudgetScope {
 public:
  explicit TLuaBudgetScope(TLuaBudget* budget) : mOldAlloc(luaHelper_defaultAlloc), mOldUd(luaHelper_ud) {
    luaHelper_defaultAlloc = luaBudgetAlloc;
    luaHelper_ud = budget;
  }
  ~TLuaBudgetScope() {
    luaHelper_defaultAlloc = mOldAlloc;
    luaHelper_ud = mOldUd;
  }
  TLuaBudgetScope(const TLuaBudgetScope&) = delete;
  TLuaBudgetScope& operator=(const TLuaBudgetScope&) = delete;

 private:
  lua_Alloc mOldAlloc;
  void* mOldUd;
};

#endif
