#pragma once
// The yes-or-no tutorial question, a modal dialog that a screen script
// builds. It fills its "header" and "bodytext" text children from the
// string ids the scripts leave in the game state ("tutorial_popup_header",
// "tutorial_popup_body"), and its buttons call the Lua globals
// TutorialPopupOnBtnYesClick and TutorialPopupOnBtnNoClick, which record the
// answer as game state "tut_popup_yes" or "tut_popup_no" = 1 for the scripts
// and the feedback layer; neither closes the dialog. It keeps the frame
// clock running while it is up.
#include "core/ui/window.h"

class TutorialPopup : public TWindow {
  VODAD_WINDOW_CLASS(TutorialPopup, TWindow)

 public:
  static constexpr const char* kHeaderKey = "tutorial_popup_header";
  static constexpr const char* kBodyKey = "tutorial_popup_body";
  static constexpr const char* kYesKey = "tut_popup_yes";
  static constexpr const char* kNoKey = "tut_popup_no";

  // Binds the two globals to this dialog (a later one rebinds them) and
  // shows the mouse cursor.
  TutorialPopup();
  ~TutorialPopup() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnYesClick();
  void OnBtnNoClick();

 private:
  // The child's text from the string id in the game-state key, when both exist.
  void FillText(const char* child, const char* stateKey);
};
