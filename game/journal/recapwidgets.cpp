// The journal view's use of the shared prompt layer and popup: its
// tutorial prompt (tooltips, the last thought) and the picture popup.
#include "core/text/textsprite.h"
#include "core/ui/modalwindow.h"
#include "game/hud/hudpopup.h"
#include "game/journal/recapfeedback.h"
#include "game/journal/recapview.h"

namespace {

// Border image that CreatePicturePopup gives to HudPopup; it is hidden again for newspapers.
constexpr const char* kPopupBorder = "ui/hiddenobject/popup/border";

}  // namespace

// The old prompt leaves the root before its replacement is made, so a repeated call never leaves
// two prompts there. mRoot must already exist.
void RecapView::CreatePrompt() {
  if (mFeedback) mRoot->RemoveChild(mFeedback);
  mFeedback = RecapFeedback::Create(2);
  // The prompt runs on the clock of the enclosing modal window; a view outside a modal window
  // passes a null clock.
  TModalWindow* modal = FindParentModal();
  mFeedback->SetClock(modal ? modal->GetClock() : nullptr);
  mFeedback->Init(0, false);
  mRoot->AddChild(mFeedback);
}

void RecapView::EvolvePrompt() {
  if (mFeedback) mFeedback->Evolve();
}

bool RecapView::PromptTakesPress(const TPoint& point) { return mFeedback && mFeedback->TakesPress(point); }

bool RecapView::PromptShowsPopup() { return mFeedback && mFeedback->IsPopup(); }

void RecapView::PromptShowLastThought() {
  if (mFeedback) mFeedback->ShowLastThought();
}

// With refresh set, the tooltip already up is renewed and both position and text are ignored.
// Without a prompt the call does nothing.
void RecapView::PromptTooltip(TPoint position, const str& text, bool refresh) {
  if (!mFeedback) return;
  if (refresh) {
    mFeedback->RefreshCurrentTooltip();
  } else {
    mFeedback->AddCurrentTooltip(position, text, "");
  }
}

// Replaces any popup still attached and always answers true. A count of 0 leaves texts unread, so
// it may then be null; otherwise it must hold at least count sprites. mPictureOpen is left to the
// caller.
bool RecapView::CreatePicturePopup(const str& picture, const str& subtitle, std::shared_ptr<TTextSprite>* texts,
                                   int count) {
  if (mPicturePopup) mRoot->RemoveChild(mPicturePopup);
  mPicturePopup = HudPopup::Create(3, picture, kPopupBorder, subtitle);
  mRoot->AddChild(mPicturePopup);
  mPicturePopup->SetBgPos(400, 250);
  if (count > 0) {
    // A newspaper: its headline and by-lines over the page, without the frame.
    mPicturePopup->ShowFrame(false);
    for (int i = 0; i < count; ++i) mPicturePopup->AddChild(texts[i]);
  }
  return true;
}

void RecapView::ClosePicturePopup() {
  if (mPicturePopup) mRoot->RemoveChild(mPicturePopup);
  mPicturePopup.reset();
  mPictureOpen = false;
}

// This and the two handlers below use mPicturePopup unchecked, so they may run only between
// CreatePicturePopup and ClosePicturePopup.
void RecapView::PopupMouseDown(const TPoint& point) { mPicturePopup->OnMouseDown(point); }

void RecapView::PopupMouseMove(const TPoint& point) { mPicturePopup->OnMouseMove(point); }

void RecapView::PopupMouseUp(const TPoint& point) { mPicturePopup->OnMouseUp(point); }
