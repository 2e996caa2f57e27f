#pragma once
// The game's entry into the engine: the start-up hook that fills the
// configuration store and the main function the engine runs.
class TPlatform;

// Writes the game's identity and engine switches into the configuration.
void VenturnInit();

// Sets renderer options, session metrics, the window title and cursors, opens
// the 800 x 600 window, runs "Scripts/MainLoop.lua" and then the event loop
// until the quit event; a close request runs "scripts/quitverify.lua". Once
// the loop has ended, whatever ended it, the progress only a running screen
// holds is saved (game/core/wayout.h) before the services shut down. When
// the data has no "Scripts/MainLoop.lua" it says so and returns at once.
void Main(TPlatform* platform, const char* commandLine);

// The process's exit status once Main has returned: 1 when it found nothing
// to run, else 0.
int GameExitStatus();
