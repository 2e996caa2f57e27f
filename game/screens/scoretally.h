#pragma once
// The score tally that closes a chapter, window type "ScoreTally" of
// "scripts/scoretally.lua" (level codes "sco_"), with its child "view" of
// type "ScoreTallyView" and a sibling button "continue". Building it saves
// the resume point, has the view compute and store the chapter's score,
// and logs the game total and the medals earned so far to the hi-score
// file. It offers its script ScoreTallyOnBtnContinueClick, which goes on
// to the flow's next level, advances the frame clock and the view every
// 16 ms, and reports nothing to its parent.
#include "core/ui/window.h"

class ScoreTallyView;

class ScoreTally : public TWindow {
  VODAD_WINDOW_CLASS(ScoreTally, TWindow)

 public:
  ScoreTally();
  ~ScoreTally() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnContinueClick();
  void LogScore();

  // The level table's "chapter", which only the hi-score log uses.
  int GetChapter() const { return mChapter; }
  ScoreTallyView* GetView() const { return mView; }

 private:
  ScoreTallyView* mView = nullptr;
  int mChapter = 0;
};
