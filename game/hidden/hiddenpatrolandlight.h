#pragma once
// The patrol of a sneaking scene, its door and the light, as a piece of the
// scene view. The guard walks to the door; the view then opens its door
// state, in which the screen fades until the player is caught unless the
// room is dark, which lets the player escape after 3 s. Light switches
// toggle the darkness (which follows the pointer), the flashlight and the
// light sources, and the patrol is told of the light. The level key "dark"
// 1 starts the room with its lights off. The piece reports to the view
// through the return values of its evolve calls; the view's state machine
// decides. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"

class Darkness;
class HiddenPatrol;
class TClock;
class TLuaTable;
class TSprite;
struct HiddenScene;

class HiddenPatrolAndLight {
 public:
  static constexpr int kMaxLightSources = 10;
  static constexpr int kDoorEscapeMs = 3000;

  explicit HiddenPatrolAndLight(HiddenScene& scene) : mScene(scene) {}

  // Loading, in the order the view calls it.
  void InitDarkness(int layer);
  void InitPatrol(TLuaTable& level, TClock* clock);
  void InitFade();
  void PresetLightSwitches(TLuaTable& level);
  void InitLightSources(TLuaTable& level);

  // A frame of the normal state; true when the guard stands at the door.
  bool EvolvePatrol();
  void HideFade();
  void InitStateDoorOpen();
  // A frame of the door state; true when the player escaped in the dark.
  bool EvolveDoorOpen();
  // The screen is faded out at the door.
  bool IsFadedOut() const;

  void FollowPointer(const TPoint& point);
  bool IsDark() const;
  // The light as a switch would leave it.
  void SetLight(bool on);
  bool PressLightSwitch();
  void ShowDoorOpen(bool show);
  void ShowLightSources(bool show);

  // The patrol's own save under the scene's level code.
  void SavePatrolProgress(const str& level);
  void LoadPatrolProgress(const str& level);

  HiddenPatrol* GetPatrol() const { return mPatrol.get(); }
  Darkness* GetDarkness() const { return mDarkness.get(); }
  TSprite* GetFadeOverlay() const { return mFadeOverlay.get(); }
  int GetDoorTimer() const { return mDoorTimer; }
  int GetLightSource(int k) const { return mLightSources[size_t(k)]; }

 private:
  void SetPatrolDarkness(bool dark);

  HiddenScene& mScene;
  std::shared_ptr<Darkness> mDarkness;
  std::shared_ptr<HiddenPatrol> mPatrol;
  int mDoorObject = -1;
  int mDoorTimer = kDoorEscapeMs;
  std::shared_ptr<TSprite> mFadeOverlay;
  std::array<int, kMaxLightSources> mLightSources{{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
  // The room the patrol was last told of.
  int mPatrolRoom = 0;
  // The light sources go out on the next frame.
  bool mLightSourcesGoOut = false;
};
