#pragma once
// SIGTERM, SIGINT and SIGHUP: how a terminal, a session or a service manager
// asks a Linux program to stop. They end the program at once through its
// normal quit path (no confirmation), so everything is saved and the exit
// status is 0. A second signal of the same kind ends it the default way,
// should the shutdown itself hang.
namespace vodad {

// Replaces the handlers of the three signals; RemoveStopSignals puts the
// ones found back.
void InstallStopSignals();
void RemoveStopSignals();

// The stop signal that arrived since the last call, or 0.
int TakeStopSignal();
// Whether one arrived and was not taken yet.
bool StopSignalPending();

}  // namespace vodad
