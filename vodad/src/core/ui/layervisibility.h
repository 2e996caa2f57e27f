#pragma once
// Whether a window is on screen within its modal layer: it and every ancestor
// up to and including its nearest modal window are visible. A modal window
// needs only its own bit; a window outside any modal layer never counts.
#include "core/ui/window.h"

inline bool IsVisibleInLayer(const TWindow* window) {
  if (!window->HasFlag(TWindow::kWindowVisible)) return false;
  if (window->HasFlag(TWindow::kWindowModal)) return true;
  for (const TWindow* w = window->GetParent(); w; w = w->GetParent()) {
    if (!w->HasFlag(TWindow::kWindowVisible)) return false;
    if (w->HasFlag(TWindow::kWindowModal)) return true;
  }
  return false;
}
