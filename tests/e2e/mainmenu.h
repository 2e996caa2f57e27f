#pragma once
// Where the main menu's buttons are (scripts/mainmenu.lua and its view): the
// centres of the view's tilted buttons, and the script's own buttons.
#include "core/base/rect.h"

namespace e2etest {

// MainMenuView's buttons, in its order.
const TPoint kMenuPlay(180, 349);
const TPoint kMenuChangeProfile(190, 375);
const TPoint kMenuHighscore(200, 401);
const TPoint kMenuOptions(210, 427);
const TPoint kMenuHelp(220, 451);
const TPoint kMenuQuit(230, 476);
// The script's buttons: a new player, the player choice, the sample screen.
const TPoint kMenuNewPlayer(540, 460);
const TPoint kMenuChangePlayer(700, 460);
const TPoint kMenuWidgets(700, 30);
// A point of the menu's background and the face of the Play button there.
const TPoint kMenuButtonFace(120, 366);

}  // namespace e2etest
