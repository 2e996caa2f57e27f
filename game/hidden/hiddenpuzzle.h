#pragma once
// The puzzle record of a scene object: the inventory items it needs, the
// objects it reveals or puts away once solved, the cursor textures and
// prompt ids the scene shows over it, and the state keyword it starts in.
// Each list holds its first three entries; longer lists in the data are cut.
#include "core/base/str.h"

class TLuaTable;

class HiddenPuzzle {
 public:
  static constexpr int kMaxEntries = 3;

  struct Require {
    str mName;
    int mNum = 0;
  };

  virtual ~HiddenPuzzle() = default;

  // Nothing for a null entry. Strings are all replaced; the counts and
  // their lists only where the entry has the list.
  void Init(TLuaTable* entry);

  Require mRequire[kMaxEntries];
  int mRequireCount = 0;
  str mActivate[kMaxEntries];
  str mFind[kMaxEntries];
  int mActivateCount = 0;
  int mFindCount = 0;
  str mMouseReady;
  str mMouseUnready;
  str mPromptUnready;
  str mPromptUse;
  str mPromptSolved;
  str mInitialState;
  str mSfx;
  // Kept from the data; the scene does not consult it.
  bool mLastPiece = false;
};
