/*
 * Adds a prompt and an enable window on top of TTextEdit. Clicks and keys go through ClearPrompt,
 * which empties the field once, and accepted edits then call TestEnable to show or hide the named
 * window.
 */
#include "game/hud/customtextedit.h"

#include "core/base/event.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(CustomTextEdit)

void CustomTextEdit::Init(TWindowStyle& style) {
  // Without "clearinitial" there is no prompt, so the field counts as cleared from the start.
  mCleared = !style.GetBool("clearinitial", false);
  mEnableWindow = style.GetString("enablewindow", "");
  TTextEdit::Init(style);
}

bool CustomTextEdit::OnMouseUp(const TPoint& point) {
  if (mCleared) return TText::OnMouseUp(point);
  ClearPrompt();
  return true;
}

void CustomTextEdit::ClearPrompt() {
  if (mCleared) return;
  mCleared = true;
  SetText("");
}

bool CustomTextEdit::KeyHitUTF8(eKeyType kind, unsigned codePoint) {
  if (kind == kKeyCharacter) ClearPrompt();
  return TTextEdit::KeyHitUTF8(kind, codePoint);
}

bool CustomTextEdit::KeyHit(eKeyType kind, char c) {
  ClearPrompt();
  if (kind == kKeyCharacter) {
    if (!TTextEdit::KeyHit(kind, c)) return false;
    // The text does not hold the new character yet, so it is added to the count.
    TestEnable(+1);
    return true;
  }
  if (!TTextEdit::KeyHit(kind, c)) return false;
  // Code 8 is backspace: with one character left, 1 - 1 = 0 hides the window.
  if (kind == kKeyEdit && c == 8) TestEnable(-1);
  return true;
}

bool CustomTextEdit::OnKeyDown(char key, unsigned modifiers) {
  const bool handled = TTextEdit::OnKeyDown(key, modifiers);
  // Delete has already changed the text, so nothing is added.
  if (key == TEvent::kDelete && mCleared) TestEnable(0);
  return handled;
}

void CustomTextEdit::TestEnable(int delta) {
  if (mEnableWindow.length() == 0) return;
  TModalWindow* modal = FindParentModal();
  TWindow* target = modal ? modal->GetChildWindow(mEnableWindow, -1) : nullptr;
  if (!target) return;
  unsigned flags = target->GetFlags();
  // Characters, not bytes: a backspace over a lone "é" empties the field.
  bool show = CountChars(GetText()) + delta > 0;
  target->SetFlags(show ? flags | kWindowVisible : flags & ~unsigned(kWindowVisible));
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}
