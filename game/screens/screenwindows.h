#pragma once
// Helpers the score screens share for the windows their scripts build:
// lookups by name at any depth, showing and hiding (a missing window is
// skipped, as optional children are), texts and string-table texts.
#include "core/base/str.h"
#include "core/ui/window.h"

namespace screens {

// The window of that name below root (or root itself) at any depth, as T;
// null when there is none or it is of another kind.
template <class T = TWindow>
T* FindWindow(TWindow* root, const char* name) {
  return root ? TWindow::GetCast<T>(root->GetChildWindow(name, -1)) : nullptr;
}

void ShowWindow(TWindow* window, bool show);
// A text window's text; other windows and null are left alone.
void SetWindowText(TWindow* window, const str& text);
// The string-table text of the id with its %1% argument, a value (never
// read as a label); "#####" without a string table.
str StringText(const str& id, const str& argument = str());

}  // namespace screens
