#pragma once
// A story scene, the window "StoryScene" of "scripts/storyscene.lua" (named
// "basewindow", with the children "view" (a StorySceneView), "skip" and
// "backgroundimage"): a voiced dialogue over a room built from the level's
// scene objects ("assets"), lighting overlay and looping animations. Each
// step continues by itself 500 ms after its longest voice clip (or after
// 500 ms without one), a click continues at once, and after the last step
// the scene marks its level completed and launches the next one. The skip
// button shows at once; it leaves directly once the player has confirmed a
// skip before ("dialog_skipped"), else it opens the result dialog's skip
// confirmation. The level's "meet" flag is set on entry. Lua globals:
// StorySceneOnBtnContinueClick, StorySceneOnBtnSkipClick. The screen is
// timed as "StoryScreenTime"; it counts no play time and saves no score.
// Nothing is reported to the parent. Main thread only.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "game/core/basewindow.h"
#include "game/screens/storyroomobjects.h"

class StorySceneView;
class TAnimatedSprite;
class TLuaTable;
class TSound;
class TSprite;

class StoryScene : public BaseWindow {
  VODAD_WINDOW_CLASS(StoryScene, BaseWindow)

 public:
  static constexpr int kFirstCountdownMs = 500;

  struct AnimParam {
    uint32_t minDelay = 0;
    uint32_t maxDelay = 0;
    int nextDelay = 0;
    std::shared_ptr<TSound> sound;
  };

  StoryScene();
  ~StoryScene() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  void OnPop() override;

  void OnBtnContinueClick();
  void OnBtnSkipClick();
  // Completes the level and launches the next one, once.
  void Quit();
  void LaunchPopup();

  void LoadBg(TLuaTable& level);
  void InitLighting(TLuaTable& level);
  void InitAnims(TLuaTable& level);
  void InitFound(TLuaTable& level);

  int GetCountdown() const { return mCountdown; }
  bool IsStarted() const { return mStarted; }
  bool IsQuitting() const { return mQuitting; }
  StorySceneView* GetView() const { return mView; }
  const StoryRoomObjects& GetRoomObjects() const { return mObjects; }
  const std::vector<AnimParam>& GetAnimParams() const { return mAnimParams; }

 private:
  void ResetCountdown();
  void KillAnimSounds();

  StorySceneView* mView = nullptr;
  bool mStarted = false;
  bool mQuitting = false;
  StoryRoomObjects mObjects;
  std::shared_ptr<TSprite> mRoom;
  std::vector<std::shared_ptr<TAnimatedSprite>> mAnims;
  std::vector<AnimParam> mAnimParams;
  int mCountdown = kFirstCountdownMs;
};
