#pragma once
// The caught screen, the window "HiddenCaught" of "scripts/hiddencaught.lua",
// which the hidden-object scene opens above itself when the patrol catches
// the player. It plays the caught sound when it opens and offers its script
// HiddenCaughtOnBtnReplayClick (the same level again, its mid-scene save
// dropped) and HiddenCaughtOnBtnQuitClick (the main menu). It reports
// nothing to its parent; the level manager's transition takes it away.
#include "core/ui/window.h"

class HiddenCaught : public TWindow {
  VODAD_WINDOW_CLASS(HiddenCaught, TWindow)

 public:
  static constexpr const char* kCaughtSound = "audio/sound/caught.ogg";

  HiddenCaught();

  void Init(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnQuitClick();
  void OnBtnReplayClick();
};
