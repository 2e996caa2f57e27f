#pragma once
// The saved state of an unfinished hidden-object scene, stored in the
// player's profile under keys made of the level code and a field name
// ("hog_bank_hints", "hog_bank_object_0", ...); "<level>_progress" is 1 while
// a record is stored and -1 once it was discarded. Every field starts at 0.
#include <vector>

#include "core/base/str.h"

struct HogProgress {
  // Records with more entries than these are not the game's: loading one
  // fails as if nothing were stored.
  static constexpr int kMostObjects = 1000;
  static constexpr int kMostInventory = 10;

  explicit HogProgress(str level = str()) : mLevel(level) {}

  str mLevel;
  int mHints = 0;
  int mBatteries = 0;
  int mFound = 0;
  int mTime = 0;  // milliseconds
  int mCombo = 0;
  int mComboScore = 0;
  int mScore = 0;
  int mMissed = 0;
  int mHintMeter = 0;  // the meter's charge times 1000
  int mIsDark = 0;
  // Counts as stored; negative when the record held none. Saving writes
  // as many entries as the arrays hold, up to the count.
  int mNumObjects = 0;
  std::vector<int> mObjects;
  int mNumInventory = 0;
  std::vector<str> mInventoryNames;
  std::vector<str> mInventoryIcons;
  std::vector<int> mInventoryCounts;
};
