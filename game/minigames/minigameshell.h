#pragma once
// The screen window of every story mini-game: the fixed shell around its
// child window "view" (a MiniGameView). The constructor resets the
// game-state keys that the view, the scripts and the result dialog share
// and starts the "StoryModePlayTime" metric; Init reads the level's flow
// entry; PostChildrenInit loads the view and the level's audio; every 16 ms
// the view evolves, and 50 ms of play time after it reports complete the
// scores go to the profile and the screen opens "scripts/minigameover.lua"
// or launches the next level, once per screen. The skip button (the Lua global the rules
// name) opens the result dialog in skip mode. When a transition pops the
// screen, OnPop writes the exit report to the game state:
//   begin-status <report>, add-state Venue, add-timer PlayTime,
//   add-state EndState, add-state <each counter>, end-status <report>
// unless the level being launched is this one again. Each game derives a
// class with its rules. Main thread only.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "game/core/basewindow.h"
#include "game/core/screenscripts.h"

class MiniGameView;
class TLuaTable;

class MiniGameShell : public BaseWindow {
  VODAD_WINDOW_CLASS(MiniGameShell, BaseWindow)

 public:
  // What the game does once its view reports complete.
  enum ECompletion {
    // Won: "minigame_won" 1, scores saved, dialog or next level.
    kCompletionWon,
    // As won, but a view completing a confirmed skip goes straight on.
    kCompletionSkipAwareWon,
    // As the previous, the view having written "minigame_won" itself.
    kCompletionSkipAwareView,
    // Scores saved, dialog or next level.
    kCompletionView,
    // As the previous; a lost game first keeps its time under timeKey.
    kCompletionLostTime,
  };

  struct Rules {
    // The Lua global the skip button calls.
    str skipGlobal;
    // The string id of the lost message; empty for games that cannot be lost.
    str loseKey;
    // The exit report's name and counters; no name, no report.
    str reportName;
    std::vector<str> reportCounters;
    ECompletion completion = kCompletionWon;
    // Whether a completion counts as a finished activity.
    bool countsActivity = true;
    // Whether a lost game opens the result dialog.
    bool dialogWhenLost = false;
    str timeKey;
    // When this game-state key reads 1 the screen restarts the same game:
    // the report's keys keep their values (the metric starts again).
    str resumeKey;
  };

  static constexpr const char* kResultDialog = screenscripts::kResultDialog;
  static constexpr int kFirstCompletionDelayMs = 50;
  static constexpr int kLaterCompletionDelayMs = 1000;

  explicit MiniGameShell(Rules rules);
  // Whether the constructor found the resume key set.
  bool IsResumed() const { return mResumed; }
  ~MiniGameShell() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  void OnPop() override;

  void OnBtnSkipClick();
  // The result dialog after a skip (or a loss, where the rules say so), else
  // the next level; either way the screen is covered by a new modal layer.
  void LaunchPopup();
  void SaveScoreStates();
  void InitGameOverTexts(TLuaTable& level);

  MiniGameView* GetView() const { return mView; }
  int GetLevelTime() const { return mLevelTime; }
  int GetCompletionDelay() const { return mCompletionDelay; }
  // The completion action has run (it runs once per screen).
  bool IsCompleted() const { return mCompleted; }

 private:
  void Complete();
  bool HasReport() const { return mRules.reportName.length() > 0; }

  Rules mRules;
  MiniGameView* mView = nullptr;
  int mCompletionDelay = kFirstCompletionDelayMs;
  int mLevelTime = 0;
  bool mCompleted = false;
  bool mResumed = false;
};
