#pragma once
// The furnished room behind the playfield of three mini-game screens (the
// torn photo, persuasion lines and word search): scene objects of the
// hidden-object kind laid out from the level's "assets" groups, a lighting
// overlay above them, ambient animations with looping sounds, and the
// objects the level names under "found" shown in their found state.
//
// SceneDressing builds and draws the room; DressedMiniGame is the mini-game
// screen that carries one. Its PostChildrenInit loads the view and the
// level's audio (MiniGameShell), sets the alpha of its "backgroundimage"
// child (an image window) to 0.5, then dresses the room; its Draw draws the
// room, so that its child windows (that image and the view) lie over it.
// The looping sounds stop when a transition pops the screen (OnPop) and,
// at the latest, when the screen is destroyed. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "game/minigames/minigameshell.h"

class HiddenObject;
class TAnimatedSprite;
class TClock;
class TLuaTable;
class TSound;
class TSoundInstance;
class TSprite;

class SceneDressing {
 public:
  // One "anims" entry's timing and sound.
  struct AnimParam {
    uint32_t mDelayMin = 0;
    uint32_t mDelayMax = 0;
    // Drawn at load between the two delays, both included; nothing reads it,
    // since only animations with a delay max of 0 are played (at once).
    int32_t mWait = 0;
    std::shared_ptr<TSound> mSound;
    // The loop started at load, stopped with the screen.
    std::shared_ptr<TSoundInstance> mLoop;
  };

  static constexpr float kLightingX = 400;
  static constexpr float kLightingY = 300;
  static constexpr int kSoundGroup = 1;

  SceneDressing();
  ~SceneDressing();
  SceneDressing(const SceneDressing&) = delete;
  SceneDressing& operator=(const SceneDressing&) = delete;

  // The four steps in their order; the animations run on the clock.
  void Dress(TLuaTable& level, TClock* clock);
  void LoadBg(TLuaTable& level);
  void InitLighting(TLuaTable& level);
  void InitAnims(TLuaTable& level, TClock* clock);
  void InitFound(TLuaTable& level);
  void Draw();
  // Kills every loop that is still playing.
  void StopLoops();

  // The wait between the delays for a draw r in [0, 1), in 64 bits and held
  // to 0 .. INT32_MAX.
  static int32_t DrawWait(uint32_t delayMin, uint32_t delayMax, double r);

  const std::shared_ptr<TSprite>& GetScene() const { return mScene; }
  int GetNumSceneObjects() const { return int(mSceneObjects.size()); }
  const std::shared_ptr<HiddenObject>& GetSceneObject(int index) const { return mSceneObjects[size_t(index)]; }
  const std::shared_ptr<TSprite>& GetLighting() const { return mLighting; }
  int GetNumAnims() const { return int(mAnims.size()); }
  const std::shared_ptr<TAnimatedSprite>& GetAnim(int index) const { return mAnims[size_t(index)]; }
  const AnimParam& GetAnimParam(int index) const { return mAnimParams[size_t(index)]; }

 private:
  std::vector<std::shared_ptr<HiddenObject>> mSceneObjects;
  std::shared_ptr<TSprite> mScene;
  std::shared_ptr<TSprite> mLighting;
  std::vector<std::shared_ptr<TAnimatedSprite>> mAnims;
  std::vector<AnimParam> mAnimParams;
};

class DressedMiniGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(DressedMiniGame, MiniGameShell)

 public:
  using AnimParam = SceneDressing::AnimParam;
  static constexpr float kBackgroundImageAlpha = 0.5f;

  explicit DressedMiniGame(Rules rules);
  ~DressedMiniGame() override;

  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;
  void OnPop() override;

  SceneDressing& GetDressing() { return mDressing; }

 protected:
  // The "backgroundimage" alpha and the room, from the level table.
  void DressScene(TLuaTable& level);

 private:
  SceneDressing mDressing;
};
