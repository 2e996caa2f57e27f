/*
 * Turns stop signals into a flag that the program polls with StopSignalPending and collects with
 * TakeStopSignal. The handler only stores the signal's number, as little else is allowed inside
 * one.
 */
#include "sdl/stopsignals.h"

#include <csignal>

namespace vodad {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction sPrevious[3];
bool sInstalled = false;
volatile std::sig_atomic_t sArrived = 0;

void NoteStopSignal(int signal) { sArrived = signal; }

}  // namespace

void InstallStopSignals() {
  if (sInstalled) return;
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action after the first delivery, and SA_RESTART lets
  // interrupted system calls that support it carry on.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &sPrevious[i]);
  sInstalled = true;
}

void RemoveStopSignals() {
  if (!sInstalled) return;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &sPrevious[i], nullptr);
  sInstalled = false;
  sArrived = 0;
}

bool StopSignalPending() { return sArrived != 0; }

int TakeStopSignal() {
  int signal = sArrived;
  sArrived = 0;
  return signal;
}

}  // namespace vodad
