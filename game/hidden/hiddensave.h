#pragma once
// The mid-scene save of the scene view, as a piece of it: a scene left
// unfinished is written into the player's profile as a HogProgress record
// under its level code, with the feedback layer's and the patrol's own state
// and the scene flags of the tutorials, and read back right after the level
// table when the level is opened again. The scene's counters, objects and
// light it reaches itself; the inventory and the rooms it asks of the view
// through HiddenSave::Pieces. Main thread only.
#include "core/base/str.h"

class HiddenPatrolAndLight;
struct HiddenScene;
struct HogProgress;

class HiddenSave {
 public:
  // What the save asks of the view's other pieces.
  class Pieces {
   public:
    virtual void SaveInventory(HogProgress& record) const = 0;
    // The number of slots filled.
    virtual int RestoreInventory(const HogProgress& record) = 0;
    virtual void UpdateInventoryPage() = 0;
    virtual void ShowRoom(int room) = 0;

   protected:
    ~Pieces() = default;
  };

  HiddenSave(HiddenScene& scene, HiddenPatrolAndLight& patrolAndLight, Pieces& pieces)
      : mScene(scene), mPatrolAndLight(patrolAndLight), mPieces(pieces) {}

  // Writes the scene under level with the scene flags; false when there is
  // no level or no profile to write into (nothing is written then).
  bool Save(const str& level);
  // Reads the scene of level back; false when the profile holds no record
  // of it or one made for another number of objects (the level changed
  // since), which leaves the scene as it was loaded.
  bool Restore(const str& level);

 private:
  void FillProgress(HogProgress& record) const;
  bool RestoreProgress(const HogProgress& record, const str& level);
  void RestoreObjects(const HogProgress& record);

  HiddenScene& mScene;
  HiddenPatrolAndLight& mPatrolAndLight;
  Pieces& mPieces;
};
