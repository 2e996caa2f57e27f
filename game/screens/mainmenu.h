#pragma once
// The main menu screen, the window "MainMenu" of "scripts/mainmenu.lua",
// where the level flow falls back to. It offers its script the Lua global
// MainMenuOnBtnPlaygameClick, which resumes the current player's saved level
// or starts a new game at the introduction, times itself as
// "MainMenuScreenTime" for the session metrics and advances the settings
// service's frame clock every 16 ms. It reports nothing to its parent.
#include "core/ui/window.h"

class MainMenu : public TWindow {
  VODAD_WINDOW_CLASS(MainMenu, TWindow)

 public:
  // The level a new game opens with.
  static constexpr const char* kNewGameLevel = "cut_intro01";

  MainMenu();
  ~MainMenu() override;

  void Init(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnPlaygameClick();
};
