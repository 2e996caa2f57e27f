#pragma once
// The layout log of test runs: with the configuration key "layoutlog"
// enabled, the window manager writes what the top modal window shows to the
// debug log each time it changes (to a layout not among the last few it
// wrote: a caret's blink is not a change), so that a test can check every screen's
// layout from the windows it is made of rather than from its pictures:
//
//   Layout: screen <modal window's name> <type of its first window not a picture>
//   Layout: reserved <what> <left> <top> <right> <bottom>
//   Layout: <index> <parent index> <kind> <name> <type> <left> <top> <right> <bottom> [<text bounds>]
//   Layout: end
//
// one line for every effectively visible window below the modal window, in
// tree order (the modal window itself is index 0, its parent index -1), in
// screen pixels, right and bottom exclusive. The kind is "button", "area"
// (a button without pictures: a place that takes clicks), "edit", "slider",
// "text" (a text window showing text; its text's bounds follow), "blank" (a
// text window showing none, or fully transparent), "image" or "window"; a
// button's pictures are left out (they change as the pointer passes). A reserved
// area is one that a sprite layer drawn over the windows keeps for itself
// (the game's heads-up display), told by its owner while the modal window
// is the top one. Main thread only.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"

class TModalWindow;
class TWindow;

class TLayoutLog {
 public:
  static const char* const kConfigKey;
  static bool IsEnabled();

  // After a frame: writes the top modal window's layout unless it is one
  // of the last few written.
  void Update(TModalWindow* top);
  // An area of modal's screen that something drawn over its windows keeps.
  void Reserve(TModalWindow* modal, str what, const TRect& area);
  // The modal window leaves the stack: its areas go with it.
  void Forget(TModalWindow* modal);

  // The lines Update would write for top, without the "Layout: " prefix.
  std::vector<std::string> Describe(TModalWindow* top) const;

 private:
  struct TReserved {
    str what;
    TRect area;
  };
  void DescribeWindow(TWindow* window, int parent, int* next, std::vector<std::string>* lines) const;

  std::map<TModalWindow*, std::vector<TReserved>> mReserved;
  static constexpr size_t kRecent = 4;
  std::deque<std::vector<std::string>> mRecent;
};
