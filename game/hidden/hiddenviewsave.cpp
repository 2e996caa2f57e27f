// The mid-scene save: a scene left unfinished (the HUD's map button, a
// script calling HiddenViewSaveProgress, or the way out of the program
// however it ends) is written into the profile as a
// HogProgress record under its level code, with the feedback layer's and
// the patrol's own state and the scene flags of the tutorials, and read
// back right after the level table when the level is opened again. A
// record made for another number of objects (the level changed since) is
// ignored and the scene starts afresh.
#include <algorithm>

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/core/curprofile.h"
#include "game/core/hogprogress.h"
#include "game/core/levelmanager.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenscreens.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"

namespace {

constexpr int kSlotLayer = 1000;
constexpr int kHighestState = HiddenObject::kDormantPuzzle;

}  // namespace

void HiddenView::SaveProgress() {
  const str level = hidden::GetStateText("hog_progress_level");
  CurProfile* profile = CurProfile::mInstance__;
  if (!level.length() || !profile || !IsLoaded()) {
    UnregisterSaveScript();
    return;
  }
  mScene.mHud->SaveProgress();
  HogProgress record(level);
  FillProgress(record);
  profile->SaveHogProgress(&record);
  mScene.mFeedback->SaveProgress(level);
  mPatrolAndLight.SavePatrolProgress(level);
  UnregisterSaveScript();
  for (const char* flag : kSceneFlags)
    profile->SetInt(flag, str(flag) == "cur_tab" ? 0 : hidden::GetStateInt(flag), true);
  WriteDbg("HiddenView: saved %s: %d objects, %d found, %d in the inventory, room %d, hint meter %d",
           LogSafe(level.c_str()).c_str(), record.mNumObjects, record.mFound, record.mNumInventory, mScene.mRoom,
           record.mHintMeter);
}

void HiddenView::FillProgress(HogProgress& record) const {
  record.mHints = mScene.mHintsUsed;
  record.mBatteries = GetNumBattery();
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
  record.mNumInventory = mNumInventory;
  for (int k = 0; k < mNumInventory; ++k) {
    record.mInventoryNames.push_back(mInventory[size_t(k)].mName);
    record.mInventoryIcons.push_back(mInventory[size_t(k)].mIcon);
    record.mInventoryCounts.push_back(mInventory[size_t(k)].mCount);
  }
}

void HiddenView::SaveOnTheWayOut() { SaveProgress(); }

void HiddenView::UnregisterSaveScript() {
  wayout::Release(this);
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TWindowScript* script = manager ? manager->GetWindowScript() : nullptr)
    LuaSetGlobalValue(script->GetState(), "HiddenViewSaveProgress", static_cast<const char*>(nullptr));
}

void HiddenView::LoadProgress() {
  const str level = LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str();
  HogProgress record(level);
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile || !profile->LoadHogProgress(&record) || !RestoreProgress(record, level)) {
    mScene.mHud->RestartProgress();
    InitBell();
  }
}

bool HiddenView::RestoreProgress(const HogProgress& record, const str& level) {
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
  RestoreInventory(record);
  mScene.mFeedback->LoadProgress(level);
  mPatrolAndLight.LoadPatrolProgress(level);
  UpdateInventoryPage();
  CurProfile& profile = *CurProfile::mInstance__;
  for (const char* flag : kSceneFlags) hidden::SetStateInt(flag, profile.GetInt(flag));
  // A room the profile lost (-1) is the first one.
  const int room = profile.GetInt("room_id");
  ShowRoom(room < 0 ? 0 : room);
  WriteDbg("HiddenView: restored %s: %d found, %d in the inventory, room %d, hint meter %d",
           LogSafe(level.c_str()).c_str(), mScene.mItemsFound, mNumInventory, mScene.mRoom, int(mScene.mHud->GetHintChargeMeter() * 1000));
  return true;
}

// A chain cut short by the save comes back as listed objects; a state no
// object has (a damaged record) leaves the object as the level made it.
void HiddenView::RestoreObjects(const HogProgress& record) {
  for (size_t i = 0; i < mScene.mObjects.size() && i < record.mObjects.size(); ++i) {
    const int saved = record.mObjects[i];
    if (saved < 0 || saved > kHighestState) continue;
    mScene.mObjects[i]->SetState(saved == HiddenObject::kChained ? HiddenObject::kListed : unsigned(saved));
  }
  for (const auto& object : mScene.mObjects) {
    if (!object->GetPuzzle()) continue;
    const unsigned state = object->GetState();
    if (state == HiddenObject::kDormantPuzzle) {
      if (IsInRoomShown(*object)) object->SetVisible(true);
    } else if (state == HiddenObject::kInactive || state == HiddenObject::kListed) {
      if (IsInRoomShown(*object)) object->SetVisible(true);
      object->UninitPuzzle();
    }
  }
}

void HiddenView::RestoreInventory(const HogProgress& record) {
  ClearInventory();
  const int count = std::min<int>({record.mNumInventory, kMaxInventory, int(record.mInventoryNames.size()),
                                   int(record.mInventoryIcons.size()), int(record.mInventoryCounts.size())});
  // An empty inventory keeps its tab disabled, as when its last item went.
  mScene.mHud->SetButtonState(GameHud::kInventoryTab, count > 0 ? 0 : 3);
  for (int k = 0; k < count; ++k) {
    Inventory& slot = mInventory[size_t(k)];
    slot.mName = record.mInventoryNames[size_t(k)];
    slot.mIcon = record.mInventoryIcons[size_t(k)];
    slot.mCount = std::max(1, record.mInventoryCounts[size_t(k)]);
    slot.mObjectIndex = -1;
    slot.mSprite = TSprite::Create(kSlotLayer, hud::LoadTexture(slot.mIcon));
    mScene.mRoot->AddChild(slot.mSprite);
  }
  mNumInventory = count;
}
