#pragma once
// The screens of the photo-lab and assembly mini-games: each is the shell
// of every story mini-game (MiniGameShell) with its game's rules, around its
// child window "view". What each one's skip button is called in Lua, what
// it writes into its exit report and how it completes:
//
//   screen           skip global                     report                counters
//   EquipmentGame    EquipmentGameOnBtnSkipClick     AssemblyPuzzleExit    HintsUsed, RegularClicksNotUseful,
//                                                                          RegularClicksUseful
//   PhotoExposeGame  PhotoExposeGameOnBtnSkipClick   ExposurePhotoPuzzle   FocuserClicks, SizingClicks
//   PhotoPourGame    PhotoPourGameOnBtnSkipClick     pHBalancePhotoPuzzle  NumPours
//   PhotoShakeGame   PhotoShakeGameOnBtnSkipClick    ShakingPhotoPuzzle    NumShaken
//   TornPictureGame  TornPictureGameOnBtnSkipClick   TornPhotoPuzzleExit   RegularClicksNotUseful,
//                                                                          RegularClicksUseful
//
// The equipment and pouring screens mark the game won when the view
// completes (a pouring level never counts an activity); the agitation
// screen leaves "minigame_won" to its view (a timeout completes unwon); the
// exposure and torn-photo screens go straight to the next level when their
// view completes a confirmed skip, the torn photo leaving the win to its
// view. The agitation and torn-photo screens name their lost message. The
// torn-photo screen dresses a room behind its playfield (SceneDressing).
#include "game/minigames/minigameshell.h"
#include "game/minigames/scenedressing.h"

class EquipmentGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(EquipmentGame, MiniGameShell)

 public:
  static Rules GameRules();
  EquipmentGame();
};

class PhotoExposeGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(PhotoExposeGame, MiniGameShell)

 public:
  static Rules GameRules();
  PhotoExposeGame();
};

class PhotoPourGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(PhotoPourGame, MiniGameShell)

 public:
  static Rules GameRules();
  PhotoPourGame();
};

class PhotoShakeGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(PhotoShakeGame, MiniGameShell)

 public:
  static Rules GameRules();
  PhotoShakeGame();
};

class TornPictureGame : public DressedMiniGame {
  VODAD_WINDOW_CLASS(TornPictureGame, DressedMiniGame)

 public:
  static Rules GameRules();
  TornPictureGame();
};
