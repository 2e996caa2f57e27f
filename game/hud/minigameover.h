#pragma once
// The result dialog a mini-game screen opens over itself, built by
// "scripts/minigameover.lua" in a modal layer of its own: it confirms a
// skip, reports a loss, or shows the scores and a medal after a win. It
// reads everything from the game state the screen left ("minigame_won",
// "minigame_skip", the body text ids and the "Minigame*" score keys the
// scripts write) and offers its script two Lua globals for its buttons:
//   MiniGameOverOnBtnContinueClick  left: skip confirmed, replay after a
//                                   loss, the journal after a win
//   MiniGameOverOnBtnResetClick     right: back to the game, the main menu
//                                   after a loss, replay after a win
// It reports nothing to its parent. Main thread only.
#include "core/ui/window.h"

class MiniGameOver : public TWindow {
  VODAD_WINDOW_CLASS(MiniGameOver, TWindow)

 public:
  enum EMode { kModeWon, kModeSkip, kModeLost };
  static constexpr int kSilverTotal = 25000;
  static constexpr int kGoldTotal = 40000;

  MiniGameOver();
  ~MiniGameOver() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  // Won, else skip, else lost, from the game state.
  static EMode CurrentMode();
  // "gold" from 40000, "silver" from 25000, else "bronze".
  static const char* MedalFor(int total);

  void HideMedal();
  void InitMedal(int total);
  void PrepScores();
  void HandleFadeIn();
  void UpdateText();
  void OnBtnContinueClick();
  void OnBtnResetClick();
  void SaveSkip();

 private:
  // Closes the dialog's modal layer.
  void CloseDialog();
};
