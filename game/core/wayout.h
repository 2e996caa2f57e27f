#pragma once
// The way out of the program. However the game ends (the quit
// confirmation's Yes, a close request that cannot ask, a stop signal), its
// main function leaves its loop and then saves here what only a running
// screen holds, as the pause screen's Main menu saves it, before the
// services shut down. A screen with progress of that kind (the
// hidden-object scene) holds a place from its start until it has saved its
// progress, finished or gone.
class UnsavedProgress {
 public:
  virtual void SaveOnTheWayOut() = 0;

 protected:
  virtual ~UnsavedProgress() = default;
};

namespace wayout {

// Held progress is saved on the way out; holding it again changes nothing.
void Hold(UnsavedProgress* progress);
// Saved, finished or gone: nothing left to save.
void Release(UnsavedProgress* progress);
// Saves each held progress once (releasing it) and logs "Way out: saved the
// progress of N screens"; returns N.
int SaveAll();

}  // namespace wayout
