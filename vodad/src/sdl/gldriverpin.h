#pragma once
// Keeps the OpenGL driver's shared objects mapped until the process ends.

namespace vodad {

// In the sanitizer build only: Mesa unloads its DRI driver when the last
// context goes, so memory the driver still holds becomes unreachable and its
// allocation stacks point into unmapped code. The leak checker then reports
// it with no module to name (and no suppression to match). Pinning the
// loaded driver keeps those stacks readable, so the driver's own leaks are
// attributed to it. Call after a context was created and before it goes (a
// driver may be loaded later); elsewhere it does nothing.
void KeepGLDriverLoaded();

}  // namespace vodad
