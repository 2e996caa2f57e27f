#pragma once
// Opening web addresses in the user's browser.

namespace vodad {

// True for http: and https: addresses (scheme compared without case).
bool IsWebAddress(const char* url);

// Starts "xdg-open <url>" without a shell, the address as its one argument,
// and does not wait for the browser. Anything but a web address is refused
// with a debug line. Returns whether a process was started.
bool OpenBrowserUrl(const char* url);

}  // namespace vodad
