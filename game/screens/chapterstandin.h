#pragma once
// Stands in for the chapter title card until the card is built: the window
// "Chapter" of "scripts/chapter.lua" reads its level's entry of the style's
// "flow", waits the level table's "delay" (milliseconds, default 0) on the
// settings service's frame clock and then launches the next level, asking
// again on every 16 ms tick while a transition still runs (the new screen
// starts while the old transition uncovers). It reports nothing.
#include "core/ui/window.h"

class ChapterStandIn : public TWindow {
  VODAD_WINDOW_CLASS(ChapterStandIn, TWindow)

 public:
  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  bool IsDone() const { return mDone; }

 private:
  int mDelay = 0;
  int mWaited = 0;
  bool mDone = false;
};
