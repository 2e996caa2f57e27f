#include "game/app/gameservices.h"

#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/particlemanager.h"
#include "game/core/service.h"
#include "game/core/settings.h"
#include "game/core/transitionmanager.h"

void CreateGameServices() {
  // Registration order is the order of Init, UnInit and deletion.
  CurProfile::CreateInstance();
  LevelManager::CreateInstance();
  ParticleManager::CreateInstance();
  Settings::CreateInstance();
  TransitionManager::CreateInstance();
  Core::InitServices();
}
