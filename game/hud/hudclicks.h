#pragma once
// The one router of the HUD's clicks (the code GameHud::OnMouseUp answers):
// a screen with a HUD says what its menu, map, journal, portrait, hint and
// battery do, and Route runs the one the HUD answered. A click the screen
// gives no action does nothing. The common answers have names of their
// own: the pause screen over the screen, the level's parent, the journal
// over the screen. Main thread only.
#include <functional>

class TWindow;

class HudClicks {
 public:
  using TAction = std::function<void()>;

  HudClicks& Menu(TAction action);
  HudClicks& Map(TAction action);
  HudClicks& Journal(TAction action);
  HudClicks& Portrait(TAction action);
  HudClicks& Hint(TAction action);
  HudClicks& Battery(TAction action);
  // The menu opens the pause screen with the screen as its parent.
  HudClicks& MenuPauses(TWindow* screen);
  // The map launches the current level's parent.
  HudClicks& MapToParent();
  // The journal opens in a modal layer of its own, without the HUD's values.
  HudClicks& JournalOpens();

  // Runs the click's action; answers whether there was one.
  bool Route(int click) const;

 private:
  HudClicks& Set(TAction& slot, TAction action);

  TAction mMenu;
  TAction mMap;
  TAction mJournal;
  TAction mPortrait;
  TAction mHint;
  TAction mBattery;
};
