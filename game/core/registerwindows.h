#pragma once
// Gives every window class of the game its script name with the window
// manager, so that screen scripts can build the game's screens by name.
// Runs once at start-up, after the services exist.
void RegisterWindows();
