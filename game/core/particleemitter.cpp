/*
 * Runs one particle effect and tells its script where it is. Create builds the emitter, loads its
 * script and gives it to the manager; from then on the script reads mPosition through Process.
 */
#include "game/core/particleemitter.h"

#include "game/core/particlemanager.h"

int EmitterPosition::ClassId() {
  static const int sId = NewClassId();
  return sId;
}

TParticleFunction* EmitterPositionDynamicCreate() { return new EmitterPosition; }

// Must match the two floats that Process pushes.
int EmitterPosition::GetReturnSize(int, unsigned char*) { return 2; }

bool EmitterPosition::Process(TParticleState&, TParticleMachineState& machine) {
  const float position[2] = {mPosition.x, mPosition.y};
  machine.Push(position, 2);
  return true;
}

ParticleEmitter::ParticleEmitter() : mSystem(nullptr) {}

TEmitterId ParticleEmitter::Create(str script) {
  ParticleManager* manager = ParticleManager::mInstance__;
  if (!manager) return 0;
  auto emitter = std::make_unique<ParticleEmitter>();
  emitter->Init(script);
  // Moving the pointer leaves the emitter itself in place, so the address given to
  // RegisterDataSource stays good.
  return manager->AddEmitter(std::move(emitter));
}

void ParticleEmitter::Init(str const& script) {
  mSystem.RegisterDataSource("dLocus", this);
  mSystem.Init(script);
}
