// The profile's part of a hidden-object scene's mid-scene save.
#include <algorithm>
#include <utility>

#include "core/base/debug.h"
#include "core/files/prefsdb.h"
#include "game/core/curprofile.h"
#include "game/core/settings.h"

namespace {

// Builds the numbered key of one array entry: "hog_bank" with "_inventoryname_" and 2 gives
// "hog_bank_inventoryname_2". Saving and loading both go through here, so their keys can't drift
// apart.
str Indexed(const str& level, const char* suffix, int index) { return level + suffix + Settings::IntToStr(index); }

}  // namespace

void CurProfile::SaveHogProgress(HogProgress* record) {
  if (!record) return;
  const str& level = record->mLevel;
  // The fields wait in the database; "_progress" commits them all at once,
  // so a record only counts once every field is in.
  const std::pair<const char*, int> fields[] = {
      {"_hints", record->mHints},         {"_batteries", record->mBatteries}, {"_found", record->mFound},
      {"_time", record->mTime},           {"_combo", record->mCombo},         {"_comboscore", record->mComboScore},
      {"_score", record->mScore},         {"_missed", record->mMissed},       {"_hintmeter", record->mHintMeter},
      {"_isdark", record->mIsDark},       {"_numobjects", record->mNumObjects}};
  for (const auto& field : fields) Write(level + field.first, field.second, false);
  // The smaller of count and array size bounds the loop: a count of 12 over an array of 10 writes
  // entries 0 to 9, and a negative count writes none.
  int objects = std::min<int>(record->mNumObjects, int(record->mObjects.size()));
  for (int i = 0; i < objects; ++i) Write(Indexed(level, "_object_", i), record->mObjects[size_t(i)], false);
  Write(level + "_numinventory", record->mNumInventory, false);
  // An inventory entry spans three parallel arrays, so the shortest of them also limits how many
  // are written.
  int inventory = std::min<int>(record->mNumInventory, int(std::min({record->mInventoryNames.size(),
                                                                     record->mInventoryIcons.size(),
                                                                     record->mInventoryCounts.size()})));
  for (int i = 0; i < inventory; ++i) {
    WriteStr(Indexed(level, "_inventoryname_", i), record->mInventoryNames[size_t(i)], false);
    WriteStr(Indexed(level, "_inventoryicon_", i), record->mInventoryIcons[size_t(i)], false);
    Write(Indexed(level, "_inventorycount_", i), record->mInventoryCounts[size_t(i)], false);
  }
  Write(level + "_progress", 1, true);
}

bool CurProfile::LoadHogProgress(HogProgress* record) {
  if (!record) return false;
  const str& level = record->mLevel;
  // A missing flag and a discarded record both read -1. The flag has to be tested first, because
  // discarding leaves the other fields in the database.
  if (Read(level + "_progress", -1) == -1) return false;
  // Both counts go into locals, so the refusal below returns before the record has been touched.
  int numObjects = Read(level + "_numobjects", -1);
  int numInventory = Read(level + "_numinventory", -1);
  // Counts no scene has come from a damaged or foreign file; reading them
  // would allocate without bound.
  if (numObjects > HogProgress::kMostObjects || numInventory > HogProgress::kMostInventory) {
    WriteDbg("CurProfile: the saved scene of %s holds %d objects and %d inventory entries; ignored",
             LogSafe(level.c_str()).c_str(), numObjects, numInventory);
    return false;
  }
  record->mHints = Read(level + "_hints", -1);
  record->mBatteries = Read(level + "_batteries", -1);
  record->mFound = Read(level + "_found", -1);
  record->mTime = Read(level + "_time", -1);
  record->mCombo = Read(level + "_combo", -1);
  // Not every default is -1: an absent combo score or dark flag reads 0, and an absent hint meter
  // reads 1, a thousandth of a charge.
  record->mComboScore = Read(level + "_comboscore", 0);
  record->mScore = Read(level + "_score", -1);
  record->mMissed = Read(level + "_missed", -1);
  record->mHintMeter = Read(level + "_hintmeter", 1);
  record->mIsDark = Read(level + "_isdark", 0);
  record->mNumObjects = numObjects;
  record->mObjects.clear();
  // A missing entry is pushed as -1 rather than left out, which keeps later objects at their own
  // index. A count of -1 leaves the array empty.
  for (int i = 0; i < numObjects; ++i) record->mObjects.push_back(Read(Indexed(level, "_object_", i), -1));
  record->mNumInventory = numInventory;
  record->mInventoryNames.clear();
  record->mInventoryIcons.clear();
  record->mInventoryCounts.clear();
  // The three arrays grow together, so index i means the same entry in each; one stored without a
  // count loads as a single item.
  for (int i = 0; i < numInventory; ++i) {
    record->mInventoryNames.push_back(ReadStr(Indexed(level, "_inventoryname_", i), ""));
    record->mInventoryIcons.push_back(ReadStr(Indexed(level, "_inventoryicon_", i), ""));
    record->mInventoryCounts.push_back(Read(Indexed(level, "_inventorycount_", i), 1));
  }
  return true;
}

// Resets only the flag and commits at once; the old fields stay until a later save of the level
// overwrites them.
void CurProfile::ClearHogProgress(str level) { Write(level + "_progress", -1, true); }
