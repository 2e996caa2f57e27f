#pragma once
// The game's one-line text entry, registered as "TextEdit" in place of the
// engine's field. Two additions for the game's dialogs: a prompt text
// ("clearinitial") that the first click or key empties, and an enable window
// ("enablewindow", a window of the same modal layer, typically the dialog's
// OK button) shown while the field holds text and hidden while it is empty.
// Reports what the engine's field reports (text-changed messages).
#include "core/ui/texteditwindow.h"

class CustomTextEdit : public TTextEdit {
  VODAD_WINDOW_CLASS(CustomTextEdit, TTextEdit)

 public:
  CustomTextEdit() = default;
  ~CustomTextEdit() override = default;

  void Init(TWindowStyle& style) override;
  bool OnMouseUp(const TPoint& point) override;
  bool KeyHit(eKeyType kind, char c) override;
  // Clears the prompt before the engine's field measures the text, so that
  // a prompt at the length limit does not swallow the first character.
  bool KeyHitUTF8(eKeyType kind, unsigned codePoint) override;
  // The forward delete edits without asking KeyHit: the enable window
  // follows the text it leaves.
  bool OnKeyDown(char key, unsigned modifiers) override;

  bool IsCleared() const { return mCleared; }

 private:
  // Shows or hides the enable window for the characters the coming key
  // leaves (delta: what it adds or takes away).
  void TestEnable(int delta);
  void ClearPrompt();

  bool mCleared = true;
  str mEnableWindow;
};
