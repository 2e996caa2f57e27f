/*
 * Fills a puzzle record from its script table, cutting each list to the record's fixed arrays and
 * giving absent strings and numbers empty or zero defaults.
 */
#include "game/hidden/hiddenpuzzle.h"

#include <algorithm>
#include <memory>

#include "core/script/luaobject.h"

namespace {

// The strings of entry[key] into names; the count of names taken, or -1
// when the entry has no such list.
int ReadNames(TLuaTable& entry, const char* key, str* names) {
  std::unique_ptr<TLuaTable> list = entry.GetOwnedTable(key);
  if (!list) return -1;
  // The cut protects the caller's array: five names in the data give a count of 3.
  const int count = std::min(list->GetSize(), HiddenPuzzle::kMaxEntries);
  // Script lists count from 1, the array from 0.
  for (int i = 0; i < count; ++i) names[i] = list->GetString(i + 1, "");
  return count;
}

}  // namespace

void HiddenPuzzle::Init(TLuaTable* entry) {
  if (!entry) return;
  if (std::unique_ptr<TLuaTable> require = entry->GetOwnedTable("require")) {
    mRequireCount = std::min(require->GetSize(), kMaxEntries);
    require->ForEachEntry(
        [this](int i, TLuaTable* element) {
          // An element that is no table still takes its place, with an empty name and a count of
          // 0, so later items keep their positions.
          mRequire[i].mName = element ? element->GetString("name", "") : str();
          mRequire[i].mNum = element ? element->GetInt("num", 0) : 0;
        },
        mRequireCount);
  }
  // An empty list returns 0 and clears the count, while a missing one returns -1 and leaves the
  // earlier count standing.
  if (int count = ReadNames(*entry, "activate", mActivate); count >= 0) mActivateCount = count;
  if (int count = ReadNames(*entry, "find", mFind); count >= 0) mFindCount = count;
  mMouseReady = entry->GetString("mouse_ready", "");
  mMouseUnready = entry->GetString("mouse_unready", "");
  mPromptUnready = entry->GetString("prompt_unready", "");
  mPromptUse = entry->GetString("prompt_use", "");
  mPromptSolved = entry->GetString("prompt_solved", "");
  mLastPiece = entry->GetNumber("lastpiece", 0) > 0;
  mInitialState = entry->GetString("initialstate", "");
  mSfx = entry->GetString("sfx", "");
}
