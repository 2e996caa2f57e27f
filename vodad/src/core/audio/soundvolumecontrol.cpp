/*
 * Asks for the current manager on each call instead of keeping a pointer that could outlive it.
 */
#include "core/audio/soundvolumecontrol.h"

#include "core/audio/soundmanager.h"

float TSoundVolumeControl::GetVolume(int group) {
  TSoundManager* manager = TSoundManager::GetCurrent();
  return manager ? manager->GetVolume(group) : 1.0f;
}

void TSoundVolumeControl::SetVolume(float volume) {
  if (TSoundManager* manager = TSoundManager::GetCurrent()) manager->SetVolume(volume);
}
