// The journal view's use of the shared prompt layer and popup: its
// tutorial prompt (tooltips, the last thought) and the picture popup.
#include "game/journal/recapview.h"

void RecapView::CreatePrompt() {}

void RecapView::EvolvePrompt() {}

bool RecapView::PromptTakesPress(const TPoint&) { return false; }

bool RecapView::PromptShowsPopup() const { return false; }

void RecapView::PromptShowLastThought() {}

void RecapView::PromptTooltip(TPoint, const str&, bool) {}

bool RecapView::CreatePicturePopup(const str&, const str&, std::shared_ptr<TTextSprite>*, int) { return false; }

void RecapView::ClosePicturePopup() { mPictureOpen = false; }

void RecapView::PopupMouseDown(const TPoint&) {}

void RecapView::PopupMouseMove(const TPoint&) {}

void RecapView::PopupMouseUp(const TPoint&) {}
