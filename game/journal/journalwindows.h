#pragma once
// What the journal's and the dossier's windows share of the window tree and
// the script host. Their buttons are windows the screen scripts build; the
// views only show and hide them, found by name anywhere below a window (a
// name that is not there is skipped).
class TWindow;

namespace journal {

void ShowChildWindow(TWindow* scope, const char* name, bool shown);

}  // namespace journal
