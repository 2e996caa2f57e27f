#pragma once
// Gives every window class of the game its script name with the window
// manager, so that screen scripts can build the game's screens by name.
// Runs once at start-up, after the services exist.
void RegisterWindows();

// Window types made outside the game (the test build's screens) join in:
// a hook added before start-up runs at the end of RegisterWindows.
using TWindowTypesHook = void (*)();
void AddWindowTypesHook(TWindowTypesHook hook);
