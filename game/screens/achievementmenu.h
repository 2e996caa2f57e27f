#pragma once
// The achievements hub, window type "AchievementMenu" of
// "scripts/achievementmenu.lua", opened from the main menu. It offers its
// script AchievementMenuOnBtnHiscoreClick, AchievementMenuOnBtnMedalClick
// and AchievementMenuOnBtnQuitClick, which launch the hi-score screen, the
// medals screen and the main menu; a call after the window is gone does
// nothing. It redraws the screen every 16 ms and reports nothing to its
// parent.
#include "core/ui/window.h"
#include "game/core/screenscripts.h"

class AchievementMenu : public TWindow {
  VODAD_WINDOW_CLASS(AchievementMenu, TWindow)

 public:
  static constexpr const char* kHiscoreScript = screenscripts::kHiscore;
  static constexpr const char* kMedalsScript = screenscripts::kMedals;

  AchievementMenu();
  ~AchievementMenu() override;

  void Init(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnHiscoreClick();
  void OnBtnMedalClick();
  void OnBtnQuitClick();
};
