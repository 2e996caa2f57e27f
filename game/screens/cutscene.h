#pragma once
// The cut-scene, the window "Cutscene" of "scripts/cutscene.lua": marks its
// level completed as soon as it is built (and the level table's
// "checkpoint" flag, when named), then hands the level's "flash" movie and
// "graphic" to the script library's DisplaySplash under the movie style
// (FlashStyle) and, on a later tick, moves on: to "scripts/credits.lua"
// when "credits" is above 0 (the end of the story: the player's resume
// point is cleared, so that Play begins the story again), else to the next
// level, once and never during a transition. No movie plays on this
// platform, so the still stands in for it: DisplaySplash shows it for
// kStillMs or until a click. Lua globals: CutsceneGetFlash,
// CutsceneGetGraphic, CutsceneGetTime (kStillMs). Keys do not skip it here.
// It reports nothing. Main thread only.
#include "core/base/str.h"
#include "core/ui/window.h"

class Cutscene : public TWindow {
  VODAD_WINDOW_CLASS(Cutscene, TWindow)

 public:
  static constexpr const char* kCreditsScript = "scripts/credits.lua";
  // How long the still shows: long enough to look at, and a click goes on.
  static constexpr int kStillMs = 4000;
  static constexpr const char* kSplashSource =
      "SetDefaultStyle(FlashStyle); DisplaySplash(CutsceneGetFlash(), CutsceneGetGraphic(), CutsceneGetTime());"
      "SetDefaultStyle(DefaultStyle);";

  Cutscene();
  ~Cutscene() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  bool OnKeyDown(char, unsigned) override { return false; }

  str GetFlash() { return mFlash; }
  str GetGraphic() { return mGraphic; }
  int GetTime() { return mTime; }
  bool IsStarted() const { return mStarted; }
  bool IsQuitting() const { return mQuitting; }

  // The next level, once, and not while a transition runs.
  void Quit();

 private:
  str mFlash;
  str mGraphic;
  bool mQuitting = false;
  int mTime = kStillMs;
  bool mStarted = false;
  int mCredits = 0;
};
