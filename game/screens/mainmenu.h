#pragma once
// The main menu screen, the window "MainMenu" of "scripts/mainmenu.lua",
// where the level flow falls back to, with its child "view"
// ("MainMenuView"). It greets the current player in the optional children
// "welcome" and "welcome_label" ("welcome_back" once the player has played,
// "welcome_new" for a player made a moment ago; without a player it hides
// "welcome" and "changeplayer"), starts the menu music, hides "moregames"
// without a cross-sell description, times itself as "MainMenuScreenTime"
// for the session metrics and drives its view every 16 ms, asking for a
// frame only when the view's picture changed. Lua globals for
// its script: MainMenuOnBtnAchiementMenuClick (spelt so), MainMenuOnBtnQuitClick
// and MainMenuOnBtnMoreClick (nothing), MainMenuOnBtnOptionsClick,
// MainMenuOnBtnPlaygameClick (resumes the saved level or starts a new game at
// the introduction), MainMenuOnBtnPlayDemoClick (the developer menu) and
// SetWelcomeName. It reports nothing to its parent. Main thread only.
#include "core/ui/window.h"
#include "game/screens/screensupport.h"

class MainMenuView;

class MainMenu : public TWindow {
  VODAD_WINDOW_CLASS(MainMenu, TWindow)

 public:
  // The level a new game opens with.
  static constexpr const char* kNewGameLevel = "cut_intro01";
  static constexpr const char* kMusic = "audio/music/mainmenu_bgm.ogg";
  static constexpr const char* kAchievementScript = "scripts/achievementmenu.lua";
  static constexpr const char* kOptionsScript = "scripts/options.lua";
  static constexpr const char* kDemoScript = "scripts/demomenu.lua";

  MainMenu();
  ~MainMenu() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnAchievementMenuClick();
  void OnBtnQuitClick() {}
  void OnBtnOptionsClick();
  void OnBtnPlaygameClick();
  void OnBtnPlayDemoClick();
  void OnBtnMoreClick() {}
  void SetWelcomeName();

  MainMenuView* GetView() const { return mView; }

 private:
  // Whether the current player has begun the story at least once.
  static bool HasPlayed();

  MainMenuView* mView = nullptr;
  // Frames only when the view's picture changes (its clip, a button).
  screens::LookWatch mLook;
};
