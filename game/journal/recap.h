#pragma once
// The journal window, the window "Recap" of "scripts/recap.lua", with its
// child "view" (a RecapView). It runs in one of two modes, chosen once its
// tree is complete: over a running game (popup mode, when game-state
// "pause" reads "1"; the script sets it) or as a level of the flow (an
// "ode_" level). Its Lua globals RecapOnBtnContinueClick and
// RecapOnBtnRestartClick close the popup by popping the modal window named
// "Recap", or, as a level, launch the flow's next level or this one again.
// While any journal window exists, game-state "recap" is 1, so that the
// main loop does not pause the game on loss of focus. It hands its view the
// levels of the style's flow before loading it. It evolves its view
// every 16 ms and reports nothing to its parent.
#include <vector>

#include "core/base/str.h"
#include "core/ui/window.h"

class RecapView;

class Recap : public TWindow {
  VODAD_WINDOW_CLASS(Recap, TWindow)

 public:
  Recap();
  ~Recap() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void InitAsPopup(TWindowStyle& style);
  void InitAsScreen(TWindowStyle& style);
  void OnBtnContinueClick();
  void OnBtnRestartClick();

  RecapView* GetView() const { return mView; }
  // Journal windows alive now.
  static int GetLiveCount() { return sLive; }

 private:
  static bool IsPopupMode();
  // The names of the style's flow entries (the view counts by them).
  static std::vector<str> FlowLevels(TWindowStyle& style);

  RecapView* mView = nullptr;
  static int sLive;
};
