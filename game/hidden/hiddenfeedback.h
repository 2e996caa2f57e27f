#pragma once
// The feedback layer of the hidden-object view: the heroine's thoughts,
// tutorial popups and short effects (the cross of a missed click) of the
// shared prompt layer, to which the scene adds its own prompts. A stand-in
// until the scene tutorials are built: the layer runs as the shared one
// does, with no sneaking thoughts, no inventory sparkle and no level
// tutorial. Main thread only.
#include <memory>

#include "game/hud/feedback.h"

class HiddenGame;

class HiddenFeedback : public Feedback {
 public:
  static int ClassId();
  str GetTypeName() const override { return "HiddenFeedback"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || Feedback::IsKindOf(classId); }

  explicit HiddenFeedback(int layer) : Feedback(layer) {}
  static std::shared_ptr<HiddenFeedback> Create(int layer) { return std::make_shared<HiddenFeedback>(layer); }

  // The game window whose view the scene's prompts read.
  void SetGame(HiddenGame* game) { mGame = game; }
  HiddenGame* GetGame() const { return mGame; }

  void Evolve() override { Feedback::Evolve(); }
  void EvolveGeneral() override {}

 private:
  HiddenGame* mGame = nullptr;
};
