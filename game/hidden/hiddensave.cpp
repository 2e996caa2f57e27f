// The mid-scene save: a scene left unfinished (the HUD's map button, a
// script calling HiddenViewSaveProgress, or the way out of the program
// however it ends) is written into the profile as a
// HogProgress record under its level code, with the feedback layer's and
// the patrol's own state and the scene flags of the tutorials, and read
// back right after the level table when the level is opened again. A
// record made for another number of objects (the level changed since) is
// ignored and the scene starts afresh.
#include "game/hidden/hiddensave.h"

#include "core/base/debug.h"
#include "game/core/curprofile.h"
#include "game/core/hogprogress.h"
#include "game/core/statekeys.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenpatrolandlight.h"
#include "game/hidden/hiddenscene.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/gamehud.h"

namespace {

constexpr int kHighestState = HiddenObject::kDormantPuzzle;

}  // namespace

bool HiddenSave::Save(const str& level) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!level.length() || !profile) return false;
  mScene.mHud->SaveProgress();
  HogProgress record(level);
  FillProgress(record);
  profile->SaveHogProgress(&record);
  mScene.mFeedback->SaveProgress(level);
  mPatrolAndLight.SavePatrolProgress(level);
  for (const char* flag : HiddenView::kSceneFlags)
    profile->SetInt(flag, str(flag) == "cur_tab" ? 0 : gamestate::GetInt(flag), true);
  WriteDbg("HiddenView: saved %s: %d objects, %d found, %d in the inventory, room %d, hint meter %d",
           LogSafe(level.c_str()).c_str(), record.mNumObjects, record.mFound, record.mNumInventory, mScene.mRoom,
           record.mHintMeter);
  return true;
}

void HiddenSave::FillProgress(HogProgress& record) const {
  record.mHints = mScene.mHintsUsed;
  record.mBatteries = mScene.mHud->GetBatteryUnit();
  record.mFound = mScene.mItemsFound;
  record.mTime = mScene.mOwner ? mScene.mOwner->GetTimeElapsed() : 0;
  record.mCombo = mScene.mHighCombo;
  record.mComboScore = mScene.mComboScore;
  record.mScore = 0;
  record.mMissed = mScene.mMissedClicks;
  record.mHintMeter = int(mScene.mHud->GetHintChargeMeter() * 1000);
  record.mIsDark = mPatrolAndLight.IsDark() ? 1 : 0;
  record.mNumObjects = int(mScene.mObjects.size());
  for (const auto& object : mScene.mObjects) record.mObjects.push_back(int(object->GetState()));
  mPieces.SaveInventory(record);
}

bool HiddenSave::Restore(const str& level) {
  HogProgress record(level);
  CurProfile* profile = CurProfile::mInstance__;
  return profile && profile->LoadHogProgress(&record) && RestoreProgress(record, level);
}

bool HiddenSave::RestoreProgress(const HogProgress& record, const str& level) {
  if (record.mNumObjects != int(mScene.mObjects.size())) {
    WriteDbg("HiddenView: the saved scene of %s holds %d objects, the scene %d; it starts afresh",
             LogSafe(level.c_str()).c_str(), record.mNumObjects, int(mScene.mObjects.size()));
    return false;
  }
  mScene.mItemsFound = record.mFound;
  mScene.mHintsUsed = record.mHints;
  if (mScene.mOwner) mScene.mOwner->SetTimeElapsed(record.mTime);
  mScene.mHighCombo = record.mCombo;
  mScene.mComboScore = record.mComboScore;
  mScene.mMissedClicks = record.mMissed;
  mScene.mHud->SetHintChargeMeter(float(record.mHintMeter) / 1000.0f);
  // Both ways: a room that starts dark may have been saved lit.
  mPatrolAndLight.SetLight(record.mIsDark != 1);
  RestoreObjects(record);
  const int inventory = mPieces.RestoreInventory(record);
  mScene.mFeedback->LoadProgress(level);
  mPatrolAndLight.LoadPatrolProgress(level);
  mPieces.UpdateInventoryPage();
  CurProfile& profile = *CurProfile::mInstance__;
  for (const char* flag : HiddenView::kSceneFlags) gamestate::Set(flag, profile.GetInt(flag));
  // A room the profile lost (-1) is the first one.
  const int room = profile.GetInt("room_id");
  mPieces.ShowRoom(room < 0 ? 0 : room);
  WriteDbg("HiddenView: restored %s: %d found, %d in the inventory, room %d, hint meter %d",
           LogSafe(level.c_str()).c_str(), mScene.mItemsFound, inventory, mScene.mRoom,
           int(mScene.mHud->GetHintChargeMeter() * 1000));
  return true;
}

// A chain cut short by the save comes back as listed objects; a state no
// object has (a damaged record) leaves the object as the level made it.
void HiddenSave::RestoreObjects(const HogProgress& record) {
  for (size_t i = 0; i < mScene.mObjects.size() && i < record.mObjects.size(); ++i) {
    const int saved = record.mObjects[i];
    if (saved < 0 || saved > kHighestState) continue;
    mScene.mObjects[i]->SetState(saved == HiddenObject::kChained ? HiddenObject::kListed : unsigned(saved));
  }
  for (const auto& object : mScene.mObjects) {
    if (!object->GetPuzzle()) continue;
    const unsigned state = object->GetState();
    if (state == HiddenObject::kDormantPuzzle) {
      if (mScene.IsInRoomShown(*object)) object->SetVisible(true);
    } else if (state == HiddenObject::kInactive || state == HiddenObject::kListed) {
      if (mScene.IsInRoomShown(*object)) object->SetVisible(true);
      object->UninitPuzzle();
    }
  }
}
