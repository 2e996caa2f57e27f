#include "game/core/wayout.h"

#include <algorithm>
#include <vector>

#include "core/base/debug.h"

namespace {

// In the order the screens started.
std::vector<UnsavedProgress*>& Held() {
  static std::vector<UnsavedProgress*> sHeld;
  return sHeld;
}

}  // namespace

namespace wayout {

void Hold(UnsavedProgress* progress) {
  std::vector<UnsavedProgress*>& held = Held();
  if (progress && std::find(held.begin(), held.end(), progress) == held.end()) held.push_back(progress);
}

void Release(UnsavedProgress* progress) {
  std::vector<UnsavedProgress*>& held = Held();
  held.erase(std::remove(held.begin(), held.end(), progress), held.end());
}

int SaveAll() {
  // A save releases its own place (and might release another's).
  int saved = 0;
  while (!Held().empty()) {
    UnsavedProgress* progress = Held().front();
    Release(progress);
    progress->SaveOnTheWayOut();
    ++saved;
  }
  WriteDbg("Way out: saved the progress of %d screen%s", saved, saved == 1 ? "" : "s");
  return saved;
}

}  // namespace wayout
