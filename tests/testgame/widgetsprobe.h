#pragma once
// The test build's widget probe: a screen view that hosts the shared game
// widgets the way a game view does (a feedback layer over a sprite root,
// evolved every 16 ms and offered every mouse event first), so that the
// end-to-end tests can show thoughts, tooltips and tutorial popups on a real
// screen before any game view exists. Its script ("widgetsprobe.lua" beside
// this file) drives it through Lua globals named WidgetsProbe...; it logs
// what the tests wait for ("WidgetsProbe: ..." lines).
#include <memory>

#include "core/render/sprite.h"
#include "core/ui/window.h"

class Feedback;

class WidgetsProbe : public TWindow {
  VODAD_WINDOW_CLASS(WidgetsProbe, TWindow)

 public:
  WidgetsProbe();
  ~WidgetsProbe() override;

  // "tutorialid" (default 0) and "thought" (show the level's opening
  // thought, default true).
  void Init(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;

 private:
  void Thought(str key);
  void LastThought();
  void Tooltip(int x, int y, str text);
  void TutorialPopup(int width, int height);

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<Feedback> mFeedback;
};
