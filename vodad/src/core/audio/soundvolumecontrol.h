#pragma once
// Lets the game-state store's "mute" read and set the master volume of the
// sound manager that is running (TGameState::SetVolumeControl).
#include "core/base/gamestate.h"

class TSoundVolumeControl : public TVolumeControl {
 public:
  // Without a sound manager the volume reads as 1 and setting it does nothing.
  float GetVolume(int group) override;
  void SetVolume(float volume) override;
};
