#pragma once
// The screen services every game screen shares, safe to call before the
// window manager exists or after it is gone: a screen script opened in a
// modal layer of its own, and the journal opened over a screen. The journal
// sits above the screens that open it, so it hands over the HUD's values
// through a hook it registers at start-up. Main thread only.
class TModalWindow;
class TWindow;

namespace screenservices {

// A new modal layer on top of the stack, built by the screen script; null
// without a window manager.
TModalWindow* OpenModalScript(const char* script);

// What a screen with a HUD shows on the journal's own display.
struct THudValues {
  float mHintMeter = 0;
  int mBatteries = 0;
};
// Gives the values to the journal built in the modal window (null: the top
// modal window); answers whether they were taken.
using TJournalHandOver = bool (*)(TWindow* journal, float meter, int batteries);
// The journal's hook (null: none); the last one set holds.
void SetJournalHandOver(TJournalHandOver handOver);
// The journal's screen script in a modal layer; with values (and a hook),
// its display then shows them. Null without a window manager.
TModalWindow* OpenJournal(const THudValues* values = nullptr);

}  // namespace screenservices
