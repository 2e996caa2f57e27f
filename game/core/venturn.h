#pragma once
// The game's entry into the engine: the start-up hook that fills the
// configuration store and the main function the engine runs.
class TPlatform;

// Writes the game's identity and engine switches into the configuration.
void VenturnInit();

// Opens the 800 x 600 window and runs the event loop until the quit event;
// a close request leaves at once.
void Main(TPlatform* platform, const char* commandLine);
