#pragma once
// The result screen of a hidden-object scene: the window "HiddenGameOver"
// with its child "view" ("HiddenGameOverView"). The screen's script writes
// the scene's figures into the game-state store under the "HiddenGame..."
// keys before it builds the windows; the view copies them once into the
// script's text children and shows the medal that the total earns. The
// window offers HiddenGameOverOnBtnContinueClick (the journal, opened above
// the screen) and HiddenGameOverOnBtnResetClick (the level again). Neither
// window reports to its parent.
#include <memory>

#include "core/ui/window.h"

class TSprite;

class HiddenGameOverView : public TWindow {
  VODAD_WINDOW_CLASS(HiddenGameOverView, TWindow)

 public:
  // Totals from which the gold and the silver medal are earned.
  static constexpr int kGoldTotal = 40000;
  static constexpr int kSilverTotal = 25000;

  HiddenGameOverView();
  ~HiddenGameOverView() override;

  void Draw() override;
  // Presses go on to the screen's buttons.
  bool OnMouseDown(const TPoint&) override { return false; }

  void Load();

  // "03 : 07" from minutes "3" and seconds "7"; a value that reads 9 or
  // less as a number (also empty text) gets a leading "0".
  static str TimeText(const str& minutes, const str& seconds);
  // The name of the medal child that the total shows.
  static const char* MedalFor(int total);

 private:
  void InitText();
  void SetChildText(const char* name, const str& text);
  void HideMedal();
  void InitMedal(int total);

  std::shared_ptr<TSprite> mRoot;
};

class HiddenGameOver : public TWindow {
  VODAD_WINDOW_CLASS(HiddenGameOver, TWindow)

 public:
  HiddenGameOver();

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnContinueClick();
  void OnBtnResetClick();

 private:
  HiddenGameOverView* mView = nullptr;
};
