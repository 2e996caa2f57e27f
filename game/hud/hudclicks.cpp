/*
 * Keeps one callable per HUD control and runs the one whose code a click carries. A screen fills
 * the slots with chained calls, each replacing that slot's earlier action, and later hands the
 * click code to Route.
 */
#include "game/hud/hudclicks.h"

#include <utility>

#include "game/core/levelmanager.h"
#include "game/core/screenservices.h"
#include "game/hud/gamehud.h"

HudClicks& HudClicks::Set(TAction& slot, TAction action) {
  slot = std::move(action);
  return *this;
}

HudClicks& HudClicks::Menu(TAction action) { return Set(mMenu, std::move(action)); }
HudClicks& HudClicks::Map(TAction action) { return Set(mMap, std::move(action)); }
HudClicks& HudClicks::Journal(TAction action) { return Set(mJournal, std::move(action)); }
HudClicks& HudClicks::Portrait(TAction action) { return Set(mPortrait, std::move(action)); }
HudClicks& HudClicks::Hint(TAction action) { return Set(mHint, std::move(action)); }
HudClicks& HudClicks::Battery(TAction action) { return Set(mBattery, std::move(action)); }

HudClicks& HudClicks::MenuPauses(TWindow* screen) {
  // The action keeps the raw pointer, so the screen must outlive it or replace it.
  return Menu([screen] { screenservices::OpenPause(screen); });
}

HudClicks& HudClicks::MapToParent() {
  return Map([] {
    // The manager is looked up at click time; without one nothing launches, yet Route still
    // answers true.
    if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchParent();
  });
}

HudClicks& HudClicks::JournalOpens() {
  return Journal([] { screenservices::OpenJournal(); });
}

bool HudClicks::Route(int click) const {
  const std::pair<int, const TAction*> actions[] = {
      {GameHud::kMenu, &mMenu},           {GameHud::kMap, &mMap},
      {GameHud::kJournal, &mJournal},     {GameHud::kClickPortrait, &mPortrait},
      {GameHud::kClickHint, &mHint},      {GameHud::kClickBattery, &mBattery},
  };
  for (const auto& [code, action] : actions) {
    if (code != click) continue;
    // Calling an empty std::function would throw, so an unset slot answers false here.
    if (!*action) return false;
    (*action)();
    return true;
  }
  return false;
}
