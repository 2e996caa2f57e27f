#pragma once
// The summary screen, window type "Summary" with its child "view" of type
// "SummaryView": the player's totals over the chapters played so far, from
// the profile, which it only reads. It offers its script
// SummaryOnBtnQuitClick, which does nothing (the script decides where its
// button leads), redraws every 16 ms and reports nothing to its parent.
#include "core/ui/window.h"

class SummaryView;

class Summary : public TWindow {
  VODAD_WINDOW_CLASS(Summary, TWindow)

 public:
  Summary();
  ~Summary() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnQuitClick() {}
  SummaryView* GetView() const { return mView; }

 private:
  SummaryView* mView = nullptr;
};
