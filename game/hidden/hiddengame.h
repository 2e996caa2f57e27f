#pragma once
// The screen window of a hidden-object scene, the window "HiddenGame" of
// "scripts/hiddengame.lua" (named "basewindow", with the children "view",
// a HiddenView, and "list", a HiddenList). It builds every scene object of
// the level from its "assets" folders, hands them to the view and the list,
// runs the level's ambient animations and particle effects, counts the play
// time against the level's limit and ends the scene: with the score states
// saved and the next level launched when the view reports completion, with
// the result dialog ("scripts/minigameover.lua") saying the time is up and
// offering the scene again when a timed scene's clock ran out, or with the
// caught screen ("scripts/hiddencaught.lua") above it when the patrol
// caught the player. It offers its script HiddenGameOnBtnQuitClick
// (the next level, no scores kept) and writes the "SearchVenueExit" report
// when a transition takes it away to another level. It reports nothing to
// its parent. Main thread only.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "game/core/basewindow.h"
#include "game/hidden/hiddenobject.h"

class HiddenList;
class HiddenView;
class TAnimatedSprite;
class TLuaTable;
class TSound;

struct HiddenGameAnimParam {
  uint32_t mMinDelay = 0;
  uint32_t mMaxDelay = 0;
  int mCountdown = 0;
  std::shared_ptr<TSound> mSound;
};

class HiddenGame : public BaseWindow {
  VODAD_WINDOW_CLASS(HiddenGame, BaseWindow)

 public:
  // Play time stops growing here (20 days).
  static constexpr int kLongestTimeMs = 1728000000;
  static constexpr int kDefaultTimeLimitMs = 300000;
  static constexpr int kDefaultScoreBase = 5000;
  static constexpr const char* kCaughtScript = "scripts/hiddencaught.lua";
  static constexpr const char* kResultDialogScript = "scripts/minigameover.lua";
  // The result dialog's text when a timed scene's clock runs out.
  static constexpr const char* kTimeUpText = "hog_timeup";

  HiddenGame();
  ~HiddenGame() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  void OnPop() override;

  void OnBtnQuitClick();

  // The level's limits: "time" cut to whole milliseconds, 300,000 when that
  // is 0 or less; "scorebase" likewise, 5000 when 0 or less.
  static int TimeLimitOf(TLuaTable& level);
  static int ScoreBaseOf(TLuaTable& level);

  int GetTimeElapsed() const { return mTimeElapsed; }
  void SetTimeElapsed(int ms) { mTimeElapsed = ms; }
  void ResetTime() { mTimeElapsed = 0; }
  // Never below 0.
  int GetTimeLeft() const;
  int GetTimeLimit() const { return mTimeLimit; }
  int GetScoreBase() const { return mScoreBase; }
  void PauseGameTime(bool pause) { mGameTimePaused = pause; }
  bool IsGameTimePaused() const { return mGameTimePaused; }
  // The view's state; 0 without a view.
  int GetViewState() const;
  void SaveScoreStates();

  HiddenView* GetView() const { return mView; }
  HiddenList* GetList() const { return mList; }
  int GetMagnifiedObject() const { return mMagnifiedObject; }
  void SetMagnifiedObject(int objectIndex) { mMagnifiedObject = objectIndex; }
  bool IsNonGame() const { return mNonGame; }
  bool IsDone() const { return mDone; }
  const std::vector<std::shared_ptr<HiddenObject>>& GetObjects() const { return mObjects; }
  const std::vector<std::shared_ptr<TAnimatedSprite>>& GetAnims() const { return mAnims; }
  const std::vector<HiddenGameAnimParam>& GetAnimParams() const { return mAnimParams; }

 private:
  void InitRandomSeed();
  void InitObjects(TLuaTable& level);
  void UpdateObjectTypeInfo(HiddenObject& object, TLuaTable& types);
  void InitEffects(TLuaTable& effects);
  void InitAnims(TLuaTable& anims);
  void DrawAnimCountdown(HiddenGameAnimParam& param);
  void EvolveAnims();
  void CountPlayTime();
  void EndScene();
  // The clock of a timed scene ran out: the scene is lost, not completed.
  void EndInTimeUp();
  void StopAnimSounds();
  void LeaveForMainMenu();

  HiddenView* mView = nullptr;
  HiddenList* mList = nullptr;
  std::vector<std::shared_ptr<HiddenObject>> mObjects;
  unsigned mObjectTarget = 0;
  std::vector<std::shared_ptr<TAnimatedSprite>> mAnims;
  std::vector<HiddenGameAnimParam> mAnimParams;
  // The looping instances of the anims' sounds, killed when the screen goes.
  std::vector<std::shared_ptr<class TSoundInstance>> mAnimVoices;
  int mMagnifiedObject = -1;
  int mTimeElapsed = 0;
  int mTimeLimit = 0;
  int mScoreBase = 0;
  bool mDone = false;
  bool mGameTimePaused = false;
  bool mNonGame = false;
  // A scene that could not be set up leaves for the main menu.
  bool mLeaving = false;
};
