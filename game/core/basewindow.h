#pragma once
// The base of the game screens (mini-games, the hidden-object game window,
// dialogue scenes): the window a screen script names "basewindow". It keeps
// the time spent on the screen, shows its "skip" child once that time
// passes 10 seconds, plays the level's music, ambient loop and opening
// effect, opens "scripts/pause.lua" on Escape, and is told through OnPop
// when a level transition takes its modal layer off the stack. It reports
// nothing to its parent. Main thread only.
#include "core/base/str.h"
#include "core/ui/window.h"

class TLuaTable;

// Sets or clears the window's visible flag; nothing for no window.
void ShowWindow(TWindow* window, bool visible);

class BaseWindow : public TWindow {
  VODAD_WINDOW_CLASS(BaseWindow, TWindow)

 public:
  // The time spent stops growing here (20 days).
  static constexpr int kLongestTimeMs = 1728000000;
  // The skip button shows once the time spent passes this.
  static constexpr int kSkipAfterMs = 9999;

  BaseWindow();
  ~BaseWindow() override;

  // Key presses of the modal layer come here.
  void Init(TWindowStyle& style) override;
  // The child "skip" (at any depth), when there is one, is hidden.
  void PostChildrenInit(TWindowStyle& style) override;
  // Redraw, the settings' frame clock, the time spent and the skip button.
  bool OnTaskAnimate() override;
  bool OnChar(char c) override;
  // Called at full cover, just before the screen's modal layer is popped.
  virtual void OnPop() {}

  // The level's "bgm" ("stop" stops the music; the music already playing
  // is not restarted), "ambient", "ambient_sub" (kept for PlayAmbient(1))
  // and "sfx".
  void InitAudio(TLuaTable& level);
  // Scenes under "hog_sub" keep the music paused.
  void HandleBgm();
  // Room 0 the main ambient loop, room 1 the sub ambient.
  void PlayAmbient(int room);
  void EvolveSkipButtonEnable(int timeSpent);

  // Milliseconds of play time the screen has run.
  int mTimeSpent = 0;

 protected:
  TWindow* GetSkipWindow() const { return mSkipWindow; }

 private:
  TWindow* mSkipWindow = nullptr;
  int mSkipTimer = 0;
  str mMainAmbient;
  str mSubAmbient;
};
