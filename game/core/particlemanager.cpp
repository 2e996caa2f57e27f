/*
 * Holds the live emitters under numeric ids and drives them frame by frame. Update passes the
 * elapsed time to each and then drops the finished ones, so holders of an id must ask FindEmitter
 * again.
 */
#include "game/core/particlemanager.h"

ParticleManager* ParticleManager::mInstance__ = nullptr;

void ParticleManager::CreateInstance() { mInstance__ = new ParticleManager(); }

ParticleManager::ParticleManager() : Service("ParticleManager") {}

ParticleManager::~ParticleManager() { ForgetInstance(mInstance__, this); }

void ParticleManager::Init() {
  mClock.Start();
  mLastTime = mClock.GetTime();
}

// The id counter is not reset, so an old id does not match a new emitter.
void ParticleManager::UnInit() { mEmitters.clear(); }

TEmitterId ParticleManager::AddEmitter(std::unique_ptr<ParticleEmitter> emitter) {
  if (!emitter) return 0;
  // Skips 0 when the counter wraps, since 0 means no emitter.
  if (++mLastId == 0) ++mLastId;
  mEmitters.emplace_back(mLastId, std::move(emitter));
  return mLastId;
}

ParticleEmitter* ParticleManager::FindEmitter(TEmitterId id) const {
  for (const auto& entry : mEmitters)
    if (entry.first == id) return entry.second.get();
  return nullptr;
}

void ParticleManager::Update() {
  if (mPaused) return;
  uint32_t now = mClock.GetTime();
  int elapsed = int(now - mLastTime);
  for (auto& entry : mEmitters) entry.second->Update(elapsed);
  mEmitters.remove_if([](const auto& entry) { return entry.second->IsDone(); });
  mLastTime = now;
}

void ParticleManager::Draw() {
  if (mPaused) return;
  for (auto& entry : mEmitters) entry.second->Draw();
}

void ParticleManager::Pause() {
  mPaused = true;
  // Update returns early while paused, so its sweep cannot delete the systems marked done here.
  for (auto& entry : mEmitters) entry.second->GetSystem().SetDone();
}

void ParticleManager::Resume() {
  mPaused = false;
  for (auto& entry : mEmitters) entry.second->GetSystem().ResetDone();
}
