#pragma once
// The feedback layer of the hidden-object view: the heroine's thoughts,
// tutorial popups and short effects of the shared prompt layer, with what
// the scene adds:
// - the sneaking thoughts of every scene with a patrol and a light switch,
//   told by the game states "light_on" and "patrol_started";
// - a sparkle over the HUD's inventory tab every 500 ms while only puzzle
//   objects are left and the inventory, not shown, holds items;
// - the scripted tutorials of five levels, chosen by the current level code.
// Sentinels 0 to 2 and step timer 0 belong to the sneaking thoughts (they
// start afresh whenever no patrol walks), sentinels 5 to 11 and step timer
// 1 to the level tutorials, step timer 2 to the sparkle. The sentinels go
// with the scene's save, so that a resumed scene repeats no finished step.
// Main thread only.
#include <memory>

#include "core/base/rect.h"
#include "game/hud/feedback.h"

class HiddenGame;
class HiddenView;

class HiddenFeedback : public Feedback {
 public:
  static constexpr const char* kSparkle = "ui/anim/sparkle/sparkle";
  static constexpr const char* kPopupFont = "fonts/gilsans.mvec";

  static int ClassId();
  str GetTypeName() const override { return "HiddenFeedback"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || Feedback::IsKindOf(classId); }

  explicit HiddenFeedback(int layer) : Feedback(layer) {}
  static std::shared_ptr<HiddenFeedback> Create(int layer) { return std::make_shared<HiddenFeedback>(layer); }

  // The game window whose view the scene's prompts read.
  void SetGame(HiddenGame* game) { mGame = game; }
  HiddenGame* GetGame() const { return mGame; }

  void Evolve() override;
  void EvolveGeneral() override;

  void EvolveTutorialGinjointAlley01();
  void EvolveTutorialOdetteLivingroomClean00();
  void EvolveTutorialOdetteLivingroomClean01();
  void EvolveTutorialSubwaycar01();
  void EvolveTutorialWendellsOffice03a();

  int GetSentinel(int index) const { return mSentinels[size_t(index)]; }
  int GetStepTimer(int index) const { return mStepTimers[size_t(index)]; }

 private:
  // A tutorial popup of the size at the place with the text of the string
  // id (or the text given), and the image at its left when one is given.
  void ShowTutorialPopup(int width, int height, const TPoint& at, const str& id, const str& image = str(),
                         const str& text = str());
  void EvolveSneaking();
  void EvolveInventorySparkle();
  // The first of the scripted steps that applies in this frame.
  void RunGinjointAlleyStep();
  bool GinjointChainStep();
  HiddenView* View() const;

  HiddenGame* mGame = nullptr;
};
