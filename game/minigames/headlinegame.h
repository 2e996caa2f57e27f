#pragma once
// The screen of the headline typesetting game (window type "HeadlineGame",
// level codes "hlg_"): the mini-game shell around its HeadlineView. Its
// skip button calls HeadlineGameOnBtnSkipClick. It writes no exit report
// and no report keys; the "StoryModePlayTime" metric stops when the screen
// goes. A won game saves the scores and launches the next level; once the
// view has finished a confirmed skip the next level follows at once,
// nothing saved.
#include "game/minigames/minigameshell.h"

class HeadlineGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(HeadlineGame, MiniGameShell)

 public:
  static Rules GameRules();
  HeadlineGame();
};
