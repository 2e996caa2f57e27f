#pragma once
// The way to the engine's sample screen and out of it, as input steps: the
// game opens on its main menu, whose "Widgets" button shows the sample.
#include "mainmenu.h"
#include "support/input_script.h"

namespace e2etest {

// Waits for the main menu to have faded in, then presses "Widgets".
inline testsupport::TInputScript& OpenSampleScreen(testsupport::TInputScript& input) {
  return input.Until("TransitionManager: scripts/mainmenu.lua shown").Click(kMenuWidgets.x, kMenuWidgets.y).Wait(500);
}

// The sample screen's Quit button, then "yes" in its confirmation.
inline testsupport::TInputScript& QuitSampleScreen(testsupport::TInputScript& input) {
  return input.Click(680, 540).Wait(500).Click(310, 330);
}

}  // namespace e2etest
