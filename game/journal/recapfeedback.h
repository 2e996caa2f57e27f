#pragma once
// The journal's prompt layer: the shared Feedback with no tutorial of its
// own. It shows what the journal view asks of it (tooltips over icons,
// evidence and people, and the last thought when the display's portrait is
// clicked); its level clock counts each frame twice. A sprite, never
// registered as a window type.
#include <memory>

#include "game/hud/feedback.h"

class RecapFeedback : public Feedback {
 public:
  static int ClassId();
  str GetTypeName() const override { return "RecapFeedback"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || Feedback::IsKindOf(classId); }

  explicit RecapFeedback(int layer);
  ~RecapFeedback() override;
  static std::shared_ptr<RecapFeedback> Create(int layer);

  void Evolve() override;
  void EvolveGeneral() override;

  // The tooltip shown, for the journal's tests.
  const Tooltip& GetTooltip() const { return mTooltip; }
};
