#pragma once
// The player choice, the window "ChoosePlayer": hands the players' names to
// its script's Lua function UpdatePlayerChoices(current, count, names) as
// Lua values (current player or -1, the number of players, a table of at
// most ten names) and answers which of the radio buttons "button0" to
// "button9" is on. Creating, renaming, deleting and choosing players belong
// to the script through the settings' globals. Lua globals:
// "SetPlayerChoices", "GetCurrentSelectedUser", "GetSelectedPlayerName".
// It keeps no state and reports nothing. Main thread only.
#include "core/base/str.h"
#include "core/ui/window.h"

class ChoosePlayer : public TWindow {
  VODAD_WINDOW_CLASS(ChoosePlayer, TWindow)

 public:
  static constexpr int kMaxPlayers = 10;
  static constexpr const char* kUpdateFunction = "UpdatePlayerChoices";

  ChoosePlayer();
  ~ChoosePlayer() override;

  void PostChildrenInit(TWindowStyle& style) override;

  void SetPlayerChoices();
  // The lowest player button that is on; 0 when none is.
  int GetCurrentSelectedUser();
  str GetSelectedPlayerName();
};
